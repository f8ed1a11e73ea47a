// DataFile::ExtractToDisk: the "APPTMP" copies in the temporary folder appear, hold the content,
// and disappear when the data file loads the next file or closes; nothing is left behind when
// there is nothing to copy or the copy cannot be written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/data_file.h"
#include "platform/testing/platform.h"
#include "support/pack_builder.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder with the temporary folder ($TMPDIR) pointed into it.
class TemporaryCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied into a string before setenv runs, since the pointer from getenv may not
    // survive a change to the environment. The optional keeps "was not set" apart from "was set to
    // empty", and TearDown restores each accordingly.
    const char* previous = std::getenv("TMPDIR");
    if (previous) previousTmpdir = previous;
    fs::create_directories(tmp);
    // An absolute path keeps the temporary folder the same whatever the current directory is.
    setenv("TMPDIR", fs::absolute(tmp).c_str(), 1);
    ScratchFolder::Write("data/song.ogg", "plain bytes");
    ScratchFolder::Write("data/next.ogg", "next");
    // packed.ogg exists inside the pack alone, so "data/packed.ogg" loads without a file of its
    // own on disk.
    ScratchFolder::Write("data.cab", PackBuilder().Add("packed.ogg", "packed bytes").Bytes());
  }
  void TearDown() override {
    if (previousTmpdir)
      setenv("TMPDIR", previousTmpdir->c_str(), 1);
    else
      unsetenv("TMPDIR");
  }
  std::vector<std::string> Copies() const { return ScratchFolder::Names(tmp); }
  // The one temporary copy that data names.
  void ExpectCopyOf(const DataFile& data, const std::string& content) const {
    // The fatal check on the count guards the access to element 0 below.
    ASSERT_EQ(Copies().size(), 1u);
    const std::string copy = Copies()[0];
    EXPECT_EQ(copy.rfind("APPTMP", 0), 0u) << copy;
    // Compares the identity of the files, so a different spelling of the same path still matches.
    EXPECT_TRUE(fs::equivalent(data.name, tmp / copy)) << data.name;
    EXPECT_EQ(ScratchFolder::Read(data.name), content);
    EXPECT_EQ(data.isTemporary, 1);
    EXPECT_EQ(data.buffer, nullptr);  // only the path is left
  }

  // The order of these members matters: tmp is initialised from folder.Root(), so folder has to be
  // declared first.
  ScratchFolder folder{"datafile_temporary"};
  fs::path tmp = folder.Root() / "tmp";
  std::optional<std::string> previousTmpdir;
};

TEST_F(TemporaryCopyTest, ACopyLivesUntilTheNextLoadOrClose) {
  DataFile data;
  ASSERT_EQ(data.Load("data/song.ogg"), DataFileResult::Ok);
  // With true a copy is made even though song.ogg is already a plain file.
  ASSERT_EQ(data.ExtractToDisk(true), 0);
  ExpectCopyOf(data, "plain bytes");
  EXPECT_EQ(ScratchFolder::Read("data/song.ogg"), "plain bytes");  // the file itself stays

  // The load itself removes the previous copy, without a Close in between.
  ASSERT_EQ(data.Load("data/next.ogg"), DataFileResult::Ok);
  EXPECT_TRUE(Copies().empty());

  ASSERT_EQ(data.ExtractToDisk(true), 0);
  ExpectCopyOf(data, "next");
  EXPECT_EQ(data.Close(), 0);
  EXPECT_TRUE(Copies().empty());

  {
    // This data file is never closed explicitly; leaving the scope has to remove its copy.
    DataFile scoped;
    ASSERT_EQ(scoped.Load("data/packed.ogg"), DataFileResult::Ok);
    ASSERT_EQ(scoped.ExtractToDisk(true), 0);
    ExpectCopyOf(scoped, "packed bytes");
  }
  EXPECT_TRUE(Copies().empty());
  EXPECT_TRUE(fs::exists("data/song.ogg"));
}

TEST_F(TemporaryCopyTest, UnforcedCopiesOnlyWhatHasNoFileOfItsOwn) {
  DataFile data;
  ASSERT_EQ(data.Load("data/song.ogg"), DataFileResult::Ok);
  // With false a file that exists on disk is used as it is: the name stays, the content is dropped
  // from memory, and isTemporary stays 0. That flag matters at Close, which must delete a
  // temporary copy but not the user's file.
  ASSERT_EQ(data.ExtractToDisk(false), 0);
  EXPECT_TRUE(Copies().empty());
  EXPECT_STREQ(data.name, "data/song.ogg");
  EXPECT_EQ(data.isTemporary, 0);
  EXPECT_EQ(data.Data(), nullptr);
  data.Close();
  EXPECT_TRUE(fs::exists("data/song.ogg"));

  ASSERT_EQ(data.Load("data/packed.ogg"), DataFileResult::Ok);
  ASSERT_EQ(data.ExtractToDisk(false), 0);
  ExpectCopyOf(data, "packed bytes");
  data.Close();

  // A memory block has no file either, so the unforced call has to write one. The block stays
  // registered until the data file is closed, and its bytes must come through unchanged.
  std::string block = "in memory";
  ASSERT_TRUE(DataFile::RegisterMemoryBlock(block.data(), static_cast<int>(block.size())));
  ASSERT_EQ(data.Load(DataFile::MemoryBlockName(block.data(), static_cast<int>(block.size()))),
            DataFileResult::Ok);
  ASSERT_EQ(data.ExtractToDisk(false), 0);
  ExpectCopyOf(data, "in memory");
  data.Close();
  DataFile::UnregisterMemoryBlock(block.data());
  EXPECT_EQ(block, "in memory");
}

TEST_F(TemporaryCopyTest, NothingLoadedMakesNoCopy) {
  DataFile data;
  EXPECT_EQ(data.ExtractToDisk(true), 1);
  EXPECT_EQ(data.ExtractToDisk(false), 1);
  // A failed load counts as nothing loaded, so extraction again gives 1 and leaves no name behind.
  EXPECT_EQ(data.Load("data/missing.ogg"), DataFileResult::NotFound);
  EXPECT_EQ(data.ExtractToDisk(true), 1);
  EXPECT_TRUE(Copies().empty());
  EXPECT_STREQ(data.name, "");
  EXPECT_EQ(data.isTemporary, 0);
}

TEST_F(TemporaryCopyTest, ACopyThatCannotBeWrittenLeavesNoFile) {
  DataFile data;
  ASSERT_EQ(data.Load("data/packed.ogg"), DataFileResult::Ok);
  // While the limit of 4 is in force the copy fails with 2, and its partial file has to be gone.
  // Passing -1 lifts the limit, which the successful second attempt below relies on.
  platform::testing::FailWritesAfter(4);
  EXPECT_EQ(data.ExtractToDisk(true), 2);
  platform::testing::FailWritesAfter(-1);
  EXPECT_TRUE(Copies().empty());
  EXPECT_EQ(data.isTemporary, 0);
  // Still loaded, under its own name: a later attempt can succeed.
  ASSERT_NE(data.Data(), nullptr);
  EXPECT_STREQ(data.name, "data/packed.ogg");
  ASSERT_EQ(data.ExtractToDisk(true), 0);
  ExpectCopyOf(data, "packed bytes");
}

}  // namespace
