// The twenty thumbnail cells of a gallery page, five columns by four rows, and the covers that
// the render lays over the cells of pictures or scenes not yet seen.
#pragma once

#include <cstdint>

class LayerGroup;

struct ThumbnailCell {
  double left, width, right, top, height, bottom;
};
constexpr int kThumbnailCellCount = 20;
extern const ThumbnailCell ThumbnailCells[kThumbnailCellCount];

// True when (x, y) lies in the cell, both edges included.
bool CellHit(const ThumbnailCell& cell, int x, int y);

// The layers of both galleries' groups, in creation order.
struct GalleryLayer {
  enum : int {
    Background = 0,
    PagePrev = 1,
    PageNext = 2,
    ToTitle = 3,
    PageTens = 4,
    PageUnits = 5,
    Cover = 6,
    Viewer = 7,
    Highlight = 8,
    Count = 9,
  };
};

// Draws the group's cover layer over each of the first `cells` cells of `page` whose record
// (number 20 * (page - 1) + i + 1, found by `record`) is null or has its first int 0.
void DrawThumbnailCovers(LayerGroup* group, int page, int cells, int32_t* (*record)(int number));
