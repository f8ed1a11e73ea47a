// Image layers: construction, image loading, the per-frame update and the plain draw.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/motion_object_fields.h"
#include "graphics/sprite_renderer.h"
#include "layer_test_support.h"

namespace layer_test {
namespace {

using LayerTest = LayerFilesTest;

// One bad dimension replaces both: -5 × 100 becomes 800 × 600, not 800 × 100. Only when width and
// height are both positive is the requested size kept, as with 256 × 128.
TEST_F(LayerTest, SizesOfZeroOrLessBecomeTheScreenSize) {
  const struct {
    int width, height, textureWidth, textureHeight;
  } cases[] = {
      {0, 0, 800, 600}, {-5, 100, 800, 600}, {100, 0, 800, 600}, {256, 128, 256, 128}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    Layer* layer = group->CreateLayer("lay_size", c.width, c.height);
    EXPECT_EQ(c.textureWidth, layer->texture->requestedWidth);
    EXPECT_EQ(c.textureHeight, layer->texture->requestedHeight);
    // The drawn area starts out equal to the requested texture size, after the replacement by the
    // screen size.
    EXPECT_EQ(c.textureWidth, layer->areaWidth);
    EXPECT_EQ(c.textureHeight, layer->areaHeight);
    // Made reset: invisible and finished, with every attribute zero.
    EXPECT_EQ(1, layer->END);
    EXPECT_EQ(0.0, layer->A);
    EXPECT_EQ(TransitionKind::None, layer->transition);
    EXPECT_EQ(HandOverState::None, layer->handOver);
    EXPECT_EQ(0, layer->transitionTarget);
    EXPECT_STREQ("", layer->imageFile);
  }
}

TEST_F(LayerTest, NamesAreCutToTheirFields) {
  // 104 characters, of which the name field keeps the first 63 and leaves room for the terminating
  // zero.
  const std::string longName = "lay_" + std::string(100, 'n');
  Layer* layer = group->CreateLayer(longName.c_str(), 16, 16);
  // Set before the long image name is loaded, so that a copy running past its field would change
  // this value and fail the check below.
  layer->kind = LayerKind::ChoiceButton;
  EXPECT_EQ(longName.substr(0, 63), layer->name);
  // The group compares with the stored, cut name, so a search needs the same 63 characters. The
  // first layer created is found as 0.
  EXPECT_EQ(0, group->FindLayerByName(longName.substr(0, 63).c_str()));

  // 112 characters, so the cut also loses the extension. No such file exists, which is enough here
  // because the name is recorded even when loading fails.
  const std::string longImage = "data/ev/" + std::string(100, 'i') + ".png";
  layer->LoadImage(longImage);
  EXPECT_EQ(longImage.substr(0, 63), layer->imageFile);
  EXPECT_EQ(LayerKind::ChoiceButton, layer->kind);  // the field after the name is untouched

  // A null name is accepted and stored as an empty one.
  EXPECT_STREQ("", group->CreateLayer(nullptr, 16, 16)->name);
}

TEST_F(LayerTest, ImagesCountAsScreenSizedAndTheAreaStaysWhereSet) {
  WriteImage("data/ev/small.png", SolidPng(256, 128, 0xFF3060C0u));
  Layer* layer = group->CreateLayer("lay_small", 256, 128);
  layer->LoadImage("data/ev/small.png");
  EXPECT_STREQ("data/ev/small.png", layer->imageFile);
  // The picture is 256 × 128, yet the image size reads as the full screen. Code that needs the
  // real size of a picture cannot take it from these fields.
  EXPECT_EQ(800, layer->texture->imageWidth);
  EXPECT_EQ(600, layer->texture->imageHeight);
  // The last pixel of the picture, in its bottom right corner.
  EXPECT_EQ(0xFF3060C0u, Texel(*layer, 255, 127));
  layer->Update();
  // Neither the load nor the update widens an area that is already set; it is still the one given
  // to CreateLayer.
  EXPECT_EQ(256, layer->areaWidth);
  EXPECT_EQ(128, layer->areaHeight);
  // An area of 0 is taken from the image.
  layer->areaWidth = 0;
  // Width and height are filled in separately: the zero width becomes 800 while the height of 128
  // stays.
  layer->Update();
  EXPECT_EQ(800, layer->areaWidth);
  EXPECT_EQ(128, layer->areaHeight);
}

TEST_F(LayerTest, AMissingFileKeepsTheImageAndRecordsTheName) {
  WriteImage("data/ev/one.png", SolidPng(32, 32, 0xFFFF0000u));
  // The empty image: transparent, with pure green transparent too.
  WriteImage("data/dmy/null.png", SolidPng(8, 8, 0xFF00FF00u));
  Layer* layer = group->CreateLayer("lay", 0, 0);
  layer->LoadImage("data/ev/one.png");
  // The name changes although the load fails, so imageFile tells what was last asked for, not what
  // the texture shows.
  layer->LoadImage("data/ev/missing.png");
  EXPECT_STREQ("data/ev/missing.png", layer->imageFile);
  EXPECT_EQ(0xFFFF0000u, Texel(*layer, 10, 10));
  layer->LoadImage(kEmptyImageFile);
  // Both points lie outside the 8 × 8 picture, and the first was red before. Loading a smaller
  // image must therefore also clear what the previous one left around it.
  EXPECT_EQ(0u, Texel(*layer, 10, 10) >> 24);
  EXPECT_EQ(0u, Texel(*layer, 100, 100) >> 24);
}

TEST_F(LayerTest, TheTransformScalesAndTurnsAboutTheCentreOfTheImageAtItsPosition) {
  Layer* layer = group->CreateLayer("lay", 0, 0);
  layer->X = 100;
  layer->Y = 50;
  layer->W = 2;
  layer->H = 2;
  // T counts whole turns, so 0.25 is 90 degrees.
  layer->T = 0.25;
  // The matrix read below is built from the fields by Update; setting X or T alone does not change
  // it.
  layer->Update();
  const auto at = [&](float x, float y) {
    const D3DXVECTOR2 point(x, y);
    D3DXVECTOR4 out;
    // The point is taken as (x, y, 0, 1), so the translation of the matrix applies too. Only x and
    // y of the result matter here.
    D3DXVec2Transform(&out, &point, &layer->transform);
    return std::pair<double, double>(out.x, out.y);
  };
  // The 800 × 600 image has its centre at (400, 300); moved by X = 100 and Y = 50 it lies at (500,
  // 350). Scaling and turning about that point must leave it in place.
  const auto centre = at(500, 350);
  EXPECT_NEAR(500, centre.first, 1e-3);
  EXPECT_NEAR(350, centre.second, 1e-3);
  // Ten pixels right of the centre end up twenty below it: a quarter turn clockwise on screen.
  const auto right = at(510, 350);
  EXPECT_NEAR(500, right.first, 1e-3);
  EXPECT_NEAR(370, right.second, 1e-3);
}

TEST_F(LayerTest, DrawScalesTheAreaAboutItsAlignmentPoint) {
  Layer* layer = group->CreateLayer("lay", 0, 0);
  layer->areaWidth = 200;
  layer->areaHeight = 100;
  layer->X = 400;
  layer->Y = 300;
  layer->W = 2;
  layer->H = 2;
  layer->A = 1;
  layer->ALIGNX = layer->ALIGNY = static_cast<int>(Alignment::Centre);
  platform::testing::RecordDraws(true);
  // Empties the log, so that the records taken after Draw come from that call alone.
  platform::testing::TakeDrawRecords();
  layer->Draw();
  const auto records = platform::testing::TakeDrawRecords();
  // An area of 200 × 100 fits into a single 256-pixel tile, hence one quad.
  ASSERT_EQ(1u, records.size());
  const auto& v = records[0].vertices;
  ASSERT_EQ(4u, v.size());
  // 400 × 200 about (400, 300), half a pixel up and left.
  EXPECT_FLOAT_EQ(199, v[0].x);
  // The scaled area spans 200 to 600 across and 200 to 400 down. The half-pixel shift is doubled
  // by the scale as well, which puts the corners one whole pixel lower in value: 199, 599 and 399.
  EXPECT_FLOAT_EQ(199, v[0].y);
  EXPECT_FLOAT_EQ(599, v[3].x);
  EXPECT_FLOAT_EQ(399, v[3].y);
  EXPECT_EQ(0xFFFFFFFFu, v[0].diffuse);
}

TEST_F(LayerTest, SourceOffsetsPickACellOfAStripAndSaturate) {
  Layer* layer = group->CreateLayer("lay", 0, 0);
  layer->areaWidth = 100;
  // Cells of 29 rows stacked in a strip: SY = 29 × 3 = 87 picks the fourth one.
  layer->areaHeight = 29;
  layer->A = 1;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double sx, sy;
    size_t rects;
    double srcLeft, srcTop;
  } cases[] = {
      {0, 29 * 3, 1, 0, 87},
      {10.9, 29 * 3 + 0.7, 1, 10, 87},  // truncated toward zero
      {nan, nan, 1, 0, 0},
      {-1e300, 0, 0, 0, 0},             // far outside the image: nothing to draw
      {1e300, 0, 0, 0, 0},
      {0, -5e9, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sx << ", " << c.sy);
    layer->SX = c.sx;
    layer->SY = c.sy;
    const std::vector<DrawnRect> drawn = DrawAndRecord(*layer);
    // Stops the test on a wrong count, since the checks below index the first rectangle.
    ASSERT_EQ(c.rects, drawn.size());
    if (drawn.empty()) continue;
    EXPECT_EQ(c.srcLeft, drawn[0].srcLeft);
    EXPECT_EQ(c.srcTop, drawn[0].srcTop);
    EXPECT_EQ(c.srcTop + 29, drawn[0].srcBottom);
  }
}

// The row number is a bare index, so a row inserted before A would shift it. Comparing the member
// pointers catches that.
TEST(LayerFields, TheSettledFlagOfAlphaIsRowSixteen) {
  // The hand-over marks A settled by its row in the integration table.
  EXPECT_EQ(&MotionObject::A, kIntegrationRows[16].quantity);
}

// The match is on the whole name and its case. Anything else, null included, means no transition.
TEST(TransitionNames, OnlyTheTwoNamesSelectAKind) {
  EXPECT_EQ(TransitionKind::Cross, TransitionKindByName("Cross"));
  EXPECT_EQ(TransitionKind::Blind, TransitionKindByName("Blind"));
  for (const char* other : {"", "cross", "BLIND", "Blinds", "None"})
    EXPECT_EQ(TransitionKind::None, TransitionKindByName(other)) << other;
  EXPECT_EQ(TransitionKind::None, TransitionKindByName(nullptr));
}

}  // namespace
}  // namespace layer_test
