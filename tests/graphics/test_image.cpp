/*
 * Encodes the picture defined by TestImagePixel on the first call and returns the same bytes to
 * every later caller.
 */
#include "test_image.h"

#include "support/image_files.h"

const std::vector<uint8_t>& TestImagePng() {
  static const std::vector<uint8_t> file = [] {
    std::vector<uint32_t> pixels;
    pixels.reserve(800 * 600);
    for (int y = 0; y < 600; ++y) {
      for (int x = 0; x < 800; ++x) pixels.push_back(TestImagePixel(x, y));
    }
    return test_images::EncodeArgbPng(800, 600, pixels.data());
  }();
  return file;
}
