// The fonts the settings screen makes in the player's face: the sample font (entry 2 of
// systemFonts) and the message font. A font they replace is released once nothing refers to it.
#pragma once

#include "platform/windows.h"

// The sample font (height 29) and the message font (29 × 14) in the face of fontChar: gothic for
// 'g', mincho otherwise.
HFONT CreateSampleFont(int fontChar);
HFONT CreateMessageFont(int fontChar);
// Whether a font slot of the game or the text motion of any motion of the library uses the font.
bool GameFontInUse(HFONT font);
// Deletes the font unless it is null or still in use.
void ReleaseFontIfUnused(HFONT font);
