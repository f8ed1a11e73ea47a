/*
 * Holds one logged command and frees its heap-allocated parameters when it is destroyed.
 */
#include "script/command_record.h"

CommandRecord::CommandRecord(int32_t code) : opcode(code) {}

CommandRecord::~CommandRecord() {
  for (NumericParam* param : numericParams) delete param;
  for (StringParam* param : stringParams) delete param;
  numericParams.clear();
  stringParams.clear();
}
