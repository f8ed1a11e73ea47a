// Loading through DataFile::Load: plain files, and the walk over the archives of the enclosing
// folders. Each case builds its files in a fresh folder, loads one path and checks the result,
// the content, where it came from, and that no file handle is left open.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "framework/data_file.h"
#include "support/pack_builder.h"
#include "support/scratch_folder.h"

namespace {

using R = DataFileResult;

// One file to put on disk before the load. The path is written relative, like most requests, so
// that writing and loading resolve it against the same folder.
struct File {
  std::string path;
  // A string with its own length, so it can hold a whole archive image, zero bytes included.
  std::string bytes;
};

// One row of the table in Cases(). The rows are brace-initialised by position, so the order of
// these fields is the order of the values there.
struct ArchiveCase {
  const char* label;
  std::vector<File> files;
  // After a successful load the object's name must equal this text exactly, so letter case and
  // backslashes stay as they were asked for.
  std::string request;
  DataFileResult result;
  std::optional<std::string> content;  // when the load succeeds
  // 1 when the content comes from an archive, 0 when it comes from a plain file. Compared only in
  // rows that expect Ok; a failed load is checked against 0 directly.
  int fromPack;
};

// Counts the entries of /proc/self/fd, so it needs Linux. The iterator's own descriptor is open
// during the walk and can be counted too, but equally in each call, so two counts can still be
// compared.
size_t OpenDescriptors() {
  size_t n = 0;
  for ([[maybe_unused]] const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
  return n;
}

// Adds the entries in the order given. The rows rely on that order, both for which of two equal
// names comes first and for which records survive a cut.
std::string Pack(PackVersion version, std::vector<std::pair<std::string, std::string>> entries) {
  PackBuilder builder(version);
  for (auto& [name, content] : entries) builder.Add(name, content);
  return builder.Bytes();
}

std::string Pack3(std::vector<std::pair<std::string, std::string>> entries) {
  return Pack(PackVersion::PackDat3, std::move(entries));
}

// Overwrites the first 8 bytes with 8 from `magic`, which must have at least that many. The length
// does not change, so the rest of the image stays where it was.
std::string WithMagic(std::string bytes, const char* magic) {
  bytes.replace(0, 8, magic, 8);
  return bytes;
}

// One entry whose record fields are set by hand.
std::string OneEntry(PackVersion version, const std::string& name, const std::string& content,
                     std::optional<uint32_t> offset, std::optional<uint32_t> size,
                     std::optional<uint32_t> storedSize) {
  PackBuilder builder(version);
  builder.Add(name, content);
  // Last() is used right after the only Add, so these values belong to that entry. They must be
  // set before Bytes() builds the image, and they let a record disagree with its content.
  builder.Last().offset = offset;
  builder.Last().size = size;
  builder.Last().storedSize = storedSize;
  return builder.Bytes();
}

// 60 + 4 characters make 64, which leaves no room for a terminating zero: a reader has to stop at
// the field's width.
const std::string kLongName1 = std::string(60, 'n') + ".PNG";   // fills PackDat1's 64-byte field
// 252 + 4 make 256. The row that uses it asks for the entry after it, which is lost if the long
// name is read into the fields that follow.
const std::string kLongName3 = std::string(252, 'm') + ".png";  // fills PackDat3's 256-byte field

// Rows that set record fields by hand, in numbers: size 6 with 3 stored bytes gives "abc" and
// three zeros; size 0xFFFFFFFF plus 1 wraps to 0 in 32 bits; offset 0x80000000 is negative as a
// signed 32-bit number. Each row that fails has no content and fromPack 0.
std::vector<ArchiveCase> Cases() {
  const PackVersion v1 = PackVersion::PackDat1, v2 = PackVersion::PackDat2, v3 = PackVersion::PackDat3;
  std::string truncatedDirectory = Pack3({{"a.png", "a"}, {"b.png", "b"}, {"x.png", "inner"}});
  // A PackDat3 record takes 268 bytes, so this keeps the record of a.png and 100 bytes of the
  // next. The record of x.png, the third, is gone.
  truncatedDirectory.resize(PackArchive::kHeaderSize + 268 + 100);
  // Cut inside the record after the entry asked for: the entry is found in what was read, so
  // this archive decides (its bytes are gone with the cut) and the outer one is not tried.
  std::string cutAfterTheEntry = Pack3({{"a.png", "a"}, {"x.png", "inner"}, {"b.png", "b"}});
  // Keeps the records of a.png and x.png whole and cuts the third after 100 bytes.
  cutAfterTheEntry.resize(PackArchive::kHeaderSize + 2 * 268 + 100);
  // A directory of many records, the entry asked for among the last.
  std::vector<std::pair<std::string, std::string>> many;
  // The names run from e0.png to e299.png and each content is its own number, so reading "298"
  // proves that the right record was found.
  for (int i = 0; i < 300; ++i) many.emplace_back("e" + std::to_string(i) + ".png", std::to_string(i));
  return {
      {"the folder's archive, name stored in upper case",
       {{"data/if.cab", Pack3({{"other.png", "o"}, {"X.PNG", "inner"}})}}, "data/if/x.png", R::Ok, "inner", 1},
      {"upper-case request, lower-case entry",
       {{"data/if.cab", Pack3({{"x.png", "inner"}})}}, "DATA/IF/X.PNG", R::Ok, "inner", 1},
      {"the first equal entry wins",
       {{"data.cab", Pack3({{"X.png", "first"}, {"x.PNG", "second"}})}}, "data/x.png", R::Ok, "first", 1},
      {"an enclosing folder's archive when the nearer ones are missing",
       {{"data.cab", Pack3({{"x.png", "outer"}})}}, "data/if/ev/x.png", R::Ok, "outer", 1},
      {"the innermost valid archive decides even without the entry",
       {{"data/if.cab", Pack3({{"y.png", "y"}})}, {"data.cab", Pack3({{"x.png", "outer"}})}},
       "data/if/x.png", R::NotFound, {}, 0},
      {"a foreign magic is passed over",
       {{"data/if.cab", WithMagic(Pack3({{"x.png", "inner"}}), "PackDat4")},
        {"data.cab", Pack3({{"x.png", "outer"}})}},
       "data/if/x.png", R::Ok, "outer", 1},
      {"an archive shorter than its header is passed over",
       {{"data/if.cab", std::string("PackDat3\x01", 9)}, {"data.cab", Pack3({{"x.png", "outer"}})}},
       "data/if/x.png", R::Ok, "outer", 1},
      {"a directory that ends early is passed over",
       {{"data/if.cab", truncatedDirectory}, {"data.cab", Pack3({{"x.png", "outer"}})}},
       "data/if/x.png", R::Ok, "outer", 1},
      {"a directory that ends early after the entry decides on the entry",
       {{"data/if.cab", cutAfterTheEntry}, {"data.cab", Pack3({{"x.png", "outer"}})}},
       "data/if/x.png", R::NotFound, {}, 0},
      {"an entry far down a long directory",
       {{"data.cab", Pack3(many)}}, "data/e298.png", R::Ok, "298", 1},
      {"a plain file on disk comes first",
       {{"data/if/x.png", "disk"}, {"data/if.cab", Pack3({{"x.png", "inner"}})}}, "data/if/x.png", R::Ok, "disk", 0},
      {"an empty plain file", {{"data/empty.txt", ""}}, "data/empty.txt", R::Ok, "", 0},
      {"an empty entry", {{"data.cab", Pack3({{"empty.txt", ""}})}}, "data/empty.txt", R::Ok, "", 1},
      {"missing everywhere", {{"data/if/y.png", "y"}}, "data/if/x.png", R::NotFound, {}, 0},
      {"whole names are compared",
       {{"data.cab", Pack3({{"x.pn", "1"}, {"x.png.bak", "2"}, {"xx.png", "3"}})}}, "data/x.png", R::NotFound, {}, 0},
      {"no folder part: no archive is tried",
       {{".cab", Pack3({{"x.png", "1"}})}, {"x.png.cab", Pack3({{"x.png", "2"}})}}, "x.png", R::NotFound, {}, 0},
      {"a path from the root stops before the root",
       {}, "/x.png", R::NotFound, {}, 0},
      {"backslash separators",
       {{"data/if.cab", Pack3({{"x.png", "inner"}})}}, "data\\if\\x.png", R::Ok, "inner", 1},
      {"mixed separators, outward over two folders",
       {{"data.cab", Pack3({{"x.png", "outer"}})}}, "data/if\\ev\\x.png", R::Ok, "outer", 1},
      {"a Shift-JIS trail byte 0x5C is no separator",  // "ソ" is 83 5C
       {{"data.cab", Pack3({{"ソ.png", "so"}})}}, "data/ソ.png", R::Ok, "so", 1},
      {"PackDat1", {{"data.cab", Pack(v1, {{"a.png", "a"}, {"x.png", "one"}})}}, "data/x.png", R::Ok, "one", 1},
      {"PackDat2", {{"data.cab", Pack(v2, {{"a.png", "a"}, {"x.png", "two"}})}}, "data/x.png", R::Ok, "two", 1},
      {"PackDat3", {{"data.cab", Pack(v3, {{"a.png", "a"}, {"x.png", "three"}})}}, "data/x.png", R::Ok, "three", 1},
      {"a name that fills its whole field (PackDat1)",
       {{"data.cab", Pack(v1, {{kLongName1, "long"}})}}, "data/" + kLongName1, R::Ok, "long", 1},
      {"a name that fills its whole field is read no further (PackDat3)",
       {{"data.cab", Pack(v3, {{kLongName3, "long"}, {"x.png", "after"}})}}, "data/x.png", R::Ok, "after", 1},
      {"storedSize below size: the rest is zero",
       {{"data.cab", OneEntry(v2, "x.png", "abc", {}, 6, 3)}}, "data/x.png", R::Ok, std::string("abc\0\0\0", 6), 1},
      {"storedSize above size: size bytes are read",
       {{"data.cab", OneEntry(v3, "x.png", "abcdef", {}, 3, 6)}}, "data/x.png", R::Ok, "abc", 1},
      {"PackDat1 reads size bytes",
       {{"data.cab", OneEntry(v1, "x.png", "abcdef", {}, 4, {})}}, "data/x.png", R::Ok, "abcd", 1},
      {"a size that overflows size + 1",
       {{"data.cab", OneEntry(v1, "x.png", "abc", {}, 0xFFFFFFFFu, {})}}, "data/x.png", R::OutOfMemory, {}, 0},
      {"a size of 2 GiB with few stored bytes",
       {{"data.cab", OneEntry(v2, "x.png", "abc", {}, 0x80000000u, 3)}}, "data/x.png", R::OutOfMemory, {}, 0},
      {"an offset far past the end",
       {{"data.cab", OneEntry(v3, "x.png", "abc", 0xFFFFFFF0u, {}, {})}}, "data/x.png", R::NotFound, {}, 0},
      {"stored bytes that run past the end",
       {{"data.cab", OneEntry(v2, "x.png", "abc", {}, 10, 10)}}, "data/x.png", R::NotFound, {}, 0},
      {"a negative offset as a 32-bit number",
       {{"data.cab", OneEntry(v1, "x.png", "abc", 0x80000000u, {}, {})}}, "data/x.png", R::NotFound, {}, 0},
  };
}

TEST(DataFileArchiveTest, LoadsFromDiskOrTheInnermostValidArchive) {
  for (const ArchiveCase& c : Cases()) {
    SCOPED_TRACE(c.label);
    // A new folder for each row, so no archive of an earlier row can answer this one.
    ScratchFolder folder("datafile_archives");
    for (const File& file : c.files) ScratchFolder::Write(file.path, file.bytes);
    // Counted after the files are written and before the load, so a difference comes from the load
    // alone.
    const size_t descriptors = OpenDescriptors();

    DataFile data;
    EXPECT_EQ(data.Load(c.request), c.result);
    // Checked while `data` is still alive: Load itself has to close its files, on failure as well,
    // and not leave that to the destructor.
    EXPECT_EQ(OpenDescriptors(), descriptors) << "a file handle was left open";
    if (c.result == R::Ok) {
      // Holds for empty content too: size 0 still comes with a buffer. A null here ends the whole
      // test, since the next lines read through the pointer.
      ASSERT_NE(data.Data(), nullptr);
      // Built with the explicit size, so zero bytes inside the content are compared as well.
      EXPECT_EQ(std::string(data.Data(), static_cast<size_t>(data.Size())), *c.content);
      // The buffer holds one byte more than Size() reports, a zero that lets text be read as a C
      // string.
      EXPECT_EQ(data.Data()[data.Size()], '\0');
      EXPECT_EQ(data.fromPack, c.fromPack);
      EXPECT_EQ(std::string(data.name), c.request);
      EXPECT_EQ(data.cursor, data.Data());
    } else {
      // A failed load leaves the object empty, whichever error it returned.
      EXPECT_EQ(data.Data(), nullptr);
      EXPECT_EQ(data.Size(), 0);
      EXPECT_EQ(data.cursor, nullptr);
      EXPECT_EQ(data.fromPack, 0);
      EXPECT_STREQ(data.name, "");
    }
  }
}

// One object goes through archive, disk and failure in turn, so each load has to replace what the
// one before it left, fromPack included.
TEST(DataFileArchiveTest, LoadingAgainReplacesOrClearsTheContent) {
  ScratchFolder folder("datafile_archives");
  ScratchFolder::Write("data/a.txt", "plain");
  ScratchFolder::Write("data.cab", Pack3({{"b.txt", "packed"}}));
  DataFile data;
  ASSERT_EQ(data.Load("data/b.txt"), R::Ok);
  EXPECT_EQ(data.fromPack, 1);
  ASSERT_EQ(data.Load("data/a.txt"), R::Ok);
  EXPECT_EQ(data.fromPack, 0);
  EXPECT_EQ(std::string(data.Data()), "plain");
  EXPECT_EQ(data.Load("data/missing.txt"), R::NotFound);
  EXPECT_EQ(data.Data(), nullptr);
  // The cast gives the null the type of a C string path; the load must report it as not found.
  EXPECT_EQ(data.Load(static_cast<const char*>(nullptr)), R::NotFound);
}

// A path that does not fit the 260-byte name field must not load the file that its first 259
// bytes name.
TEST(DataFileArchiveTest, APathLongerThanTheNameFieldFailsWithoutTouchingTheDisk) {
  ScratchFolder folder("datafile_archives");
  // 200 + 1 + 58 = 259 characters, which with the terminating zero fill the 260 bytes. Split in
  // two because a single file name is usually limited to 255 bytes.
  const std::string fits = std::string(200, 'd') + "/" + std::string(58, 'f');
  ASSERT_EQ(fits.size(), 259u);
  ScratchFolder::Write(fits, "the short one");
  // This archive does hold the entry that the overlong path names, so NotFound below also shows
  // that the archives were not searched.
  ScratchFolder::Write(std::string(200, 'd') + ".cab", Pack3({{std::string(59, 'f'), "packed"}}));

  DataFile data;
  // Proves that the longest fitting path loads, and leaves content behind that the failing load
  // must clear.
  ASSERT_EQ(data.Load(fits), R::Ok);
  EXPECT_EQ(std::string(data.Data()), "the short one");
  // 260 characters, one too many. Cut to 259 it would name the file just loaded.
  EXPECT_EQ(data.Load(fits + "f"), R::NotFound);
  EXPECT_EQ(data.Data(), nullptr);
  EXPECT_STREQ(data.name, "");
}

}  // namespace
