// Helpers of the text tests on the installed IPA fonts: a memory device context with a font
// selected, glyph bitmaps fetched whole, and the font folder of a test.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/testing/gdi.h"
#include "platform/windows.h"

namespace gdi_test {

inline const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};

inline HFONT MakeFont(int height, const char* face, int width = 0) {
  return CreateFontA(height, width, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

// A memory context with its own font of that height and face, both deleted at the end.
class FontContext {
 public:
  FontContext(int height, const char* face, int width = 0)
      : dc_(CreateCompatibleDC(nullptr)), font_(MakeFont(height, face, width)) {
    EXPECT_NE(nullptr, dc_);
    EXPECT_NE(nullptr, font_);
    old_ = SelectObject(dc_, font_);
    EXPECT_NE(nullptr, old_);
  }
  ~FontContext() {
    SelectObject(dc_, old_);
    DeleteObject(font_);
    DeleteDC(dc_);
  }
  FontContext(const FontContext&) = delete;
  FontContext& operator=(const FontContext&) = delete;

  HDC dc() const { return dc_; }

  TEXTMETRICA Metrics() const {
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(dc_, &tm));
    return tm;
  }
  SIZE Extent(const std::string& text) const {
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(dc_, text.data(), static_cast<int>(text.size()), &size));
    return size;
  }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_ = nullptr;
};

struct Glyph {
  DWORD size = GDI_ERROR;  // what the size query answered
  GLYPHMETRICS metrics{};
  std::vector<BYTE> bits;  // the padded rows as fetched
};

// The glyph of a code: the size query, then the fetch into a buffer of exactly that size.
inline Glyph FetchGlyph(HDC dc, UINT code) {
  Glyph glyph;
  glyph.size = GetGlyphOutlineA(dc, code, GGO_GRAY8_BITMAP, &glyph.metrics, 0, nullptr, &kIdentity);
  if (glyph.size == GDI_ERROR || glyph.size == 0) return glyph;
  glyph.bits.assign(glyph.size, 0xEE);
  const DWORD fetched = GetGlyphOutlineA(dc, code, GGO_GRAY8_BITMAP, &glyph.metrics, glyph.size,
                                         glyph.bits.data(), &kIdentity);
  EXPECT_EQ(glyph.size, fetched) << std::hex << code;
  return glyph;
}

// The Shift-JIS code of a one-character string as the glyph functions take it.
inline UINT CodeOf(const char* character) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(character);
  return std::strlen(character) == 2 ? bytes[0] * 256u + bytes[1] : bytes[0];
}

// The installed fonts while it lives: only the given font files (none: a system without fonts).
class FontFolder {
 public:
  explicit FontFolder(const std::vector<std::string>& files) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = std::filesystem::path(TEST_BINARY_DIR) / "font_folders" /
            (std::string(test->test_suite_name()) + "." + test->name());
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    for (const std::string& file : files) {
      EXPECT_TRUE(std::filesystem::exists(file)) << file;
      std::filesystem::create_symlink(file, root_ / std::filesystem::path(file).filename());
    }
    platform::testing::UseFontFolder(root_.c_str());
  }
  ~FontFolder() {
    platform::testing::UseFontFolder(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  FontFolder(const FontFolder&) = delete;
  FontFolder& operator=(const FontFolder&) = delete;

 private:
  std::filesystem::path root_;
};

inline const char kIpaGothicFile[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
inline const char kIpaMinchoFile[] = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
inline const char kDejaVuFile[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

}  // namespace gdi_test
