/*
 * Lays one character into the shared glyph texture and later draws that same rectangle with the
 * character's own motion. RenderGlyph must run before Draw, since it records the rectangle that
 * Draw uses both as the source and as the offset within the message.
 */
#include "graphics/text_char.h"

#include "graphics/tiled_texture.h"

namespace {

constexpr unsigned char kLineFeed = 10;
constexpr unsigned char kFirstPrintable = 0x20;

}  // namespace

TextChar::TextChar(unsigned char first, unsigned char trail) {
  code[0] = static_cast<char>(first);
  code[1] = static_cast<char>(trail);
  code[2] = 0;
  code[3] = 0;
}

bool TextChar::IsNewline() const { return static_cast<unsigned char>(code[0]) == kLineFeed; }

void TextChar::RenderGlyph(TiledTexture* glyphs, int& penX, int& penY, int& line,
                           D3DCOLOR colour) {
  HFONT font = keyframeList != nullptr ? keyframeList->font : nullptr;
  SIZE extent{};
  // The character's own extent is its box.
  glyphs->RenderText(code, penX, penY, colour, font, Alignment::Start, Alignment::Start, &extent,
                     0, 0);
  glyphX = penX;
  glyphY = penY;
  glyphWidth = extent.cx;
  glyphHeight = extent.cy;
  penX += extent.cx;
  // The newline is rendered too, and its extent gives the line height. The caller sees the changed
  // line count and adds the gap between lines.
  if (IsNewline()) {
    penX = 0;
    penY += extent.cy;
    ++line;
  }
}

void TextChar::Draw(TiledTexture* glyphs, int x, int y, const D3DXMATRIX* parent) {
  // Compared unsigned: where char is signed, a lead byte such as 0x81 would be negative and be
  // skipped as a control character.
  if (static_cast<unsigned char>(code[0]) < kFirstPrintable) return;
  // Sums in double: x and y may be anywhere in the int range.
  const double left = static_cast<double>(x) + glyphX + X;
  const double top = static_cast<double>(y) + glyphY + Y;
  // The half is an integer division: a height of 29 puts the centre 14 below the top.
  const float centreX = static_cast<float>(left + glyphWidth / 2);
  const float centreY = static_cast<float>(top + glyphHeight / 2);

  D3DXMATRIX m = ScaleAndTurnAbout(centreX, centreY, W, H, T);
  // The character's own matrix comes first, so it turns about its own centre before the layer
  // moves it.
  if (parent != nullptr) D3DXMatrixMultiply(&m, &m, parent);

  glyphs->DrawRect(left, top, glyphX, glyphY, glyphWidth, glyphHeight, PackedColour(), &m,
                   Alignment::Start, Alignment::Start);
}
