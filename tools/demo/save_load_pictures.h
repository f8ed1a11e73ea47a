// The pictures of the demo data's save and load screens: their backgrounds with the ten row
// frames, the page digits, the last-save mark, the row highlight and the buttons in their three
// looks, all under "data/if/if04" (save) and "data/if/if05" (load).
#pragma once

#include <functional>
#include <string>

#include "label_font.h"
#include "picture.h"

namespace demo {

// Hands every picture to `add` with its path below the program folder.
void AddSaveLoadPictures(LabelFont& font,
                         const std::function<void(const std::string&, const Picture&)>& add);

}  // namespace demo
