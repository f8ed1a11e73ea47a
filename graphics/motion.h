// A motion: a named list of keyframes, each of which sets one keyword to a value at one frame.
// Motion objects read the list frame by frame; text motions also carry their font and the delay
// between the starts of two characters.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win_types.h"

struct Keyframe {
  int32_t frame;
  int32_t keyword;  // a MotionKeyword
  double value;
};

class KeyframeList {
 public:
  virtual ~KeyframeList() = default;

  // Cursor, search frame, character delay and font := 0; the keyframes stay.
  virtual void Clear();

  // Appends {frame, keyword, value} and returns this list; a negative keyword (a name that is
  // not a keyword) adds nothing and returns null. Nothing is sorted or merged.
  KeyframeList* Add(int frame, int keyword, double value);
  // The keyframes of one frame in insertion order: FindFirst starts the search, FindNext goes on
  // with it; both return null at the end of the list. A returned pointer is valid until the next
  // Add.
  Keyframe* FindFirst(int frame);
  Keyframe* FindNext();
  void SetFont(HFONT newFont);

  int32_t cursor = 0;       // index of the next entry FindNext examines
  int32_t searchFrame = 0;  // the frame FindNext looks for
  int32_t charDelay = 0;    // frames between two characters of a text motion; 0 otherwise
  HFONT font = nullptr;     // font of a text motion; not owned
  std::vector<Keyframe> entries;
};

struct Motion {
  int32_t id = -1;  // its position in the library, set when the library adds it
  std::string name;
  KeyframeList keyframeList;
};
