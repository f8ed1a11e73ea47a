// DataFile::ReadLine, DataFile::ReadUntil and DataFile::Read. The content is a registered memory
// block of exactly its own size, so a read past the content is caught by the sanitizer build
// (an owned buffer always has a terminating 0 after the content that would hide it).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/data_file.h"

namespace {

// The content in a heap block of exactly its size, loaded into a data file.
class BlockContent {
 public:
  // Empty text still allocates one byte, so that there is an address to register, while the
  // registered size stays 0. No terminating 0 is added.
  explicit BlockContent(const std::string& text)
      : bytes_(std::make_unique<char[]>(text.size() ? text.size() : 1)), size_(static_cast<int>(text.size())) {
    std::copy(text.begin(), text.end(), bytes_.get());
    DataFile::RegisterMemoryBlock(bytes_.get(), size_);
  }
  // The block is unregistered before bytes_ is freed, because members are destroyed after the
  // destructor's body has run.
  ~BlockContent() { DataFile::UnregisterMemoryBlock(bytes_.get()); }
  // A failed ASSERT returns from this helper alone; the calling test goes on.
  void LoadInto(DataFile& data) const {
    ASSERT_EQ(data.Load(DataFile::MemoryBlockName(bytes_.get(), size_)), DataFileResult::Ok);
  }

 private:
  std::unique_ptr<char[]> bytes_;
  int size_;
};

// Expected outcome of one call: 0 is a piece ended by CR LF or by the content's end, 2 is a buffer
// filled before either was noticed, 1 is nothing left. The text counts for 0 and 2 only.
struct Step {
  int result;
  std::string text;
};

struct LineCase {
  const char* label;
  std::string content;
  int bufSize;
  std::vector<Step> steps;
};

// The cursor may equal buffer + size, one past the last byte, once everything is read.
void ExpectCursorInside(const DataFile& data) {
  EXPECT_GE(data.cursor, data.buffer);
  EXPECT_LE(data.cursor, data.buffer + data.size);
}

TEST(DataFileReadLineTest, SplitsAtCrLfWithinTheBufferAndTheContent) {
  // A full buffer wins over the line end. With size 5, "abcd\r\nxy" gives 2 after four bytes,
  // leaving the cursor at the CR; the next call meets CR LF at once and gives an empty line with
  // 0, then comes "xy". Likewise "abcd" at the content's end gives 2 first and 1 on the following
  // call. A caller therefore can't take an empty 0 for a blank line right after a 2.
  const std::vector<LineCase> cases = {
      {"two lines, the last without CR LF", "abc\r\ndef", 256, {{0, "abc"}, {0, "def"}, {1, ""}, {1, ""}}},
      {"a line of size - 1 bytes before its CR LF", "abcd\r\nxy", 5, {{2, "abcd"}, {0, ""}, {0, "xy"}, {1, ""}}},
      {"a line longer than the buffer comes in pieces", "abcdefgh\r\n", 4,
       {{2, "abc"}, {2, "def"}, {0, "gh"}, {1, ""}}},
      {"a last line of size - 1 bytes", "abcd", 5, {{2, "abcd"}, {1, ""}}},
      {"lone CR and LF are ordinary bytes", "a\rb\nc", 256, {{0, "a\rb\nc"}, {1, ""}}},
      {"a lone CR as the very last byte", "ab\r", 256, {{0, "ab\r"}, {1, ""}}},
      {"CR as the last byte before the buffer fills", "ab\r\n", 3, {{2, "ab"}, {0, ""}, {1, ""}}},
      {"empty lines", "\r\n\r\n", 256, {{0, ""}, {0, ""}, {1, ""}}},
      {"an empty content", "", 256, {{1, ""}}},
      {"a one-byte buffer holds only the terminator", "ab", 1, {{2, ""}, {2, ""}}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.label);
    // The block is declared before the data file and so outlives it, as the data file reads the
    // block in place.
    BlockContent block(c.content);
    DataFile data;
    block.LoadInto(data);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("call " + std::to_string(i + 1));
      // A new buffer of exactly bufSize for each call: a write past it is caught by the sanitizer
      // build, and the '#' filling keeps text of an earlier call from passing as this one's.
      std::vector<char> buf(static_cast<size_t>(c.bufSize), '#');
      const int result = data.ReadLine(buf.data(), c.bufSize);
      EXPECT_EQ(result, c.steps[i].result);
      if (result == 0 || result == 2) {
        EXPECT_EQ(std::string(buf.data()), c.steps[i].text);
      }
      ExpectCursorInside(data);
    }
  }
}

TEST(DataFileReadLineTest, ReadUntilStopsAtItsDelimiter) {
  // The content ends with the delimiter, and no empty third piece follows it: the third call
  // already reports the end.
  BlockContent block("a,bc,");
  DataFile data;
  block.LoadInto(data);
  char buf[16];
  EXPECT_EQ(data.ReadUntil(buf, sizeof buf, ','), 0);
  EXPECT_STREQ(buf, "a");
  EXPECT_EQ(data.ReadUntil(buf, sizeof buf, ','), 0);
  EXPECT_STREQ(buf, "bc");
  EXPECT_EQ(data.ReadUntil(buf, sizeof buf, ','), 1);
}

TEST(DataFileReadLineTest, NothingLoaded) {
  DataFile data;
  char buf[8];
  // The same condition has a different code in each method: 3 from ReadLine, 2 from Read, -1 from
  // ReadByte.
  EXPECT_EQ(data.ReadLine(buf, sizeof buf), 3);
  EXPECT_EQ(data.Read(buf, 1), 2);
  EXPECT_EQ(data.ReadByte(), -1);
}

TEST(DataFileReadTest, CopiesOnlyWhatRemainsAndSaysSo) {
  BlockContent block("0123456789");
  DataFile data;
  block.LoadInto(data);
  char dst[8];
  EXPECT_EQ(data.Read(dst, 4), 0);
  EXPECT_EQ(std::string(dst, 4), "0123");
  EXPECT_EQ(data.Read(dst, 4), 0);
  EXPECT_EQ(std::string(dst, 4), "4567");

  // The filling shows which bytes the short read leaves alone: of 8 requested, 2 are copied and 6
  // stay 'x'.
  std::fill(std::begin(dst), std::end(dst), 'x');
  EXPECT_EQ(data.Read(dst, 8), 3);  // only "89" was left
  EXPECT_EQ(std::string(dst, 8), "89xxxxxx");
  ExpectCursorInside(data);
  // With nothing left at all the result is 1, as opposed to 3 for a partly filled request.
  EXPECT_EQ(data.Read(dst, 1), 1);

  EXPECT_EQ(data.Rewind(), 0);
  EXPECT_EQ(data.ReadByte(), '0');
}

}  // namespace
