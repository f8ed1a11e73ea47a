/*
 * Passes the constructor's arguments unchanged to Layer and adds nothing.
 */
#include "graphics/text_sprite_layer.h"

TextSpriteLayer::TextSpriteLayer(LayerGroup* owner, const char* layerName, int width, int height)
    : Layer(owner, layerName, width, height) {}
