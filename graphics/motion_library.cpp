/*
 * Owns the motions and numbers them as they are added, so an id also serves as an index into
 * motions.
 */
#include "graphics/motion_library.h"

#include <cstring>

MotionLibrary::~MotionLibrary() {
  for (Motion* motion : motions) delete motion;
  motions.clear();
}

Motion* MotionLibrary::Add(const char* name) {
  Motion* motion = new Motion;
  motion->name = name ? name : "";
  motion->id = nextId++;
  motions.push_back(motion);
  return motion;
}

int MotionLibrary::FindByName(const char* name) const {
  if (!name) return -1;
  // Runs oldest first, so a later motion with the same name is never returned.
  for (const Motion* motion : motions) {
    if (motion->name.size() == std::strlen(name) && motion->name.compare(name) == 0)
      return motion->id;
  }
  return -1;
}
