// Writes the demo data the game runs on into <folder>/data, shipped as a released game is: the
// pictures and the music in pack archives (data/if.cab, data/bgm.cab, data/dmy.cab), the two
// interface sounds as plain files under data/sysse/, which the game opens straight from disk.
// With --loose every file is written as a plain file as well, as during development, where a
// file on disk wins over its archive. Without it, plain copies of the archived files that an
// earlier --loose run left are removed, so that the archives are what the game reads.
//
// Usage: make_demo_data [--loose] <folder>
//
// The labels are drawn with the IPA gothic font (fonts-ipafont-gothic), found through
// fontconfig. Messages are ASCII only: the game's sources are compiled to Shift-JIS.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "demo/config_pictures.h"
#include "demo/gallery_data.h"
#include "demo/game_screen_data.h"
#include "demo/label_font.h"
#include "demo/pack_writer.h"
#include "demo/save_load_pictures.h"
#include "demo/screen_pictures.h"
#include "demo/sound_encoding.h"
#include "demo/synthesis.h"

namespace fs = std::filesystem;
using namespace demo;

namespace {

struct DataItem {
  std::string path;  // below the program folder, e.g. "data/if/if01bg_logo.png"
  std::string content;
  bool packed;  // in the archive of its folder; else a plain file only
};

// The eight title buttons, top to bottom: the word in their file names and their label.
struct TitleButtonName {
  const char* word;
  std::u32string label;
};
const TitleButtonName kTitleButtons[] = {
    {"hazime", U"はじめから"}, {"tuzuki", U"つづきから"}, {"cg", U"CG"},
    {"scene", U"シーン"},      {"bgm", U"音楽"},          {"config", U"設定"},
    {"omake", U"おまけ"},      {"end", U"終了"},
};

struct LookName {
  ButtonLook look;
  const char* ending;
};
const LookName kLooks[] = {
    {ButtonLook::Normal, "_n"}, {ButtonLook::Hovered, "_o"}, {ButtonLook::Pressed, "_c"}};

std::vector<DataItem> MakeData(LabelFont& font) {
  std::vector<DataItem> items;
  auto picture = [&](const std::string& path, const Picture& p) {
    items.push_back({path, p.EncodePng(), true});
  };
  picture("data/if/if01bg_logo.png", LogoPicture(font));
  picture("data/if/if02bg_attention.png", AttentionPicture(font));
  picture("data/if/if03bg_title.png", TitleBackground(font));
  for (const TitleButtonName& button : kTitleButtons)
    for (const LookName& look : kLooks)
      picture(std::string("data/if/if03btn_") + button.word + look.ending + ".png",
              TitleButton(font, button.label, look.look));
  picture("data/if/if11bg_short.png", HelpPicture(font));
  for (const LookName& look : kLooks)
    picture(std::string("data/if/if11btn_togame") + look.ending + ".png",
            HelpBackButton(font, look.look));
  picture("data/dmy/null.png", EmptyPicture());
  AddSaveLoadPictures(font, picture);
  AddConfigAndBacklogPictures(font, picture);

  items.push_back({"data/bgm/bgm08.ogg", EncodeOgg(2, kSampleRate, TitleMusic(), 0.2f), true});
  items.push_back({"data/sysse/sysover.wav", EncodeWav(2, kSampleRate, HoverSound()), false});
  items.push_back({"data/sysse/sysclick.wav", EncodeWav(2, kSampleRate, ClickSound()), false});
  for (GalleryFile& file : GalleryData(font)) items.push_back({file.path, file.content, file.packed});
  for (DemoFile& file : GameScreenFiles(font)) items.push_back({file.path, std::move(file.content), true});
  return items;
}

bool WriteFile(const fs::path& path, const std::string& content) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  const fs::path partial = path.string() + ".part";
  std::ofstream out(partial, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  out.close();
  if (out) fs::rename(partial, path, error);
  if (!out || error) {
    fs::remove(partial, error);
    return false;
  }
  return true;
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "make_demo_data: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool loose = false;
  std::vector<std::string> operands;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--loose") loose = true;
    else operands.push_back(arg);
  }
  if (operands.size() != 1) {
    std::fprintf(stderr, "usage: make_demo_data [--loose] <folder>\n");
    return 2;
  }
  const fs::path root = operands[0];

  std::string problem;
  std::unique_ptr<LabelFont> font = LabelFont::Open("IPAGothic", problem);
  if (!font) return Fail(problem + " (install fonts-ipafont-gothic)");
  for (const TitleButtonName& button : kTitleButtons)
    if (!font->Covers(button.label))
      return Fail("the font " + font->File() +
                  " has no Japanese glyphs; install fonts-ipafont-gothic");

  const std::vector<DataItem> items = MakeData(*font);
  std::map<fs::path, std::vector<PackedFile>> archives;  // data/if.cab -> its entries
  for (const DataItem& item : items) {
    if (item.content.empty()) return Fail("cannot encode " + item.path);
    const fs::path path = root / item.path;
    if (item.packed) {
      archives[path.parent_path().string() + ".cab"].push_back(
          {path.filename().string(), item.content});
    }
    std::error_code error;
    if (!item.packed || loose) {
      if (!WriteFile(path, item.content)) return Fail("cannot write " + path.string());
    } else if (fs::remove(path, error), error) {
      return Fail("cannot remove the stale " + path.string());
    }
  }
  for (const auto& [archive, files] : archives)
    if (!WritePack(archive, files, PackVersion::PackDat3, problem)) return Fail(problem);
  return 0;
}
