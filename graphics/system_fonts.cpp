/*
 * Lists the installed Shift-JIS faces, locates the two standard Japanese ones and creates GDI
 * fonts from a chosen face. The steps depend on each other: EnumerateFontFaces fills the list,
 * FindFaceIndices searches it, and CreateSystemFonts uses the gothic index found. With no match
 * the index stays 0, so the first listed face is used, or the default face when the list is empty.
 */
#include "graphics/system_fonts.h"

#include <cstring>

namespace {

// Compared byte for byte with the enumerated names, so both literals must be compiled in the same
// encoding as those names.
constexpr char kGothicFace[] = "ＭＳ ゴシック";
constexpr char kMinchoFace[] = "ＭＳ 明朝";

constexpr int kMessageFontHeight = 29;
constexpr int kMessageFontWidth = 14;
constexpr int kSampleFontHeight = 29;

}  // namespace

int CALLBACK EnumFontFaceProc(const LOGFONTA* logFont, const TEXTMETRICA* metrics,
                              DWORD fontType, LPARAM lParam) {
  auto* faces = reinterpret_cast<std::vector<std::string>*>(lParam);
  if (logFont == nullptr || faces == nullptr) return 1;
  const char* name = logFont->lfFaceName;
  if (name[0] == '@') return 1;
  // The length is capped at LF_FACESIZE, so a name that fills the array without a terminator is
  // not read past its end.
  faces->emplace_back(name, strnlen(name, LF_FACESIZE));
  return 1;
}

// Appends without clearing, so a second call on the same list would add each face again.
void EnumerateFontFaces(std::vector<std::string>& fontFaces) {
  LOGFONTA wanted = {};
  wanted.lfCharSet = SHIFTJIS_CHARSET;
  HDC screen = GetDC(nullptr);
  EnumFontFamiliesExA(screen, &wanted, EnumFontFaceProc, reinterpret_cast<LPARAM>(&fontFaces), 0);
  ReleaseDC(nullptr, screen);
}

void FindFaceIndices(SystemFonts& fonts) {
  for (size_t i = 0; i < fonts.fontFaces.size(); ++i) {
    if (fonts.fontFaces[i] == kGothicFace) fonts.gothicFaceIndex = static_cast<int>(i);
    if (fonts.fontFaces[i] == kMinchoFace) fonts.minchoFaceIndex = static_cast<int>(i);
  }
}

// The pointer belongs to the string in the list and is valid only until the list changes.
const char* FontFaceOrDefault(const std::vector<std::string>& fontFaces, int index) {
  if (index < 0 || static_cast<size_t>(index) >= fontFaces.size()) return "";
  return fontFaces[static_cast<size_t>(index)].c_str();
}

void CreateSystemFonts(SystemFonts& fonts) {
  const char* face = FontFaceOrDefault(fonts.fontFaces, fonts.gothicFaceIndex);
  for (int i = 0; i < 3; ++i) {
    fonts.systemFonts[i] = CreateFontA(kSystemFontHeights[i], 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                       SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                       ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
  }
}

// The caller owns the returned font. A nonzero width fixes the average character width, where 0
// lets GDI choose it from the height.
HFONT CreateMessageFont(const char* face) {
  return CreateFontA(kMessageFontHeight, kMessageFontWidth, 0, 0, FW_NORMAL, 0, 0, 0,
                     SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                     ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

HFONT CreateSampleFont(const char* face) {
  return CreateFontA(kSampleFontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}
