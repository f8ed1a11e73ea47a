/*
 * Lays out the thumbnail grid, tests points against it and draws the covers. A single cover layer
 * serves the whole page: it is shown or hidden, moved and drawn again for each cell in turn.
 */
#include "game/gallery_cells.h"

#include "game/game_application.h"
#include "game/system_motions.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"

namespace {

// Columns are 155 apart and rows 119, so cells of 145 by 109 leave gaps of 10 pixels and the
// inclusive edges in CellHit cannot make two cells match one point.
constexpr ThumbnailCell Cell(double left, double top) {
  return {left, 145, left + 145, top, 109, top + 109};
}

}  // namespace

const ThumbnailCell ThumbnailCells[kThumbnailCellCount] = {
    Cell(18, 70),  Cell(173, 70),  Cell(328, 70),  Cell(483, 70),  Cell(638, 70),
    Cell(18, 189), Cell(173, 189), Cell(328, 189), Cell(483, 189), Cell(638, 189),
    Cell(18, 308), Cell(173, 308), Cell(328, 308), Cell(483, 308), Cell(638, 308),
    Cell(18, 427), Cell(173, 427), Cell(328, 427), Cell(483, 427), Cell(638, 427),
};

bool CellHit(const ThumbnailCell& cell, int x, int y) {
  return cell.left <= x && x <= cell.right && cell.top <= y && y <= cell.bottom;
}

void DrawThumbnailCovers(LayerGroup* group, int page, int cells, int32_t* (*record)(int number)) {
  if (group == nullptr || group->layers.size() <= GalleryLayer::Cover) return;
  Layer* cover = group->layers[GalleryLayer::Cover];
  for (int i = 0; i < cells && i < kThumbnailCellCount; ++i) {
    const int32_t* flags = record(20 * (page - 1) + i + 1);
    const bool seen = flags != nullptr && flags[0] != 0;
    StartLibraryMotion(theApp.motions, cover, seen ? SystemMotion::Hide0ms : SystemMotion::Show0ms);
    cover->X = ThumbnailCells[i].left;
    cover->Y = ThumbnailCells[i].top;
    // The update and draw must finish before the next pass, which gives the same layer another
    // motion and place.
    cover->Update();
    cover->Draw();
  }
}
