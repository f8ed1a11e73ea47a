#include "graphics/layer_group.h"

#include <cstring>
#include <string>

#include "graphics/layer.h"
#include "graphics/sprite_renderer.h"

namespace {

// A's row in the integration table, and so its settled flag.
constexpr size_t kAlphaRow = 16;

}  // namespace

LayerGroup::LayerGroup(IDirect3DDevice8* device_, int width, int height, MouseState* mouse_,
                       KeyRecord* keys_)
    : device(device_), renderer(new SpriteRenderer(device_, width, height)), mouse(mouse_),
      keys(keys_), nextId(0) {}

LayerGroup::~LayerGroup() {
  delete renderer;
  renderer = nullptr;
  for (Layer* layer : layers) delete layer;
  layers.clear();
}

HRESULT LayerGroup::SetupRenderState() { return renderer->SetupRenderState(); }

void LayerGroup::Adopt(Layer* layer) {
  layer->id = nextId++;
  layers.push_back(layer);
}

Layer* LayerGroup::CreateLayer(const char* name, int width, int height) {
  Layer* layer = new Layer(this, name, width, height);
  Adopt(layer);
  layer->kind = LayerKind::Image;
  layer->choiceEnabled = 0;
  return layer;
}

int LayerGroup::FindLayerByName(const char* name) const {
  if (name == nullptr) return -1;
  for (size_t i = 0; i < layers.size(); ++i) {
    if (std::strcmp(layers[i]->name, name) == 0) return static_cast<int>(i);
  }
  return -1;
}

void LayerGroup::HandOver(Layer& layer) {
  const std::string image = layer.imageFile;
  const int32_t target = layer.transitionTarget;
  // A target that is not a layer of this group receives nothing; the hand-over completes anyway.
  if (target >= 0 && static_cast<size_t>(target) < layers.size()) layers[target]->LoadImage(image);
  layer.LoadImage(kEmptyImageFile);
  layer.transition = TransitionKind::None;
  layer.Restart();
  layer.A = 0.0;
  layer.VA = 0.0;
  layer.settled[kAlphaRow] = 1;
  layer.handOver = HandOverState::Done;
}

void LayerGroup::Update() {
  // Layers made while updating (none are, today) wait for the next frame.
  const size_t count = layers.size();
  for (size_t i = 0; i < count; ++i) {
    Layer& layer = *layers[i];
    if (layer.transition != TransitionKind::None) {
      // END is tested before the layer's own update, so a motion that ends in this frame hands
      // its image over in the next one.
      if ((layer.transition == TransitionKind::Cross || layer.transition == TransitionKind::Blind) &&
          layer.END == 1) {
        layer.handOver = HandOverState::Pending;
      }
      if (layer.handOver == HandOverState::Pending) HandOver(layer);
    }
    layer.Update();
  }
}

void LayerGroup::Draw() {
  for (Layer* layer : layers) {
    const bool visible = layer->A != 0.0 || layer->VA != 0.0;
    if (!visible) continue;
    if (layer->transition == TransitionKind::Blind) {
      layer->DrawTransition();
      continue;
    }
    layer->Draw();
  }
}
