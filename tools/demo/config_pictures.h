// The pictures of the demo data's settings and backlog screens: the two pages, every button in
// its looks, the font face names and the five sample boxes.
#pragma once

#include <functional>
#include <string>

#include "label_font.h"
#include "picture.h"

namespace demo {

// Hands every picture of the two screens, with its path below the program folder, to `add`.
void AddConfigAndBacklogPictures(LabelFont& font,
                                 const std::function<void(const std::string&, const Picture&)>& add);

}  // namespace demo
