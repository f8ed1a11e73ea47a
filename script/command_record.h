// The command log of a script object: one record per executed command that logs, with the
// numeric and string parameters it took, in the order it took them. Nothing reads the log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct NumericParam {
  int32_t index;  // running number among the parameters logged in one command-loop call
  int32_t kind;   // always 0
  double value;
};

struct StringParam {
  int32_t index;
  int32_t kind;  // always 0
  std::string text;
};

class CommandRecord {
 public:
  explicit CommandRecord(int32_t opcode);
  ~CommandRecord();  // deletes the parameters
  CommandRecord(const CommandRecord&) = delete;
  CommandRecord& operator=(const CommandRecord&) = delete;

  int32_t opcode;
  std::vector<NumericParam*> numericParams;  // owned
  std::vector<StringParam*> stringParams;    // owned
};
