// The save and page files: their names and row texts, damaged and short save files read back
// safely, a failed write that leaves the old file as it was, and a page file that cannot be read
// made anew.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>

#include "game/save_files.h"
#include "platform/testing/platform.h"
#include "support/scratch_folder.h"

namespace {

namespace pt = platform::testing;

// Takes an explicit length, so embedded and trailing zero bytes count when whole blocks or files
// are compared.
std::string Bytes(const void* data, size_t n) { return std::string(static_cast<const char*>(data), n); }

// Ten rows to a page, pages from 1 and rows from 0: page 3, row 4 gives 2 * 10 + 4 + 1 = 25. The
// number is padded to two digits, and 100 simply grows to three.
TEST(SaveFiles, NamesFollowPageAndRow) {
  const struct {
    int page, row, number;
    const char* file;
  } cases[] = {{1, 0, 1, "save/save01.dat"},
               {3, 4, 25, "save/save25.dat"},
               {10, 9, 100, "save/save100.dat"}};
  for (const auto& c : cases) {
    EXPECT_EQ(SaveNumber(c.page, c.row), c.number);
    EXPECT_EQ(SaveFileName(SaveNumber(c.page, c.row)), c.file);
  }
  EXPECT_EQ(PageFileName(3), "save/svl03.dat");
  EXPECT_EQ(PageFileName(10), "save/svl10.dat");
}

TEST(SaveFiles, HeaderAndEmptyRows) {
  std::tm t = {};
  // std::tm counts years from 1900 and months from 0, so month 11 is printed as 12.
  t.tm_year = 2026 - 1900;
  t.tm_mon = 11;
  t.tm_mday = 9;
  t.tm_hour = 7;
  t.tm_min = 5;
  t.tm_sec = 3;
  char header[64];
  MakeSaveHeader(header, 7, t);
  EXPECT_STREQ(header, "No.07\n2026/12/09 07:05:03");
  MakeSaveHeader(header, 100, t);
  EXPECT_STREQ(header, "No.100\n2026/12/09 07:05:03");

  SaveListPage list;
  // Filled with a non-zero byte first, so that the zero found at the end of each header must have
  // been written by FillEmptyRows.
  std::memset(&list, 0x55, sizeof list);
  FillEmptyRows(list, 3);
  for (int k = 0; k < 10; ++k) {
    char expected[64];
    // Page 3 starts at save number 21, the row index being added to it.
    std::snprintf(expected, sizeof expected, "No.%02d\n----/--/-- --:--:--", 21 + k);
    EXPECT_STREQ(list.header[k], expected);
    EXPECT_STREQ(list.comment[k], "記録データがありません");
    EXPECT_EQ(list.header[k][63], 0);  // the rest of the field is zero
  }
}

// The comment holds 40 bytes of the message, but a two-byte character is never split: after 39
// letters the character starts at byte 40 and is kept whole, which makes 41 bytes. After 38
// letters it ends exactly at 40.
TEST(SaveFiles, CommentIsCutFromTheMessage) {
  const std::string a40(40, 'a');
  const std::string kanji = "\x88\x9F";  // one Shift-JIS character
  const struct {
    std::string message, comment;
  } cases[] = {
      {"Hello\nWorld", "HelloWorld"},
      {"one\n\ntwo", "one\ntwo"},  // the second of two line feeds is kept
      {a40 + "bcd", a40},
      {std::string(39, 'a') + kanji + "zz", std::string(39, 'a') + kanji},  // 41 bytes
      {std::string(38, 'a') + kanji + "zz", std::string(38, 'a') + kanji},
      {"", ""},
  };
  for (const auto& c : cases) {
    char message[256] = {};
    std::memcpy(message, c.message.data(), c.message.size());
    char comment[64];
    // The old contents are made non-zero, so the loop below proves that everything after the text
    // is cleared, not just its terminator.
    std::memset(comment, 0x7F, sizeof comment);
    CutSaveComment(comment, message);
    EXPECT_EQ(std::string(comment), c.comment) << c.message;
    for (size_t i = c.comment.size(); i < sizeof comment; ++i) ASSERT_EQ(comment[i], 0);
  }
}

TEST(SaveFiles, WrittenSaveReadsBackWhole) {
  ScratchFolder folder("save_files");
  std::filesystem::create_directories("save");
  SaveBlock block = {};
  block.savedLineCount = 120;
  std::strcpy(block.resumeScript, "data/scp/demo.txt");
  std::strcpy(block.messageText, "Message");
  block.routeFlags[5] = 9;
  ASSERT_EQ(WriteSaveFile(25, block), 0);
  // The size on disk is fixed: a change to the layout of SaveBlock that alters its size fails
  // here, as files already written would no longer fit it.
  EXPECT_EQ(std::filesystem::file_size("save/save25.dat"), 6984u);
  EXPECT_EQ(ScratchFolder::Read("save/save25.dat"), Bytes(&block, sizeof block));
  SaveBlock back;
  ASSERT_TRUE(ReadSaveFile(25, back));
  EXPECT_EQ(Bytes(&back, sizeof back), Bytes(&block, sizeof block));
  EXPECT_TRUE(SaveFileExists(25));
  EXPECT_FALSE(SaveFileExists(26));
  EXPECT_FALSE(ReadSaveFile(26, back));
}

TEST(SaveFiles, DamagedSavesReadSafely) {
  ScratchFolder folder("save_files");
  // A fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(12);
  auto noise = [&](size_t n, char lowest) {
    std::string s(n, '\0');
    // With lowest 1 the remainder is 0 to 254 and the byte 1 to 255, never zero; with lowest 0 all
    // 256 values can occur.
    for (char& c : s) c = static_cast<char>(lowest + random() % (256 - static_cast<unsigned char>(lowest)));
    // Names that leave the folder are refused whole (below); these stay in it.
    for (char& c : s)
      if (c == '/' || c == '\\' || c == ':' || c == '.') c = 'x';
    return s;
  };
  // Every byte set: no zero anywhere, and a negative line count.
  std::string full = noise(6984, 1);
  // Bytes 4 to 7 hold savedLineCount; the read is expected to turn a negative count into 0.
  const int32_t negative = -5;
  std::memcpy(&full[4], &negative, 4);
  ScratchFolder::Write("save/save01.dat", full);
  std::string shortFile = noise(100, 1);
  // A valid count of 16, low byte first, replaces the noise: a negative one would be reset and
  // spoil the byte comparison below. The length is passed because the literal contains zeros.
  shortFile.replace(4, 4, std::string("\x10\0\0\0", 4));
  ScratchFolder::Write("save/save02.dat", shortFile);
  ScratchFolder::Write("save/save03.dat", "");
  ScratchFolder::Write("save/save04.dat", noise(9000, 0));

  SaveBlock block;
  ASSERT_TRUE(ReadSaveFile(1, block));
  EXPECT_EQ(block.savedLineCount, 0);
  // No text in the file has a terminator, so each is cut to its field's size less one: 63 of 64
  // bytes, 255 of 256.
  EXPECT_EQ(std::strlen(block.resumeScript), 63u);
  EXPECT_EQ(std::strlen(block.messageText), 255u);
  EXPECT_EQ(std::strlen(block.layerImage[31]), 63u);
  EXPECT_EQ(std::strlen(block.se2File), 63u);

  // A short file: its bytes, then zero.
  ASSERT_TRUE(ReadSaveFile(2, block));
  // Its bytes up to the last byte of resumeScript, which ends that text.
  EXPECT_EQ(Bytes(&block, 71), shortFile.substr(0, 71));
  EXPECT_EQ(block.resumeScript[63], 0);
  EXPECT_EQ(Bytes(reinterpret_cast<const char*>(&block) + 72, 28), shortFile.substr(72));
  const std::string rest = Bytes(reinterpret_cast<const char*>(&block) + 100, sizeof block - 100);
  // The block still held the non-zero bytes of save 1, so zeros here show that the read clears
  // what a short file does not fill.
  EXPECT_EQ(rest, std::string(sizeof block - 100, '\0'));

  // An empty file is no save.
  EXPECT_FALSE(ReadSaveFile(3, block));
  // A longer file: its first 6,984 bytes.
  ASSERT_TRUE(ReadSaveFile(4, block));
  // routeFlags is the end of the block, 6,960 + 24 = 6,984, so a match shows that the extra 2,016
  // bytes shifted nothing. Being no text, it has no terminator forced into it.
  EXPECT_EQ(std::memcmp(&block.routeFlags, ScratchFolder::Read("save/save04.dat").data() + 6960, 24), 0);
}

TEST(SaveFiles, SavesNamingFilesOutsideTheFolderAreRefused) {
  ScratchFolder folder("save_files");
  std::filesystem::create_directories("save");
  const struct {
    const char* field;
    void (*name)(SaveBlock&, const char*);
  } fields[] = {
      {"resumeScript", [](SaveBlock& b, const char* n) { std::strcpy(b.resumeScript, n); }},
      {"voiceFile", [](SaveBlock& b, const char* n) { std::strcpy(b.voiceFile, n); }},
      {"bgmFile", [](SaveBlock& b, const char* n) { std::strcpy(b.bgmFile, n); }},
      {"se1File", [](SaveBlock& b, const char* n) { std::strcpy(b.se1File, n); }},
      {"se2File", [](SaveBlock& b, const char* n) { std::strcpy(b.se2File, n); }},
      {"layerImage[0]", [](SaveBlock& b, const char* n) { std::strcpy(b.layerImage[0], n); }},
      {"layerImage[31]", [](SaveBlock& b, const char* n) { std::strcpy(b.layerImage[31], n); }},
  };
  for (const auto& f : fields) {
    // One name climbs from the start, one is absolute, and one begins in data but climbs out of it
    // again.
    for (const char* name : {"../../../../etc/passwd", "/etc/passwd", "data/../../x.ogg"}) {
      SaveBlock block = {};
      std::strcpy(block.resumeScript, "data/scp/demo_01.txt");
      std::strcpy(block.messageText, "Message");
      f.name(block, name);
      // Writing accepts such a name; the check is made on reading.
      ASSERT_EQ(WriteSaveFile(7, block), 0);
      SaveBlock back;
      // Non-zero beforehand, so the comparison shows that a refused save leaves the caller a
      // zeroed block, not the rejected contents.
      std::memset(&back, 1, sizeof back);
      EXPECT_FALSE(ReadSaveFile(7, back)) << f.field << " " << name;
      EXPECT_EQ(Bytes(&back, sizeof back), std::string(sizeof back, '\0')) << f.field;
    }
  }
  // Names below the folder are kept as they are.
  SaveBlock block = {};
  // Backslashes as separators and a bare name such as "box" must pass the same check.
  std::strcpy(block.resumeScript, "data\\scp\\demo_01.txt");
  std::strcpy(block.layerImage[3], "box");
  std::strcpy(block.bgmFile, "data/bgm/bgm01.ogg");
  ASSERT_EQ(WriteSaveFile(7, block), 0);
  SaveBlock back;
  ASSERT_TRUE(ReadSaveFile(7, back));
  EXPECT_EQ(Bytes(&back, sizeof back), Bytes(&block, sizeof block));
}

TEST(SaveFiles, FailedWriteKeepsTheOldFile) {
  ScratchFolder folder("save_files");
  std::filesystem::create_directories("save");
  SaveBlock old = {};
  std::strcpy(old.messageText, "old");
  ASSERT_EQ(WriteSaveFile(5, old), 0);
  SaveListPage page;
  FillEmptyRows(page, 1);
  ASSERT_EQ(WritePageFile(1, page), 0);
  const std::string oldSave = ScratchFolder::Read("save/save05.dat");
  const std::string oldPage = ScratchFolder::Read("save/svl01.dat");

  SaveBlock next = {};
  std::strcpy(next.messageText, "new");
  // Both new contents differ from the old ones, so a file that was replaced after all would be
  // noticed.
  std::strcpy(page.comment[4], "new");
  // Both limits are below the file sizes, 6,984 bytes for the save and 1,280 for the page.
  pt::FailWritesAfter(3000);
  EXPECT_NE(WriteSaveFile(5, next), 0);
  pt::FailWritesAfter(600);
  EXPECT_NE(WritePageFile(1, page), 0);
  pt::FailWritesAfter(-1);
  EXPECT_EQ(ScratchFolder::Read("save/save05.dat"), oldSave);
  EXPECT_EQ(ScratchFolder::Read("save/svl01.dat"), oldPage);
}

TEST(SaveFiles, UnreadablePageFileIsMadeAnew) {
  ScratchFolder folder("save_files");
  std::filesystem::create_directories("save");
  SaveListPage expected;
  FillEmptyRows(expected, 4);
  // The first round has no file. It leaves a good one behind, which the second round must empty
  // before reading.
  for (const bool present : {false, true}) {
    if (present) ScratchFolder::Write("save/svl04.dat", "");
    SaveListPage list;
    // False reports that the page was not read, yet the list is usable: it holds the empty rows,
    // and the same bytes are now on disk.
    EXPECT_FALSE(ReadPageFile(4, list));
    EXPECT_EQ(Bytes(&list, sizeof list), Bytes(&expected, sizeof expected));
    EXPECT_EQ(ScratchFolder::Read("save/svl04.dat"), Bytes(&expected, sizeof expected));
  }
  // A page file without terminators is cut at each field's end.
  ScratchFolder::Write("save/svl04.dat", std::string(1280, 'x'));
  SaveListPage list;
  EXPECT_TRUE(ReadPageFile(4, list));
  // The file has the full size, 10 rows of 64 + 64 bytes, so it is accepted. Without the cut, a
  // header would run on into the bytes after it.
  EXPECT_EQ(std::strlen(list.header[9]), 63u);
  EXPECT_EQ(std::strlen(list.comment[0]), 63u);
}

}  // namespace
