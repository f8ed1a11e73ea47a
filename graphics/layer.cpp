/*
 * Builds a layer with its texture, loads images into that texture, and on each frame turns the
 * motion values into a transform and a drawn rectangle. The constructor takes the texture from the
 * group's renderer, so the renderer must exist first. Update runs the motion step and then
 * rebuilds transform, which the Blind effect draws through. Draw passes scale and rotation
 * straight to the texture instead.
 */
#include "graphics/layer.h"

#include <cstring>

#include "framework/data_file.h"
#include "graphics/layer_group.h"
#include "graphics/saturate.h"
#include "graphics/sprite_renderer.h"
#include "graphics/tiled_texture.h"

namespace {

// Every image counts as screen-sized, whatever the file holds.
constexpr LONG kImageWidth = 800;
constexpr LONG kImageHeight = 600;

// Copies text into a name field, cut to the field and always terminated; null gives "".
void CopyName(char (&field)[kLayerNameSize], const char* text) {
  std::memset(field, 0, sizeof field);
  if (text == nullptr) return;
  std::strncpy(field, text, sizeof field - 1);
}

}  // namespace

Layer::Layer(LayerGroup* owner, const char* layerName, int width, int height) {
  Layer::ClearTransitionState();
  // Clears the name and the area too, so it has to run before they are set below.
  Layer::ClearAttributes();
  D3DXMatrixIdentity(&transform);
  group = owner;
  SpriteRenderer* renderer = owner->renderer;
  // One unusable size replaces both: 300 × 0 becomes the renderer's full size, not 300 wide.
  if (width <= 0 || height <= 0) {
    width = renderer->width;
    height = renderer->height;
  }
  areaWidth = width;
  areaHeight = height;
  CopyName(name, layerName);
  texture = renderer->CreateTexture(width, height);
}

void Layer::ClearTransitionState() { transitionState = TransitionState{}; }

void Layer::ClearAttributes() {
  std::memset(name, 0, sizeof name);
  std::memset(imageFile, 0, sizeof imageFile);
  kind = LayerKind::Image;
  id = 0;
  choiceEnabled = choiceHover = choicePress = 0;
  areaX = areaY = 0.0;
  areaWidth = areaHeight = 0;
  choicePointX = choicePointY = 0;
  transition = TransitionKind::None;
  transitionTarget = 0;
  blindCount = blindDelay = blindPattern = blindWidth = 0;
  blindExtra[0] = blindExtra[1] = blindExtra[2] = 0;
  blindAccel = 0;
  handOver = HandOverState::None;
}

void Layer::LoadImage(std::string imageName) {
  {
    DataFile file;
    file.Load(imageName);  // a file that does not load leaves Data null: the old image stays
    RECT imageRect = {0, 0, kImageWidth, kImageHeight};
    texture->LoadFromMemory(file.Data(), file.Size(), imageRect);
    file.Close();
  }
  // Kept because LayerGroup::HandOver loads the target layer's image by this name rather than
  // copying the texture.
  CopyName(imageFile, imageName.c_str());
}

void Layer::Update() {
  MotionObject::Update();
  if (areaWidth == 0) areaWidth = texture->imageWidth;
  if (areaHeight == 0) areaHeight = texture->imageHeight;

  // Needs this frame's X and Y, hence the motion step first. X = 100 with an image 800 wide gives
  // a centre of 500.
  const float centreX = static_cast<float>(X + texture->imageWidth * 0.5);
  const float centreY = static_cast<float>(Y + texture->imageHeight * 0.5);
  transform = ScaleAndTurnAbout(centreX, centreY, W, H, T);
}

void Layer::Draw() {
  texture->DrawTransformed(X, Y, SaturateToInt(SX), SaturateToInt(SY), areaWidth, areaHeight,
                           PackedColour(), W, H, T, static_cast<Alignment>(ALIGNX),
                           static_cast<Alignment>(ALIGNY));
}
