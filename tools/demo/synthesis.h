// The synthesised sounds of the demo data: the title music and the two interface sounds.
// All are 44,100 Hz stereo, interleaved floats in -1..1.
#pragma once

#include <vector>

namespace demo {

constexpr int kSampleRate = 44100;

// Eight bars at 90 beats a minute (21.33 s) of pad chords, bass and a bell arpeggio. Every note
// and echo that runs past the end wraps round to the start, so the file loops without a seam.
std::vector<float> TitleMusic();

// The pointer coming to rest on a button: a short soft tick.
std::vector<float> HoverSound();
// A button pressed: two rising tones.
std::vector<float> ClickSound();

}  // namespace demo
