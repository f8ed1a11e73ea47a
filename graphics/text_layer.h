// A message on screen whose characters move on their own: each character is a TextChar with its
// own motion and its own rectangle in a glyph texture the layer shares, and a text motion starts
// the characters a fixed number of frames apart, so that the message types itself out. The
// message commands call SetText, StartTextMotion and RenderGlyphs, in that order.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/layer.h"
#include "graphics/text_char.h"
#include "platform/d3d8.h"

class TextLayer : public Layer {
 public:
  // A layer of the renderer's size with no characters, the origin kept, and a glyph texture of
  // glyphWidth × glyphHeight (the renderer's size when either is 0 or less). Made by
  // LayerGroup::CreateTextLayer.
  TextLayer(LayerGroup* group, const char* name, int originX, int originY, int glyphWidth,
            int glyphHeight);

  // Replaces the characters by those of the Shift-JIS text (null: none), each reset; when the
  // layer has a motion, every character starts it. The glyph texture is not touched.
  void SetText(const char* text);
  // Starts the motion on every character, character i `charDelay` × i frames after the first.
  // A delay of 0 or more is also kept in the list; a negative one starts them all at once for
  // this call and leaves the list's delay as it was. A null list starts nothing.
  void StartTextMotion(KeyframeList* list, int charDelay);
  // Clears the glyph texture and renders every character into it, side by side, each newline
  // starting a line one character height plus 5 pixels lower.
  void RenderGlyphs(D3DCOLOR colour);

  // The layer's update, then every character's motion step.
  void Update() override;
  // False while any character's motion has not ended; then the layer's own END.
  bool IsFinished() override;
  // The layer's own image, then every character at the origin plus the layer's position, placed
  // by its alignment against the size of the layer's image, within the layer's transform.
  void Draw() override;

  std::vector<TextChar> chars;  // in text order
  int32_t originX;
  int32_t originY;
  TiledTexture* glyphs;  // owned by the group's renderer
};
