/*
 * Creates fonts in the chosen face and deletes a replaced one only when its handle is found
 * neither in the game's font slots nor in a motion's keyframes. A caller has to store the new
 * handle in its slot before releasing the old one, because a handle still in a slot is left alone.
 */
#include "game/config_fonts.h"

#include "game/game_application.h"
#include "graphics/motion.h"
#include "graphics/motion_library.h"
#include "graphics/system_fonts.h"

namespace {

const char* FaceOf(int fontChar) {
  const int index = fontChar == 'g' ? theApp.gothicFaceIndex : theApp.minchoFaceIndex;
  return FontFaceOrDefault(theApp.fontFaces, index);
}

}  // namespace

HFONT CreateSampleFont(int fontChar) {
  return CreateFontA(29, 0, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 4, 0, FaceOf(fontChar));
}

HFONT CreateMessageFont(int fontChar) {
  return CreateFontA(29, 14, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 4, 0, FaceOf(fontChar));
}

bool GameFontInUse(HFONT font) {
  // Null counts as in use, which keeps ReleaseFontIfUnused from passing it to DeleteObject.
  if (font == nullptr) return true;
  if (font == theApp.messageFont || font == theApp.messageFontCopy) return true;
  for (HFONT system : theApp.systemFonts)
    if (font == system) return true;
  if (theApp.motions != nullptr) {
    for (const Motion* motion : theApp.motions->motions)
      if (motion != nullptr && motion->keyframeList.font == font) return true;
  }
  return false;
}

void ReleaseFontIfUnused(HFONT font) {
  if (!GameFontInUse(font)) DeleteObject(font);
}
