/*
 * Draws the game screen's pictures, synthesises its sounds and returns them with the scenario
 * scripts as one list of files. GameScreenFiles calls the drawing helpers and encodes each
 * finished Picture as PNG. The sounds are computed in mono, doubled by Stereo and encoded as Ogg.
 * One small table, kPaintedBarButtons, ties two outputs together: it decides which buttons are
 * painted into the message boxes and which normal button images are left empty, so both follow
 * from the same entries.
 */
#include "game_screen_data.h"

#include <algorithm>
#include <cmath>

#include "picture.h"
#include "screen_pictures.h"
#include "sound_encoding.h"
#include "synthesis.h"

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// A bar button, 100 x 20.
Picture BarButton(LabelFont& font, const std::u32string& label, ButtonLook look) {
  Picture p(100, 20);
  // These are the colours of the normal look; the two tests below replace them for the other
  // looks.
  Colour face{20, 26, 52, 210}, edge{170, 184, 236, 160}, text{230, 234, 248};
  if (look == ButtonLook::Hovered) face = {60, 84, 176, 235}, edge = {255, 222, 140}, text = {255, 238, 176};
  if (look == ButtonLook::Pressed) face = {226, 178, 64, 245}, edge = {255, 250, 230}, text = {40, 26, 8};
  p.FillRoundRect(1, 1, 99, 19, 6, face);
  p.StrokeRoundRect(1, 1, 99, 19, 6, 1.2, edge);
  if (!label.empty()) font.Draw(p, label, 13, 50, 15, text, TextAlign::Centre);
  return p;
}

// The click-wait icon: eight cells 29 pixels apart, a bouncing arrow.
Picture ClickIcon() {
  Picture p(8 * 29, 32);
  for (int cell = 0; cell < 8; ++cell) {
    // The eight cells cover one full sine period, so the last leads back into the first. Cell 2
    // sits 5 pixels lower, cell 6 5 pixels higher, as y grows downwards.
    const double lift = 5 * std::sin(cell * kPi / 4);
    const double cx = cell * 29 + 14.5;
    const double cy = 14 + lift;
    for (int y = 0; y < 32; ++y)
      for (int x = cell * 29; x < cell * 29 + 29; ++x) {
        // Depth below the triangle's top edge, measured at the pixel's centre.
        const double dy = y + 0.5 - (cy - 6);
        // The half width shrinks from 8 at the top to 0 at depth 12; at depth 6 it is 4.
        const double half = 8 - dy * 8 / 12;  // a triangle pointing down
        if (dy >= 0 && dy <= 12 && std::fabs(x + 0.5 - cx) <= half) p.Blend(x, y, {255, 226, 150});
      }
    p.FillDisc(cx, cy + 12, 2.5, 1, {255, 255, 255, 200});
  }
  return p;
}

// The bar buttons whose sprites the game empties when their mode stops: their normal look is
// painted on the message box picture, under the bar, and their own normal image is empty.
struct PaintedBarButton {
  const char* word;
  const char32_t* label;
  int x;
};
// Each word has to match one in kBarLabels exactly. If it does not, the button is painted on the
// box and its own normal image is filled as well. The label is repeated here and must be kept the
// same in both tables.
const PaintedBarButton kPaintedBarButtons[] = {{"skip", U"スキップ", 200}, {"auto", U"オート", 300}};

// Compares whole words, so the answer depends on the table above alone.
bool PaintedOnTheBox(const std::string& word) {
  for (const PaintedBarButton& button : kPaintedBarButtons)
    if (word == button.word) return true;
  return false;
}

// The message box at the bottom of a screen-sized image; `opacity` 0..100 of its face. A replay's
// box is sepia and carries a mark.
Picture TextBox(LabelFont& font, int opacity, bool replay) {
  Picture p(800, 600);
  // Drawn at y = 580, the buttons take up the last 20 rows; the box ends at 578, so the two do not
  // overlap.
  for (const auto& button : kPaintedBarButtons)
    p.Draw(BarButton(font, button.label, ButtonLook::Normal), button.x, 580);
  // Opacity 100 becomes alpha 230 and 50 becomes 115. Rounding matters: 2.3 has no exact binary
  // form, and 2.3 * 100 comes out just under 230, which a plain cast would cut to 229. At opacity
  // 0 the face vanishes, but the frame, the replay mark and the painted buttons remain.
  const uint8_t alpha = static_cast<uint8_t>(std::lround(2.3 * opacity));
  const Colour face = replay ? Colour{70, 50, 30, alpha} : Colour{12, 18, 44, alpha};
  p.FillRoundRect(30, 444, 770, 578, 10, face);
  p.StrokeRoundRect(30, 444, 770, 578, 10, 2, replay ? Colour{230, 200, 150} : Colour{190, 204, 250});
  // Right-aligned, so the mark ends 14 pixels inside the box's right edge whatever the font's
  // width.
  if (replay) font.Draw(p, U"回想", 14, 756, 462, {240, 220, 180}, TextAlign::Right);
  return p;
}

Picture Background(LabelFont& font, Colour top, Colour bottom, Colour hill, const std::u32string& caption) {
  Picture p(800, 600);
  p.VerticalGradient(top, bottom);
  for (int x = 0; x < 800; ++x) {
    // Two waves of unrelated length make the ridge uneven; it stays between rows 320 and 440
    // whatever x is.
    const double h = 380 + 40 * std::sin(x / 130.0) + 20 * std::sin(x / 47.0 + 1);
    for (int y = static_cast<int>(h); y < 600; ++y) p.Blend(x, y, hill, std::min(1.0, y - h));
  }
  p.FillDisc(640, 120, 46, 2, {255, 244, 210, 220});
  if (!caption.empty()) font.Draw(p, caption, 18, 20, 34, {255, 255, 255, 200});
  return p;
}

Picture Character() {
  Picture p(800, 600);
  // The order makes the shape: the face is drawn over the hair and sits 20 pixels lower, which
  // leaves hair showing mainly at the top. The eyes must follow the face or it would hide them.
  p.FillDisc(400, 165, 72, 1.5, {60, 40, 30});    // hair
  p.FillDisc(400, 185, 60, 1.5, {246, 214, 186});  // face
  p.FillDisc(378, 180, 6, 1, {50, 40, 60});
  p.FillDisc(422, 180, 6, 1, {50, 40, 60});
  p.FillRoundRect(330, 250, 470, 600, 30, {200, 80, 90});
  return p;
}

// Unlike on the bar buttons, the outline is the same in all three looks; just the face and the
// text change.
Picture ChoiceButton(LabelFont& font, const std::u32string& label, ButtonLook look) {
  Picture p(240, 40);
  Colour face{30, 40, 90, 220}, text{240, 240, 250};
  if (look == ButtonLook::Hovered) face = {70, 110, 210, 240}, text = {255, 240, 180};
  if (look == ButtonLook::Pressed) face = {230, 180, 70, 250}, text = {40, 26, 8};
  p.FillRoundRect(1, 1, 239, 39, 12, face);
  p.StrokeRoundRect(1, 1, 239, 39, 12, 1.5, {230, 230, 255});
  font.Draw(p, label, 20, 120, 27, text, TextAlign::Centre);
  return p;
}

// Writes each sample twice, left then right, so n samples become 2n values. The encoder calls
// below pass two channels and need this layout.
std::vector<float> Stereo(const std::vector<float>& mono) {
  std::vector<float> out(mono.size() * 2);
  for (size_t i = 0; i < mono.size(); ++i) out[2 * i] = out[2 * i + 1] = mono[i];
  return out;
}

// A voice: syllables of a vowel-like tone with a gliding pitch, `seconds` long.
std::vector<float> Voice(double seconds, double pitch) {
  const size_t length = static_cast<size_t>(seconds * kSampleRate);
  std::vector<float> v(length);
  const double syllable = 0.18;
  for (size_t i = 0; i < length; ++i) {
    const double t = double(i) / kSampleRate;
    // Position within the syllable, from 0 up to 1; n below counts the syllables.
    const double s = std::fmod(t, syllable) / syllable;
    const int n = static_cast<int>(t / syllable);
    // The loudness is zero at both ends of a syllable, which hides the jump in pitch and phase to
    // the next. Every fifth syllable (n = 4, 9, ...) drops to a fifth of the level, like a pause
    // between words.
    const double env = std::sin(kPi * s) * (n % 5 == 4 ? 0.2 : 1.0);
    // The pitch shifts by up to 8 percent from syllable to syllable and falls 5 percent within
    // each.
    const double f = pitch * (1 + 0.08 * std::sin(n * 1.7)) * (1 - 0.05 * s);
    double x = 0;
    for (int h = 1; h <= 6; ++h) {
      // Strengthens overtones near 500 Hz in even syllables and near 800 Hz in odd ones, so two
      // vowels alternate. For a pitch of 220 at the very start, the second overtone at 440 Hz gets
      // 0.98, the sixth at 1320 Hz about 0.01.
      const double formant = std::exp(-std::pow((h * f - (n % 2 ? 800 : 500)) / 400, 2));
      x += (0.3 + formant) / h * std::sin(2 * kPi * h * f * t);
    }
    // The six overtones sum to at most 1.3 * 2.45, so the factor 0.25 keeps the peak near 0.8 and
    // clear of clipping.
    v[i] = static_cast<float>(0.25 * env * x);
  }
  return Stereo(v);
}

// Music: slow chords that loop, 8 s.
std::vector<float> SceneMusic() {
  const size_t length = 8 * kSampleRate;
  std::vector<float> v(length);
  const double roots[4] = {220.0, 174.6, 196.0, 164.8};
  for (size_t i = 0; i < length; ++i) {
    const double t = double(i) / kSampleRate;
    // Bars last 2 s, so 8 s give indices 0 to 3. A longer piece needs more roots, or this index
    // runs past the array.
    const int bar = static_cast<int>(t / 2);
    const double u = t - 2 * bar;
    // Each chord fades in and out over 0.2 s. The last one ends near silence and the first starts
    // from it, so the loop joins without a click.
    const double env = std::min(1.0, u / 0.2) * std::min(1.0, (2 - u) / 0.2);
    double x = 0;
    // Root, third, fifth and octave; four tones at 0.08 peak at 0.32.
    for (double ratio : {1.0, 1.26, 1.5, 2.0}) x += std::sin(2 * kPi * roots[bar] * ratio * t);
    v[i] = static_cast<float>(0.08 * env * x);
  }
  return Stereo(v);
}

// A bell far away.
std::vector<float> BellSound() {
  const size_t length = 2 * kSampleRate;
  std::vector<float> v(length);
  for (size_t i = 0; i < length; ++i) {
    const double t = double(i) / kSampleRate;
    double x = 0;
    // The upper partials are stretched by 1 and 2 percent, to 1333.2 and 2019.6 Hz; being slightly
    // off the harmonics makes the tone ring like metal.
    for (auto [f, a] : {std::pair{660.0, 1.0}, {1320.0 * 1.01, 0.5}, {1980.0 * 1.02, 0.25}})
      x += a * std::sin(2 * kPi * f * t);
    // A rise over 80 samples avoids a click at the start. The decay leaves about 2 percent of the
    // level after the full 2 s.
    v[i] = static_cast<float>(0.3 * std::exp(-t / 0.5) * std::min(1.0, i / 80.0) * x);
  }
  return Stereo(v);
}

struct BarLabel {
  const char* word;
  std::u32string label;
};
// The word becomes part of the file name, the label is what is drawn.
const BarLabel kBarLabels[] = {
    {"save", U"セーブ"},   {"load", U"ロード"},   {"skip", U"スキップ"},  {"auto", U"オート"},
    {"config", U"設定"},   {"backlog", U"履歴"},  {"voice", U"ボイス"},    {"window", U"窓を消す"},
    {"back", U"戻る"},
};

}  // namespace

std::vector<DemoFile> GameScreenFiles(LabelFont& font) {
  std::vector<DemoFile> files;
  auto picture = [&](const std::string& path, const Picture& p) { files.push_back({path, p.EncodePng()}); };
  const std::pair<ButtonLook, const char*> looks[] = {
      {ButtonLook::Normal, "_n"}, {ButtonLook::Hovered, "_o"}, {ButtonLook::Pressed, "_c"}};
  for (const BarLabel& button : kBarLabels)
    for (const auto& [look, ending] : looks) {
      // Just the normal look is left empty; the hovered and pressed images of these buttons are
      // drawn in full.
      const bool painted = look == ButtonLook::Normal && PaintedOnTheBox(button.word);
      picture(std::string("data/if/if06btn_") + button.word + ending + ".png",
              painted ? Picture(100, 20) : BarButton(font, button.label, look));
    }
  picture("data/if/if06btn_null_n.png", BarButton(font, U"", ButtonLook::Normal));
  picture("data/if/if06obj_click.png", ClickIcon());
  // The level is part of the file name, and each level needs both the plain and the replay box.
  for (int opacity : {0, 25, 50, 75, 100}) {
    picture("data/if/if06obj_textbox_" + std::to_string(opacity) + ".png", TextBox(font, opacity, false));
    picture("data/if/if06obj_textbox_sce_" + std::to_string(opacity) + ".png", TextBox(font, opacity, true));
  }
  picture("data/bg/demo_bg01.png", Background(font, {120, 170, 230}, {230, 240, 250}, {70, 130, 90}, U"海辺の町"));
  picture("data/bg/demo_bg02.png", Background(font, {240, 140, 90}, {90, 60, 120}, {40, 60, 110}, U"夕暮れの海"));
  picture("data/bg/demo_bg03.png", Background(font, {60, 120, 80}, {200, 220, 170}, {50, 90, 40}, U"山道"));
  // Kept in a variable because the closing text has to be drawn on it before it is encoded.
  Picture ending = Background(font, {10, 12, 30}, {40, 30, 70}, {20, 20, 40}, U"");
  font.Draw(ending, U"おわり", 48, 400, 260, {255, 240, 200}, TextAlign::Centre);
  picture("data/bg/demo_end.png", ending);
  picture("data/ch/demo_ch01.png", Character());
  const std::pair<const char*, std::u32string> choices[] = {
      {"sea", U"海へ行く"}, {"mountain", U"山へ登る"}, {"home", U"家で休む"}};
  for (const auto& [word, label] : choices)
    for (const auto& [look, ending] : looks)
      picture(std::string("data/sel/demo_") + word + ending + ".png", ChoiceButton(font, label, look));

  files.push_back({"data/bgm/bgm01.ogg", EncodeOgg(2, kSampleRate, SceneMusic(), 0.2f)});
  files.push_back({"data/se/se01.ogg", EncodeOgg(2, kSampleRate, BellSound(), 0.2f)});
  // Voices below 30,000 bytes stream from a one-segment buffer, longer ones in segments.
  files.push_back({"data/voice/demo_v01.ogg", EncodeOgg(2, kSampleRate, Voice(1.2, 220), 0.0f)});
  files.push_back({"data/voice/demo_v02.ogg", EncodeOgg(2, kSampleRate, Voice(10.0, 180), 0.5f)});
  files.push_back({"data/voice/demo_v03.ogg", EncodeOgg(2, kSampleRate, Voice(1.5, 240), 0.0f)});
  for (DemoFile& script : DemoScenarioScripts()) files.push_back(std::move(script));
  return files;
}

}  // namespace demo
