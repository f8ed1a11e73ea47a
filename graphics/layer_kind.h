// What a layer of a group is: an image, a message text, a line of text rendered into an image,
// or an image set up by a script as a choice button.
#pragma once

#include <cstdint>

enum class LayerKind : int32_t {
  Image = 0,
  Text = 4,
  TextSprite = 5,
  ChoiceButton = 12,
};
