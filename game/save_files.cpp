/*
 * Turns slot and page numbers into file names, builds the texts of the list rows, and moves both
 * records between memory and disk as raw images. Reading zeroes the record first and terminates
 * its texts afterwards, so short or damaged files still give bounded strings. Writing goes through
 * DataFile::WriteWholeFile.
 */
#include "game/save_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/data_file.h"
#include "framework/path_utils.h"
#include "platform/crt.h"

namespace {

// Overwrites only the last byte, so a text that already ends earlier in its field is unchanged.
template <size_t N>
void Terminate(char (&field)[N]) {
  field[N - 1] = '\0';
}

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFE); }

}  // namespace

// The number is padded to two digits but not limited to them: 7 gives save07.dat, 100 gives
// save100.dat.
std::string SaveFileName(int number) {
  char name[32];
  std::snprintf(name, sizeof name, "save/save%02d.dat", number);
  return name;
}

std::string PageFileName(int page) {
  char name[32];
  std::snprintf(name, sizeof name, "save/svl%02d.dat", page);
  return name;
}

void MakeSaveHeader(char (&header)[64], int number, const std::tm& t) {
  std::snprintf(header, sizeof header, "No.%02d\n%04d/%02d/%02d %02d:%02d:%02d", number,
                t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

void CutSaveComment(char (&comment)[64], const char (&messageText)[256]) {
  std::memset(comment, 0, sizeof comment);
  int out = 0;
  for (int j = 0; j < 40;) {
    const unsigned char c = static_cast<unsigned char>(messageText[j]);
    if (c == '\n') {
      ++j;
      // A single line feed is dropped, but the second of two in a row is kept: "A\n\nB" becomes
      // "A\nB".
      if (j < 40 && messageText[j] == '\n') comment[out++] = messageText[j++];
      continue;
    }
    comment[out++] = messageText[j++];
    // The second byte of a Shift-JIS pair is copied untested. With a lead byte at 39 this takes
    // byte 40, so at most 41 bytes are written and the zeroed field stays terminated.
    if (IsLeadByte(c)) comment[out++] = messageText[j++];
  }
}

void FillEmptyRows(SaveListPage& list, int page) {
  std::memset(&list, 0, sizeof list);
  for (int k = 0; k < kSaveRowsPerPage; ++k) {
    // Page 2, row 0 gives 0 + 20 - 9 = 11, shown as "No.11".
    std::snprintf(list.header[k], sizeof list.header[k], "No.%02d\n----/--/-- --:--:--",
                  SaveNumber(page, k));
    std::snprintf(list.comment[k], sizeof list.comment[k], "%s", "記録データがありません");
  }
}

bool SaveFileExists(int number) {
  FILE* file = crt::fopen(SaveFileName(number).c_str(), "rb");
  if (file == nullptr) return false;
  std::fclose(file);
  return true;
}

void SanitizeSaveBlock(SaveBlock& b) {
  if (b.savedLineCount < 0) b.savedLineCount = 0;
  Terminate(b.resumeScript);
  Terminate(b.messageLayerName);
  Terminate(b.messageMotionName);
  Terminate(b.messageText);
  Terminate(b.voiceMotion);
  Terminate(b.voiceFile);
  Terminate(b.bgmFile);
  Terminate(b.se1File);
  Terminate(b.se2File);
  for (int j = 0; j < 32; ++j) {
    Terminate(b.layerMotion[j]);
    Terminate(b.layerName[j]);
    Terminate(b.layerImage[j]);
  }
}

bool NamesStayInGameFolder(const SaveBlock& b) {
  for (const char* name : {b.resumeScript, b.voiceFile, b.bgmFile, b.se1File, b.se2File}) {
    if (!StaysInFolder(name)) return false;
  }
  for (const auto& image : b.layerImage) {
    if (!StaysInFolder(image)) return false;
  }
  return true;
}

bool ReadSaveFile(int number, SaveBlock& block) {
  std::memset(&block, 0, sizeof block);
  DataFile file;
  if (file.Load(SaveFileName(number)) != DataFileResult::Ok || file.Size() <= 0) return false;
  // Only what the file holds is copied; the rest of the block stays zero.
  const int n = std::min(file.Size(), static_cast<int>(sizeof block));
  file.Read(&block, n);
  // Must precede the folder check, which reads the names as zero-terminated strings.
  SanitizeSaveBlock(block);
  if (!NamesStayInGameFolder(block)) {
    std::memset(&block, 0, sizeof block);
    return false;
  }
  return true;
}

int WriteSaveFile(int number, const SaveBlock& block) {
  DataFile file;
  return file.WriteWholeFile(SaveFileName(number), &block, static_cast<int>(sizeof block));
}

bool ReadPageFile(int page, SaveListPage& list) {
  std::memset(&list, 0, sizeof list);
  const std::string name = PageFileName(page);
  FILE* file = crt::fopen(name.c_str(), "rb");
  if (file != nullptr) {
    const size_t got = std::fread(&list, 1, sizeof list, file);
    std::fclose(file);
    // Even a partly filled page file is accepted, its missing rows staying empty texts; only an
    // unopenable or empty one is rebuilt.
    if (got > 0) {
      for (int k = 0; k < kSaveRowsPerPage; ++k) {
        Terminate(list.header[k]);
        Terminate(list.comment[k]);
      }
      return true;
    }
  }
  FillEmptyRows(list, page);
  // The write's result is not passed on; the list holds the empty rows either way.
  WritePageFile(page, list);
  return false;
}

int WritePageFile(int page, const SaveListPage& list) {
  DataFile file;
  return file.WriteWholeFile(PageFileName(page), &list, static_cast<int>(sizeof list));
}
