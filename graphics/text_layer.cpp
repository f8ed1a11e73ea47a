#include "graphics/text_layer.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "framework/sjis_text.h"
#include "graphics/layer_group.h"
#include "graphics/saturate.h"
#include "graphics/sprite_renderer.h"
#include "graphics/tiled_texture.h"

namespace {

// The gap between two lines of a message, below the character height.
constexpr int kLineGap = 5;

// The frame of character `index` that starts `delay` × index frames late, held to the int range.
int32_t StaggeredFrame(size_t index, int delay) {
  constexpr int64_t kEarliest = std::numeric_limits<int32_t>::min();
  const int64_t frame = -static_cast<int64_t>(std::min<size_t>(index, INT32_MAX)) * delay;
  return static_cast<int32_t>(std::max(frame, kEarliest));
}

// The offset of a text box of `size` from its alignment: Start none, Centre half, any other value
// the whole size.
double AlignmentOffset(int32_t alignment, int size) {
  if (alignment == static_cast<int32_t>(Alignment::Start)) return 0.0;
  if (alignment == static_cast<int32_t>(Alignment::Centre)) return -(size / 2);
  return -size;
}

}  // namespace

TextLayer::TextLayer(LayerGroup* owner, const char* layerName, int originX_, int originY_,
                     int glyphWidth, int glyphHeight)
    : Layer(owner, layerName, 0, 0), originX(originX_), originY(originY_) {
  SpriteRenderer* renderer = owner->renderer;
  if (glyphWidth <= 0 || glyphHeight <= 0) {
    glyphWidth = renderer->width;
    glyphHeight = renderer->height;
  }
  glyphs = renderer->CreateTexture(glyphWidth, glyphHeight);
}

void TextLayer::SetText(const char* text) {
  chars.clear();
  if (text == nullptr) text = "";
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  const size_t length = std::strlen(text);
  for (size_t position = 0; position < length;) {
    const unsigned char first = bytes[position];
    // A lead byte just before the terminator stands alone and ends the text.
    if (IsMbcsLeadByte(first) && position + 1 < length) {
      chars.emplace_back(first, bytes[position + 1]);
      position += 2;
    } else {
      chars.emplace_back(first, 0);
      position += 1;
    }
  }
  if (keyframeList != nullptr) {
    for (TextChar& c : chars) c.StartMotion(keyframeList);
  }
}

void TextLayer::StartTextMotion(KeyframeList* list, int charDelay) {
  if (list == nullptr) return;
  int delay = 0;
  if (charDelay >= 0) {
    list->charDelay = charDelay;
    delay = charDelay;
  }
  for (size_t i = 0; i < chars.size(); ++i) {
    chars[i].StartMotion(list);
    chars[i].frame = StaggeredFrame(i, delay);
  }
}

void TextLayer::RenderGlyphs(D3DCOLOR colour) {
  glyphs->Fill(0);
  int penX = 0;
  int penY = 0;
  int line = 1;
  int lastLine = 1;
  for (TextChar& c : chars) {
    c.RenderGlyph(glyphs, penX, penY, line, colour);
    if (line != lastLine) {
      penY += kLineGap;
      lastLine = line;
    }
  }
}

void TextLayer::Update() {
  Layer::Update();
  for (TextChar& c : chars) c.Update();
}

bool TextLayer::IsFinished() {
  for (const TextChar& c : chars) {
    if (c.END == 0) return false;
  }
  return END != 0;
}

void TextLayer::Draw() {
  Layer::Draw();
  const double ox = AlignmentOffset(ALIGNX, texture->imageWidth);
  const double oy = AlignmentOffset(ALIGNY, texture->imageHeight);
  const int x = SaturateToInt(originX + ox + X);
  const int y = SaturateToInt(originY + Y + oy);
  for (TextChar& c : chars) c.Draw(glyphs, x, y, &transform);
}
