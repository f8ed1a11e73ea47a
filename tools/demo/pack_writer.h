// Writes a pack archive of in-memory files through the format code the game reads archives with.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "framework/pack_archive.h"

namespace demo {

struct PackedFile {
  std::string name;  // the base name, ASCII
  std::string content;
};

// Writes the archive beside its target and renames it over, so that a failure keeps an older
// archive. False with a message in `problem` when it cannot.
bool WritePack(const std::filesystem::path& archive, const std::vector<PackedFile>& files,
               PackVersion version, std::string& problem);

}  // namespace demo
