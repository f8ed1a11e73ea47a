/*
 * Paints full-screen pictures of 800 x 600 and the buttons that go with them. Each function starts
 * a fresh Picture, lays a background, and adds shapes and text from back to front, since a later
 * layer covers an earlier one. The title and help buttons share one Button helper and differ in
 * size and label. No state is kept between calls, and even the scattered stars come from a fixed
 * seed, so the same font yields the same pictures.
 */
#include "screen_pictures.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

constexpr Colour kWhite{255, 255, 255};

// A label with a soft dark shadow one pixel below and right, for text on busy backgrounds.
void ShadowedText(Picture& picture, LabelFont& font, const std::u32string& text, int pixels,
                  double x, int baseline, Colour colour, TextAlign align) {
  // The shadow has to come first, or it would darken the text itself.
  font.Draw(picture, text, pixels, x + 1.5, baseline + 2, {0, 0, 0, 140}, align);
  font.Draw(picture, text, pixels, x, baseline, colour, align);
}

// A button of the given size in one of its looks with the label centred.
Picture Button(LabelFont& font, int width, int height, const std::u32string& label,
               ButtonLook look) {
  Picture p(width, height);
  // One less than half the height of the outline, which is inset by a pixel on each side.
  const double r = height / 2.0 - 2;
  int shift = 0;
  switch (look) {
    case ButtonLook::Normal:
      p.FillRoundRect(1, 1, width - 1, height - 1, r, {16, 20, 44, 190});
      p.StrokeRoundRect(1, 1, width - 1, height - 1, r, 1.2, {200, 210, 255, 130});
      break;
    case ButtonLook::Hovered:
      p.FillRoundRect(1, 1, width - 1, height - 1, r, {58, 78, 168, 225});
      p.StrokeRoundRect(1, 1, width - 1, height - 1, r, 1.6, {255, 222, 140, 255});
      break;
    case ButtonLook::Pressed:
      p.FillRoundRect(1, 1, width - 1, height - 1, r, {226, 178, 64, 240});
      p.StrokeRoundRect(1, 1, width - 1, height - 1, r, 1.6, {255, 250, 230, 255});
      shift = 1;
      break;
  }
  const int size = 20;
  // Integer arithmetic: a height of 32 gives 16 + 7 = 23, and 24 when pressed, where the label
  // also moves a pixel to the right.
  const int baseline = height / 2 + size * 7 / 20 + shift;
  const Colour text = look == ButtonLook::Normal    ? Colour{236, 238, 248}
                      : look == ButtonLook::Hovered ? Colour{255, 238, 176}
                                                    : Colour{40, 26, 8};
  font.Draw(p, label, size, width / 2.0 + shift, baseline, text, TextAlign::Centre);
  return p;
}

}  // namespace

Picture LogoPicture(LabelFont& font) {
  Picture p(800, 600);
  p.VerticalGradient({20, 24, 140}, {80, 54, 60});
  const double rings[3][2] = {{360, 270}, {440, 270}, {400, 330}};
  for (int y = 0; y < p.Height(); ++y)
    for (int x = 0; x < p.Width(); ++x)
      for (const auto& c : rings) {
        // The distance from a circle of radius 70. Coverage is full up to 5.5 pixels from that
        // line and gone at 6.5, so each ring is about 12 pixels wide. The factor 0.8 lets the
        // background show through, and crossings look denser because both rings are blended there.
        const double d = std::fabs(std::hypot(x + 0.5 - c[0], y + 0.5 - c[1]) - 70);
        p.Blend(x, y, {255, 236, 200}, std::clamp(6.5 - d, 0.0, 1.0) * 0.8);
      }
  ShadowedText(p, font, U"Sorvane", 48, 400, 480, kWhite, TextAlign::Centre);
  font.Draw(p, U"demo data", 18, 400, 512, {220, 220, 240}, TextAlign::Centre);
  return p;
}

Picture AttentionPicture(LabelFont& font) {
  Picture p(800, 600);
  p.VerticalGradient({8, 10, 20}, {22, 26, 44});
  p.StrokeRoundRect(90, 150, 710, 450, 12, 1.5, {180, 190, 230, 160});
  font.Draw(p, U"ご注意", 34, 400, 215, {255, 230, 170}, TextAlign::Centre);
  const std::u32string lines[] = {
      U"この物語はフィクションです。",
      U"登場する人物・団体・名称などはすべて架空のものであり、",
      U"実在のものとは一切関係ありません。",
      U"このデータは動作確認のための見本です。",
  };
  // The four baselines are 285, 327, 369 and 411, which keeps the text inside the frame that ends
  // at 450; another line would need a taller frame.
  int baseline = 285;
  for (const std::u32string& line : lines) {
    font.Draw(p, line, 22, 400, baseline, {232, 234, 242}, TextAlign::Centre);
    baseline += 42;
  }
  return p;
}

Picture TitleBackground(LabelFont& font) {
  Picture p(800, 600);
  p.VerticalGradient({18, 26, 74}, {236, 146, 110});
  // A pale moon, a few stars and two ranges of hills.
  p.FillDisc(170, 150, 60, 3, {255, 246, 220, 235});
  // The halo fades over 60 pixels centred on its radius, so it reaches from 80 to 140 pixels
  // around the moon.
  p.FillDisc(170, 150, 110, 60, {255, 240, 210, 40});
  // The sequence relies on unsigned overflow wrapping round. The low eight bits are dropped
  // because in such a generator they repeat after short periods.
  unsigned seed = 12345;
  for (int i = 0; i < 90; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = (seed >> 8) % 800;
    seed = seed * 1103515245u + 12345u;
    const int y = (seed >> 8) % 300;
    // Radii cycle through 0.8, 1.2 and 1.6 and alphas through 120 to 220 in steps of 25. Stars
    // stay above y 300, clear of the hills.
    p.FillDisc(x + 0.5, y + 0.5, 0.8 + (i % 3) * 0.4, 1, {255, 255, 255, uint8_t(120 + (i % 5) * 25)});
  }
  for (int x = 0; x < 800; ++x) {
    // The sums of sines keep the far ridge between 372 and 488 and the near one between 458 and
    // 542.
    const double far = 430 + 40 * std::sin(x / 130.0) + 18 * std::sin(x / 41.0 + 1.3);
    const double near = 500 + 30 * std::sin(x / 97.0 + 2.0) + 12 * std::sin(x / 29.0);
    for (int y = 0; y < 600; ++y) {
      // The depth of the pixel centre below the ridge serves as coverage, which smooths the
      // outline over one pixel. The near range is blended second, so it hides the far one.
      if (y + 0.5 > far) p.Blend(x, y, {70, 50, 90}, std::clamp(y + 0.5 - far, 0.0, 1.0));
      if (y + 0.5 > near) p.Blend(x, y, {28, 22, 44}, std::clamp(y + 0.5 - near, 0.0, 1.0));
    }
  }
  ShadowedText(p, font, U"Sorvane", 76, 60, 330, {255, 250, 240}, TextAlign::Left);
  ShadowedText(p, font, U"デモ版", 26, 66, 372, {255, 232, 200}, TextAlign::Left);
  // A faint panel behind the column of buttons.
  p.FillRoundRect(509, 262, 797, 590, 14, {10, 12, 30, 90});
  return p;
}

Picture TitleButton(LabelFont& font, const std::u32string& label, ButtonLook look) {
  return Button(font, 256, 32, label, look);
}

Picture HelpPicture(LabelFont& font) {
  Picture p(800, 600, {6, 8, 20, 222});
  p.StrokeRoundRect(40, 40, 760, 540, 14, 1.5, {190, 200, 240, 170});
  font.Draw(p, U"ショートカットキー", 32, 400, 100, {255, 230, 170}, TextAlign::Centre);
  const std::u32string keys[][2] = {
      {U"Enter ／ 左クリック", U"決定・文章を進める"},
      {U"Space ／ 右クリック", U"メッセージウィンドウを消す・戻す"},
      {U"S", U"セーブ"},
      {U"L", U"ロード"},
      {U"A", U"オート"},
      {U"T", U"スキップ"},
      {U"C", U"設定"},
      {U"V", U"ボイスをもう一度再生"},
      {U"B ／ ホイール上", U"バックログ"},
      {U"H", U"このヘルプを開く・閉じる"},
      {U"Alt + Enter", U"フルスクリーンとウィンドウの切り替え"},
      {U"Esc", U"ゲームを終了する"},
  };
  // Twelve rows 31 pixels apart end at baseline 493, inside the frame that closes at 540. The keys
  // end at x 330 and their meanings start at 360.
  int baseline = 152;
  for (const auto& row : keys) {
    font.Draw(p, row[0], 20, 330, baseline, {255, 244, 210}, TextAlign::Right);
    font.Draw(p, row[1], 20, 360, baseline, {232, 234, 242}, TextAlign::Left);
    baseline += 31;
  }
  return p;
}

Picture HelpBackButton(LabelFont& font, ButtonLook look) {
  return Button(font, 193, 32, U"戻る", look);
}

// The pixels are opaque green rather than clear: their alpha is 255.
Picture EmptyPicture() { return Picture(8, 8, {0, 255, 0, 255}); }

}  // namespace demo
