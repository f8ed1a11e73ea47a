// DataFile::WriteWholeFile replaces a file only once its whole new content is written: a write
// that fails halfway keeps the previous file and leaves nothing else in the folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/data_file.h"
#include "platform/testing/platform.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Each write uses a new DataFile, so nothing carries over from one call to the next. The size is
// passed explicitly and no terminating 0 is written.
int Write(const std::string& name, const std::string& bytes) {
  DataFile data;
  return data.WriteWholeFile(name, bytes.data(), static_cast<int>(bytes.size()));
}

TEST(WriteWholeFileTest, CreatesAndReplacesWholeFiles) {
  ScratchFolder folder("datafile_write");
  fs::create_directories("save");
  EXPECT_EQ(Write("save/save01.dat", "a long first content"), 0);
  EXPECT_EQ(ScratchFolder::Read("save/save01.dat"), "a long first content");
  // Five bytes replace twenty; an overwrite in place without truncation would leave the old tail
  // behind.
  EXPECT_EQ(Write("save/save01.dat", "short"), 0);
  EXPECT_EQ(ScratchFolder::Read("save/save01.dat"), "short");
  // The backslash and the capitals have to find the existing save01.dat instead of creating a
  // second file, which the folder listing below confirms.
  EXPECT_EQ(Write("save\\SAVE01.dat", "by another spelling"), 0);  // the same file on Windows
  EXPECT_EQ(ScratchFolder::Read("save/save01.dat"), "by another spelling");
  // Empty content is a valid write and gives a file of size 0.
  EXPECT_EQ(Write("save/empty.dat", ""), 0);
  EXPECT_EQ(fs::file_size("save/empty.dat"), 0u);
  EXPECT_EQ(Write("top.dat", "no folder part"), 0);
  EXPECT_EQ(ScratchFolder::Read("top.dat"), "no folder part");
  EXPECT_EQ(ScratchFolder::Names("save"), (std::vector<std::string>{"empty.dat", "save01.dat"}));

  DataFile loaded;
  ASSERT_EQ(loaded.Load("top.dat"), DataFileResult::Ok);
  // SaveAs writes the loaded content under a new name.
  EXPECT_EQ(loaded.SaveAs("save/copy.dat"), 0);
  EXPECT_EQ(ScratchFolder::Read("save/copy.dat"), "no folder part");
}

TEST(WriteWholeFileTest, AWriteThatFailsHalfwayKeepsTheOldFile) {
  ScratchFolder folder("datafile_write");
  ScratchFolder::Write("save/save01.dat", "the previous save");
  const std::string next(100, 'n');

  // The 100 bytes exceed the limit of 10, so both writes break off with 2: one over an existing
  // file, one for a new name. The first must keep its old content and the second must not appear
  // at all.
  platform::testing::FailWritesAfter(10);
  EXPECT_EQ(Write("save/save01.dat", next), 2);
  EXPECT_EQ(Write("save/save02.dat", next), 2);
  platform::testing::FailWritesAfter(-1);

  EXPECT_EQ(ScratchFolder::Read("save/save01.dat"), "the previous save");
  EXPECT_EQ(ScratchFolder::Names("save"), std::vector<std::string>{"save01.dat"});
}

TEST(WriteWholeFileTest, AFolderThatDoesNotExistFails) {
  ScratchFolder folder("datafile_write");
  // Result 1 means that the write could not begin, as opposed to 2 for one that broke off. The
  // folder is not created on the way.
  EXPECT_EQ(Write("save/save01.dat", "x"), 1);
  EXPECT_FALSE(fs::exists("save"));
}

TEST(WriteWholeFileTest, AReadOnlyFileIsNotReplaced) {
  // Permission bits do not stop root, so the write would succeed and the test would fail.
  if (geteuid() == 0) GTEST_SKIP() << "root may write to any file";
  ScratchFolder folder("datafile_write");
  ScratchFolder::Write("save/save01.dat", "kept");
  fs::permissions("save/save01.dat", fs::perms::owner_read);
  // On POSIX, renaming over a file needs write permission on the folder, not on the file, so
  // replacing by rename alone would not refuse here.
  EXPECT_EQ(Write("save/save01.dat", "new"), 1);
  EXPECT_EQ(ScratchFolder::Read("save/save01.dat"), "kept");
  fs::permissions("save/save01.dat", fs::perms::owner_all);
}

}  // namespace
