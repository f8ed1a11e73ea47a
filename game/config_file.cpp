#include "game/config_file.h"

#include <cstdio>
#include <cstring>

#include "framework/data_file.h"
#include "platform/crt.h"

bool ConfigFile::Read(ConfigBlock& config) {
  std::memset(&config, 0, sizeof config);
  FILE* file = crt::fopen(kConfigFilePath, "rb");
  if (file == nullptr) return false;
  const size_t got = std::fread(&config, 1, sizeof config, file);
  const bool longer = got == sizeof config && std::fgetc(file) != EOF;
  std::fclose(file);
  // Only a file that is exactly the image equals what a write would give; a shorter one is
  // rewritten next time, and a longer one cut back to the record.
  if (got == sizeof config && !longer) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&config);
    lastBytes_.assign(bytes, bytes + sizeof config);
  } else {
    lastBytes_.clear();
  }
  return true;
}

int ConfigFile::Write(const ConfigBlock& config) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(&config);
  // The size test comes first: lastBytes_ is empty until a whole image has been read or written,
  // and memcmp must not run over it then.
  if (lastBytes_.size() == sizeof config && std::memcmp(lastBytes_.data(), bytes, sizeof config) == 0) {
    return 0;
  }
  DataFile file;
  const int result = file.WriteWholeFile(kConfigFilePath, &config, static_cast<int>(sizeof config));
  if (result != 0) {
    if (!failureReported_) {
      std::fprintf(stderr, "The settings could not be written to %s (error %d).\n", kConfigFilePath,
                   result);
      failureReported_ = true;
    }
    return result;
  }
  lastBytes_.assign(bytes, bytes + sizeof config);
  return 0;
}
