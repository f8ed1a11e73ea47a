// The demo data tool: every file the logo, attention, title and help screens open loads through
// DataFile from the pack archives it writes, the pictures decode at their sizes, the title music
// is a long enough Ogg Vorbis file, the interface sounds are plain WAV files, and --loose writes
// the same bytes as plain files.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/data_file.h"
#include "support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

int RunTool(const std::string& arguments) {
  // Both output streams go to tool.log in the current folder, where the tests read it for their
  // failure messages. A second run overwrites the log of the first.
  const std::string command =
      std::string(TOOLS_BINARY_DIR "/make_demo_data ") + arguments + " > tool.log 2>&1";
  const int status = std::system(command.c_str());
  // std::system gives a wait status, not an exit code. A tool ended by a signal becomes -1, which
  // matches none of the expected codes.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The bytes as DataFile gives them. A failed load and an empty file both come back as an empty
// string, so a caller has to check the content or the decoded size.
std::string Loaded(const std::string& path) {
  DataFile file;
  if (file.Load(path) != DataFileResult::Ok) return {};
  return std::string(static_cast<const char*>(file.Data()), static_cast<size_t>(file.Size()));
}

struct PngSize {
  int width = 0, height = 0;
};
// Decodes all the pixels instead of stopping at the header, so damaged image data also gives 0 x
// 0. As RGBA, a 193 x 32 button needs 193 * 32 * 4 = 24704 bytes.
PngSize DecodedSize(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  png_image_free(&image);
  return ok ? PngSize{static_cast<int>(image.width), static_cast<int>(image.height)} : PngSize{};
}

double OggSeconds(const std::string& path) {
  FILE* in = std::fopen(path.c_str(), "rb");
  if (!in) return 0;
  OggVorbis_File file;
  // ov_open takes over the FILE only when it succeeds. After a failure it must be closed here;
  // otherwise ov_clear closes it.
  if (ov_open(in, &file, nullptr, 0) < 0) {
    std::fclose(in);
    return 0;
  }
  // -1 asks for the length of the whole file, not of one logical stream in it.
  const double seconds = ov_time_total(&file, -1);
  ov_clear(&file);
  return seconds;
}

// Eight buttons in three looks give 24 names, from data/if/if03btn_hazime_n.png to
// data/if/if03btn_end_c.png.
std::vector<std::string> TitleButtonImages() {
  std::vector<std::string> names;
  for (const char* word : {"hazime", "tuzuki", "cg", "scene", "bgm", "config", "omake", "end"})
    for (const char* look : {"_n", "_o", "_c"})
      names.push_back(std::string("data/if/if03btn_") + word + look + ".png");
  return names;
}

TEST(MakeDemoData, EveryPictureOfTheScreensLoadsFromTheArchivesAtItsSize) {
  ScratchFolder folder("make_demo_data");
  ASSERT_EQ(RunTool("."), 0) << ScratchFolder::Read("tool.log");
  for (const char* archive : {"data/if.cab", "data/bgm.cab", "data/dmy.cab"})
    EXPECT_TRUE(fs::is_regular_file(archive)) << archive;
  EXPECT_FALSE(fs::exists("data/if")) << "the pictures belong in the archive only";

  struct Expected {
    std::string name;
    int width, height;
  };
  std::vector<Expected> pictures = {
      {"data/if/if01bg_logo.png", 800, 600},     {"data/if/if02bg_attention.png", 800, 600},
      {"data/if/if03bg_title.png", 800, 600},    {"data/if/if11bg_short.png", 800, 600},
      {"data/if/if11btn_togame_n.png", 193, 32}, {"data/if/if11btn_togame_o.png", 193, 32},
      {"data/if/if11btn_togame_c.png", 193, 32},
  };
  for (const std::string& name : TitleButtonImages()) pictures.push_back({name, 256, 32});
  for (const Expected& picture : pictures) {
    const PngSize size = DecodedSize(Loaded(picture.name));
    EXPECT_EQ(size.width, picture.width) << picture.name;
    EXPECT_EQ(size.height, picture.height) << picture.name;
  }
  // A failed load or decode gives width 0, so this asks only that the picture is readable,
  // whatever its size.
  EXPECT_GT(DecodedSize(Loaded("data/dmy/null.png")).width, 0);

  // The three looks of a button differ; no two buttons look alike.
  EXPECT_NE(Loaded("data/if/if03btn_hazime_n.png"), Loaded("data/if/if03btn_hazime_o.png"));
  // Two failed loads would both be empty and therefore equal, so these checks fail on missing
  // files too.
  EXPECT_NE(Loaded("data/if/if03btn_hazime_o.png"), Loaded("data/if/if03btn_hazime_c.png"));
  EXPECT_NE(Loaded("data/if/if03btn_cg_n.png"), Loaded("data/if/if03btn_bgm_n.png"));
}

TEST(MakeDemoData, TitleMusicAndInterfaceSounds) {
  ScratchFolder folder("make_demo_data");
  ASSERT_EQ(RunTool("."), 0) << ScratchFolder::Read("tool.log");
  DataFile music;
  ASSERT_EQ(music.Load("data/bgm/bgm08.ogg"), DataFileResult::Ok);
  // Shows that the bytes came from the archive and not from a plain file of the same path.
  EXPECT_EQ(music.fromPack, 1);
  // OggSeconds opens a file by path, so the packed bytes are first written out as a plain file.
  ScratchFolder::Write("music.ogg", std::string(static_cast<const char*>(music.Data()),
                                                static_cast<size_t>(music.Size())));
  EXPECT_GE(OggSeconds("music.ogg"), 20.0);

  // The interface sounds are opened from disk, never from an archive.
  for (const char* sound : {"data/sysse/sysover.wav", "data/sysse/sysclick.wav"}) {
    const std::string bytes = ScratchFolder::Read(sound);
    // A plain WAV file has 44 bytes of headers (12 for RIFF, 24 for the format chunk, 8 for the
    // data chunk's head), so a longer one has samples. The assertion also keeps the substr calls
    // below within the string.
    ASSERT_GT(bytes.size(), 44u) << sound;
    EXPECT_EQ(bytes.substr(0, 4), "RIFF") << sound;
    // Bytes 4 to 7 hold the RIFF size, which varies with the sound, so the comparison goes on at
    // byte 8.
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ") << sound;
  }
}

TEST(MakeDemoData, LooseWritesPlainCopiesAndAPackedRunRemovesThemAgain) {
  ScratchFolder folder("make_demo_data");
  ASSERT_EQ(RunTool("--loose ."), 0) << ScratchFolder::Read("tool.log");
  const std::string fromDisk = ScratchFolder::Read("data/if/if03bg_title.png");
  ASSERT_FALSE(fromDisk.empty());
  // With the archive out of the way, the plain file is the only source left for the load. It is
  // renamed, not deleted, so that it can be put back before the next run.
  fs::rename("data/if.cab", "if.cab.aside");
  EXPECT_EQ(Loaded("data/if/if03bg_title.png"), fromDisk);
  fs::rename("if.cab.aside", "data/if.cab");

  // Runs in the same folder, where the plain copies of the first run still lie, so their absence
  // afterwards shows that this run removed them.
  ASSERT_EQ(RunTool("."), 0) << ScratchFolder::Read("tool.log");
  EXPECT_FALSE(fs::exists("data/if/if03bg_title.png"));
  EXPECT_EQ(Loaded("data/if/if03bg_title.png"), fromDisk);  // the same bytes, now from the archive
}

TEST(MakeDemoData, RefusesAMissingFolderOperand) {
  ScratchFolder folder("make_demo_data");
  EXPECT_EQ(RunTool(""), 2);
}

}  // namespace
