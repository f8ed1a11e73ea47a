/*
 * Fills the motion library with the built-in motions and starts library motions on objects by id.
 * Each motion is a named list of keys, and its id is its place in the library, so the order of the
 * calls in AddSystemMotions has to match the SystemMotion values. Putting a new motion between two
 * others would shift all the later ids and make screens start the wrong ones.
 */
#include "game/system_motions.h"

#include <initializer_list>

#include "graphics/motion_keywords.h"
#include "graphics/motion_library.h"
#include "graphics/motion_object.h"

namespace {

using K = MotionKeyword;

// One keyframe entry: at the given frame the keyword takes the value. Several entries may share a
// frame.
struct Key {
  int frame;
  K keyword;
  double value;
};

// Adds an empty motion, looks its id up by name and appends the keys in the order given. The name
// has to be unique in the library, or the lookup could lead to another motion's list.
void AddMotion(MotionLibrary& library, const char* name, std::initializer_list<Key> keys) {
  library.Add(name);
  const int id = library.FindByName(name);
  KeyframeList& list = library.motions[id]->keyframeList;
  for (const Key& key : keys) list.Add(key.frame, static_cast<int>(key.keyword), key.value);
}

}  // namespace

void AddSystemMotions(MotionLibrary& library) {
  // Every quantity back to 0, in real time, with no end.
  library.Add("sysResetParam");
  {
    const int id = library.FindByName("sysResetParam");
    KeyframeList& list = library.motions[id]->keyframeList;
    list.Add(0, static_cast<int>(K::REALTIME), 1);
    for (K k : {K::X,   K::Y,   K::Z,   K::VX,  K::VY,  K::VZ,  K::AX,     K::AY,    K::AZ,
                K::RX,  K::RY,  K::RZ,  K::RVX, K::RVY, K::RVZ, K::W,      K::H,     K::VW,
                K::VH,  K::AW,  K::AH,  K::RW,  K::RH,  K::RVW, K::RVH,    K::T,     K::VT,
                K::AT,  K::RT,  K::RVT, K::A,   K::R,   K::G,   K::B,      K::VA,    K::VR,
                K::VG,  K::VB,  K::AA,  K::AR,  K::AG,  K::AB,  K::RA,     K::RR,    K::RG,
                K::RB,  K::RVA, K::RVR, K::RVG, K::RVB, K::INDEX, K::ALIGNX, K::ALIGNY}) {
      list.Add(0, static_cast<int>(k), 0);
    }
  }
  // The fades share one pattern: frame 0 sets the starting A, its limits and a VA of 0, and frame
  // 10 sets the VA that moves it. A fade-in starts at 0 with a positive VA, a fade-out at 1 with a
  // negative one.
  AddMotion(library, "sysFadein_500ms",
            {{0, K::STEPTIME, 1}, {0, K::A, 0}, {0, K::AMAX, 1}, {0, K::AMIN, 0}, {0, K::VA, 0},
             {10, K::VA, 0.004}, {20, K::END, 1}});
  AddMotion(library, "sysFadeout_500ms",
            {{0, K::STEPTIME, 1}, {0, K::A, 1}, {0, K::AMAX, 1}, {0, K::AMIN, 0}, {0, K::VA, 0},
             {10, K::VA, -0.004}, {20, K::END, 1}});
  AddMotion(library, "sysTimeWait_3000ms",
            {{0, K::STEPTIME, 1}, {0, K::WAIT, 3}, {10, K::A, 1}, {20, K::END, 1}});
  AddMotion(library, "sysShow_0ms", {{0, K::STEPTIME, 1}, {0, K::A, 1}, {0, K::VA, 0}, {10, K::END, 1}});
  AddMotion(library, "sysHide_0ms", {{0, K::STEPTIME, 1}, {0, K::A, 0}, {0, K::VA, 0}, {10, K::END, 1}});
  AddMotion(library, "sysFadein_250ms",
            {{0, K::STEPTIME, 1}, {0, K::A, 0}, {0, K::AMAX, 1}, {0, K::AMIN, 0}, {0, K::VA, 0},
             {10, K::VA, 0.03}, {20, K::END, 1}});
  AddMotion(library, "sysFadeout_250ms",
            {{0, K::STEPTIME, 1}, {0, K::A, 1}, {0, K::AMAX, 1}, {0, K::AMIN, 0}, {0, K::VA, 0},
             {10, K::VA, -0.03}, {20, K::END, 1}});
  AddMotion(library, "sysSndPlay",
            {{0, K::REALTIME, 1}, {0, K::X, 0}, {0, K::Y, 0}, {0, K::Z, 1}, {0, K::VOL, 1},
             {0, K::PLAY, 1}, {10, K::END, 1}});
  // The looping variants differ from the single ones in the PLAY value, -1 instead of 1.
  AddMotion(library, "sysSndLoopPlay",
            {{0, K::REALTIME, 1}, {0, K::X, 0}, {0, K::Y, 0}, {0, K::Z, 1}, {0, K::VOL, 1},
             {0, K::PLAY, -1}, {10, K::END, 1}});
  AddMotion(library, "sysSndStop",
            {{0, K::REALTIME, 1}, {0, K::X, 0}, {0, K::Y, 0}, {0, K::Z, 1}, {0, K::VOL, 0},
             {0, K::STOP, 1}, {10, K::END, 1}});
  AddMotion(library, "sysSndPlay_250ms",
            {{0, K::VVOL, 0}, {0, K::VOLMAX, 1}, {0, K::VOLMIN, 0}, {0, K::X, 0}, {0, K::Y, 0},
             {0, K::Z, 1}, {0, K::VOL, 0}, {0, K::PLAY, 1}, {10, K::VVOL, 0.008}, {20, K::END, 1}});
  AddMotion(library, "sysSndLoopPlay_250ms",
            {{0, K::STEPTIME, 1}, {0, K::VVOL, 0}, {0, K::VOLMAX, 1}, {0, K::VOLMIN, 0},
             {0, K::X, 0}, {0, K::Y, 0}, {0, K::Z, 1}, {0, K::VOL, 0}, {0, K::PLAY, -1},
             {10, K::VVOL, 0.008}, {20, K::END, 1}});
  // STOP has a frame of its own, after VVOL turns negative at 10 and before END at 20, so that the
  // volume can fall before the sound is cut.
  AddMotion(library, "sysSndStop_250ms",
            {{0, K::STEPTIME, 1}, {0, K::VVOL, 0}, {0, K::VOLMAX, 1}, {0, K::VOLMIN, 0},
             {0, K::X, 0}, {0, K::Y, 0}, {0, K::Z, 1}, {0, K::VOL, 1}, {10, K::VVOL, -0.008},
             {15, K::STOP, 1}, {20, K::END, 1}});
  // Stops at frame 0 and plays at frame 5, so a sound still running is ended before it starts
  // again.
  AddMotion(library, "sysSndPlay2",
            {{0, K::REALTIME, 1}, {0, K::X, 0}, {0, K::Y, 0}, {0, K::Z, 1}, {0, K::VOL, 1},
             {0, K::STOP, 1}, {5, K::PLAY, 1}, {10, K::END, 1}});
  // W and H start at 0 and grow by VW and VH; frame 10 then sets both to exactly 1. Unlike the
  // other motions with an END key, this one gives it the value 0.
  AddMotion(library, "sysShowTerop",
            {{0, K::STEPTIME, 1}, {0, K::ALIGNX, 1}, {0, K::ALIGNY, 1}, {0, K::WMAX, 1},
             {0, K::HMAX, 1}, {0, K::AMAX, 1}, {0, K::AMIN, 0}, {0, K::X, 72}, {0, K::Y, 54},
             {0, K::W, 0}, {0, K::H, 0}, {0, K::A, 1}, {0, K::R, 1}, {0, K::G, 1}, {0, K::B, 1},
             {0, K::VX, 0}, {0, K::VY, 0}, {0, K::VW, 0.25}, {0, K::VH, 0.25}, {0, K::VA, 0},
             {10, K::W, 1}, {10, K::H, 1}, {10, K::A, 1}, {20, K::END, 0}});
}

void StartLibraryMotion(MotionLibrary* library, MotionObject* object, int id) {
  if (library == nullptr || object == nullptr) return;
  // An id outside the library leaves the object's current motion as it is.
  if (id < 0 || static_cast<size_t>(id) >= library->motions.size()) return;
  // The object is given the address of the library's own list, not one built for it.
  object->StartMotion(&library->motions[static_cast<size_t>(id)]->keyframeList);
}
