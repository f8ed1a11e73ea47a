// Every motion of the run, in creation order: the system motions made at start-up and the
// motions that scripts define. A motion's id is its position. Motions live on the heap, so the
// motions and their keyframe lists keep their addresses while the library grows; motion objects
// point into them until the library is deleted.
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/motion.h"

class MotionLibrary {
 public:
  MotionLibrary() = default;
  ~MotionLibrary();
  MotionLibrary(const MotionLibrary&) = delete;
  MotionLibrary& operator=(const MotionLibrary&) = delete;

  // A new motion with that name and no keyframes, with the next id. Names are not checked for
  // duplicates; a null name is taken as "".
  Motion* Add(const char* name);
  // The id of the first motion named exactly name, or -1.
  int FindByName(const char* name) const;

  int32_t nextId = 0;
  std::vector<Motion*> motions;  // owned
};
