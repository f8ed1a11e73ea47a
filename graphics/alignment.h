// Which point of an image or text box a drawing position names, horizontally or vertically.
#pragma once

enum class Alignment : int {
  Start = 0,   // the left (top) edge
  Centre = 1,  // the middle: left = x − width / 2, the size halved by integer division
  End = 2,     // the right (bottom) edge: left = x − width
};

// The left (top) edge of a box of `size` whose alignment point is at `position`. Any value other
// than Centre and End counts as Start.
inline double AlignedEdge(double position, int size, Alignment alignment) {
  switch (alignment) {
    case Alignment::Centre: return position - size / 2;
    case Alignment::End: return position - size;
    default: return position;
  }
}
