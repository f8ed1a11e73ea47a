// The layers of one screen (or of one part of it): it owns the sprite renderer that makes their
// textures, creates layers, finds them by name, steps them once per frame (passing images on at
// the end of transitions) and draws them in creation order. It also keeps the mouse state and
// the key record that the scripts running on it read.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d8.h"

class Layer;
class SpriteRenderer;
class TextLayer;
class TextSpriteLayer;
struct KeyRecord;
struct MouseState;

class LayerGroup {
 public:
  // No layers, ids from 0, a renderer of that screen size (every screen passes 800 × 600).
  LayerGroup(IDirect3DDevice8* device, int width, int height, MouseState* mouse, KeyRecord* keys);
  // The renderer first (every texture with it), then the layers in order.
  virtual ~LayerGroup();
  LayerGroup(const LayerGroup&) = delete;
  LayerGroup& operator=(const LayerGroup&) = delete;

  // The renderer's render state and viewport; called before Draw.
  virtual HRESULT SetupRenderState();

  // A new image layer of that size (the renderer's size when either is 0 or less), appended,
  // with the next id.
  Layer* CreateLayer(const char* name, int width, int height);
  // A new message text layer or text sprite, appended, with the next id; defined with the text
  // layers.
  TextLayer* CreateTextLayer(const char* name, int originX, int originY, int glyphWidth,
                             int glyphHeight);
  TextSpriteLayer* CreateTextSprite(const char* name, int width, int height);

  // The id of the first layer named exactly `name`, or -1.
  int FindLayerByName(const char* name) const;

  // Once per frame: hands images over where a transition has ended, then each layer's update.
  void Update();
  // Every layer whose A or VA is not 0, in creation order; Blind layers through their effect.
  void Draw();

  std::vector<Layer*> layers;  // owned; index = Layer::id
  IDirect3DDevice8* device;    // not owned
  SpriteRenderer* renderer;    // owned
  MouseState* mouse;           // not owned
  KeyRecord* keys;             // not owned; may be null
  int32_t nextId;

 private:
  // Appends a layer made by one of the creation operations and gives it the next id.
  void Adopt(Layer* layer);
  // The end of a transition: the target gets the image, this layer the empty one.
  void HandOver(Layer& layer);
};
