// The sixteen system motions: named motions with the fixed ids 0 to 15 that the screens start by
// id and that scripts find by name. The start-up screen builds them into the motion library
// first, so that a script's first motion gets id 16.
#pragma once

class MotionLibrary;
class MotionObject;

struct SystemMotion {
  enum : int {
    ResetParam = 0,      // "sysResetParam"
    Fadein500ms = 1,     // "sysFadein_500ms"
    Fadeout500ms = 2,    // "sysFadeout_500ms"
    TimeWait3000ms = 3,  // "sysTimeWait_3000ms"
    Show0ms = 4,         // "sysShow_0ms"
    Hide0ms = 5,         // "sysHide_0ms"
    Fadein250ms = 6,     // "sysFadein_250ms"
    Fadeout250ms = 7,    // "sysFadeout_250ms"
    SndPlay = 8,
    SndLoopPlay = 9,
    SndStop = 10,
    SndPlay250ms = 11,
    SndLoopPlay250ms = 12,
    SndStop250ms = 13,
    SndPlay2 = 14,
    ShowTerop = 15,      // "sysShowTerop"
  };
  static constexpr int Count = 16;
};

// Adds the sixteen system motions with their keyframes, in id order, to the library. Their ids
// are 0 to 15 when the library is empty before.
void AddSystemMotions(MotionLibrary& library);

// Starts the motion with that id of the library on the object; nothing when there is no such
// motion.
void StartLibraryMotion(MotionLibrary* library, MotionObject* object, int id);
