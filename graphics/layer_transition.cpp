// The Blind effect of a layer: each draw advances it by one frame and draws what it has
// revealed so far. Strip patterns (0 to 4) take a step every blindDelay draws; cell patterns
// (5 and 6) advance on every draw. Every strip and cell is drawn at the same position of the
// screen and of the image, through the layer's transform.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "graphics/layer.h"
#include "graphics/saturate.h"
#include "graphics/tiled_texture.h"

namespace {

int32_t SaturatingSubtract(int32_t a, int32_t b) {
  const int64_t difference = static_cast<int64_t>(a) - b;
  return static_cast<int32_t>(std::clamp<int64_t>(difference, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

}  // namespace

void Layer::DrawTransition() {
  switch (static_cast<BlindPattern>(blindPattern)) {
    case BlindPattern::StripsFromLeft:
    case BlindPattern::StripsFromRight:
    case BlindPattern::CombFromLeft:
    case BlindPattern::CombFromRight:
    case BlindPattern::CombFromLeftEarlyAcceleration:
      DrawStripPattern();
      break;
    case BlindPattern::StaggeredCells:
    case BlindPattern::CellLines:
      DrawCellPattern();
      break;
    default:  // any other pattern draws nothing
      break;
  }
}

void Layer::DrawStripPattern() {
  const StripPatternRule rule = *StripPatternRuleOf(blindPattern);
  TransitionState& state = transitionState;

  // A step: the current set gets one more strip, and at some steps the delay shortens. Once the
  // strip patterns have completed, the current set lies past the last set, which may be past the
  // table: there is nothing left to step then.
  if (state.frameCounter >= blindDelay && state.currentSet >= 0 &&
      state.currentSet < kBlindCountSlots) {
    int32_t& count = state.counts[state.currentSet];
    const bool accelerate = rule.acceleration == BlindAcceleration::EveryFourthStrip
                                ? count % 4 == 0
                                : count > blindCount / 4;
    if (accelerate) blindDelay = SaturatingSubtract(blindDelay, blindAccel);
    count += 1;
    state.frameCounter = 0;
  }

  const auto pattern = static_cast<BlindPattern>(blindPattern);
  const bool stripSets =
      pattern == BlindPattern::StripsFromLeft || pattern == BlindPattern::StripsFromRight;
  // The strip sets each keep a count in the table, so there are at most as many sets as slots.
  const int32_t n = stripSets ? std::min(blindCount, kBlindCountSlots) : blindCount;
  if (n <= 0) {
    // No effect: the whole image, every frame, until the motion ends.
    DrawWholeImage();
    return;
  }

  bool completed = false;
  switch (pattern) {
    case BlindPattern::StripsFromLeft: completed = DrawStripSets(false, n); break;
    case BlindPattern::StripsFromRight: completed = DrawStripSets(true, n); break;
    case BlindPattern::CombFromRight: completed = DrawComb(true, n); break;
    default: completed = DrawComb(false, n); break;
  }
  if (completed) {
    blindCount = 0;
    handOver = HandOverState::Pending;
  }
  if (!completed || rule.countsAfterCompletion) state.frameCounter += 1;
}

// Set s is the strips s·S + m·N·S from the left edge of the area (from the right: the strips
// aw − m·N·S + s·S), m = 0, 1, 2 ...; each set shows as many strips as its count, and once one
// reaches across the area the set is complete and the next set is current.
bool Layer::DrawStripSets(bool fromRight, int32_t sets) {
  TransitionState& state = transitionState;
  const double width = blindWidth;
  const double period = static_cast<double>(sets) * width;  // N·S
  state.completedSets = 0;
  for (int32_t s = 0; s <= state.currentSet && s < sets; ++s) {
    state.offset = SaturateToInt(s * width);
    for (int32_t m = 0; m < state.counts[s]; ++m) {
      const double x = fromRight ? areaX + areaWidth - m * period + s * width
                                 : areaX + s * width + m * period;
      DrawStrip(x, width);
      const double reach = (m + 1.0) * period;
      if (fromRight ? reach > areaWidth : reach >= areaWidth) {
        state.completedSets += 1;
        state.currentSet = state.completedSets;
        break;
      }
    }
  }
  return state.completedSets >= sets;
}

// First every other strip appears, one a step, until there are N of them; then the comb of N
// strips slides on by two strips a step behind a solid block that grows from the edge, until
// the block covers the area.
bool Layer::DrawComb(bool fromRight, int32_t strips) {
  TransitionState& state = transitionState;
  const double width = blindWidth;
  const double pitch = 2.0 * width;
  const double right = areaX + areaWidth;
  if (state.counts[0] < strips) {
    for (int32_t m = 0; m < state.counts[0] && m * pitch < areaWidth; ++m)
      DrawStrip(fromRight ? right - m * pitch : areaX + m * pitch, width);
    return false;
  }
  state.currentSet = 1;
  const double wiped = state.counts[1] * pitch;
  for (int32_t m = 0; m < strips && m * pitch < areaWidth; ++m)
    DrawStrip(fromRight ? right - m * pitch - wiped : areaX + wiped + m * pitch, width);
  DrawStrip(fromRight ? right - wiped : areaX, wiped);
  return wiped >= areaWidth;
}

// 32 cells of 32 pixels from the left edge of the area. In the first phase the cells open from
// their left edges (pattern 5, one pixel later per cell) or show a line each (pattern 6), one
// more cell a frame; in the second every cell widens until it covers its neighbour's start.
void Layer::DrawCellPattern() {
  int32_t* cells = transitionState.counts;
  const bool staggered = static_cast<BlindPattern>(blindPattern) == BlindPattern::StaggeredCells;
  const int32_t speed = blindCount;
  int32_t& phase = cells[kCellPhase];
  int32_t& progress = cells[kCellProgress];
  int32_t& step = cells[kCellStep];
  const auto advance = [&] {
    progress = speed > 1 ? step / (speed - 1) : step;
    step += 1;
  };
  const auto complete = [&] {
    blindCount = 0;
    handOver = HandOverState::Pending;
  };

  switch (phase) {
    case 0:
      phase = 1;
      cells[kCellUnused] = kCellUnusedValue;
      progress = 0;
      cells[kCellSize] = kCellWidth;
      step = 0;
      break;
    case 1:
      for (int32_t i = 0; i < progress; ++i)
        DrawStrip(areaX + static_cast<double>(kCellWidth) * i,
                  staggered ? static_cast<double>(progress) - i + 1 : 1.0);
      if (progress >= kCellCount) {
        phase = 2;
        progress = 0;
        step = 0;
      } else if (staggered && speed <= 0) {
        progress = 0;
        step = 0;
        complete();
      } else {
        advance();
      }
      break;
    case 2:
      for (int32_t i = 0; i < kCellCount; ++i)
        DrawStrip(areaX + static_cast<double>(kCellWidth) * i,
                  static_cast<double>(progress) - i + kCellCount + 1);
      if (progress >= kCellCount) {
        phase = 3;
        progress = 0;
        step = 0;
        complete();
      } else {
        advance();
      }
      break;
    case 3:
      if (staggered) DrawWholeImage();
      break;
    default:
      break;
  }
}

void Layer::DrawStrip(double x, double width) {
  texture->DrawRect(x, areaY, SaturateToInt(x), SaturateToInt(areaY), SaturateToInt(width),
                    areaHeight, PackedColour(), &transform, static_cast<Alignment>(ALIGNX),
                    static_cast<Alignment>(ALIGNY));
}

void Layer::DrawWholeImage() {
  texture->DrawWhole(X, Y, PackedColour(), &transform, static_cast<Alignment>(ALIGNX),
                     static_cast<Alignment>(ALIGNY));
}
