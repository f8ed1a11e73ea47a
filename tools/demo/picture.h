// An RGBA picture that the demo data is drawn on, with the few drawing operations the screens'
// pictures need, and its encoding as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace demo {

struct Colour {
  uint8_t r, g, b, a = 255;
};

class Picture {
 public:
  Picture(int width, int height, Colour fill = {0, 0, 0, 0});

  int Width() const { return width_; }
  int Height() const { return height_; }
  Colour At(int x, int y) const;
  void Set(int x, int y, Colour colour);
  // Lays the colour over the pixel with `coverage` (0..1) times its own alpha ("over" blending);
  // pixels outside the picture are ignored.
  void Blend(int x, int y, Colour colour, double coverage = 1.0);

  // A vertical gradient from `top` to `bottom` over the whole picture.
  void VerticalGradient(Colour top, Colour bottom);
  // A rectangle with rounded corners of `radius`, filled and blended; edges anti-aliased.
  void FillRoundRect(double left, double top, double right, double bottom, double radius,
                     Colour colour);
  // The outline of the same shape, `thickness` wide, inside the shape.
  void StrokeRoundRect(double left, double top, double right, double bottom, double radius,
                       double thickness, Colour colour);
  // A filled disc with a soft edge of `soft` pixels.
  void FillDisc(double cx, double cy, double radius, double soft, Colour colour);

  // Lays `other` over this picture with its top left corner at (x, y).
  void Draw(const Picture& other, int x, int y);

  // The picture as PNG bytes (8-bit RGBA); empty when libpng fails.
  std::string EncodePng() const;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> rgba_;
};

}  // namespace demo
