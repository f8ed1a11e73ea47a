// "!address,size" names: only blocks that the program registered load; every other name is
// BadMemorySpec with nothing loaded.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/data_file.h"

namespace {

// Both numbers are passed as uintptr_t, so every format has to use PRI...PTR conversions; the
// longest one here, two 16-digit numbers with "0x" prefixes, fits well inside the 96 bytes.
std::string Name(const char* format, uintptr_t address, uintptr_t size) {
  char name[96];
  std::snprintf(name, sizeof name, format, address, size);
  return name;
}

class MemoryBlockTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(DataFile::RegisterMemoryBlock(block.data(), Size())); }
  void TearDown() override { DataFile::UnregisterMemoryBlock(block.data()); }
  int Size() const { return static_cast<int>(block.size()); }
  uintptr_t Address() const { return reinterpret_cast<uintptr_t>(block.data()); }

  // Nine bytes without a terminating 0: "line" at offset 0, CR LF at 4 and 5, "end" at 6. The
  // tests depend on these offsets and on the size 9.
  std::vector<char> block = std::vector<char>{'l', 'i', 'n', 'e', '\r', '\n', 'e', 'n', 'd'};
};

TEST_F(MemoryBlockTest, ARegisteredBlockLoadsInPlaceAndIsNotFreed) {
  // Three spellings of one range have to load alike: the name that MemoryBlockName builds,
  // upper-case hex without a prefix, and lower-case hex with "0x".
  for (const std::string& name :
       {DataFile::MemoryBlockName(block.data(), Size()), Name("!%" PRIXPTR ",%" PRIXPTR, Address(), 9),
        Name("!0x%" PRIxPTR ",0x%" PRIxPTR, Address(), 9)}) {
    SCOPED_TRACE(name);
    DataFile data;
    ASSERT_EQ(data.Load(name), DataFileResult::Ok);
    EXPECT_EQ(data.Data(), block.data());
    EXPECT_EQ(data.Size(), Size());
    EXPECT_EQ(data.isMemoryBlock, 1);
    char line[16];
    EXPECT_EQ(data.ReadLine(line, sizeof line), 0);
    EXPECT_STREQ(line, "line");
    EXPECT_EQ(data.Close(), 0);  // the sanitizer build fails here if the block were freed
    EXPECT_EQ(data.Data(), nullptr);
  }
  DataFile part;  // a range inside the block
  // Offset 6 plus 3 bytes ends exactly at the block's end, the last range that still fits.
  ASSERT_EQ(part.Load(DataFile::MemoryBlockName(block.data() + 6, 3)), DataFileResult::Ok);
  EXPECT_EQ(std::string(part.Data(), 3), "end");
}

TEST_F(MemoryBlockTest, EveryOtherNameIsRejected) {
  // Readable memory that was never registered, so its refusal can come from the missing
  // registration alone.
  std::vector<char> unregistered(16, 'u');
  const uintptr_t a = Address();
  // The first ten names are malformed text. Those built from a carry the real address, so just the
  // one changed detail can cause the refusal. With size UINTPTR_MAX, a + 4 + size wraps round to a
  // + 3, which lies inside the block, so an end computed by plain addition would wrongly pass.
  const std::vector<std::string> names = {
      "!",
      "!1",
      "!1,",
      "!,1",
      "!zz,1",
      "! 1,1",
      "!-1,1",
      "!+1,1",
      "!1;1",
      "!0x,1",
      Name("!%" PRIxPTR ",%" PRIxPTR " ", a, 9),   // trailing space
      Name("!%" PRIxPTR ",%" PRIxPTR "x", a, 9),   // trailing junk
      Name("!%" PRIxPTR ",%" PRIxPTR ",1", a, 9),  // a third number
      "!1" + Name("%016" PRIxPTR ",%" PRIxPTR, a, 9),  // more digits than a pointer holds
      Name("!%" PRIxPTR ",%" PRIxPTR, a, 10),     // runs past the block
      Name("!%" PRIxPTR ",%" PRIxPTR, a - 1, 2),  // starts before it
      Name("!%" PRIxPTR ",%" PRIxPTR, a + 4, UINTPTR_MAX),
      DataFile::MemoryBlockName(unregistered.data(), 16),
      Name("!%" PRIxPTR ",%" PRIxPTR, 0x1000, 0x10),
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    DataFile data;
    // A refused name has to leave the object as empty as a new one: no data, size 0, no block
    // flag, no name.
    EXPECT_EQ(data.Load(name), DataFileResult::BadMemorySpec);
    EXPECT_EQ(data.Data(), nullptr);
    EXPECT_EQ(data.Size(), 0);
    EXPECT_EQ(data.isMemoryBlock, 0);
    EXPECT_STREQ(data.name, "");
  }
}

TEST_F(MemoryBlockTest, AnUnregisteredBlockNoLongerLoads) {
  const std::string name = DataFile::MemoryBlockName(block.data(), Size());
  // The name was built while the block was registered, so the same text would have loaded a moment
  // earlier. TearDown unregisters this address a second time, so the call has to tolerate an
  // unknown block.
  DataFile::UnregisterMemoryBlock(block.data());
  DataFile data;
  EXPECT_EQ(data.Load(name), DataFileResult::BadMemorySpec);
}

}  // namespace
