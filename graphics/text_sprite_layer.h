// An image layer whose image is text rendered with Layer::DrawText: save-list entries, the
// settings screen's sample text and backlog lines. It updates and draws as any image layer.
#pragma once

#include "graphics/layer.h"

class TextSpriteLayer : public Layer {
 public:
  // A layer with a texture of width × height (the renderer's size when either is 0 or less).
  // Made by LayerGroup::CreateTextSprite.
  TextSpriteLayer(LayerGroup* group, const char* name, int width, int height);
};
