// Pack archives read through DataFile: the input is written as the archive data/if.cab and two
// entries are loaded through it (the one its first record names, and a fixed name); each loaded
// content, and the input itself as a plain file and as a memory block of exactly its size, is
// then read line by line and piece by piece.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/data_file.h"
#include "framework/pack_archive.h"
#include "framework/path_utils.h"
#include "fuzz/support/scratch_dir.h"

namespace {

std::string scratch;  // the scratch folder, with its trailing separator

void Check(bool ok) {
  if (!ok) std::abort();
}

bool CursorInside(const DataFile& file) {
  return file.cursor >= file.buffer && file.cursor <= file.buffer + file.size;
}

// Reads the whole content with ReadLine (and ReadUntil) in a buffer of `bufSize` bytes; every call
// that reports a line or a full buffer moves the cursor on.
void ReadLines(DataFile& file, int bufSize, bool untilDelimiter) {
  if (file.Rewind() != 0) return;
  std::vector<char> buf(static_cast<size_t>(bufSize));
  for (int calls = 0;; ++calls) {
    Check(calls <= file.Size() + 1);
    const char* before = file.cursor;
    const int result = untilDelimiter ? file.ReadUntil(buf.data(), bufSize, '\n')
                                      : file.ReadLine(buf.data(), bufSize);
    Check(CursorInside(file));
    if (result == 1) break;
    Check(result == 0 || result == 2);
    Check(std::memchr(buf.data(), '\0', buf.size()) != nullptr);
    Check(file.cursor > before);
  }
}

void ReadPieces(DataFile& file) {
  if (file.Rewind() != 0) return;
  char piece[5];
  while (file.Read(piece, sizeof piece) == 0) Check(CursorInside(file));
  Check(file.Rewind() == 0);
  int bytes = 0;
  while (file.ReadByte() >= 0) ++bytes;
  Check(bytes == file.Size());
}

void ReadEverything(DataFile& file) {
  ReadLines(file, 256, false);
  ReadLines(file, 2, false);
  ReadLines(file, 7, true);
  ReadPieces(file);
}

// Contents larger than this are not loaded: an entry may declare up to 2 GiB, which the data file
// allocates and zero-fills, and walking that byte by byte says nothing new.
constexpr uint32_t kMaxContent = 1 << 12;

// The size that the entry a load of `path` finds declares (its first record whose key equals that
// of the path's file-name part), or 0 when the archive has none.
uint32_t DeclaredSize(const uint8_t* data, size_t size, const std::string& path) {
  if (size < PackArchive::kHeaderSize) return 0;
  const PackArchive header = PackArchive::Decode(data);
  const PackLayout* layout = FindPackLayout(header.magic);
  if (layout == nullptr) return 0;
  const std::string key = PackNameKey(GetFileNamePart(path));
  size_t at = PackArchive::kHeaderSize;
  for (int32_t i = 0; i < header.count && at + static_cast<size_t>(layout->recordSize) <= size; ++i) {
    const PackEntry entry = PackEntry::Decode(*layout, data + at);
    if (PackNameKey(entry.name) == key) return entry.size;
    at += static_cast<size_t>(layout->recordSize);
  }
  return 0;
}

void LoadAndRead(const uint8_t* data, size_t size, const std::string& name) {
  const std::string path = scratch + "data/if/" + name;
  if (DeclaredSize(data, size, path) > kMaxContent) return;
  DataFile file;
  if (file.Load(path) != DataFileResult::Ok) return;
  ReadEverything(file);
}

// The name the first directory record holds, when the input has one.
std::string FirstEntryName(const uint8_t* data, size_t size) {
  if (size < PackArchive::kHeaderSize) return {};
  const PackArchive header = PackArchive::Decode(data);
  const PackLayout* layout = FindPackLayout(header.magic);
  if (layout == nullptr || size < PackArchive::kHeaderSize + static_cast<size_t>(layout->recordSize)) return {};
  return PackEntry::Decode(*layout, data + PackArchive::kHeaderSize).name;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  scratch = fuzz_support::MakeScratchFolder("pack_archive_fuzzer");
  std::filesystem::create_directories(scratch + "data");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz_support::WriteFile(scratch + "data/if.cab", data, size);
  LoadAndRead(data, size, FirstEntryName(data, size));
  LoadAndRead(data, size, "x.txt");

  fuzz_support::WriteFile(scratch + "plain.txt", data, size);
  {
    DataFile file;
    if (file.Load(scratch + "plain.txt") == DataFileResult::Ok) {
      Check(file.Size() == static_cast<int>(size));
      ReadEverything(file);
    }
  }

  // A block of exactly the input's size, so that a read past the content is caught.
  if (size > 0) {
    std::vector<char> block(data, data + size);
    if (DataFile::RegisterMemoryBlock(block.data(), static_cast<int>(size))) {
      DataFile file;
      if (file.Load(DataFile::MemoryBlockName(block.data(), static_cast<int>(size))) == DataFileResult::Ok)
        ReadEverything(file);
      file.Close();
      DataFile::UnregisterMemoryBlock(block.data());
    }
  }
  return 0;
}
