/*
 * Builds a whole pack archive in memory and then puts it on disk in one step. The bytes are laid
 * out as header, one fixed-size record for each file, then the contents in the same order as the
 * records. Bad input is refused before the disk is touched.
 */
#include "pack_writer.h"

#include <cstring>
#include <fstream>
#include <system_error>

namespace demo {

bool WritePack(const std::filesystem::path& archive, const std::vector<PackedFile>& files,
               PackVersion version, std::string& problem) {
  const PackLayout& layout = PackLayoutOf(version);
  std::string bytes(PackArchive::kHeaderSize, '\0');
  PackArchive::For(version, static_cast<int32_t>(files.size()))
      .Encode(reinterpret_cast<unsigned char*>(bytes.data()));
  // Offsets count from the start of the archive, so the first content begins after the header and
  // all records.
  uint64_t offset = PackArchive::kHeaderSize + uint64_t{files.size()} * layout.recordSize;
  for (const PackedFile& file : files) {
    // An equal length is refused too, since the name is copied with its terminating zero: a
    // 16-byte field holds at most 15 characters.
    if (file.name.size() >= static_cast<size_t>(layout.nameSize)) {
      problem = "the name \"" + file.name + "\" is too long for " + layout.magic;
      return false;
    }
    // Staying under the limit also keeps the 32-bit casts below lossless.
    if (offset + file.content.size() >= kPackSizeLimit) {
      problem = archive.string() + " would reach 2 GiB";
      return false;
    }
    PackEntry entry{};
    std::memcpy(entry.name, file.name.c_str(), file.name.size() + 1);
    entry.offset = static_cast<uint32_t>(offset);
    entry.size = entry.storedSize = static_cast<uint32_t>(file.content.size());
    unsigned char record[PackEntry::kMaxRecordSize];
    entry.Encode(layout, record);
    bytes.append(reinterpret_cast<const char*>(record), layout.recordSize);
    offset += file.content.size();
  }
  for (const PackedFile& file : files) bytes += file.content;

  std::error_code error;
  std::filesystem::create_directories(archive.parent_path(), error);
  const std::filesystem::path partial = archive.string() + ".part";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a late write error shows in the check.
    out.close();
    if (!out) {
      std::filesystem::remove(partial, error);
      problem = "cannot write " + partial.string();
      return false;
    }
  }
  std::filesystem::rename(partial, archive, error);
  if (error) {
    std::filesystem::remove(partial, error);
    problem = "cannot create " + archive.string();
    return false;
  }
  return true;
}

}  // namespace demo
