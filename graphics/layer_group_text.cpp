// The group's creation operations for message text layers and text sprites.
#include "graphics/layer_group.h"
#include "graphics/text_layer.h"
#include "graphics/text_sprite_layer.h"

TextLayer* LayerGroup::CreateTextLayer(const char* name, int originX, int originY,
                                       int glyphWidth, int glyphHeight) {
  auto* layer = new TextLayer(this, name, originX, originY, glyphWidth, glyphHeight);
  // From here the group owns the layer and deletes it in its destructor; the id it gets is the
  // layer's index in layers.
  Adopt(layer);
  // Set after construction, because the Layer constructor makes every layer an Image.
  layer->kind = LayerKind::Text;
  return layer;
}

TextSpriteLayer* LayerGroup::CreateTextSprite(const char* name, int width, int height) {
  auto* layer = new TextSpriteLayer(this, name, width, height);
  Adopt(layer);
  layer->kind = LayerKind::TextSprite;
  return layer;
}
