/*
 * Keeps a picture as rows of four bytes per pixel, top row first, with colour not multiplied by
 * alpha. The shape methods work out how much of each pixel a shape covers and pass that to Blend,
 * which mixes the colour with what is there and stores it through Set. Both ignore pixels outside
 * the picture, so shapes and pasted pictures may hang over its edges. EncodePng hands the finished
 * rows to libpng.
 */
#include "picture.h"

#include <png.h>

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

// The difference is taken as int, so it may be negative; t must stay in 0..1 for the result to fit
// a byte. Mix(80, 20, 0.5) gives 50.
uint8_t Mix(uint8_t a, uint8_t b, double t) {
  return static_cast<uint8_t>(std::lround(a + (b - a) * t));
}

// Signed distance from (x, y) to the rounded rectangle: negative inside.
double RoundRectDistance(double x, double y, double left, double top, double right, double bottom,
                         double radius) {
  const double cx = (left + right) / 2, cy = (top + bottom) / 2;
  // The rectangle is shrunk by the radius, the distance to that core is measured, and the radius
  // is taken off again. For 0..10 both ways with radius 2, the point (10, 5) has qx 2 and qy -3,
  // so 2 + 0 - 2 = 0: it lies on the edge.
  const double hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
  const double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

}  // namespace

Picture::Picture(int width, int height, Colour fill)
    : width_(width), height_(height), rgba_(static_cast<size_t>(width) * height * 4) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) Set(x, y, fill);
}

Colour Picture::At(int x, int y) const {
  // There is no range check here, unlike in Set: the caller must pass a pixel inside the picture.
  const uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Picture::Set(int x, int y, Colour colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &rgba_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
  p[3] = colour.a;
}

void Picture::Draw(const Picture& other, int x, int y) {
  for (int oy = 0; oy < other.height_; ++oy)
    for (int ox = 0; ox < other.width_; ++ox) Blend(x + ox, y + oy, other.At(ox, oy));
}

void Picture::Blend(int x, int y, Colour colour, double coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
  const double sa = std::min(coverage, 1.0) * colour.a / 255.0;
  const Colour d = At(x, y);
  const double da = d.a / 255.0;
  // The colours are weighted by their alphas and divided by the resulting one. Half coverage of
  // opaque white on a clear pixel gives white with alpha 128, not grey.
  const double oa = sa + da * (1 - sa);
  // Two fully transparent layers would otherwise divide by zero.
  if (oa <= 0) return;
  auto channel = [&](uint8_t s, uint8_t dc) {
    return static_cast<uint8_t>(std::lround((s * sa + dc * da * (1 - sa)) / oa));
  };
  Set(x, y, {channel(colour.r, d.r), channel(colour.g, d.g), channel(colour.b, d.b),
             static_cast<uint8_t>(std::lround(oa * 255))});
}

void Picture::VerticalGradient(Colour top, Colour bottom) {
  for (int y = 0; y < height_; ++y) {
    // A picture one row high takes the top colour instead of dividing by zero.
    const double t = height_ > 1 ? y / double(height_ - 1) : 0;
    const Colour c{Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t), Mix(top.b, bottom.b, t),
                   Mix(top.a, bottom.a, t)};
    for (int x = 0; x < width_; ++x) Set(x, y, c);
  }
}

void Picture::FillRoundRect(double left, double top, double right, double bottom, double radius,
                            Colour colour) {
  // The box is a little larger than the shape, so that partly covered edge pixels are visited.
  for (int y = std::max(0, int(top) - 1); y < std::min(height_, int(bottom) + 2); ++y)
    for (int x = std::max(0, int(left) - 1); x < std::min(width_, int(right) + 2); ++x) {
      const double d = RoundRectDistance(x + 0.5, y + 0.5, left, top, right, bottom, radius);
      // A pixel centre on the edge gets coverage 0.5; half a pixel further in it is full, half a
      // pixel out it is zero.
      Blend(x, y, colour, std::clamp(0.5 - d, 0.0, 1.0));
    }
}

void Picture::StrokeRoundRect(double left, double top, double right, double bottom, double radius,
                              double thickness, Colour colour) {
  for (int y = std::max(0, int(top) - 1); y < std::min(height_, int(bottom) + 2); ++y)
    for (int x = std::max(0, int(left) - 1); x < std::min(width_, int(right) + 2); ++x) {
      const double d = RoundRectDistance(x + 0.5, y + 0.5, left, top, right, bottom, radius);
      const double inside = std::clamp(0.5 - d, 0.0, 1.0);
      // The band fades out at the inner edge: with thickness 2 it is 1 at d = -1, 0.5 at d = -2
      // and 0 at d = -2.5.
      const double band = std::clamp(0.5 + d + thickness, 0.0, 1.0);
      Blend(x, y, colour, std::min(inside, band));
    }
}

void Picture::FillDisc(double cx, double cy, double radius, double soft, Colour colour) {
  const double reach = radius + soft;
  for (int y = std::max(0, int(cy - reach) - 1); y < std::min(height_, int(cy + reach) + 2); ++y)
    for (int x = std::max(0, int(cx - reach) - 1); x < std::min(width_, int(cx + reach) + 2); ++x) {
      const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy) - radius;
      // The fade is centred on the radius: with soft 60 it runs from 30 pixels inside to 30
      // outside. It is at least one pixel wide, which also avoids dividing by zero.
      Blend(x, y, colour, std::clamp(0.5 - d / std::max(soft, 1.0), 0.0, 1.0));
    }
}

std::string Picture::EncodePng() const {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports an error by jumping back to this setjmp, which then returns non-zero, so later
  // failures are also cleaned up here.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), length);
      },
      nullptr);
  png_set_compression_level(png, 9);
  png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height_; ++y)
    png_write_row(png, const_cast<png_bytep>(rgba_.data() + static_cast<size_t>(y) * width_ * 4));
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace demo
