// Reading a reviewed golden frame back for comparison with a frame of the program.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

// The pixels of a PNG file as 0x00RRGGBB (alpha dropped), with its size; empty when it cannot
// be read.
inline std::vector<uint32_t> ReadPng(const std::filesystem::path& path, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  image.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> pixels(image.width * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  for (uint32_t& p : pixels) p &= 0x00FFFFFF;
  return pixels;
}
