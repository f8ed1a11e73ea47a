// The drawing tests' image: 800 x 600 pixels, each a different opaque colour, none of them the
// colour key, so any texel that lands in the wrong place shows.
#pragma once

#include <cstdint>
#include <vector>

inline uint32_t TestImagePixel(int x, int y) {
  return 0xFF000000u | static_cast<uint32_t>(x & 0xFF) << 16 |
         static_cast<uint32_t>(y & 0xFF) << 8 |
         static_cast<uint32_t>(0x80 | (x >> 8) | (y >> 8) << 4);
}

// The PNG file of the test image, made once.
const std::vector<uint8_t>& TestImagePng();
