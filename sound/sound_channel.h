// The volume channels a sound is mapped with, and the game's volume range.
#pragma once

// Volumes are hundredths of a decibel: 0 is full volume, SoundVolumeMin the game's silence.
inline constexpr int SoundVolumeMax = 0;
inline constexpr int SoundVolumeMin = -9600;

// Which of the sound manager's factors a sound's volumes go through; fixed when the sound is
// loaded or opened. Passed around as a plain int.
struct SoundChannel {
  enum : int {
    System = 0,  // the hover and click sounds
    Se = 1,      // scenario sound effects
    Bgm = 2,     // music
    Voice = 3,   // voices and backlog voices
  };
};
