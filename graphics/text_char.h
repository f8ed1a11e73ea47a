// One character of a message text layer: a motion object of its own (so that it moves, turns and
// fades by itself) with its Shift-JIS bytes and its rectangle in the layer's glyph texture.
// Characters are held by value in their layer; copying one copies its whole motion state.
#pragma once

#include <cstdint>

#include "graphics/motion_object.h"
#include "platform/d3d8.h"
#include "platform/d3dx8.h"

class TiledTexture;

class TextChar : public MotionObject {
 public:
  // A character in the reset state (invisible, END = 1, no motion) with the given bytes: a lead
  // byte and its trail, or one byte (trail 0).
  TextChar(unsigned char first, unsigned char trail);

  // Renders the character into the glyph texture at the pen in the font of its text motion (the
  // default face when it has none), takes the rendered box as its rectangle and moves the pen on
  // by its extent; a newline then starts the next line: the pen goes back to x 0, one character
  // height down, and the line count goes up.
  void RenderGlyph(TiledTexture* glyphs, int& penX, int& penY, int& line, D3DCOLOR colour);
  // Draws its rectangle of the glyph texture with its top-left corner at (x, y) moved by its own
  // X and Y, scaled by its W and H and turned by its T about its centre, in its own colour, and
  // then through the parent matrix. Control characters (the newline) are not drawn.
  void Draw(TiledTexture* glyphs, int x, int y, const D3DXMATRIX* parent);

  // True for the newline character.
  bool IsNewline() const;

  char code[4];  // lead or single byte, trail or 0, then 0
  int32_t glyphX = 0;
  int32_t glyphY = 0;
  int32_t glyphWidth = 0;
  int32_t glyphHeight = 0;
};
