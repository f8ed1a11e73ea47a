// The pictures of the demo data's screens: logo, attention notice, title with its buttons, help
// screen, and the empty image.
#pragma once

#include <string>

#include "label_font.h"
#include "picture.h"

namespace demo {

// The three looks of a button: normal, under the pointer, held down.
enum class ButtonLook { Normal, Hovered, Pressed };

Picture LogoPicture(LabelFont& font);
Picture AttentionPicture(LabelFont& font);
Picture TitleBackground(LabelFont& font);
// A title button, 256 x 32.
Picture TitleButton(LabelFont& font, const std::u32string& label, ButtonLook look);
Picture HelpPicture(LabelFont& font);
// The help screen's back button, 193 x 32.
Picture HelpBackButton(LabelFont& font, ButtonLook look);
// The empty image: a small picture in the transparent colour.
Picture EmptyPicture();

}  // namespace demo
