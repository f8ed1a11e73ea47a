/*
 * Keeps keyframes in insertion order and finds those of one frame by a linear scan whose position
 * is stored in the list, so a list serves one search at a time.
 */
#include "graphics/motion.h"

void KeyframeList::Clear() {
  cursor = 0;
  searchFrame = 0;
  charDelay = 0;
  font = nullptr;
}

KeyframeList* KeyframeList::Add(int frame, int keyword, double value) {
  if (keyword < 0) return nullptr;
  entries.push_back(Keyframe{frame, keyword, value});
  return this;
}

Keyframe* KeyframeList::FindFirst(int frame) {
  cursor = 0;
  searchFrame = frame;
  return FindNext();
}

Keyframe* KeyframeList::FindNext() {
  if (cursor < 0) cursor = 0;
  while (static_cast<size_t>(cursor) < entries.size()) {
    Keyframe& entry = entries[static_cast<size_t>(cursor)];
    // Moved on before the test, so the next call resumes after a returned match.
    ++cursor;
    if (entry.frame == searchFrame) return &entry;
  }
  return nullptr;
}

void KeyframeList::SetFont(HFONT newFont) { font = newFont; }
