// One sprite of a screen: a motion object with a tiled texture that holds one image, the name
// scripts find it by, the name of the image it shows, the rectangle of the image it draws, the
// state of a choice button and the settings of a transition. Layers are made only by their
// group, which updates and draws them in creation order; text layers and text sprites derive
// from it.
//
// Position, scale, source offset, rotation, colour and alignment are the motion object's X, Y,
// W, H, SX, SY, T, A, R, G, B, ALIGNX and ALIGNY; the hit size is hitWidth and hitHeight.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "graphics/layer_kind.h"
#include "graphics/motion_object.h"
#include "graphics/transition.h"
#include "platform/d3dx8.h"
#include "platform/win_types.h"

class LayerGroup;
class TiledTexture;

inline constexpr size_t kLayerNameSize = 64;  // both names hold at most 63 bytes

// The empty image that a layer shows once it has handed its image over.
inline constexpr char kEmptyImageFile[] = "data/dmy/null.png";

class Layer : public MotionObject {
 public:
  // A layer of `group` with a texture of width × height (the group renderer's size when either
  // is 0 or less), the area of that size, the name (cut to 63 bytes), everything else zero and
  // the motion object reset: invisible, END = 1, no motion.
  Layer(LayerGroup* group, const char* name, int width, int height);
  Layer(const Layer&) = delete;
  Layer& operator=(const Layer&) = delete;

  // The motion step, then the area from the image size where it is 0, then the transform.
  void Update() override;
  // Zeroes the working block of a Blind effect.
  virtual void ClearTransitionState();
  // Zeroes every field from name to handOver.
  virtual void ClearAttributes();
  // Loads an image file (plain, or from its folder's pack archive) into the texture, as an
  // 800 × 600 image with pure green transparent. A file that does not load leaves the old image.
  // imageFile becomes the name (cut to 63 bytes) either way.
  virtual void LoadImage(std::string name);
  // The area's rectangle of the image from (SX, SY), its alignment point at (X, Y), scaled by
  // (W, H) and turned by T about that point, in the colour of A, R, G, B.
  virtual void Draw();
  // One frame of a Blind effect: draws what it reveals and advances it (layer_transition.cpp).
  virtual void DrawTransition();

  // Renders a line of text into the top-left of the layer's own texture; defined with the text
  // layers.
  void DrawText(const char* text, HFONT font, int boxWidth, int boxHeight, D3DCOLOR colour);

  LayerGroup* group;
  TiledTexture* texture;  // owned by the group's renderer
  TransitionState transitionState;
  // Scales and turns about the centre of the screen-sized image placed at (X, Y); built by
  // Update. Blind effects draw through it, and text layers use it as their characters' parent.
  D3DXMATRIX transform;

  char name[kLayerNameSize];
  char imageFile[kLayerNameSize];  // the last name given to LoadImage
  LayerKind kind;
  int32_t id;  // position in the group
  int32_t choiceEnabled;
  int32_t choiceHover;
  int32_t choicePress;  // 0 normal, 1 pressed, 2 chosen
  double areaX;         // origin of the area a Blind effect reveals
  double areaY;
  int32_t areaWidth;    // size of the source rectangle that is drawn and revealed
  int32_t areaHeight;
  int32_t choicePointX;  // the point hit-tested against a choice button
  int32_t choicePointY;
  TransitionKind transition;
  int32_t transitionTarget;  // id of the layer that receives the image at the hand-over
  int32_t blindCount;
  int32_t blindDelay;
  int32_t blindPattern;  // a BlindPattern
  int32_t blindWidth;
  int32_t blindExtra[3];  // nothing reads them
  int32_t blindAccel;
  HandOverState handOver;

 private:
  // The steps of DrawTransition (layer_transition.cpp).
  void DrawStripPattern();
  void DrawCellPattern();
  bool DrawStripSets(bool fromRight, int32_t sets);
  bool DrawComb(bool fromRight, int32_t strips);
  void DrawStrip(double x, double width);
  void DrawWholeImage();
};
