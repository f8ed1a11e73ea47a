// The pack archive format: a data folder packed into one uncompressed file. An archive is a
// 12-byte header (an 8-byte magic and a 32-bit entry count), count fixed-size entry records back
// to back, and the entries' bytes at their offsets. All integers are 32-bit little-endian.
// The game's loader (framework/data_file.cpp) and the archive tool (tools/packdat.cpp) both read
// and write the format through this header only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

enum class PackVersion : int { PackDat1 = 1, PackDat2 = 2, PackDat3 = 3 };

// How one version lays out its entry records: the name field first, then offset, size and (from
// PackDat2 on) storedSize.
struct PackLayout {
  PackVersion version;
  char magic[9];       // the 8 magic bytes; the terminator is not part of the file
  int recordSize;      // 72, 76 or 268
  int nameSize;        // 64, 64 or 256: the name field, a terminator included when there is room
  bool hasStoredSize;  // PackDat1 reads size bytes at the offset
};

const PackLayout& PackLayoutOf(PackVersion version);
// The layout whose magic the 8 bytes are, or null for a foreign magic.
const PackLayout* FindPackLayout(const char* magic);

// Offsets and sizes that the game can load lie below this limit.
constexpr uint32_t kPackSizeLimit = 0x80000000u;

// The archive header.
struct PackArchive {
  static constexpr int kMagicSize = 8;
  static constexpr int kHeaderSize = 12;

  char magic[kMagicSize];
  int32_t count;

  static PackArchive For(PackVersion version, int32_t count);
  void Encode(unsigned char* out) const;  // kHeaderSize bytes
  static PackArchive Decode(const unsigned char* in);
};

// One entry, decoded from any of the three record layouts.
struct PackEntry {
  static constexpr int kMaxNameSize = 256;
  static constexpr int kMaxRecordSize = 268;

  // The name field up to its first NUL, or the whole field when it holds none; always
  // terminated here.
  char name[kMaxNameSize + 1];
  uint32_t offset;
  uint32_t size;
  uint32_t storedSize;  // PackDat1 records have none: size is used

  // The bytes read at the offset when the entry is loaded: storedSize (size in PackDat1), at most
  // size. The rest of the loaded content is zero.
  uint32_t BytesToRead() const;

  // Writes layout.recordSize bytes: the name NUL-padded to the field. False (nothing written) when
  // the name does not fit the field with its terminator.
  bool Encode(const PackLayout& layout, unsigned char* record) const;
  static PackEntry Decode(const PackLayout& layout, const unsigned char* record);
};

// The key under which an entry is found: ASCII "A" to "Z" lower-cased, every other byte kept
// (two-byte Shift-JIS characters are not treated apart). Two names collide when their keys are
// equal.
std::string PackNameKey(std::string_view name);
