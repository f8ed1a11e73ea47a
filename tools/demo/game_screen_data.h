// The demo data of the game screen: the button bar in its three looks, the click-wait icon, the
// message boxes, the demo scenario's pictures, music, sound effect and voices, and its scripts
// (Shift-JIS with CR LF line ends).
#pragma once

#include <string>
#include <vector>

#include "label_font.h"

namespace demo {

struct DemoFile {
  std::string path;  // below the program folder
  std::string content;
};

std::vector<DemoFile> GameScreenFiles(LabelFont& font);

// The scenario's script files alone.
std::vector<DemoFile> DemoScenarioScripts();

}  // namespace demo
