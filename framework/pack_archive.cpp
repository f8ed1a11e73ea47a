/*
 * Converts archive headers and entry records between structs and their bytes in the file, driven
 * by a table of layouts. A reader decodes the header, looks up its magic with FindPackLayout and
 * passes the layout found to PackEntry::Decode for each record. A writer gets the layout from the
 * version instead. Numbers go through byte-wise helpers, so neither the host's byte order nor
 * alignment matters.
 */
#include "framework/pack_archive.h"

#include <algorithm>
#include <cstring>

namespace {

// A record is its name field plus four bytes per number: 64 + 8 = 72, 64 + 12 = 76, 256 + 12 =
// 268. PackLayoutOf falls back on the last row by index, so the order counts.
constexpr PackLayout kLayouts[] = {
    {PackVersion::PackDat1, "PackDat1", 72, 64, false},
    {PackVersion::PackDat2, "PackDat2", 76, 64, true},
    {PackVersion::PackDat3, "PackDat3", 268, 256, true},
};

void PutUint32(unsigned char* out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(value >> (8 * i));
}

uint32_t GetUint32(const unsigned char* in) {
  // Each byte is widened to unsigned first, because 0x80 or more shifted by 24 would overflow an
  // int.
  return uint32_t{in[0]} | uint32_t{in[1]} << 8 | uint32_t{in[2]} << 16 | uint32_t{in[3]} << 24;
}

}  // namespace

const PackLayout& PackLayoutOf(PackVersion version) {
  for (const PackLayout& layout : kLayouts)
    if (layout.version == version) return layout;
  return kLayouts[2];
}

const PackLayout* FindPackLayout(const char* magic) {
  for (const PackLayout& layout : kLayouts)
    if (std::memcmp(layout.magic, magic, PackArchive::kMagicSize) == 0) return &layout;
  return nullptr;
}

PackArchive PackArchive::For(PackVersion version, int32_t count) {
  PackArchive header{};
  std::memcpy(header.magic, PackLayoutOf(version).magic, kMagicSize);
  header.count = count;
  return header;
}

void PackArchive::Encode(unsigned char* out) const {
  std::memcpy(out, magic, kMagicSize);
  PutUint32(out + kMagicSize, static_cast<uint32_t>(count));
}

PackArchive PackArchive::Decode(const unsigned char* in) {
  PackArchive header{};
  std::memcpy(header.magic, in, kMagicSize);
  header.count = static_cast<int32_t>(GetUint32(in + kMagicSize));
  return header;
}

uint32_t PackEntry::BytesToRead() const { return std::min(storedSize, size); }

bool PackEntry::Encode(const PackLayout& layout, unsigned char* record) const {
  const size_t length = strnlen(name, sizeof name);
  // A 64-byte field takes at most 63 bytes of name. Decode also accepts a full field, so such an
  // entry cannot be encoded again in the same layout.
  if (length >= static_cast<size_t>(layout.nameSize)) return false;
  std::memset(record, 0, static_cast<size_t>(layout.recordSize));
  std::memcpy(record, name, length);
  unsigned char* numbers = record + layout.nameSize;
  PutUint32(numbers, offset);
  PutUint32(numbers + 4, size);
  if (layout.hasStoredSize) PutUint32(numbers + 8, storedSize);
  return true;
}

PackEntry PackEntry::Decode(const PackLayout& layout, const unsigned char* record) {
  PackEntry entry{};
  const size_t field = static_cast<size_t>(layout.nameSize);
  // The search stops at the field's end, so a name without a NUL does not run on into the numbers.
  const void* end = std::memchr(record, 0, field);
  const size_t length = end ? static_cast<size_t>(static_cast<const unsigned char*>(end) - record) : field;
  std::memcpy(entry.name, record, length);
  entry.name[length] = '\0';
  const unsigned char* numbers = record + layout.nameSize;
  entry.offset = GetUint32(numbers);
  entry.size = GetUint32(numbers + 4);
  // Copying size here lets BytesToRead work without knowing the version.
  entry.storedSize = layout.hasStoredSize ? GetUint32(numbers + 8) : entry.size;
  return entry;
}

std::string PackNameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}
