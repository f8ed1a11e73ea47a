// Layer::DrawText: a line of text into the top-left corner of the layer's own texture.
#include "graphics/layer.h"
#include "graphics/tiled_texture.h"

void Layer::DrawText(const char* text, HFONT font, int boxWidth, int boxHeight,
                     D3DCOLOR colour) {
  // The box (the text's extent when either size is below 1) at the top-left is replaced.
  texture->RenderText(text, 0, 0, colour, font, Alignment::Start, Alignment::Start, nullptr,
                      boxWidth, boxHeight);
}
