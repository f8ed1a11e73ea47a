// Builds pack archive bytes for tests through the format code that the game and the archive tool
// share, including archives that the tool would never write (unterminated names, entries that
// point anywhere).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "framework/pack_archive.h"

class PackBuilder {
 public:
  struct Entry {
    std::string name;  // copied into the field as is: a name as long as the field stays unterminated
    std::string content;
    std::optional<uint32_t> offset, size, storedSize;  // default: where the content lies, its size
  };

  explicit PackBuilder(PackVersion version = PackVersion::PackDat3) : version_(version) {}

  PackBuilder& Add(std::string name, std::string content) {
    entries_.push_back({std::move(name), std::move(content), {}, {}, {}});
    return *this;
  }
  // The entry added last, to change its fields.
  Entry& Last() { return entries_.back(); }
  // The count in the header; default: the number of entries.
  PackBuilder& Count(int32_t count) {
    count_ = count;
    return *this;
  }

  // Header, records, then the contents back to back.
  std::string Bytes() const {
    const PackLayout& layout = PackLayoutOf(version_);
    std::string out(PackArchive::kHeaderSize, '\0');
    PackArchive::For(version_, count_.value_or(static_cast<int32_t>(entries_.size())))
        .Encode(reinterpret_cast<unsigned char*>(out.data()));
    uint32_t next = static_cast<uint32_t>(PackArchive::kHeaderSize + entries_.size() * layout.recordSize);
    for (const Entry& e : entries_) {
      PackEntry entry{};
      entry.offset = e.offset.value_or(next);
      entry.size = e.size.value_or(static_cast<uint32_t>(e.content.size()));
      entry.storedSize = e.storedSize.value_or(static_cast<uint32_t>(e.content.size()));
      next += static_cast<uint32_t>(e.content.size());
      unsigned char record[PackEntry::kMaxRecordSize];
      entry.Encode(layout, record);  // empty name: fits every field
      std::memcpy(record, e.name.data(), std::min(e.name.size(), static_cast<size_t>(layout.nameSize)));
      out.append(reinterpret_cast<const char*>(record), static_cast<size_t>(layout.recordSize));
    }
    for (const Entry& e : entries_) out += e.content;
    return out;
  }

 private:
  PackVersion version_;
  std::optional<int32_t> count_;
  std::vector<Entry> entries_;
};
