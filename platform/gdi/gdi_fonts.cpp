// Logical fonts and the enumeration of the installed font families.
#include <algorithm>
#include <cstring>

#include "platform/gdi/font_catalog.h"
#include "platform/gdi/freetype_glyph_source.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win_gdi.h"

using namespace platform::gdi;

namespace {

constexpr int kEnumeratedHeight = 16;  // the size each family is described at

// Cuts the text to N - 1 bytes so the terminator fits. The length counts bytes, so Char has to be
// a one-byte type, such as the char and BYTE arrays used below.
template <class Char, size_t N>
void CopyName(Char (&to)[N], const std::string& from) {
  const size_t length = std::min(from.size(), N - 1);
  std::memcpy(to, from.data(), length);
  to[length] = 0;
}

// What the callback receives for a family.
void Describe(const FontFamily& family, ENUMLOGFONTEXA& logFont, NEWTEXTMETRICEXA& metrics) {
  logFont = ENUMLOGFONTEXA{};
  LOGFONTA& lf = logFont.elfLogFont;
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  lf.lfPitchAndFamily = family.file.fixedPitch ? (FIXED_PITCH | FF_MODERN) : VARIABLE_PITCH;
  CopyName(lf.lfFaceName, family.name);
  CopyName(logFont.elfFullName, family.name);
  CopyName(logFont.elfStyle, "Regular");
  CopyName(logFont.elfScript, "日本語");

  metrics = NEWTEXTMETRICEXA{};
  NEWTEXTMETRICA& tm = metrics.ntmTm;
  // lf is first the request and then the answer. The face name and height must be set before the
  // source is opened, with the width still 0 for natural proportions; the measured values then
  // replace them. If no source opens, the height stays 16 and the copied metrics stay zero.
  lf.lfHeight = kEnumeratedHeight;
  if (std::shared_ptr<GlyphSource> source = OpenFaceSource(lf)) {
    TEXTMETRICA described{};
    // NEWTEXTMETRICA starts with the same fields as TEXTMETRICA, which is what lets the block be
    // copied whole.
    if (source->Metrics(described)) std::memcpy(&tm, &described, sizeof described);
    lf.lfHeight = described.tmHeight;
    lf.lfWidth = described.tmAveCharWidth;
    tm.ntmCellHeight = static_cast<UINT>(described.tmHeight);
    tm.ntmAvgWidth = static_cast<UINT>(described.tmAveCharWidth);
  }
  tm.ntmFlags = NTM_REGULAR;
  metrics.ntmFontSig.fsCsb[0] = 0x00020000;  // code page 932
}

}  // namespace

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet,
                  DWORD outPrecision, DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily,
                  LPCSTR faceName) {
  auto lock = GdiLock();
  auto font = std::make_shared<FontObject>();
  LOGFONTA& lf = font->logFont;
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  lf.lfItalic = static_cast<BYTE>(italic);
  lf.lfUnderline = static_cast<BYTE>(underline);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  if (faceName != nullptr) {
    // At most LF_FACESIZE - 1 bytes are copied into a zeroed logFont, so the name is terminated
    // without writing a zero.
    const size_t length = strnlen(faceName, LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, faceName, length);
  }
  // As on Windows, a font is made even when no face fits; its text functions then fail.
  font->source = OpenFaceSource(lf);
  // The registry takes over the reference, which keeps the handle valid until DeleteObject.
  return RegisterFont(std::move(font));
}

int EnumFontFamiliesExA(HDC hdc, LPLOGFONTA logFont, FONTENUMPROCA proc, LPARAM lParam,
                        DWORD flags) {
  // Held across the callbacks as well. The mutex is recursive, so a callback may call GDI
  // functions on this thread, while other threads wait for the whole enumeration.
  auto lock = GdiLock();
  if (FindDc(hdc) == nullptr || logFont == nullptr || proc == nullptr) return 0;
  // Another character set lists nothing but is no error: the result is the same 1 as for an empty
  // list.
  if (logFont->lfCharSet != SHIFTJIS_CHARSET) return 1;
  char wanted[LF_FACESIZE + 1] = {};
  std::memcpy(wanted, logFont->lfFaceName, LF_FACESIZE);

  // The list is copied: the callback may create fonts, which reads the catalogue again.
  const std::vector<FontFamily> families = JapaneseFamilies();
  int result = 1;
  for (const FontFamily& family : families) {
    // With no name given, the whole list is reported. Otherwise the bytes must equal one of the
    // family's names, and the callback still receives family.name even when another name matched.
    if (wanted[0] != '\0' &&
        std::find(family.names.begin(), family.names.end(), wanted) == family.names.end())
      continue;
    ENUMLOGFONTEXA described;
    NEWTEXTMETRICEXA metrics;
    Describe(family, described, metrics);
    // The metrics begin with the text metrics, hence the cast. Both structures are locals of this
    // pass, so the callback must copy what it wants to keep.
    result = proc(&described.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&metrics),
                  TRUETYPE_FONTTYPE, lParam);
    // A 0 from the callback ends the list and is returned; otherwise the last callback's value is,
    // so 5 and then 7 gives 7.
    if (result == 0) break;
  }
  return result;
}
