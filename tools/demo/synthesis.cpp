/*
 * Computes the title music and two short interface sounds as interleaved stereo floats, from sine
 * waves alone. For the music, Pad, Bass and Bell add their notes into a LoopBuffer, where tails
 * that run past the end land at the start, so the piece repeats without a seam. Echoes are then
 * mixed into a second buffer, and the result is interleaved and scaled to a fixed peak. The two
 * interface sounds skip the loop and the scaling and set their levels directly.
 */
#include "synthesis.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace demo {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Twelve steps double the frequency: note 69 is 440 Hz, 81 is 880 Hz and 60 about 261.6 Hz.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Stereo frames written round a loop: a sample past the end lands at the start again.
class LoopBuffer {
 public:
  explicit LoopBuffer(size_t frames) : left_(frames), right_(frames) {}
  size_t Frames() const { return left_.size(); }
  // The square roots keep the summed power of both sides equal at any position; the centre gets
  // about 0.707 on each. A pan outside -1..1 would take the root of a negative number.
  void Add(size_t frame, double value, double pan) {  // pan -1 (left) .. 1 (right)
    const size_t i = frame % left_.size();
    left_[i] += static_cast<float>(value * std::sqrt((1 - pan) / 2));
    right_[i] += static_cast<float>(value * std::sqrt((1 + pan) / 2));
  }
  std::vector<float>& Left() { return left_; }
  std::vector<float>& Right() { return right_; }

 private:
  std::vector<float> left_, right_;
};

// A soft pad note: detuned sines with slow attack and release.
void Pad(LoopBuffer& out, size_t start, size_t length, int midi, double gain, double pan) {
  const double hz = NoteHz(midi);
  // The attack lasts 0.4 seconds. The release adds a full second after `length`, so a chord fades
  // out under the next one.
  const size_t attack = kSampleRate * 4 / 10, release = kSampleRate;
  for (size_t i = 0; i < length + release; ++i) {
    const double t = double(i) / kSampleRate;
    double env = std::min(1.0, double(i) / attack);
    if (i > length) env *= 1.0 - double(i - length) / release;
    // The second sine is 0.3 percent sharp and drifts against the first, a slow beat of about 0.8
    // Hz at note 60.
    const double v = std::sin(2 * kPi * hz * t) + 0.5 * std::sin(2 * kPi * hz * 1.003 * t + 1.0) +
                     0.25 * std::sin(2 * kPi * hz * 2.001 * t);
    // Squaring the envelope softens both ends: halfway through the attack the level is 0.25, not
    // 0.5.
    out.Add(start + i, gain * env * env * v, pan);
  }
}

// A plucked bass note: fundamental and a little octave, decaying.
void Bass(LoopBuffer& out, size_t start, int midi, double gain) {
  const double hz = NoteHz(midi);
  const size_t length = kSampleRate * 9 / 10;
  for (size_t i = 0; i < length; ++i) {
    const double t = double(i) / kSampleRate;
    // The short ramp avoids a click at the start, and the last factor brings the note down to zero
    // at its end, where the exponential alone would break off.
    const double env = std::min(1.0, i / 200.0) * std::exp(-t * 3.5) * (1.0 - double(i) / length);
    out.Add(start + i, gain * env * (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t)), 0);
  }
}

// A bell: a frequency-modulated sine with a quick decay.
void Bell(LoopBuffer& out, size_t start, int midi, double gain, double pan) {
  const double hz = NoteHz(midi);
  const size_t length = kSampleRate * 8 / 10;
  for (size_t i = 0; i < length; ++i) {
    const double t = double(i) / kSampleRate;
    const double env = std::min(1.0, i / 80.0) * std::exp(-t * 6.0) * (1.0 - double(i) / length);
    // The modulation decays faster than the volume, so the strike is bright and the ringing turns
    // into a plain sine.
    const double modulator = 1.2 * std::exp(-t * 8.0) * std::sin(2 * kPi * hz * 3.5 * t);
    out.Add(start + i, gain * env * std::sin(2 * kPi * hz * t + modulator), pan);
  }
}

// The right side must be at least as long as the left, whose length drives the loop.
std::vector<float> Interleave(const std::vector<float>& left, const std::vector<float>& right) {
  std::vector<float> samples(left.size() * 2);
  for (size_t i = 0; i < left.size(); ++i) {
    samples[2 * i] = left[i];
    samples[2 * i + 1] = right[i];
  }
  return samples;
}

void Normalise(std::vector<float>& samples, float peak) {
  float most = 0;
  for (float s : samples) most = std::max(most, std::fabs(s));
  // Silence has no peak to scale by and is left as it is.
  if (most > 0)
    for (float& s : samples) s *= peak / most;
}

}  // namespace

std::vector<float> TitleMusic() {
  constexpr size_t kBeat = kSampleRate * 2 / 3;  // 90 beats a minute
  constexpr size_t kBar = 4 * kBeat;
  // C, Am, F, G, C, Am, Dm, G: the last bar leads back to the first.
  const int chords[8][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62},
                            {60, 64, 67}, {57, 60, 64}, {50, 53, 57}, {55, 59, 62}};
  const int roots[8] = {36, 33, 29, 31, 36, 33, 26, 31};
  // Eight bars of four beats at two thirds of a second make about 21.3 seconds.
  LoopBuffer dry(8 * kBar);
  for (int bar = 0; bar < 8; ++bar) {
    const size_t at = bar * kBar;
    for (int n = 0; n < 3; ++n) Pad(dry, at, kBar, chords[bar][n], 0.10, (n - 1) * 0.5);
    Bass(dry, at, roots[bar], 0.35);
    Bass(dry, at + 2 * kBeat, roots[bar] + 12, 0.22);
    Bass(dry, at + 3 * kBeat + kBeat / 2, roots[bar] + 7, 0.15);
    // Eighth notes over the chord: up two octaves, the top note an octave higher again.
    const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};
    for (int step = 0; step < 8; ++step) {
      const int k = pattern[step];
      // A k of 3 stands for the chord's first note 24 steps up, so the first bar plays 72, 76, 79,
      // 84, 79, 76, 79, 84.
      const int note = k < 3 ? chords[bar][k] + 12 : chords[bar][0] + 24;
      Bell(dry, at + step * kBeat / 2, note, step % 2 ? 0.12 : 0.16, step % 2 ? 0.4 : -0.4);
    }
  }
  // Echoes a dotted eighth apart, alternating sides, read round the loop as well.
  LoopBuffer wet(dry.Frames());
  // Three quarters of a beat, or half a second.
  const size_t delay = kBeat * 3 / 4;
  const size_t frames = dry.Frames();
  // Echoes are read from the dry buffer and written to the wet one, so they are not echoed again.
  for (size_t i = 0; i < frames; ++i) {
    wet.Left()[i] += dry.Left()[i];
    wet.Right()[i] += dry.Right()[i];
    double gain = 1.0;
    for (int tap = 1; tap <= 4; ++tap) {
      gain *= 0.38;
      // The indices are unsigned, so `frames` is added before subtracting. With 100 frames and a
      // delay of 30, tap 4 at i = 5 reads 5 + 100 - 20 = 85.
      const size_t from = (i + frames - (tap * delay) % frames) % frames;
      const float mono = 0.5f * (dry.Left()[from] + dry.Right()[from]);
      (tap % 2 ? wet.Right() : wet.Left())[i] += static_cast<float>(gain * mono);
    }
  }
  std::vector<float> samples = Interleave(wet.Left(), wet.Right());
  Normalise(samples, 0.8f);
  return samples;
}

std::vector<float> HoverSound() {
  const size_t length = kSampleRate * 7 / 100;
  std::vector<float> left(length), right(length);
  for (size_t i = 0; i < length; ++i) {
    const double t = double(i) / kSampleRate;
    // Over the 0.07 seconds the decay falls below one percent, so the cut at the end is barely
    // heard.
    const double env = std::min(1.0, i / 60.0) * std::exp(-t / 0.015);
    const double v = env * (std::sin(2 * kPi * 1320 * t) + 0.3 * std::sin(2 * kPi * 2640 * t));
    left[i] = right[i] = static_cast<float>(0.4 * v);
  }
  return Interleave(left, right);
}

std::vector<float> ClickSound() {
  const size_t length = kSampleRate * 15 / 100;
  std::vector<float> left(length), right(length);
  for (size_t i = 0; i < length; ++i) {
    const double t = double(i) / kSampleRate;
    double v = 0;
    if (t < 0.06) v += std::min(1.0, i / 40.0) * std::exp(-t / 0.02) * std::sin(2 * kPi * 988 * t);
    // The second, higher tone starts while the first still fades, overlapping it by 0.02 seconds.
    // Its own clock u starts near zero, so its ramp and sine begin from silence.
    if (t >= 0.04) {
      const double u = t - 0.04;
      v += std::min(1.0, u * kSampleRate / 40.0) * std::exp(-u / 0.035) *
           std::sin(2 * kPi * 1480 * u);
    }
    left[i] = right[i] = static_cast<float>(0.55 * v);
  }
  return Interleave(left, right);
}

}  // namespace demo
