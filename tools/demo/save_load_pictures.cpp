/*
 * Draws the pictures of two matching screens that differ in colours, headings and one button.
 * Everything is composed from rounded rectangles and text in the colours of a Theme, on pictures
 * that start out transparent except for the backgrounds. AddSaveLoadPictures emits three
 * backgrounds, then runs the same steps for both themes: digits, mark, and for each look the
 * highlight and six buttons. That makes 23 pictures per theme and 49 in all, each handed to the
 * callback as soon as it is drawn.
 */
#include "save_load_pictures.h"

#include <string>

#include "screen_pictures.h"

namespace demo {

namespace {

// Row k starts at 60 + 49 * k and leaves a gap of 4 pixels below it; the tenth runs from 501 to
// 546.
constexpr int kRowTop = 60;
constexpr int kRowPitch = 49;
constexpr int kRowHeight = 45;

struct Theme {
  Colour top, bottom, frame, accent;
};
const Theme kSaveTheme{{26, 52, 40}, {8, 20, 16}, {150, 230, 190, 150}, {120, 240, 180}};
const Theme kLoadTheme{{30, 36, 74}, {10, 12, 30}, {170, 190, 255, 150}, {150, 180, 255}};

Picture Background(LabelFont& font, const Theme& theme, const std::u32string& heading) {
  Picture p(800, 600);
  p.VerticalGradient(theme.top, theme.bottom);
  font.Draw(p, heading, 30, 24, 40, {255, 255, 255});
  font.Draw(p, U"ページ", 18, 636, 30, {220, 220, 230}, TextAlign::Right);
  for (int k = 0; k < 10; ++k) {
    const double top = kRowTop + kRowPitch * k;
    p.FillRoundRect(6, top, 794, top + kRowHeight, 8, {0, 0, 0, 110});
    p.StrokeRoundRect(6, top, 794, top + kRowHeight, 8, 1.2, theme.frame);
  }
  return p;
}

// A vertical strip of the digits 0 to 9, each cell 16 x 29.
Picture Digits(LabelFont& font, const Theme& theme) {
  Picture p(16, 290);
  for (int d = 0; d < 10; ++d) {
    const std::u32string digit(1, static_cast<char32_t>(U'0' + d));
    // The baseline sits 25 pixels into the digit's own cell: digit 3 has its cell at 87..115 and
    // its baseline at 112.
    font.Draw(p, digit, 26, 8, 29 * d + 25, theme.accent, TextAlign::Centre);
  }
  return p;
}

Picture NewMark(LabelFont& font, const Theme& theme) {
  Picture p(116, 41);
  p.FillRoundRect(2, 6, 112, 36, 14, {theme.accent.r, theme.accent.g, theme.accent.b, 220});
  font.Draw(p, U"最新", 18, 57, 28, {20, 20, 30}, TextAlign::Centre);
  return p;
}

Picture Highlight(const Theme& theme, ButtonLook look) {
  // The height equals kRowHeight and the sides match the row frames in Background, so the picture
  // covers a row exactly when laid at x 0 and the row's top.
  Picture p(800, 45);
  // The normal look is still emitted, as a fully transparent picture.
  if (look == ButtonLook::Normal) return p;
  const uint8_t alpha = look == ButtonLook::Hovered ? 70 : 130;
  p.FillRoundRect(6, 0, 794, 45, 8, {theme.accent.r, theme.accent.g, theme.accent.b, alpha});
  p.StrokeRoundRect(6, 0, 794, 45, 8, 2.0, {255, 240, 190, 255});
  return p;
}

Picture Button(LabelFont& font, int width, int height, const std::u32string& label, int size,
               const Theme& theme, ButtonLook look) {
  Picture p(width, height);
  // The outline is inset by one pixel, so this radius is one less than half its height and the
  // ends are almost half circles.
  const double r = height / 2.0 - 2;
  Colour fill{12, 16, 30, 200};
  Colour edge = theme.frame;
  Colour text{236, 238, 248};
  int shift = 0;
  if (look == ButtonLook::Hovered) {
    fill = {static_cast<uint8_t>(theme.accent.r / 2), static_cast<uint8_t>(theme.accent.g / 2),
            static_cast<uint8_t>(theme.accent.b / 2), 230};
    edge = {255, 222, 140};
    text = {255, 240, 190};
  } else if (look == ButtonLook::Pressed) {
    fill = {226, 178, 64, 240};
    edge = {255, 250, 230};
    text = {40, 26, 8};
    // The label moves one pixel right and down, so that the button seems to sink.
    shift = 1;
  }
  p.FillRoundRect(1, 1, width - 1, height - 1, r, fill);
  p.StrokeRoundRect(1, 1, width - 1, height - 1, r, 1.4, edge);
  // The baseline lies about a third of the text size below the middle, which centres the letters
  // by eye: height 32 and size 20 give 16 + 7 = 23.
  font.Draw(p, label, size, width / 2.0 + shift, height / 2 + size * 7 / 20 + shift, text,
            TextAlign::Centre);
  return p;
}

// The word is the middle part of the file name, between the screen's prefix and the look's ending.
struct ButtonName {
  const char* word;
  std::u32string label;
  int width, height, size;
};

}  // namespace

void AddSaveLoadPictures(LabelFont& font,
                         const std::function<void(const std::string&, const Picture&)>& add) {
  // Only the button that leads to the other screen has its own word and label here; the remaining
  // five are shared.
  const struct {
    const char* prefix;
    const Theme& theme;
    const char* toOther;
    std::u32string toOtherLabel;
  } faces[] = {{"data/if/if04", kSaveTheme, "btn_toload", U"ロードへ"},
               {"data/if/if05", kLoadTheme, "btn_tosave", U"セーブへ"}};
  add("data/if/if04bg_save.png", Background(font, kSaveTheme, U"セーブ"));
  add("data/if/if05bg_load.png", Background(font, kLoadTheme, U"ロード"));
  add("data/if/if05bg_load_t.png", Background(font, kLoadTheme, U"つづきから"));
  const struct {
    ButtonLook look;
    const char* ending;
  } looks[] = {{ButtonLook::Normal, "_n"}, {ButtonLook::Hovered, "_o"}, {ButtonLook::Pressed, "_c"}};
  for (const auto& face : faces) {
    const std::string prefix = face.prefix;
    add(prefix + "obj_number.png", Digits(font, face.theme));
    add(prefix + "obj_new.png", NewMark(font, face.theme));
    const ButtonName buttons[] = {
        {"btn_page_l", U"←", 31, 31, 20},     {"btn_page_r", U"→", 31, 31, 20},
        {face.toOther, face.toOtherLabel, 193, 32, 20}, {"btn_totitle", U"タイトルへ", 193, 32, 20},
        {"btn_toend", U"終了", 193, 32, 20},   {"btn_togame", U"ゲームに戻る", 193, 32, 20},
    };
    for (const auto& look : looks) {
      add(prefix + "obj_over" + look.ending + ".png", Highlight(face.theme, look.look));
      for (const ButtonName& b : buttons)
        add(prefix + b.word + look.ending + ".png",
            Button(font, b.width, b.height, b.label, b.size, face.theme, look.look));
    }
  }
}

}  // namespace demo
