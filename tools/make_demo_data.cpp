// Writes the demo data the game runs on into <folder>/data: the pictures of its screens.
// Usage: make_demo_data <folder>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Picture {
  int width;
  int height;
  std::vector<uint8_t> rgba;

  Picture(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * h * 4, 0) {}
  void Set(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
  }
};

bool WritePng(const std::filesystem::path& path, const Picture& picture) {
  std::filesystem::create_directories(path.parent_path());
  FILE* file = std::fopen(path.string().c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, picture.width, picture.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < picture.height; ++y)
    png_write_row(png, picture.rgba.data() + static_cast<size_t>(y) * picture.width * 4);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

// The logo: a dusk gradient with three overlapping rings in the middle.
Picture Logo() {
  Picture p(800, 600);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const double t = y / 599.0;
      uint8_t r = static_cast<uint8_t>(20 + 60 * t);
      uint8_t g = static_cast<uint8_t>(24 + 30 * t);
      uint8_t b = static_cast<uint8_t>(60 + 80 * (1 - t));
      const double rings[3][2] = {{360, 290}, {440, 290}, {400, 350}};
      for (const auto& c : rings) {
        const double d = std::hypot(x - c[0], y - c[1]);
        if (std::fabs(d - 70) < 6) {
          r = static_cast<uint8_t>(std::min(255, r + 150));
          g = static_cast<uint8_t>(std::min(255, g + 130));
          b = static_cast<uint8_t>(std::min(255, b + 90));
        }
      }
      p.Set(x, y, r, g, b);
    }
  }
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_data <folder>\n");
    return 2;
  }
  const std::filesystem::path data = std::filesystem::path(argv[1]) / "data";
  if (!WritePng(data / "if" / "if01bg_logo.png", Logo())) {
    std::fprintf(stderr, "make_demo_data: cannot write the pictures under %s\n",
                 data.string().c_str());
    return 1;
  }
  return 0;
}
