// The controls of platform/testing/gdi.h: hand-made fonts, the installed fonts, the count of live
// fonts, failing contexts.
#include <algorithm>
#include <map>

#include "platform/gdi/font_catalog.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/gdi.h"

namespace platform::gdi {
namespace {

// Answers glyph requests from its own copy of a FakeFont, so the caller's font may go once the
// constructor returns. CreateFakeFont puts it behind a font handle as the font's source.
class FakeGlyphSource final : public GlyphSource {
 public:
  explicit FakeGlyphSource(const testing::FakeFont& font) : font_(font) {
    // When two glyphs share a code, the later one wins.
    for (const testing::FakeGlyph& glyph : font.glyphs) glyphs_[glyph.code] = glyph;
  }

  bool Metrics(TEXTMETRICA& tm) override {
    tm = TEXTMETRICA{};
    tm.tmHeight = font_.ascent + font_.descent;
    tm.tmAscent = font_.ascent;
    tm.tmDescent = font_.descent;
    tm.tmAveCharWidth = font_.averageWidth;
    tm.tmMaxCharWidth = font_.maxWidth;
    tm.tmWeight = FW_NORMAL;
    tm.tmBreakChar = 0x20;
    tm.tmCharSet = SHIFTJIS_CHARSET;
    return true;
  }

  // The image handed out is the member image_, so the next call overwrites it. For a glyph that
  // fails, the caller's pointer is left unset.
  bool Glyph(UINT code, const GlyphImage*& image) override {
    auto found = glyphs_.find(code);
    image_ = GlyphImage{};
    image_.advance = font_.defaultAdvance;
    if (found != glyphs_.end()) {
      const testing::FakeGlyph& glyph = found->second;
      if (glyph.fails) return false;
      image_.width = std::max(glyph.width, 0);
      image_.height = std::max(glyph.height, 0);
      image_.originX = glyph.originX;
      image_.originY = glyph.originY;
      image_.advance = glyph.advance;
      image_.levels = glyph.levels;
      // Makes levels match the clamped size: a 3 × 2 glyph given 4 levels gets two zeros at the
      // end, and surplus levels are cut.
      image_.levels.resize(static_cast<size_t>(image_.width) * image_.height, 0);
    }
    image = &image_;
    return true;
  }

  bool Advance(UINT code, int& advance) override {
    auto found = glyphs_.find(code);
    advance = found != glyphs_.end() ? found->second.advance : font_.defaultAdvance;
    return true;
  }

 private:
  testing::FakeFont font_;
  std::map<UINT, testing::FakeGlyph> glyphs_;
  GlyphImage image_;
};

}  // namespace
}  // namespace platform::gdi

namespace platform::testing {

HFONT CreateFakeFont(const FakeFont& font) {
  auto lock = gdi::GdiLock();
  auto object = std::make_shared<gdi::FontObject>();
  // A positive lfHeight means the cell height, which agrees with the tmHeight that Metrics
  // reports: ascent 12 and descent 4 give 16 in both.
  object->logFont.lfHeight = font.ascent + font.descent;
  object->logFont.lfWeight = FW_NORMAL;
  object->logFont.lfCharSet = SHIFTJIS_CHARSET;
  object->source = std::make_shared<gdi::FakeGlyphSource>(font);
  return gdi::RegisterFont(std::move(object));
}

void UseFontFolder(const char* folder) {
  auto lock = gdi::GdiLock();
  // The gdi:: qualifier is needed: without it this function would call itself.
  gdi::UseFontFolder(folder);
}

size_t LiveFontCount() {
  auto lock = gdi::GdiLock();
  return gdi::FontCount();
}

void FailDeviceContexts(bool fail) {
  auto lock = gdi::GdiLock();
  gdi::SetContextsFail(fail);
}

}  // namespace platform::testing
