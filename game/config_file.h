// The settings file "config/conf.dat": a raw image of the settings block, read once at start-up
// and written whole, atomically, whenever a screen is left and at exit.
#pragma once

#include <vector>

#include "game/config_block.h"

inline constexpr char kConfigFilePath[] = "config/conf.dat";

class ConfigFile {
 public:
  // Zeroes the block and reads the file into it (opened "rb"): a short file fills only its bytes,
  // a longer one only the first 101,656. False when the file does not open.
  bool Read(ConfigBlock& config);
  // Writes the whole block through the atomic whole-file write, unless these bytes are what was
  // last written or read (a file read with more bytes than the record is always rewritten). A
  // failure is reported on stderr once per run and the game goes on.
  // 0 written or unchanged, otherwise the write's failure code.
  int Write(const ConfigBlock& config);

 private:
  std::vector<unsigned char> lastBytes_;  // the file's content as last read or written
  bool failureReported_ = false;
};
