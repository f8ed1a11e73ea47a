/*
 * Draws each picture in memory and passes it to the caller's `add` with its path.
 * AddConfigAndBacklogPictures holds the list of file names, sizes and labels, and the helpers
 * above it build the pages, buttons and boxes from gradients, rounded rectangles and text. A
 * button usually goes through AddButton, which makes one file for each look. The pages hold the
 * frames and fixed labels, and the settings pages also have their way-back buttons pasted in.
 * Nothing is written to disk here, and the font is the caller's, used for all the text.
 */
#include "config_pictures.h"

#include <algorithm>
#include <string>
#include <vector>

namespace demo {

namespace {

constexpr Colour kHeading{255, 230, 170};
constexpr Colour kLabel{232, 234, 242};

// The looks of a settings button: "_n" normal, "_o" under the pointer, "_c" selected or held.
enum class Look { Normal, Hover, Chosen };
struct LookFile {
  Look look;
  const char* ending;
};
// AddButton walks this table, so a new row adds one file to each button it makes. A new look also
// needs its own case and text colour in Button.
const LookFile kLooks[] = {{Look::Normal, "_n"}, {Look::Hover, "_o"}, {Look::Chosen, "_c"}};

// A button with its label centred; a label of several lines is set one character per line.
Picture Button(LabelFont& font, int width, int height, const std::u32string& label, Look look,
               int size, bool vertical = false) {
  Picture p(width, height);
  // Nearly half the shorter side, which makes the ends almost round: 13 for a 54 x 30 button. The
  // rectangle drawn is 28 high there, so the radius stays below half of it.
  const double r = std::min(width, height) / 2.0 - 2;
  switch (look) {
    case Look::Normal:
      p.FillRoundRect(1, 1, width - 1, height - 1, r, {16, 20, 44, 200});
      p.StrokeRoundRect(1, 1, width - 1, height - 1, r, 1.2, {200, 210, 255, 130});
      break;
    case Look::Hover:
      p.FillRoundRect(1, 1, width - 1, height - 1, r, {58, 78, 168, 230});
      p.StrokeRoundRect(1, 1, width - 1, height - 1, r, 1.6, {255, 222, 140, 255});
      break;
    case Look::Chosen:
      p.FillRoundRect(1, 1, width - 1, height - 1, r, {226, 178, 64, 245});
      p.StrokeRoundRect(1, 1, width - 1, height - 1, r, 1.6, {255, 250, 230, 255});
      break;
  }
  // The chosen look has a bright gold fill and needs dark text; the other two are dark and take
  // light text.
  const Colour text = look == Look::Normal  ? Colour{236, 238, 248}
                      : look == Look::Hover ? Colour{255, 238, 176}
                                            : Colour{40, 26, 8};
  if (!vertical) {
    // Text is placed by a y below the middle: for height 30 and size 15 it is 15 + 105 / 20 = 20.
    // The division is in whole numbers, so the product must come first; 7 / 20 alone would be 0.
    font.Draw(p, label, size, width / 2.0, height / 2 + size * 7 / 20, text, TextAlign::Centre);
  } else {
    // Each character gets a row of size + 2. Two characters of size 15 in a height of 60 take 34,
    // so the block starts at 13 and the text is drawn at y 25 and 42. A char32_t holds a whole
    // code point, so taking one element never splits a character.
    const int lines = static_cast<int>(label.size());
    const int top = (height - lines * (size + 2)) / 2;
    for (int i = 0; i < lines; ++i)
      font.Draw(p, label.substr(static_cast<size_t>(i), 1), size, width / 2.0,
                top + i * (size + 2) + size * 17 / 20, text, TextAlign::Centre);
  }
  return p;
}

// Makes one picture for each look and adds the ending to the stem: if07btn_default gives
// if07btn_default_n.png, _o.png and _c.png.
void AddButton(LabelFont& font, const std::function<void(const std::string&, const Picture&)>& add,
               const std::string& stem, int width, int height, const std::u32string& label,
               int size = 15, bool vertical = false) {
  for (const LookFile& look : kLooks)
    add(stem + look.ending + ".png", Button(font, width, height, label, look.look, size, vertical));
}

// Lays `part` over the picture with its top-left corner at (x, y).
void Paste(Picture& picture, const Picture& part, int x, int y) {
  for (int py = 0; py < part.Height(); ++py)
    for (int px = 0; px < part.Width(); ++px) {
      // Blended, not copied, because the normal look has a translucent fill and the page's
      // gradient should show through it.
      const Colour c = part.At(px, py);
      picture.Blend(x + px, y + py, c, 1.0);
    }
}

// Two variants of one page: opened from the title it has a single way-back button and a purple
// tint, opened from the game it has three buttons and a blue-green one. Frames and labels are the
// same in both.
Picture ConfigPage(LabelFont& font, bool fromTitle) {
  Picture p(800, 600);
  if (fromTitle) {
    p.VerticalGradient({18, 26, 74}, {96, 60, 92});
  } else {
    p.VerticalGradient({10, 30, 52}, {30, 62, 80});
  }
  font.Draw(p, U"環境設定", 30, 28, 60, kHeading);
  p.StrokeRoundRect(16, 92, 392, 296, 10, 1.2, {190, 200, 240, 120});
  p.StrokeRoundRect(16, 312, 392, 448, 10, 1.2, {190, 200, 240, 120});
  p.StrokeRoundRect(408, 92, 786, 264, 10, 1.2, {190, 200, 240, 120});
  p.StrokeRoundRect(408, 312, 786, 540, 10, 1.2, {190, 200, 240, 120});
  const struct {
    std::u32string text;
    int x, y;
  } labels[] = {
      {U"文字速度", 28, 128},   {U"オート", 28, 166},       {U"スキップ", 28, 204},
      {U"既読の色", 28, 242},   {U"書体", 28, 280},         {U"ウィンドウの濃さ", 28, 330},
      {U"音楽", 420, 128},      {U"効果音", 420, 166},      {U"システム音", 420, 204},
      {U"音声", 420, 242},      {U"画面", 420, 340},        {U"演出効果", 420, 420},
      {U"選択肢でスキップ・オートを", 420, 496},
  };
  for (const auto& label : labels) font.Draw(p, label.text, 17, label.x, label.y, kLabel);
  // The way-back buttons are part of the page; only their hover and pressed looks are sprites.
  if (fromTitle) {
    Paste(p, Button(font, 193, 32, U"タイトルへ", Look::Normal, 18), 599, 557);
  } else {
    // The buttons are 193 wide and 197 apart, which leaves gaps of 4. The last place, x 599, is
    // also where the title variant has its only button.
    Paste(p, Button(font, 193, 32, U"タイトルへ", Look::Normal, 18), 205, 557);
    Paste(p, Button(font, 193, 32, U"ゲーム終了", Look::Normal, 18), 402, 557);
    Paste(p, Button(font, 193, 32, U"ゲームに戻る", Look::Normal, 18), 599, 557);
  }
  return p;
}

// The name is centred at 76, half the width. It is drawn in the one label font, not in the
// typeface it names.
Picture FacePicture(LabelFont& font, const std::u32string& name) {
  Picture p(152, 30, {8, 10, 26, 200});
  font.Draw(p, name, 18, 76, 22, {255, 244, 210}, TextAlign::Centre);
  return p;
}

// The sample message box, as dark as the text window of that opacity.
Picture SampleBox(int opacity) {
  Picture p(341, 54);
  // Opacity 0 gives alpha 40, so the box never vanishes; 75 gives 190 and 100 gives 240. Values
  // above 107 would no longer fit in the byte.
  p.FillRoundRect(1, 1, 340, 53, 8, {12, 16, 40, static_cast<uint8_t>(40 + opacity * 2)});
  p.StrokeRoundRect(1, 1, 340, 53, 8, 1.2, {210, 220, 255, 180});
  return p;
}

Picture BacklogPage(LabelFont& font) {
  Picture p(800, 600);
  p.VerticalGradient({8, 14, 36}, {24, 30, 60});
  // Three frames of 740 x 133, at y 35, 215 and 395. The highlight if12obj_over.png has the same
  // size, so the two must be changed together.
  for (int i = 0; i < 3; ++i)
    p.StrokeRoundRect(15, 35 + 180 * i, 755, 168 + 180 * i, 10, 1.0, {150, 160, 210, 110});
  font.Draw(p, U"バックログ", 18, 620, 590 - 42, {255, 230, 170});
  return p;
}

}  // namespace

void AddConfigAndBacklogPictures(LabelFont& font,
                                 const std::function<void(const std::string&, const Picture&)>& add) {
  const std::string dir = "data/if/";
  add(dir + "if07bg_config.png", ConfigPage(font, false));
  add(dir + "if07bg_config_t.png", ConfigPage(font, true));
  AddButton(font, add, dir + "if07btn_totitle", 193, 32, U"タイトルへ", 18);
  AddButton(font, add, dir + "if07btn_toend", 193, 32, U"ゲーム終了", 18);
  AddButton(font, add, dir + "if07btn_togame", 193, 32, U"ゲームに戻る", 18);
  AddButton(font, add, dir + "if07btn_text_nomal", 54, 30, U"普通");
  AddButton(font, add, dir + "if07btn_text_fast", 54, 30, U"速い");
  AddButton(font, add, dir + "if07btn_text_quick", 54, 30, U"瞬間");
  AddButton(font, add, dir + "if07btn_auto_slow", 54, 30, U"遅い");
  AddButton(font, add, dir + "if07btn_auto_nomal", 54, 30, U"普通");
  AddButton(font, add, dir + "if07btn_auto_fast", 54, 30, U"速い");
  AddButton(font, add, dir + "if07btn_skip_kidoku", 54, 30, U"既読");
  AddButton(font, add, dir + "if07btn_skip_all", 54, 30, U"全て");
  AddButton(font, add, dir + "if07btn_textcolor_on", 54, 30, U"変える");
  AddButton(font, add, dir + "if07btn_textcolor_off", 54, 30, U"同じ");
  AddButton(font, add, dir + "if07btn_shadow_on", 54, 30, U"影あり");
  AddButton(font, add, dir + "if07btn_shadow_off", 54, 30, U"影なし");
  AddButton(font, add, dir + "if07btn_font_l", 30, 30, U"←");
  AddButton(font, add, dir + "if07btn_font_r", 30, 30, U"→");
  // 100 is left out because its button is wider, 79 instead of 54. The digits are plain ASCII, so
  // copying them one by one into the UTF-32 label is enough.
  for (int opacity : {0, 25, 50, 75}) {
    const std::string number = std::to_string(opacity);
    AddButton(font, add, dir + "if07btn_textwindow_" + number, 54, 30,
              std::u32string(number.begin(), number.end()) + U"%");
  }
  AddButton(font, add, dir + "if07btn_textwindow_100", 79, 30, U"100%");
  AddButton(font, add, dir + "if07btn_volume_0", 54, 30, U"無音");
  // The label is the digit's code plus the level, so 3 gives "3"; this works for single digits
  // only. Level 0 is made above, as a wider button with a word on it.
  for (int level = 1; level <= 5; ++level)
    AddButton(font, add, dir + "if07btn_volume_" + std::to_string(level), 24, 30,
              std::u32string(1, U'0' + level));
  AddButton(font, add, dir + "if07btn_screen_full", 163, 30, U"フルスクリーン", 17);
  AddButton(font, add, dir + "if07btn_screen_window", 121, 30, U"ウィンドウ", 17);
  AddButton(font, add, dir + "if07btn_effects_on", 54, 30, U"あり");
  AddButton(font, add, dir + "if07btn_effects_off", 54, 30, U"なし");
  AddButton(font, add, dir + "if07btn_choice_run", 54, 30, U"続ける");
  AddButton(font, add, dir + "if07btn_choice_stop", 54, 30, U"止める");
  AddButton(font, add, dir + "if07btn_shortcut", 193, 32, U"ショートカット", 18);
  AddButton(font, add, dir + "if07btn_default", 193, 32, U"初期設定に戻す", 18);
  add(dir + "if07obj_font_gothic.png", FacePicture(font, U"ゴシック体"));
  add(dir + "if07obj_font_mintyo.png", FacePicture(font, U"明朝体"));
  for (int opacity : {0, 25, 50, 75, 100})
    add(dir + "if07obj_samplebox_" + std::to_string(opacity) + ".png", SampleBox(opacity));

  add(dir + "if12bg_log.png", BacklogPage(font));
  Picture over(740, 133);
  over.FillRoundRect(0, 0, 740, 133, 10, {120, 150, 255, 70});
  add(dir + "if12obj_over.png", over);
  // This picture has one look and no ending in its name, so Button is called directly.
  add(dir + "if12obj_voice.png", Button(font, 99, 28, U"ボイス", Look::Chosen, 15));
  AddButton(font, add, dir + "if12btn_togame", 193, 32, U"ゲームに戻る", 18);
  const std::u32string arrows[6] = {U"最新", U"次頁", U"▼", U"▲", U"前頁", U"先頭"};
  // Files are numbered from 1: arrows[0] becomes if12btn_01 and arrows[5] if12btn_06. The buttons
  // are narrow and tall, so the labels are set vertically.
  for (int i = 0; i < 6; ++i)
    AddButton(font, add, dir + "if12btn_0" + std::to_string(i + 1), 26, 60, arrows[i], 15, true);
}

}  // namespace demo
