// A file held whole in memory: loaded from a plain file, from a pack archive that stands in for
// one of its enclosing folders, or from a registered memory block; read line by line or in
// records; copied to a temporary file for services that open files by path; and written to disk
// in one piece.
#pragma once

#include <cstdio>
#include <string>

enum class DataFileResult : int {
  Ok = 0,
  CloseFailed = 1,
  SizeFailed = 2,  // also a file of 2 GiB or more
  OutOfMemory = 3,  // also an archive entry whose size is 2 GiB or more
  NotFound = 4,     // also a failed or short read, and a path longer than DataFile::name holds
  HandleCloseFailed = 5,
  BadMemorySpec = 6,  // a "!" name that is malformed or names no registered block
};

class DataFile final {
 public:
  DataFile();
  ~DataFile();  // Close
  DataFile(const DataFile&) = delete;
  DataFile& operator=(const DataFile&) = delete;

  // Start of the content (null when nothing is loaded) and its size.
  virtual const char* Data();
  virtual int Size();
  // Opens `stream` on a file with a stdio mode, closing the previous one: 0 ok, 1 failed.
  virtual int OpenStream(const char* path, const char* mode);
  // Releases the content and deletes a temporary copy. 0, or 1 when the stream fails to close.
  virtual int Close();
  // Deletes a file: -1 empty name, 1 deletion failed, 0 deleted (and `name` is emptied).
  virtual int RemoveFile(const char* fileName);
  virtual int RemoveFile(const std::string& fileName);
  // Writes text to the stream: 0 ok, 1 no stream or the write failed.
  virtual int WriteText(const char* text);
  // Loads a whole file, see data_file.cpp. Afterwards Data, Size and the cursor describe the
  // content, or null and 0 after a failure.
  virtual DataFileResult Load(const char* path);
  // Gives the content a file of its own: a new temporary copy when it came from an archive or a
  // memory block or when forced, else the loaded file's own path. Afterwards the data file holds
  // only the path in `name`. 0 ok, 1 nothing loaded, 2 no temporary file could be made or written.
  virtual int ExtractToDisk(bool force);
  virtual int Reserved();
  // Cursor back to the start: 0, or 1 when nothing is loaded.
  virtual int Rewind();
  // The next line ended by CR LF (or the end of the content), terminated in buf:
  // 0 a line was read, 2 buf filled after size - 1 bytes (the rest comes next), 1 at the end,
  // 3 nothing loaded.
  virtual int ReadLine(char* buf, int size);
  // As ReadLine, for a line ended by one delimiter byte.
  virtual int ReadUntil(char* buf, int size, char delimiter);
  // Copies n bytes from the cursor: 0 done, 1 already at the end, 2 nothing loaded, 3 fewer than
  // n remained (those were copied and the cursor is at the end).
  virtual int Read(void* dst, int n);
  // The next byte (0-255), or -1 at the end or when nothing is loaded.
  virtual int ReadByte();
  // Writes n bytes to a file, replacing it only once the whole new content is on disk:
  // 0 ok, 1 the file cannot be created or replaced, 2 the write failed, 3 closing failed.
  virtual int WriteWholeFile(const std::string& fileName, const void* data, int n);
  // WriteWholeFile of the whole content.
  virtual int SaveAs(const std::string& fileName);

  DataFileResult Load(const std::string& path);

  // Memory blocks that a data file may load by a "!address,size" name (memory_block_registry.h).
  static bool RegisterMemoryBlock(const void* address, int size);
  static void UnregisterMemoryBlock(const void* address);
  static std::string MemoryBlockName(const void* address, int size);

  FILE* stream;
  char name[260];  // the loaded path; after ExtractToDisk the disk path that holds the content
  int fromPack;
  int isTemporary;    // `name` is a temporary copy that Close deletes
  int isMemoryBlock;  // the content is a registered memory block (not freed)
  char* buffer;       // size + 1 bytes, the last one 0 (not for memory blocks)
  int size;
  char* cursor;  // read position; null when nothing is loaded

 private:
  DataFileResult LoadPlainFile(void* handle);
  DataFileResult LoadFromArchives(const std::string& path);
  int ReadDelimited(char* buf, int size, bool crLf, char delimiter);
};
