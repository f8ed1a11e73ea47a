/*
 * Pins down how a path splits into directory and file name, which names count as staying inside a
 * folder, where the program's directory is and how an image name without an extension is resolved.
 * The first two tests walk tables of literal names; the last two look at real files. The lookup
 * test rebuilds its own folder first, then also puts a probe file next to the program and removes
 * it again.
 */
#include "framework/path_utils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

TEST(PathUtilsTest, DirectoryAndFileNameParts) {
  struct Case {
    const char* path;
    const char* directory;
    const char* file;
  } cases[] = {
      {"data\\if\\if01.png", "data\\if\\", "if01.png"},
      {"data/if/if01.png", "data/if/", "if01.png"},
      {"data\\if/if01.png", "data\\if/", "if01.png"},
      {"if01.png", "", "if01.png"},
      {"dir\\ソ", "dir\\", "ソ"},  // 83 5C is a character, not a separator
      {"ソ.png", "", "ソ.png"},
      {"dir/", "dir/", ""},
  };
  for (const Case& c : cases) {
    // The last separator stays with the directory part, so the two parts joined give the path
    // back: "data/if/" and "if01.png".
    EXPECT_EQ(GetDirectoryPart(c.path), c.directory) << c.path;
    EXPECT_EQ(GetFileNamePart(c.path), c.file) << c.path;
  }
}

TEST(PathUtilsTest, NamesThatLeaveTheFolder) {
  const struct {
    const char* name;
    bool stays;
  } cases[] = {
      {"", true},
      {"data/scp/demo_01.txt", true},
      {"data\\bgm\\bgm01.ogg", true},
      {"box", true},
      {"data/..x/a..b/...", true},
      {"dir\\ソ..", true},  // 83 5C is a character: "ソ.." is one part
      {"../../../../etc/passwd", false},
      {"data/scp/../../x.txt", false},
      {"data\\..\\..\\x.txt", false},
      {"data/..", false},
      {"..", false},
      {"/etc/passwd", false},
      {"\\server\\share\\x.ogg", false},
      {"C:\\Windows\\win.ini", false},
      {"c:x.png", false},
  };
  // A ".." part is refused even where the path comes back inside: "data/scp/../../x.txt" amounts
  // to "x.txt" and still fails. Dots within a longer part, as in "a..b", are allowed.
  for (const auto& c : cases) EXPECT_EQ(StaysInFolder(c.name), c.stays) << c.name;
}

TEST(PathUtilsTest, ProgramDirectoryHoldsTheTestProgram) {
  const std::string dir = GetProgramDirectory();
  // Must stop the test on an empty string, because back() on one is undefined.
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_TRUE(FileExists(dir + "framework_tests"));
}

TEST(PathUtilsTest, ResolveImagePathTriesTheExtensionsInOrder) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(TEST_BINARY_DIR) / "path_utils_images";
  fs::remove_all(dir);
  fs::create_directories(dir / "folder.png");  // a folder never counts as a file
  std::ofstream(dir / "pic.jpg") << "x";
  std::ofstream(dir / "pic.bmp") << "x";
  std::ofstream(dir / "raw") << "x";
  const std::string base = (dir / "").string();

  // pic.bmp exists as well, so this fixes that .jpg is tried before .bmp.
  EXPECT_EQ(ResolveImagePath(base + "pic"), base + "pic.jpg");
  EXPECT_EQ(ResolveImagePath(base + "raw"), base + "raw");
  EXPECT_EQ(ResolveImagePath(base + "folder"), "");
  EXPECT_EQ(ResolveImagePath(base + "missing"), "");
  EXPECT_FALSE(FileExists(base + "folder.png"));
  EXPECT_FALSE(FileExists(base + "*.jpg"));
  EXPECT_TRUE(FileExists(base + "pic.bmp"));

  // Not found where named: the program's folder is tried with the file-name part.
  std::ofstream(GetProgramDirectory() + "resolve_probe.png") << "x";
  EXPECT_EQ(ResolveImagePath("no/such/folder/resolve_probe"),
            GetProgramDirectory() + "resolve_probe.png");
  std::remove((GetProgramDirectory() + "resolve_probe.png").c_str());
}

}  // namespace
