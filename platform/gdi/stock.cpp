// Stock objects: fixed handles that stand for the system's brushes. Nothing draws with them; the
// window background is painted by the Direct3D layer.
#include "platform/win_gdi.h"

namespace {

struct StockBrush {
  int index;
};
const StockBrush kBrushes[] = {{WHITE_BRUSH},  {LTGRAY_BRUSH}, {GRAY_BRUSH},
                               {DKGRAY_BRUSH}, {BLACK_BRUSH},  {NULL_BRUSH}};

}  // namespace

HGDIOBJ GetStockObject(int object) {
  if (object < 0 || object >= static_cast<int>(sizeof kBrushes / sizeof kBrushes[0]))
    return nullptr;
  return const_cast<StockBrush*>(&kBrushes[object]);
}
