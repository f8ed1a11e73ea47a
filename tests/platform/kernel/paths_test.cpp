// The path resolver, temporary names and the operations on names (delete, move, attributes,
// folders, module path, current directory).
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "kernel_test_support.h"
#include "platform/crt.h"
#include "platform/kernel/path_resolver.h"
#include "platform/win_kernel.h"

namespace {

using kernel_test::KernelTest;
using kernel_test::ReadBytes;
using kernel_test::ScratchDir;
using kernel_test::Utf8;
using kernel_test::WriteBytes;
using platform::detail::ResolvePath;

// ---- resolver --------------------------------------------------------------------------------

class KernelResolverTest : public KernelTest {
 protected:
  // Builds a tree whose names mix upper and lower case. ABC.txt and abc.TXT differ by case alone,
  // so the tests need a file system that keeps them apart.
  void SetUp() override {
    KernelTest::SetUp();
    WriteBytes(dir / "Data/BGM/bgm08.ogg", "8");
    WriteBytes(dir / "Data/BGM/BGM09.ogg", "9");
    std::filesystem::create_directories(dir / "Data/se");
    WriteBytes(dir / "dup/ABC.txt", "upper");
    WriteBytes(dir / "dup/abc.TXT", "lower");
    WriteBytes(dir / "dup/Abc.txt.bak", "other");
    // The second character of the path's last part is the point: in Shift-JIS it ends in byte
    // 0x5C, the code of a backslash, so a resolver that splits on bytes would cut the name in two.
    // On disk the name is UTF-8.
    WriteBytes(dir / Utf8(u8"セーブ/ソ.dat"), "sjis");
  }
  ScratchDir dir;
};

// given holds Shift-JIS bytes and expected UTF-8 bytes, so rows with Japanese names check the
// conversion as well as the lookup.
struct ResolveCase {
  const char* label;
  std::string given;     // relative to the scratch folder, as the game writes it
  std::string expected;  // relative to the scratch folder, on disk
};

TEST_F(KernelResolverTest, ResolvesEachCaseInTheTable) {
  // "dup/Abc.txt" has no exact match. Two names match when case is ignored, and ABC.txt wins
  // because 'A' (0x41) sorts before 'a' (0x61); Abc.txt.bak does not count, since whole names are
  // compared. Components that do not exist keep the spelling they were given, and "." and ".."
  // stay in the result instead of being folded away.
  const ResolveCase cases[] = {
      {"exact", "Data/BGM/bgm08.ogg", "Data/BGM/bgm08.ogg"},
      {"backslashes", "Data\\BGM\\bgm08.ogg", "Data/BGM/bgm08.ogg"},
      {"mixed separators, doubled", "Data\\\\BGM//bgm08.ogg", "Data/BGM/bgm08.ogg"},
      {"case per component", "data/bgm/BGM08.OGG", "Data/BGM/bgm08.ogg"},
      {"format-style name", "DATA\\bgm\\bgm09.ogg", "Data/BGM/BGM09.ogg"},
      {"exact match wins", "dup/abc.TXT", "dup/abc.TXT"},
      {"exact match wins, other", "dup/ABC.txt", "dup/ABC.txt"},
      {"first in byte order", "dup/Abc.txt", "dup/ABC.txt"},
      {"new last component", "data/bgm/New.ogg", "Data/BGM/New.ogg"},
      {"missing folder keeps the rest", "data/Missing/X.ogg", "Data/Missing/X.ogg"},
      {"trailing separator", "data\\bgm\\", "Data/BGM/"},
      {"dot components", "data/./bgm/../SE", "Data/./BGM/../se"},
      {"Shift-JIS with 0x5C trail byte", "セーブ\\ソ.dat", Utf8(u8"セーブ/ソ.dat")},
      {"Shift-JIS, ASCII case", "セーブ\\ソ.DAT", Utf8(u8"セーブ/ソ.dat")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolvePath((dir.path() + "/" + c.given).c_str()), dir / c.expected) << c.label;
  }
}

TEST_F(KernelResolverTest, RelativePathsResolveFromTheCurrentDirectory) {
  // The current directory belongs to the whole process, so it is put back at the end; otherwise
  // later tests would run inside a folder that has been deleted.
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  // The folder on disk is "Data", so this call already depends on the resolver.
  ASSERT_TRUE(SetCurrentDirectoryA((dir.path() + "\\DATA").c_str()));
  EXPECT_EQ(ResolvePath("bgm\\BGM08.ogg"), "BGM/bgm08.ogg");
  // A relative path stays relative and keeps its "..". The name matches two files when case is
  // ignored, and ABC.txt is again the first in byte order.
  EXPECT_EQ(ResolvePath("..\\dup\\abc.txt"), "../dup/ABC.txt");
  EXPECT_EQ(ResolvePath(""), "");
  // Plain chdir takes the saved path as it is, so the way back does not depend on the resolver.
  ASSERT_EQ(chdir(saved), 0);
}

TEST_F(KernelResolverTest, EveryPathFunctionUsesIt) {
  HANDLE file =
      CreateFileA((dir.path() + "\\data\\BGM\\BGM08.OGG").c_str(), GENERIC_READ, FILE_SHARE_READ,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  char byte = 0;
  DWORD read = 0;
  EXPECT_TRUE(ReadFile(file, &byte, 1, &read, nullptr));
  // Each sound file holds one digit of its own, so the byte read tells which file was opened.
  EXPECT_EQ(byte, '8');
  EXPECT_TRUE(CloseHandle(file));

  FILE* stream = crt::fopen((dir.path() + "\\DATA\\bgm\\bgm09.OGG").c_str(), "rb");
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(std::fgetc(stream), '9');
  std::fclose(stream);

  EXPECT_EQ(GetFileAttributesA((dir.path() + "\\data\\SE").c_str()), FILE_ATTRIBUTE_DIRECTORY);
  // Just the last component is new: the parents resolve to Data/se, and "Voice" is created as
  // spelled.
  EXPECT_TRUE(CreateDirectoryA((dir.path() + "\\data\\SE\\Voice").c_str(), nullptr));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Data/se/Voice"));
  EXPECT_TRUE(DeleteFileA((dir.path() + "/DATA/BGM/BGM08.ogg").c_str()));
  EXPECT_FALSE(std::filesystem::exists(dir / "Data/BGM/bgm08.ogg"));
}

TEST_F(KernelResolverTest, AFolderCannotBeOpenedAsAFile) {
  // POSIX open accepts a folder for reading, so the GENERIC_READ rows need a check beyond the
  // result of open. The creating dispositions must give the same error and not
  // ERROR_ALREADY_EXISTS.
  for (DWORD access : {GENERIC_READ, GENERIC_WRITE, GENERIC_READ | GENERIC_WRITE}) {
    for (DWORD disposition : {OPEN_EXISTING, OPEN_ALWAYS, CREATE_ALWAYS}) {
      SetLastError(0);
      EXPECT_EQ(CreateFileA((dir.path() + "/data/bgm").c_str(), access, 0, nullptr, disposition,
                            FILE_ATTRIBUTE_NORMAL, nullptr),
                INVALID_HANDLE_VALUE)
          << access << " " << disposition;
      EXPECT_EQ(GetLastError(), DWORD{ERROR_ACCESS_DENIED}) << access << " " << disposition;
    }
  }
}

TEST_F(KernelResolverTest, APathToCreateKeepsItsNewName) {
  HANDLE file = CreateFileA((dir.path() + "\\data\\bgm\\Track10.ogg").c_str(), GENERIC_WRITE, 0,
                            nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  // The folders take their spelling from the disk, while the new file keeps the capital T it was
  // given.
  EXPECT_TRUE(std::filesystem::exists(dir / "Data/BGM/Track10.ogg"));
  FILE* stream = crt::fopen((dir.path() + "\\DATA\\new.dat").c_str(), "wb");
  ASSERT_NE(stream, nullptr);
  std::fclose(stream);
  EXPECT_TRUE(std::filesystem::exists(dir / "Data/new.dat"));
}

// ---- temporary names -------------------------------------------------------------------------

class KernelTempNameTest : public KernelTest {
 protected:
  // TMPDIR is shared by the whole process. Unset and empty are different states, so a variable
  // that was not set is removed again and not set to "".
  void TearDown() override {
    if (saved_)
      setenv("TMPDIR", saved_->c_str(), 1);
    else
      unsetenv("TMPDIR");
    KernelTest::TearDown();
  }
  // This runs when the fixture is built, before a test body can change the variable. It copies the
  // text, because a later setenv may invalidate the pointer from getenv.
  std::optional<std::string> saved_ =
      getenv("TMPDIR") ? std::optional<std::string>(getenv("TMPDIR")) : std::nullopt;
  ScratchDir dir;
};

TEST_F(KernelTempNameTest, TempPathComesFromTmpdirWithATrailingSlash) {
  // Unset and empty both fall back to /tmp, and a slash is added just where the value lacks one.
  struct Case {
    const char* tmpdir;  // null: unset
    const char* expected;
  } cases[] = {{nullptr, "/tmp/"}, {"", "/tmp/"}, {"/var/tmp", "/var/tmp/"}, {"/a/b/", "/a/b/"}};
  for (const auto& c : cases) {
    if (c.tmpdir)
      setenv("TMPDIR", c.tmpdir, 1);
    else
      unsetenv("TMPDIR");
    char buffer[MAX_PATH];
    // On success the result leaves out the terminator: 9 for "/var/tmp/".
    EXPECT_EQ(GetTempPathA(MAX_PATH, buffer), std::strlen(c.expected)) << c.expected;
    EXPECT_STREQ(buffer, c.expected);
  }
  setenv("TMPDIR", "/var/tmp", 1);
  char small[4] = "xyz";
  // The text "/var/tmp/" needs 9 + 1 bytes and the buffer has 4, so the call reports 10 and leaves
  // the buffer as it was.
  EXPECT_EQ(GetTempPathA(sizeof small, small), 10u);  // the size it needs, terminator included
  EXPECT_STREQ(small, "xyz");
}

TEST_F(KernelTempNameTest, CreatesANewEmptyFileNamedAfterTheWholePrefix) {
  // With or without a trailing slash on the folder, the name must contain exactly one between
  // folder and file.
  for (const std::string& folder : {dir.path() + "/", dir.path()}) {
    char name[MAX_PATH];
    // A number of 0 asks the function to choose one and create the file. All six letters of the
    // prefix must appear in the name, where Windows uses just the first three.
    const UINT number = GetTempFileNameA(folder.c_str(), "APPTMP", 0, name);
    ASSERT_NE(number, 0u) << folder;
    char hex[8];
    // The returned number is the one in the name, as upper-case hex without padding.
    std::snprintf(hex, sizeof hex, "%X", number);
    EXPECT_EQ(std::string(name), dir.path() + "/APPTMP" + hex + ".tmp");
    ASSERT_TRUE(std::filesystem::is_regular_file(name));
    EXPECT_EQ(std::filesystem::file_size(name), 0u);
  }
}

TEST_F(KernelTempNameTest, NamesAreUniqueAcrossThreads) {
  std::vector<std::vector<std::string>> names(8);
  std::vector<std::thread> threads;
  // Each thread adds to its own vector, so no lock is needed. The outer vector has its full size
  // from the start, which keeps these references valid.
  for (auto& mine : names) {
    threads.emplace_back([&] {
      for (int i = 0; i < 40; ++i) {
        char name[MAX_PATH];
        if (GetTempFileNameA(dir.path().c_str(), "APPTMP", 0, name)) mine.push_back(name);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  std::set<std::string> all;
  for (auto& mine : names) all.insert(mine.begin(), mine.end());
  // The set drops duplicates and a failed call adds nothing, so 320 names means that each call
  // succeeded with a name of its own.
  EXPECT_EQ(all.size(), 8u * 40u);
}

TEST_F(KernelTempNameTest, AGivenNumberNamesWithoutCreating) {
  char name[MAX_PATH];
  // A number other than 0 is used as given and returned; the function just builds the name and
  // does not touch the disk.
  EXPECT_EQ(GetTempFileNameA(dir.path().c_str(), "APPTMP", 0x2BCD, name), 0x2BCDu);
  EXPECT_EQ(std::string(name), dir.path() + "/APPTMP2BCD.tmp");
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST_F(KernelTempNameTest, AMissingFolderFails) {
  char name[MAX_PATH];
  // With number 0 the file has to be created, which a missing folder prevents.
  EXPECT_EQ(GetTempFileNameA((dir / "missing").c_str(), "APPTMP", 0, name), 0u);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_PATH_NOT_FOUND});
}

// ---- operations on names ---------------------------------------------------------------------

class KernelNameOpsTest : public KernelTest {
 protected:
  std::string At(const std::string& name) { return dir / name; }
  ScratchDir dir;
};

enum class NameOp { Delete, Move, MoveReplacing, MakeFolder, RemoveFolder, ChangeDirectory };

struct NameOpCase {
  const char* label;
  NameOp op;
  const char* name;
  const char* target;  // of a move
  BOOL result;
  DWORD error;  // checked when the call fails
};

TEST_F(KernelNameOpsTest, ResultsAndErrorCodes) {
  WriteBytes(At("a.txt"), "A");
  WriteBytes(At("b.txt"), "B");
  WriteBytes(At("full/x"), "x");
  std::filesystem::create_directories(At("empty"));
  using enum NameOp;
  // The rows share one tree and run in order. The failing rows come first and must change nothing,
  // since later rows use the same files: "empty" has to survive until it is removed, and "full"
  // holds x until the last row. a.txt moves to c.txt, which then replaces b.txt, so b.txt ends up
  // holding "A".
  const NameOpCase cases[] = {
      {"delete missing", Delete, "none", "", FALSE, ERROR_FILE_NOT_FOUND},
      {"delete in missing folder", Delete, "no/x", "", FALSE, ERROR_PATH_NOT_FOUND},
      {"delete a folder", Delete, "empty", "", FALSE, ERROR_ACCESS_DENIED},
      {"move onto existing", Move, "a.txt", "b.txt", FALSE, ERROR_ALREADY_EXISTS},
      {"move missing", Move, "none", "c.txt", FALSE, ERROR_FILE_NOT_FOUND},
      {"move into missing folder", Move, "a.txt", "no/c.txt", FALSE, ERROR_PATH_NOT_FOUND},
      {"make existing folder", MakeFolder, "empty", "", FALSE, ERROR_ALREADY_EXISTS},
      {"make in missing folder", MakeFolder, "no/new", "", FALSE, ERROR_PATH_NOT_FOUND},
      {"remove full folder", RemoveFolder, "full", "", FALSE, ERROR_DIR_NOT_EMPTY},
      {"remove missing folder", RemoveFolder, "none", "", FALSE, ERROR_FILE_NOT_FOUND},
      {"remove a file", RemoveFolder, "a.txt", "", FALSE, ERROR_DIRECTORY},
      {"cd to missing", ChangeDirectory, "none", "", FALSE, ERROR_FILE_NOT_FOUND},
      {"make folder", MakeFolder, "new", "", TRUE, 0},
      {"remove empty folder", RemoveFolder, "empty", "", TRUE, 0},
      {"move to new name", Move, "a.txt", "c.txt", TRUE, 0},
      {"move replacing", MoveReplacing, "c.txt", "b.txt", TRUE, 0},
      {"delete file", Delete, "full/x", "", TRUE, 0},
  };
  for (const auto& c : cases) {
    // For rows that are not moves, target is empty and becomes the scratch folder's path, which is
    // not passed on.
    const std::string name = At(c.name), target = At(c.target);
    SetLastError(12345);
    BOOL result = FALSE;
    switch (c.op) {
      case Delete: result = DeleteFileA(name.c_str()); break;
      // Without the replace flag an existing target must be refused, whereas POSIX rename would
      // silently overwrite it.
      case Move: result = MoveFileExA(name.c_str(), target.c_str(), 0); break;
      case MoveReplacing:
        result = MoveFileExA(name.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
        break;
      case MakeFolder: result = CreateDirectoryA(name.c_str(), nullptr); break;
      case RemoveFolder: result = RemoveDirectoryA(name.c_str()); break;
      case ChangeDirectory: result = SetCurrentDirectoryA(name.c_str()); break;
    }
    EXPECT_EQ(result, c.result) << c.label;
    if (!c.result) {
      EXPECT_EQ(GetLastError(), c.error) << c.label;
    }
  }
  EXPECT_EQ(ReadBytes(At("b.txt")), "A");
  EXPECT_FALSE(std::filesystem::exists(At("a.txt")));
  EXPECT_FALSE(std::filesystem::exists(At("c.txt")));
  EXPECT_TRUE(std::filesystem::is_directory(At("new")));
}

TEST_F(KernelNameOpsTest, Attributes) {
  WriteBytes(At("file"), "x");
  EXPECT_EQ(GetFileAttributesA(At("file").c_str()), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(GetFileAttributesA(dir.path().c_str()), FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(GetFileAttributesA(At("none").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_FILE_NOT_FOUND});
  // A missing folder on the way gives ERROR_PATH_NOT_FOUND, while a missing last component gives
  // ERROR_FILE_NOT_FOUND.
  EXPECT_EQ(GetFileAttributesA(At("no/none").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_PATH_NOT_FOUND});
}

TEST_F(KernelNameOpsTest, ModuleFileNameIsTheProgram) {
  char expected[4096];
  // readlink writes no terminator, so one byte is held back for the one added below.
  const ssize_t length = readlink("/proc/self/exe", expected, sizeof expected - 1);
  ASSERT_GT(length, 0);
  expected[length] = '\0';
  EXPECT_NE(GetModuleHandleA(nullptr), nullptr);
  char name[MAX_PATH];
  EXPECT_EQ(GetModuleFileNameA(nullptr, name, MAX_PATH), static_cast<DWORD>(length));
  EXPECT_STREQ(name, expected);
  EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA(nullptr), name, MAX_PATH),
            static_cast<DWORD>(length));

  char small[5];
  // A short buffer gets a cut but terminated name: 4 characters and the zero. The result is the
  // buffer size, 5, not the size needed.
  EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), 5u);
  EXPECT_EQ(GetLastError(), DWORD{ERROR_INSUFFICIENT_BUFFER});
  EXPECT_EQ(std::string(small), std::string(expected, 4));
}

TEST_F(KernelNameOpsTest, CurrentDirectoryRoundTrip) {
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  std::filesystem::create_directories(At("Work"));
  // The folder was created as "Work", and GetCurrentDirectoryA must report that spelling and not
  // the one given here.
  ASSERT_TRUE(SetCurrentDirectoryA(At("work").c_str()));
  char buffer[MAX_PATH];
  const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
  EXPECT_EQ(std::string(buffer), At("Work"));
  EXPECT_EQ(length, At("Work").size());
  char small[3];
  // Here a short buffer yields the size needed, which counts the terminator and so is one more
  // than the length above.
  EXPECT_EQ(GetCurrentDirectoryA(sizeof small, small), length + 1);
  ASSERT_EQ(chdir(saved), 0);
}

}  // namespace
