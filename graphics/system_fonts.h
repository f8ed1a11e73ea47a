// The font faces found at start-up and the fonts the game makes from them: the list of Shift-JIS
// face names, where "ＭＳ ゴシック" and "ＭＳ 明朝" are in it, and the three system fonts
// (heights 18, 21 and 29 in the gothic face), and the message and sample fonts made in the face
// the player chose. The game application owns one SystemFonts.
#pragma once

#include <string>
#include <vector>

#include "platform/windows.h"

struct SystemFonts {
  std::vector<std::string> fontFaces;  // Shift-JIS face names, in enumeration order
  HFONT systemFonts[3] = {};           // heights 18, 21 and 29; never deleted
  int gothicFaceIndex = 0;             // of "ＭＳ ゴシック" in fontFaces, 0 when missing
  int minchoFaceIndex = 0;             // of "ＭＳ 明朝" in fontFaces, 0 when missing
};

// The heights of systemFonts [0], [1] and [2].
inline constexpr int kSystemFontHeights[3] = {18, 21, 29};

// The enumeration callback: appends the face name of each family to the
// std::vector<std::string> that lParam points to, except the vertical-writing faces (those
// beginning with '@'). Returns 1 (go on) for every face.
int CALLBACK EnumFontFaceProc(const LOGFONTA* logFont, const TEXTMETRICA* metrics,
                              DWORD fontType, LPARAM lParam);

// Appends every Shift-JIS font family of the system, once each, to fontFaces (enumerated on the
// screen's device context).
void EnumerateFontFaces(std::vector<std::string>& fontFaces);

// Sets gothicFaceIndex and minchoFaceIndex from fontFaces: the last face equal to each name;
// an index stays as it is when its face is missing.
void FindFaceIndices(SystemFonts& fonts);

// fontFaces [index], or "" (the default face of CreateFontA) when there is no such face, as on a
// system without Japanese fonts.
const char* FontFaceOrDefault(const std::vector<std::string>& fontFaces, int index);

// Creates systemFonts [0..2] in the gothic face (weight 400, Shift-JIS, anti-aliased).
void CreateSystemFonts(SystemFonts& fonts);

// The message font that text motions render with: height 29, half-width characters 14 wide,
// weight 400, Shift-JIS, anti-aliased, in `face` ("" for the default face). Null on failure.
HFONT CreateMessageFont(const char* face);
// The settings screen's font for its sample text: height 29, natural width, otherwise as the
// message font.
HFONT CreateSampleFont(const char* face);
