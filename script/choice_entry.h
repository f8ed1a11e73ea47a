// One button of an open choice: the layer it is drawn on, the label the script goes on at when
// it is picked, and the numbers and text of its line.
#pragma once

#include <cstdint>

inline constexpr int kChoiceCount = 5;
inline constexpr int kChoiceTextSize = 64;  // labels and texts hold at most 63 bytes

struct ChoiceEntry {
  uint8_t layerFound;  // the button layer exists in the script's group
  uint8_t chosen;      // the player picked this entry
  int32_t layerId;
  int32_t number;  // the line's first number, truncated
  double value;    // the line's second number
  char label[kChoiceTextSize];
  char text[kChoiceTextSize];
};
