// The packdat tool: archives it builds load in the game through DataFile, list and extract read
// them back, and it refuses what the game could not tell apart or store, with a message and a
// non-zero exit.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/data_file.h"
#include "support/pack_builder.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

struct ToolRun {
  int exitCode;
  std::string output;  // stdout and stderr together
};

// Runs packdat in the current folder.
ToolRun Packdat(const std::string& arguments) {
  const std::string command = std::string(TOOLS_BINARY_DIR "/packdat ") + arguments + " 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  std::string output;
  char chunk[4096];
  // Appends by length, so zero bytes in the output survive. Reading until the pipe is empty before
  // pclose also lets the tool write all it has, instead of being cut off by a closed pipe.
  for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0;) output.append(chunk, n);
  const int status = pclose(pipe);
  // pclose gives a wait status like std::system; a tool ended by a signal is reported as -1.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// A u8 literal is made of char8_t in C++20 and no longer converts to std::string, so its bytes are
// viewed as plain chars.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// The marker keeps a failed load apart from an empty file, which loads as "". The test folder
// holds such a file.
std::string Loaded(const char* path) {
  DataFile data;
  if (data.Load(path) != DataFileResult::Ok) return "<not loaded>";
  return std::string(data.Data(), static_cast<size_t>(data.Size()));
}

class PackdatTest : public ::testing::Test {
 protected:
  // Five files, each with a difficulty of its own: a name in mixed case, binary content in a
  // nested folder, a script with CR LF, an empty file, and a name whose second Shift-JIS byte is
  // 5C, the code of the backslash, which a bytewise path split would cut in two.
  void MakeDataFolder() {
    ScratchFolder::Write("data/if/Title.PNG", "title image");
    // The explicit length keeps the leading zero byte; without it the string would be empty.
    ScratchFolder::Write("data/if/ev/ev01_01.png", std::string("\0\x01\x02\xFF", 4));
    ScratchFolder::Write("data/scp/AppAccess.txt", "#MsgDraw \"a\";\r\n");
    ScratchFolder::Write("data/scp/empty.txt", "");
    ScratchFolder::Write("data/" + Utf8(u8"ソ.txt"), "so");  // 83 5C in Shift-JIS
  }
  std::string Magic(const fs::path& archive) { return ScratchFolder::Read(archive).substr(0, 8); }

  ScratchFolder folder{"packdat"};
};

TEST_F(PackdatTest, TheGameLoadsEveryFileFromTheArchiveOfEachVersion) {
  // The empty option checks that PackDat3 is the default. The other rows also cover three
  // spellings of the option: a separate value, one joined by an equals sign, and the short form.
  struct Version {
    const char* option;
    const char* magic;
  } versions[] = {{"", "PackDat3"}, {"--version 1", "PackDat1"}, {"--version=2", "PackDat2"}, {"-v 3", "PackDat3"}};
  MakeDataFolder();
  for (const Version& v : versions) {
    SCOPED_TRACE(v.magic + std::string(" ") + v.option);
    // Removes the archive of the previous round, so that the magic and the loads below are those
    // of this version.
    fs::remove("data.cab");
    const ToolRun run = Packdat(std::string("create ") + v.option + " data");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Magic("data.cab"), v.magic);

    fs::rename("data", "source");  // from now on only the archive holds the files
    // Stored as Title.PNG and asked for as title.png: the lookup must ignore ASCII case. The next
    // line adds backslashes as separators.
    EXPECT_EQ(Loaded("data/if/title.png"), "title image");
    EXPECT_EQ(Loaded("data\\if\\ev\\EV01_01.PNG"), std::string("\0\x01\x02\xFF", 4));
    EXPECT_EQ(Loaded("data/scp/AppAccess.txt"), "#MsgDraw \"a\";\r\n");
    EXPECT_EQ(Loaded("data/scp/empty.txt"), "");
    EXPECT_EQ(Loaded("data/ソ.txt"), "so");  // the game's Shift-JIS spelling
    EXPECT_EQ(Loaded("data/scp/missing.txt"), "<not loaded>");
    // The next round packs this folder again, so it must have its old name back.
    fs::rename("source", "data");
  }
}

TEST_F(PackdatTest, ListAndExtractReadTheArchiveBack) {
  MakeDataFolder();
  ASSERT_EQ(Packdat("create data game.cab").exitCode, 0);

  const ToolRun list = Packdat("list game.cab");
  ASSERT_EQ(list.exitCode, 0) << list.output;
  EXPECT_NE(list.output.find("PackDat3, 5 entries"), std::string::npos) << list.output;
  for (const std::string& name : {std::string("Title.PNG"), std::string("ev01_01.png"), std::string("AppAccess.txt"),
                                  std::string("empty.txt"), Utf8(u8"ソ.txt")})
    EXPECT_NE(list.output.find(name), std::string::npos) << name << "\n" << list.output;

  const ToolRun extract = Packdat("extract game.cab out");
  ASSERT_EQ(extract.exitCode, 0) << extract.output;
  // Extraction is flat: data/if/ev/ev01_01.png is expected as out/ev01_01.png, without its
  // folders. This works because no two of the five files share a base name.
  for (const auto& item : fs::recursive_directory_iterator("data")) {
    if (!item.is_regular_file()) continue;
    EXPECT_EQ(ScratchFolder::Read("out" / item.path().filename()), ScratchFolder::Read(item.path()))
        << item.path();
  }
  // The loop above looks only for files that should be there; the count catches extra ones.
  EXPECT_EQ(ScratchFolder::Names("out").size(), 5u);
}

TEST_F(PackdatTest, RefusesWhatTheGameCouldNotTellApartOrStore) {
  // Each text in `mentioned` must appear in the tool's output, so the message has to name the
  // cause. The two long names have 60 + 4 = 64 characters, one more than the 63 that the message
  // must state as the limit.
  struct Refusal {
    const char* label;
    std::vector<std::string> files;
    const char* options;
    std::vector<std::string> mentioned;
  } refusals[] = {
      {"the same base name in two folders, ASCII case aside",
       {"data/if/Button.png", "data/ev/button.PNG"}, "", {"if/Button.png", "ev/button.PNG", "same name"}},
      {"a name longer than the PackDat1 field", {"data/" + std::string(60, 'n') + ".png"}, "--version 1", {"63"}},
      {"a name longer than the PackDat2 field", {"data/" + std::string(60, 'n') + ".png"}, "--version 2", {"63"}},
      {"a name Shift-JIS cannot hold", {"data/" + Utf8(u8"\U0001F600.png")}, "", {"Shift-JIS"}},
      {"a backslash inside a name", {"data/a\\b.png"}, "", {"separator"}},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.label);
    // Clears the files of the previous case, which would otherwise be refused again and hide the
    // result of this one.
    fs::remove_all("data");
    for (const std::string& file : r.files) ScratchFolder::Write(file, "x");
    // A refused run must leave an existing archive as it was. The listing at the end of the loop
    // also shows that no half-written file stays beside it.
    ScratchFolder::Write("data.cab", "an older archive");
    const ToolRun run = Packdat(std::string("create ") + r.options + " data");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    for (const std::string& text : r.mentioned) EXPECT_NE(run.output.find(text), std::string::npos) << run.output;
    EXPECT_EQ(ScratchFolder::Read("data.cab"), "an older archive");
    EXPECT_EQ(ScratchFolder::Names("."), (std::vector<std::string>{"data", "data.cab"}));
  }
  // The longest name PackDat1 holds, and a longer one in PackDat3.
  fs::remove_all("data");
  // 59 + 4 = 63 characters, just within the limit; the name below has 200 + 4 = 204.
  ScratchFolder::Write("data/" + std::string(59, 'n') + ".png", "63");
  ScratchFolder::Write("data/" + std::string(200, 'm') + ".png", "204");
  // Refused because of the 204-character name: the same call succeeds once that file is gone, and
  // PackDat3 accepts both names.
  EXPECT_EQ(Packdat("create --version 1 data").exitCode, 1);
  fs::remove("data/" + std::string(200, 'm') + ".png");
  EXPECT_EQ(Packdat("create --version 1 data").exitCode, 0);
  ScratchFolder::Write("data/" + std::string(200, 'm') + ".png", "204");
  EXPECT_EQ(Packdat("create data").exitCode, 0);
}

TEST_F(PackdatTest, UsageErrors) {
  // The folder exists, so the calls that name it fail because of their arguments and not because
  // it is missing.
  fs::create_directories("data");
  const char* calls[] = {"", "pack data", "create", "create --version 4 data", "create --version", "create --fast data",
                         "create data a.cab extra", "list", "extract"};
  for (const char* call : calls) {
    SCOPED_TRACE(call);
    const ToolRun run = Packdat(call);
    // Code 2 is for a call that cannot be understood, with the usage text. A well-formed call that
    // fails, like the one for no_such_folder below, gives 1.
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("usage:"), std::string::npos) << run.output;
  }
  const ToolRun help = Packdat("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("packdat create"), std::string::npos);
  const ToolRun missing = Packdat("create no_such_folder");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.output.find("not a folder"), std::string::npos) << missing.output;
}

TEST_F(PackdatTest, DamagedArchivesAreReportedAndUnsafeNamesNeverWritten) {
  std::string truncated = PackBuilder().Add("a.png", "a").Add("b.png", "b").Bytes();
  // Cuts the archive within its directory, so that one of the two entries is still complete, as
  // the expected message says.
  truncated.resize(PackArchive::kHeaderSize + 268);
  struct Damaged {
    const char* label;
    std::string bytes;
    const char* message;
  } damaged[] = {
      {"foreign magic", "NotAPack" + std::string(8, '\0'), "not a pack archive"},
      {"shorter than the header", "PackDat", "shorter than its header"},
      {"truncated directory", truncated, "ends after 1 of 2 entries"},
      {"negative count", PackBuilder().Count(-1).Bytes(), "negative"},
  };
  for (const Damaged& d : damaged) {
    SCOPED_TRACE(d.label);
    ScratchFolder::Write("bad.cab", d.bytes);
    // Both commands read the directory, so both must report the same damage.
    for (const char* command : {"list bad.cab", "extract bad.cab out"}) {
      const ToolRun run = Packdat(command);
      EXPECT_EQ(run.exitCode, 1) << command << "\n" << run.output;
      EXPECT_NE(run.output.find(d.message), std::string::npos) << command << "\n" << run.output;
    }
  }

  PackBuilder builder(PackVersion::PackDat2);
  // The first three names would lead out of the target folder, into a subfolder, or to the parent
  // folder itself. Only the plain good.png may be written.
  builder.Add("../escaped.png", "up").Add("sub/inside.png", "down").Add("..", "dots").Add("good.png", "good");
  // Differs from good.png in case alone. The first entry wins: good.png must still read "good" at
  // the end.
  builder.Add("GOOD.PNG", "shadowed").Add("short.png", "ab");
  // The directory now claims 4 bytes where 2 were given. The file is still written, filled up with
  // zeros to the claimed size.
  builder.Last().size = 4;
  builder.Add("outside.png", "x");
  // Points far past the end of this small archive, so there is nothing to extract and no
  // outside.png may appear.
  builder.Last().offset = 0x7FFFFFF0u;
  ScratchFolder::Write("tricky.cab", builder.Bytes());
  // Extracting two levels down means that ../escaped.png would land in deep, still inside the
  // scratch folder, where the listing of deep would show it.
  fs::create_directories("deep/out");
  fs::current_path("deep");
  const ToolRun run = Packdat("extract ../tricky.cab out");
  // Goes back before the checks, whose paths start at the scratch folder.
  fs::current_path("..");
  // One refused entry is enough for a failing exit code, yet the good entries are still extracted.
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_EQ(ScratchFolder::Names("deep/out"), (std::vector<std::string>{"good.png", "short.png"}));
  EXPECT_EQ(ScratchFolder::Names("deep"), std::vector<std::string>{"out"});
  EXPECT_EQ(ScratchFolder::Read("deep/out/good.png"), "good");
  EXPECT_EQ(ScratchFolder::Read("deep/out/short.png"), std::string("ab\0\0", 4));  // as the game loads it
}

}  // namespace
