/*
 * Builds each gallery, extras and music room file in memory and returns them as one list; nothing
 * here writes to disk. GalleryData drives it: helpers draw into a Picture, two lambdas encode it
 * as PNG and append it, while scripts and tracks are appended directly. Event and scene thumbnails
 * have to be collected before the gallery pages are drawn, because the pages and the highlight
 * files are both made from those lists. Colours come from item numbers through Hue, with no random
 * source, so the same input draws the same picture.
 */
#include "gallery_data.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "picture.h"
#include "screen_pictures.h"
#include "sound_encoding.h"
#include "synthesis.h"

namespace demo {

// Numbers are 1-based cells, twenty to a page: 1, 2, 3 and 7 fall on page 1, 21 opens page 2 and
// 84 is on page 5. The first variation listed supplies the thumbnail.
const std::vector<DemoPicture> kDemoPictures = {
    {1, {1, 2, 3}}, {2, {2, 5}}, {3, {1}}, {7, {1, 2}}, {21, {1, 2}}, {84, {1}}};
const std::vector<int> kDemoScenes = {1, 2, 5, 24};

namespace {

constexpr double kPi = 3.14159265358979323846;
// Cells are 145 x 109; steps of 155 across and 119 down leave gaps of 10 pixels.
constexpr int kCellLeft[5] = {18, 173, 328, 483, 638};
constexpr int kCellTop[4] = {70, 189, 308, 427};

// Widens byte by byte, so it holds for ASCII only: a multibyte character would turn into several
// code points.
std::u32string Ascii(const std::string& text) { return std::u32string(text.begin(), text.end()); }

// The second number is passed even when the format has one placeholder; printf ignores surplus
// arguments. Results over 127 characters are cut off.
std::string Format(const char* format, int a, int b = 0) {
  char text[128];
  std::snprintf(text, sizeof text, format, a, b);
  return text;
}

// Steps by the golden ratio's fraction, so that neighbouring seeds land far apart on the colour
// circle; the three channels are a third of a turn apart.
Colour Hue(int seed, uint8_t alpha = 255) {
  const double h = seed * 0.61803398875;
  auto channel = [&](double shift) {
    // The result stays within 20..200 and so fits a byte. Seed 1 gives h = 0.618 and a red of 110
    // - 60.8, cut to 49.
    return static_cast<uint8_t>(110 + 90 * std::sin(2 * kPi * (h + shift)));
  };
  return {channel(0), channel(1 / 3.0), channel(2 / 3.0), alpha};
}

// With frameOnly the fill is fully clear in the normal look and thin in the other two, so that
// what lies beneath shows through; edge and label are unchanged.
Picture Button(LabelFont& font, int width, int height, const std::u32string& label, ButtonLook look,
               bool frameOnly = false) {
  Picture p(width, height);
  const double r = std::min(height / 2.0 - 2, 12.0);
  const Colour fill = look == ButtonLook::Normal    ? Colour{16, 20, 44, uint8_t(frameOnly ? 0 : 190)}
                      : look == ButtonLook::Hovered ? Colour{58, 78, 168, uint8_t(frameOnly ? 110 : 225)}
                                                    : Colour{226, 178, 64, uint8_t(frameOnly ? 130 : 240)};
  const Colour edge = look == ButtonLook::Normal ? Colour{200, 210, 255, 130} : Colour{255, 222, 140, 255};
  p.FillRoundRect(1, 1, width - 1, height - 1, r, fill);
  p.StrokeRoundRect(1, 1, width - 1, height - 1, r, look == ButtonLook::Normal ? 1.2 : 2.0, edge);
  // The height must be above 10, or the font size drops to zero or below. A height of 32 gives
  // size 20.
  const int size = std::min(20, height - 10);
  const Colour text = look == ButtonLook::Pressed ? Colour{40, 26, 8} : Colour{240, 240, 250};
  // The baseline sits 7/20 of the font size below the middle, which centres capitals by eye:
  // height 32 gives 16 + 7 = 23.
  font.Draw(p, label, size, width / 2.0, height / 2 + size * 7 / 20, text, TextAlign::Centre);
  return p;
}

// The number sets the upper colour, number and variation together the lower one, so variations of
// one picture share their top but differ below.
Picture EventPicture(LabelFont& font, int number, int variation) {
  Picture p(800, 600);
  Colour top = Hue(number);
  Colour bottom = Hue(number + variation * 3);
  bottom.r /= 3;
  bottom.g /= 3;
  bottom.b /= 3;
  p.VerticalGradient(top, bottom);
  // One disc per variation number: variation 3 puts them at x = 160, 280 and 400. Six is the most
  // that fit in the width.
  for (int k = 0; k < variation; ++k)
    p.FillDisc(160 + 120 * k, 420, 40, 2, {255, 255, 255, 150});
  font.Draw(p, Ascii(Format("EV%02d", number)), 96, 400, 260, {255, 255, 255}, TextAlign::Centre);
  font.Draw(p, Ascii(Format("variation %d", variation)), 36, 400, 330, {255, 250, 230},
            TextAlign::Centre);
  return p;
}

// The picture shrunk into a cell at (left, top).
void DrawThumbnail(Picture& page, const Picture& picture, int left, int top) {
  // Takes the nearest source pixel and expects an 800 x 600 picture. Multiplying before dividing
  // keeps the integer scale exact: the last column 144 reads x = 794, the last row 108 reads y =
  // 594, both inside.
  for (int y = 0; y < 109; ++y)
    for (int x = 0; x < 145; ++x) page.Set(left + x, top + y, picture.At(x * 800 / 145, y * 600 / 109));
}

// The offset of 40 gives a scene another hue than the event picture of the same number.
Picture SceneThumbnail(LabelFont& font, int scene) {
  Picture p(800, 600);
  p.VerticalGradient(Hue(scene + 40), {20, 20, 30});
  font.Draw(p, Ascii(Format("Scene %d", scene)), 120, 400, 340, {255, 255, 255}, TextAlign::Centre);
  return p;
}

Picture GalleryPage(LabelFont& font, const std::u32string& title, int page,
                    const std::vector<std::pair<int, Picture>>& thumbnails) {
  Picture p(800, 600);
  p.VerticalGradient({24, 30, 62}, {60, 40, 70});
  font.Draw(p, title, 30, 24, 46, {255, 236, 190});
  // Every cell gets its frame and number first; thumbnails are drawn afterwards and cover the
  // number where one exists.
  for (int i = 0; i < 20; ++i) {
    const int left = kCellLeft[i % 5], top = kCellTop[i / 5];
    p.FillRoundRect(left - 2, top - 2, left + 147, top + 111, 3, {10, 12, 24, 220});
    font.Draw(p, Ascii(Format("%d", 20 * (page - 1) + i + 1)), 16, left + 72, top + 60,
              {150, 150, 170}, TextAlign::Centre);
  }
  for (const auto& [number, picture] : thumbnails) {
    // Turns a 1-based number into a cell of this page; others fall outside 0..19 and are skipped.
    // Number 84 on page 5 gives 84 - 80 - 1 = 3, the fourth cell of the top row; on page 4 it
    // gives 23.
    const int i = number - 20 * (page - 1) - 1;
    if (i >= 0 && i < 20) DrawThumbnail(p, picture, kCellLeft[i % 5], kCellTop[i / 5]);
  }
  return p;
}

Picture Cover(LabelFont& font) {
  Picture p(145, 109, {40, 42, 56, 255});
  p.StrokeRoundRect(0, 0, 145, 109, 3, 1.5, {120, 120, 150, 255});
  font.Draw(p, U"？", 40, 72.5, 70, {150, 150, 180}, TextAlign::Centre);
  return p;
}

// The size equals a thumbnail cell. The pressed wash has alpha 90, so a thumbnail under it remains
// visible.
Picture CellLook(bool pressed) {
  Picture p(145, 109);
  if (pressed) p.FillRoundRect(0, 0, 145, 109, 3, {255, 220, 120, 90});
  p.StrokeRoundRect(0, 0, 145, 109, 3, 3, {255, 222, 140, 255});
  return p;
}

// Ten cells of 29 pixels, one below the other: digit 3 fills rows 87 to 115 with its baseline at
// 110.
Picture DigitStrip(LabelFont& font) {
  Picture p(16, 290);
  for (int d = 0; d < 10; ++d)
    font.Draw(p, Ascii(Format("%d", d)), 24, 8, 29 * d + 23, {255, 255, 255}, TextAlign::Centre);
  return p;
}

Picture Background(LabelFont& font, const std::u32string& title, const std::u32string& note) {
  Picture p(800, 600);
  p.VerticalGradient({30, 26, 60}, {70, 50, 60});
  font.Draw(p, title, 30, 24, 46, {255, 236, 190});
  font.Draw(p, note, 16, 24, 585, {200, 200, 220});
  return p;
}

Picture ExtrasBackground(LabelFont& font, const int unlocked[3]) {
  Picture p = Background(font, U"おまけ", U"");
  for (int k = 0; k < 3; ++k) {
    // Panels start at 50, 300 and 550 and are 200 x 490, the same size as the if13 buttons made in
    // GalleryData.
    const int left = 50 + 250 * k;
    p.FillRoundRect(left, 60, left + 200, 550, 12, unlocked[k] ? Hue(k + 7, 200) : Colour{20, 20, 30, 220});
    font.Draw(p, unlocked[k] ? Ascii(Format("Extra %d", k + 1)) : U"LOCKED", 28, left + 100, 320,
              unlocked[k] ? Colour{255, 255, 255} : Colour{110, 110, 130}, TextAlign::Centre);
  }
  return p;
}

// A track: a short arpeggio of plucked tones in its own key, whole seconds long so that it loops.
std::vector<float> Track(int track) {
  const int seconds = 3;
  const int frames = kSampleRate * seconds;
  std::vector<float> samples(2 * static_cast<size_t>(frames), 0.0f);
  // Each track is a semitone above the one before: track 1 starts at 220 Hz, track 13 at 440 Hz.
  const double root = 220.0 * std::pow(2.0, (track - 1) / 12.0);
  const double steps[6] = {0, 4, 7, 12, 7, 4};
  // Six notes of half a second. If the division leaves a remainder, the last frames count as note
  // 6, which is why the step lookup below takes note % 6.
  const int noteFrames = frames / 6;
  for (int i = 0; i < frames; ++i) {
    const int note = i / noteFrames;
    // Time restarts with each note, so each pluck begins at zero and decays afresh.
    const double t = (i - note * noteFrames) / static_cast<double>(kSampleRate);
    const double f = root * std::pow(2.0, steps[note % 6] / 12.0);
    // The plucked tone and a bass an octave under the root add up to at most 0.33, far from
    // clipping. The bass runs on the overall frame index, so it continues unbroken across the
    // notes.
    const double v = 0.25 * std::exp(-4 * t) * std::sin(2 * kPi * f * t) +
                     0.08 * std::sin(2 * kPi * root / 2 * i / kSampleRate);
    // Samples are interleaved left and right, as the two-channel encoding expects; the right side
    // is slightly quieter.
    samples[2 * static_cast<size_t>(i)] = static_cast<float>(v);
    samples[2 * static_cast<size_t>(i) + 1] = static_cast<float>(v * 0.9);
  }
  return samples;
}

const struct {
  ButtonLook look;
  const char* ending;
} kLooks[] = {{ButtonLook::Normal, "_n.png"}, {ButtonLook::Hovered, "_o.png"}, {ButtonLook::Pressed, "_c.png"}};

// A replay script: Shift-JIS (the literals are compiled to it), lines ended by CR LF.
std::string Script(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

// Entries are in order of creation. Pictures and tracks are marked packed, scripts are not.
std::vector<GalleryFile> GalleryData(LabelFont& font) {
  std::vector<GalleryFile> files;
  auto picture = [&](const std::string& path, const Picture& p) { files.push_back({path, p.EncodePng(), true}); };
  auto button = [&](const std::string& base, int width, int height, const std::u32string& label,
                    bool frameOnly = false) {
    for (const auto& look : kLooks) picture(base + look.ending, Button(font, width, height, label, look.look, frameOnly));
  };

  // The two galleries share their looks; only the prefixes and the thumbnails differ.
  std::vector<std::pair<int, Picture>> pictureThumbs;
  for (const DemoPicture& demo : kDemoPictures) {
    for (int v : demo.variations) {
      Picture p = EventPicture(font, demo.number, v);
      // The thumbnail list keeps its own copy of the picture, so it can still be used after this
      // loop's p is gone.
      if (v == demo.variations.front()) pictureThumbs.push_back({demo.number, p});
      picture(Format("data/ev/EV%02d_%02d.png", demo.number, v), p);
    }
  }
  std::vector<std::pair<int, Picture>> sceneThumbs;
  for (int scene : kDemoScenes) sceneThumbs.push_back({scene, SceneThumbnail(font, scene)});
  struct Gallery {
    const char* prefix;
    const char* background;
    const char32_t* title;
    int pages;
    const std::vector<std::pair<int, Picture>>* thumbs;
  };
  // Page counts limit the numbers that can appear: five pages hold 1 to 100, four hold 1 to 80. A
  // thumbnail beyond that would still get highlight files but no cell.
  const Gallery galleries[] = {
      {"data/if/if08", "data/if/if08bg_cg", U"CG", 5, &pictureThumbs},
      {"data/if/if09", "data/if/if09bg_sce", U"シーン", 4, &sceneThumbs},
  };
  for (const Gallery& g : galleries) {
    for (int page = 1; page <= g.pages; ++page)
      picture(g.background + std::to_string(page) + ".png", GalleryPage(font, g.title, page, *g.thumbs));
    button(std::string(g.prefix) + "btn_page_l", 31, 31, U"<");
    button(std::string(g.prefix) + "btn_page_r", 31, 31, U">");
    button(std::string(g.prefix) + "btn_totitle", 193, 32, U"タイトルへ");
    picture(std::string(g.prefix) + "obj_number.png", DigitStrip(font));
    picture(std::string(g.prefix) + "obj_minyu.png", Cover(font));
    // Highlights exist just for numbers that have a thumbnail, one file per look.
    for (const auto& [number, unused] : *g.thumbs) {
      picture(std::string(g.prefix) + Format("obj_thum%02d_s_o.png", number), CellLook(false));
      picture(std::string(g.prefix) + Format("obj_thum%02d_s_c.png", number), CellLook(true));
    }
  }
  for (int scene : kDemoScenes)
    files.push_back({Format("data/scp/sceview%02d.txt", scene),
                     Script({"// シーン回想 " + Format("%d", scene), "#WaitTime,1;", "#TitleBack;"}), false});

  // The extras: one background per combination of endings reached.
  for (int mask = 0; mask < 8; ++mask) {
    // One bit per extra: mask 5 gives {1, 0, 1} and the file ending in special_1_0_1.png.
    const int unlocked[3] = {mask & 1, (mask >> 1) & 1, (mask >> 2) & 1};
    // The name is joined from two calls because Format takes at most two numbers.
    picture(Format("data/if/if13bg_special_%d_%d", unlocked[0], unlocked[1]) + Format("_%d.png", unlocked[2]),
            ExtrasBackground(font, unlocked));
  }
  for (int k = 1; k <= 3; ++k) {
    // Frame-only and unlabelled, since the panel and its text are already part of the background.
    button(Format("data/if/if13btn_%02d", k), 200, 490, U"", true);
    files.push_back({Format("data/scp/sceServ_%02d.txt", k),
                     Script({"// おまけ " + Format("%d", k), "#WaitTime,1;", "#TitleBack;"}), false});
  }
  button("data/if/if13btn_totitle", 193, 32, U"タイトルへ");

  // The music room.
  picture("data/if/if10bg_bgm.png", Background(font, U"音楽", U""));
  button("data/if/if10btn_totitle", 193, 32, U"タイトルへ");
  for (int t = 1; t <= kDemoTrackCount; ++t) {
    button(Format("data/if/if10btn_%02d", t), 270, 35, Ascii(Format("Track %02d", t)));
    files.push_back({Format("data/bgm/BGM%02d.ogg", t), EncodeOgg(2, kSampleRate, Track(t), 0.0f), true});
  }
  return files;
}

}  // namespace demo
