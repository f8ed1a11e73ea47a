#include "framework/data_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/memory_block_registry.h"
#include "framework/pack_archive.h"
#include "framework/path_utils.h"
#include "platform/crt.h"
#include "platform/windows.h"

namespace {

// Prefix of the temporary copies that ExtractToDisk makes in the system's temporary folder.
constexpr char kTemporaryCopyPrefix[] = "APPTMP";
// Prefix of the new content that WriteWholeFile writes beside its target before replacing it.
constexpr char kPendingWritePrefix[] = "APPNEW";
// Directory records an archive lookup reads at a time.
constexpr int32_t kDirectoryRun = 64;

// A read of exactly n bytes; a short read counts as a failure.
bool ReadExactly(HANDLE file, void* into, DWORD n) {
  DWORD done = 0;
  return ReadFile(file, into, n, &done, nullptr) && done == n;
}

HANDLE OpenForReading(const std::string& path) {
  return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                     FILE_ATTRIBUTE_NORMAL, nullptr);
}

// The file's size, or false when it cannot be read.
bool FileSize64(HANDLE file, uint64_t* size) {
  DWORD high = 0;
  SetLastError(NO_ERROR);
  const DWORD low = GetFileSize(file, &high);
  if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) return false;
  *size = uint64_t{high} << 32 | low;
  return true;
}

}  // namespace

DataFile::DataFile()
    : stream(nullptr),
      name{},
      fromPack(0),
      isTemporary(0),
      isMemoryBlock(0),
      buffer(nullptr),
      size(0),
      cursor(nullptr) {}

DataFile::~DataFile() { DataFile::Close(); }

const char* DataFile::Data() { return buffer; }

int DataFile::Size() { return size; }

int DataFile::OpenStream(const char* path, const char* mode) {
  if (stream) std::fclose(stream);
  stream = path && mode ? crt::fopen(path, mode) : nullptr;
  return stream ? 0 : 1;
}

int DataFile::Close() {
  int result = 0;
  if (stream) {
    if (std::fclose(stream) != 0) {
      MessageBoxA(nullptr, "ファイルのクローズに失敗しました。", "エラー", MB_OK);
      result = 1;
    }
    stream = nullptr;
  }
  if (isMemoryBlock) {
    isMemoryBlock = 0;  // the block belongs to whoever registered it
  } else if (buffer) {
    GlobalFree(buffer);
  }
  buffer = nullptr;
  size = 0;
  cursor = nullptr;
  if (isTemporary) {
    isTemporary = 0;
    RemoveFile(std::string(name));
  }
  fromPack = 0;
  name[0] = '\0';
  return result;
}

int DataFile::RemoveFile(const char* fileName) {
  if (!fileName || !*fileName) return -1;
  if (!DeleteFileA(fileName)) return 1;
  name[0] = '\0';
  return 0;
}

int DataFile::RemoveFile(const std::string& fileName) { return RemoveFile(fileName.c_str()); }

int DataFile::WriteText(const char* text) {
  if (!stream || !text) return 1;
  return std::fputs(text, stream) < 0 ? 1 : 0;
}

DataFileResult DataFile::Load(const char* path) { return Load(std::string(path ? path : "")); }

// Load:
// 1. Close what is loaded. A path that does not fit `name` fails with NotFound at once.
// 2. "!address,size" names a registered memory block; any other "!" name is BadMemorySpec.
// 3. A plain file on disk is read whole.
// 4. Otherwise the archives of the enclosing folders are searched, innermost first
//    (LoadFromArchives).
DataFileResult DataFile::Load(const std::string& path) {
  if (Close() != 0) return DataFileResult::CloseFailed;
  if (path.size() >= sizeof name) return DataFileResult::NotFound;
  std::memcpy(name, path.c_str(), path.size() + 1);

  if (path[0] == '!') {
    const char* block = nullptr;
    int blockSize = 0;
    if (!ResolveMemoryBlockName(path.c_str(), &block, &blockSize)) {
      Close();
      return DataFileResult::BadMemorySpec;
    }
    buffer = const_cast<char*>(block);  // never written through, never freed
    size = blockSize;
    cursor = buffer;
    isMemoryBlock = 1;
    return DataFileResult::Ok;
  }

  HANDLE file = OpenForReading(path);
  if (file != INVALID_HANDLE_VALUE) return LoadPlainFile(file);
  return LoadFromArchives(path);
}

DataFileResult DataFile::LoadPlainFile(void* file) {
  uint64_t fileSize = 0;
  if (!FileSize64(file, &fileSize) || fileSize >= kPackSizeLimit) {
    CloseHandle(file);
    Close();
    return DataFileResult::SizeFailed;
  }
  const DWORD n = static_cast<DWORD>(fileSize);
  buffer = static_cast<char*>(GlobalAlloc(GMEM_FIXED, SIZE_T{n} + 1));
  if (!buffer) {
    CloseHandle(file);
    Close();
    return DataFileResult::OutOfMemory;
  }
  buffer[n] = '\0';
  size = static_cast<int>(n);
  if (!ReadExactly(file, buffer, n)) {  // a file that shrank since its size was taken, too
    Close();
    CloseHandle(file);
    return DataFileResult::NotFound;
  }
  if (!CloseHandle(file)) {
    Close();
    return DataFileResult::HandleCloseFailed;
  }
  cursor = buffer;
  return DataFileResult::Ok;
}

// The archive walk. The entry's key is the path's base name with ASCII letters lower-cased. The
// archives tried are each enclosing folder + ".cab", innermost first: for data/if/ev/x.png they
// are data/if/ev.cab, data/if.cab and data.cab. An archive that is missing, unreadable, has a
// foreign magic or a directory that ends early is passed over; the first one that reads decides:
// its first entry with an equal key is loaded, and when none matches the load fails with
// NotFound without looking further out.
DataFileResult DataFile::LoadFromArchives(const std::string& path) {
  const int baseAt = LastSeparator(path);
  const std::string key = PackNameKey(path.substr(static_cast<size_t>(baseAt + 1)));

  std::string folder = path;
  for (int cut = baseAt; cut > 0; cut = LastSeparator(folder)) {
    folder.resize(static_cast<size_t>(cut));
    HANDLE archive = OpenForReading(folder + ".cab");
    if (archive == INVALID_HANDLE_VALUE) continue;

    unsigned char header[PackArchive::kHeaderSize];
    const PackLayout* layout = nullptr;
    int32_t count = 0;
    if (ReadExactly(archive, header, sizeof header)) {
      const PackArchive decoded = PackArchive::Decode(header);
      layout = FindPackLayout(decoded.magic);
      count = decoded.count;
    }
    if (!layout) {
      CloseHandle(archive);
      continue;
    }

    // The directory is read a run of records at a time (one read for each run, not for each
    // record); a run cut short by the end of the file ends the directory early.
    bool directoryReadable = true, found = false;
    PackEntry entry{};
    const size_t recordSize = static_cast<size_t>(layout->recordSize);
    std::vector<unsigned char> records(kDirectoryRun * recordSize);
    for (int32_t i = 0; i < count && !found && directoryReadable;) {
      const int32_t wanted = std::min<int32_t>(count - i, kDirectoryRun);
      DWORD done = 0;
      if (!ReadFile(archive, records.data(), static_cast<DWORD>(wanted * recordSize), &done,
                    nullptr)) {
        done = 0;
      }
      const int32_t complete = static_cast<int32_t>(done / recordSize);
      for (int32_t k = 0; k < complete; ++k) {
        entry = PackEntry::Decode(*layout, records.data() + k * recordSize);
        if (PackNameKey(entry.name) == key) {
          found = true;
          break;
        }
      }
      if (!found && complete < wanted) directoryReadable = false;
      i += complete;
    }
    if (!directoryReadable) {
      CloseHandle(archive);
      continue;
    }
    if (!found) {
      CloseHandle(archive);
      Close();
      return DataFileResult::NotFound;
    }

    fromPack = 1;
    if (entry.size >= kPackSizeLimit) {  // no buffer of size + 1 bytes can hold it
      CloseHandle(archive);
      Close();
      return DataFileResult::OutOfMemory;
    }
    const uint32_t toRead = entry.BytesToRead();
    uint64_t archiveSize = 0;
    if (!FileSize64(archive, &archiveSize) || uint64_t{entry.offset} + toRead > archiveSize) {
      CloseHandle(archive);
      Close();
      return DataFileResult::NotFound;
    }
    LONG offsetHigh = 0;
    if (SetFilePointer(archive, static_cast<LONG>(entry.offset), &offsetHigh, FILE_BEGIN) ==
            INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR) {
      CloseHandle(archive);
      fromPack = 0;
      continue;
    }
    buffer = static_cast<char*>(GlobalAlloc(GMEM_FIXED, SIZE_T{entry.size} + 1));
    if (!buffer) {
      CloseHandle(archive);
      Close();
      return DataFileResult::OutOfMemory;
    }
    size = static_cast<int>(entry.size);
    std::memset(buffer + toRead, 0, SIZE_T{entry.size} - toRead + 1);
    if (!ReadExactly(archive, buffer, toRead)) {
      Close();
      CloseHandle(archive);
      return DataFileResult::NotFound;
    }
    if (!CloseHandle(archive)) {
      Close();
      return DataFileResult::HandleCloseFailed;
    }
    cursor = buffer;
    return DataFileResult::Ok;
  }
  Close();
  return DataFileResult::NotFound;
}

int DataFile::ExtractToDisk(bool force) {
  if (!buffer) return 1;
  if (fromPack || isMemoryBlock || force) {
    char folder[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) return 2;
    char copy[MAX_PATH];
    if (GetTempFileNameA(folder, kTemporaryCopyPrefix, 0, copy) == 0) return 2;
    if (SaveAs(copy) != 0) {
      DeleteFileA(copy);  // GetTempFileNameA created it
      return 2;
    }
    Close();
    isTemporary = 1;
    std::strcpy(name, copy);  // GetTempFileNameA keeps it below MAX_PATH
    return 0;
  }
  char own[sizeof name];
  std::memcpy(own, name, sizeof name);
  Close();
  std::memcpy(name, own, sizeof name);
  return 0;
}

int DataFile::Reserved() { return 0; }

int DataFile::Rewind() {
  if (!buffer) return 1;
  cursor = buffer;
  return 0;
}

int DataFile::ReadLine(char* buf, int bufSize) { return ReadDelimited(buf, bufSize, true, '\n'); }

int DataFile::ReadUntil(char* buf, int bufSize, char delimiter) {
  return ReadDelimited(buf, bufSize, false, delimiter);
}

// Copies from the cursor up to the line's end (CR LF, or the delimiter byte) or the end of the
// content; the cursor never passes the end, and nothing past the content is read.
int DataFile::ReadDelimited(char* buf, int bufSize, bool crLf, char delimiter) {
  if (!cursor) return 3;
  const char* end = buffer + size;
  if (cursor >= end) return 1;
  if (!buf || bufSize < 1) return 2;
  int copied = 0;
  for (;;) {
    if (copied == bufSize - 1) {
      buf[copied] = '\0';
      return 2;
    }
    if (cursor == end) {
      buf[copied] = '\0';
      return 0;
    }
    const bool lineEnd = crLf ? cursor[0] == '\r' && end - cursor >= 2 && cursor[1] == '\n'
                              : cursor[0] == delimiter;
    if (lineEnd) {
      buf[copied] = '\0';
      cursor += crLf ? 2 : 1;
      return 0;
    }
    buf[copied++] = *cursor++;
  }
}

int DataFile::Read(void* dst, int n) {
  if (!cursor) return 2;
  const char* end = buffer + size;
  if (cursor >= end) return 1;
  const int remaining = static_cast<int>(end - cursor);
  const int count = std::clamp(n, 0, remaining);
  std::memcpy(dst, cursor, static_cast<size_t>(count));
  cursor += count;
  return count < n ? 3 : 0;
}

int DataFile::ReadByte() {
  if (!cursor || cursor >= buffer + size) return -1;
  return static_cast<unsigned char>(*cursor++);
}

// The new content goes to a fresh file in the target's folder, which then replaces the target in
// one rename: a write that fails or stops halfway leaves the previous file as it was.
int DataFile::WriteWholeFile(const std::string& fileName, const void* data, int n) {
  if (n < 0 || (!data && n > 0)) return 2;
  if (fileName.empty()) return 1;
  const DWORD attributes = GetFileAttributesA(fileName.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
    return 1;  // as opening it for writing would fail
  const std::string directory = GetDirectoryPart(fileName);
  char pending[MAX_PATH];
  if (GetTempFileNameA(directory.empty() ? "." : directory.c_str(), kPendingWritePrefix, 0,
                       pending) == 0)
    return 1;

  HANDLE file = CreateFileA(pending, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DeleteFileA(pending);
    return 1;
  }
  DWORD written = 0;
  const DWORD wanted = static_cast<DWORD>(n);
  if (!WriteFile(file, data, wanted, &written, nullptr) || written != wanted ||
      !FlushFileBuffers(file)) {
    CloseHandle(file);
    DeleteFileA(pending);
    return 2;
  }
  if (!CloseHandle(file)) {
    DeleteFileA(pending);
    return 3;
  }
  if (!MoveFileExA(pending, fileName.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    DeleteFileA(pending);
    return 1;
  }
  return 0;
}

int DataFile::SaveAs(const std::string& fileName) { return WriteWholeFile(fileName, buffer, size); }

bool DataFile::RegisterMemoryBlock(const void* address, int blockSize) {
  return blockSize >= 0 && ::RegisterMemoryBlock(address, static_cast<size_t>(blockSize));
}

void DataFile::UnregisterMemoryBlock(const void* address) { ::UnregisterMemoryBlock(address); }

std::string DataFile::MemoryBlockName(const void* address, int blockSize) {
  return ::MemoryBlockName(address, blockSize < 0 ? 0 : static_cast<size_t>(blockSize));
}
