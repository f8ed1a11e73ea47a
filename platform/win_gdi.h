// Graphics device interface: stock objects. The font and text functions join this header when
// text rendering arrives.
#pragma once

#include "platform/win_types.h"

#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5

HGDIOBJ GetStockObject(int object);
