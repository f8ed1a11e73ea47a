// Frames reviewed by eye in tests/game/golden/, read back and compared with a frame of the
// program.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/game_driver.h"
#include "support/test_device.h"

// The pixels of PNG bytes as 0x00RRGGBB (alpha dropped), with the picture's size; empty when
// they do not decode.
inline std::vector<uint32_t> DecodePng(const std::string& bytes, int& width, int& height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in memory on a little-endian machine
  std::vector<uint32_t> pixels(image.width * image.height);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  for (uint32_t& p : pixels) p &= 0x00FFFFFF;
  return pixels;
}

// The same for a PNG file.
inline std::vector<uint32_t> ReadPng(const std::filesystem::path& path, int& width, int& height) {
  std::ifstream in(path, std::ios::binary);
  return DecodePng(std::string(std::istreambuf_iterator<char>(in), {}), width, height);
}

// The frame just presented against tests/game/golden/<name>.png; SORVANE_UPDATE_GOLDEN=1 writes
// the frame there instead. A copy goes to the test's frames folder for a person to look at.
inline void ExpectGolden(GameDriver& d, const std::string& name) {
  const std::filesystem::path golden =
      std::filesystem::path(TEST_SOURCE_DIR) / "game/golden" / (name + ".png");
  if (const char* update = std::getenv("SORVANE_UPDATE_GOLDEN"); update && *update == '1') {
    EXPECT_TRUE(d.SaveFrame(golden));
  }
  int width = 0, height = 0;
  const std::vector<uint32_t> frame = d.Frame(&width, &height);
  ASSERT_EQ(800, width);
  ASSERT_EQ(600, height);
  SaveTestFrame(TEST_BINARY_DIR, frame, width, height, name);
  int gw = 0, gh = 0;
  const std::vector<uint32_t> expected = ReadPng(golden, gw, gh);
  ASSERT_EQ(800, gw) << golden;
  ASSERT_EQ(600, gh);
  int worst = 0;
  size_t differing = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    const int distance = ChannelDistance(expected[i], frame[i]);
    worst = std::max(worst, distance);
    differing += distance > 2;
  }
  EXPECT_EQ(0u, differing) << name << ": worst channel difference " << worst;
}
