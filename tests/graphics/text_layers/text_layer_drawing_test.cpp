// Drawing a message: every character's rectangle of the glyph texture at the layer's origin plus
// its position, placed by the layer's alignment, each character moved, scaled and faded by its
// own motion within the layer's transform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/text_layer.h"
#include "text_layer_fixture.h"

namespace text_layer_test {
namespace {

class TextLayerDrawTest : public TextLayerTest {
 protected:
  // "A\nA" in the test font at origin (30, 40), shown, characters opaque.
  TextLayer* ShownMessage(const char* text = "A\nA", int glyphWidth = 800, int glyphHeight = 200) {
    TextLayer* layer = group->CreateTextLayer("lay_msg", 30, 40, glyphWidth, glyphHeight);
    fonts.push_back(CreateTestFont());
    type.SetFont(fonts.back());
    layer->SetText(text);
    layer->StartTextMotion(&type, 0);
    layer->RenderGlyphs(0xFFFFFFFF);
    layer->A = 1.0;
    for (TextChar& c : layer->chars) {
      c.A = 1.0;
      c.R = 0.5;
    }
    return layer;
  }

  KeyframeList& type = NewMotion();
};

struct AlignCase {
  int alignX, alignY;
  int x, y;  // where the text's origin lands
};

void PrintTo(const AlignCase& c, std::ostream* os) {
  *os << "ALIGNX " << c.alignX << ", ALIGNY " << c.alignY;
}

class TextLayerAlignment : public TextLayerDrawTest,
                           public ::testing::WithParamInterface<AlignCase> {};

TEST_P(TextLayerAlignment, PlacesTheCharactersAgainstTheScreenSizedImage) {
  const AlignCase& a = GetParam();
  TextLayer* layer = ShownMessage();
  layer->X = 10.75;
  layer->Y = 20.5;
  layer->ALIGNX = a.alignX;
  layer->ALIGNY = a.alignY;
  layer->chars[2].X = 0.5;  // a character's own position is not truncated
  group->Update();

  const std::vector<DrawnQuad> quads = DrawAndRecord(*layer->glyphs);
  // The newline has a rectangle but is not drawn.
  ASSERT_EQ(2u, quads.size());
  const TextChar* drawn[2] = {&layer->chars[0], &layer->chars[2]};
  for (int i = 0; i < 2; ++i) {
    const TextChar& c = *drawn[i];
    const DrawnQuad& q = quads[i];
    const double left = a.x + c.glyphX + c.X - 0.5;
    const double top = a.y + c.glyphY + c.Y - 0.5;
    EXPECT_NEAR(left, q.x[0], 1e-3) << i;
    EXPECT_NEAR(top, q.y[0], 1e-3) << i;
    EXPECT_NEAR(left + c.glyphWidth, q.x[3], 1e-3) << i;
    EXPECT_NEAR(top + c.glyphHeight, q.y[3], 1e-3) << i;
    EXPECT_NEAR(c.glyphX, q.srcLeft, 1e-3);
    EXPECT_NEAR(c.glyphY, q.srcTop, 1e-3);
    EXPECT_NEAR(c.glyphX + c.glyphWidth, q.srcRight, 1e-3);
    EXPECT_NEAR(c.glyphY + c.glyphHeight, q.srcBottom, 1e-3);
    EXPECT_EQ(0xFF7FFFFFu, q.colour);
  }
}

// origin (30, 40) + (10.75, 20.5) + the offset, truncated toward zero: Start none, Centre half
// the image (400 × 300), any other value the whole image.
INSTANTIATE_TEST_SUITE_P(Alignments, TextLayerAlignment,
                         ::testing::Values(AlignCase{0, 0, 40, 60}, AlignCase{1, 1, -359, -239},
                                           AlignCase{2, 2, -759, -539},
                                           AlignCase{7, -3, -759, -539}));

TEST_F(TextLayerDrawTest, ACharacterScalesAboutItsCentreWithinTheLayersTransform) {
  TextLayer* layer = ShownMessage("A");
  layer->W = 2.0;  // the whole layer, about the centre of its 800 × 600 image at (0, 0)
  TextChar& c = layer->chars[0];
  c.W = 1.5;  // within the motion's bounds (WMAX 2)
  c.H = 0.5;
  c.Y = 4.0;
  group->Update();
  ASSERT_EQ(2.0, layer->W);

  const std::vector<DrawnQuad> quads = DrawAndRecord(*layer->glyphs);
  ASSERT_EQ(1u, quads.size());
  const double left = 30 + c.glyphX + c.X, top = 40 + c.glyphY + c.Y;
  const double cx = left + c.glyphWidth / 2, cy = top + c.glyphHeight / 2;
  const double corners[4][2] = {{left - 0.5, top - 0.5},
                                {left - 0.5 + c.glyphWidth, top - 0.5},
                                {left - 0.5, top - 0.5 + c.glyphHeight},
                                {left - 0.5 + c.glyphWidth, top - 0.5 + c.glyphHeight}};
  for (int i = 0; i < 4; ++i) {
    // Own scale about its centre, then the layer's about (400, 300).
    const double x = ((corners[i][0] - cx) * 1.5 + cx - 400.0) * 2.0 + 400.0;
    const double y = (corners[i][1] - cy) * 0.5 + cy;
    EXPECT_NEAR(x, quads[0].x[i], 1e-3) << i;
    EXPECT_NEAR(y, quads[0].y[i], 1e-3) << i;
  }
}

TEST_F(TextLayerDrawTest, ACharacterBeyondTheGlyphTilesDrawsNothing) {
  // One tile 256 wide; characters of 8 pixels: the 33rd starts at 256.
  TextLayer* layer = ShownMessage(std::string(34, 'x').c_str(), 100, 32);
  group->Update();
  const std::vector<DrawnQuad> quads = DrawAndRecord(*layer->glyphs);
  ASSERT_EQ(32u, quads.size());
  EXPECT_EQ(248, layer->chars[31].glyphX);
  EXPECT_EQ(256, layer->chars[32].glyphX);
}

}  // namespace
}  // namespace text_layer_test
