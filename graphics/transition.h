// Transitions between layers: a layer given a transition passes its image to a target layer
// when its motion ends (Cross), or reveals it strip by strip or cell by cell and passes it on
// when the effect completes (Blind). The working block holds the progress of a Blind effect.
#pragma once

#include <cstdint>
#include <optional>

enum class TransitionKind : int32_t {
  None = 0,
  Cross = 1,
  Blind = 2,
};

// The kind a script names: "Cross" or "Blind", byte for byte; None for any other text (null
// included).
TransitionKind TransitionKindByName(const char* name);

// Layer::handOver: whether the image still has to pass to the target layer.
enum class HandOverState : int32_t {
  None = 0,
  Pending = 1,  // at the next update of the group
  Done = 2,
};

enum class BlindPattern : int32_t {
  StripsFromLeft = 0,
  StripsFromRight = 1,
  CombFromLeft = 2,
  CombFromRight = 3,
  CombFromLeftEarlyAcceleration = 4,
  StaggeredCells = 5,
  CellLines = 6,
};

inline constexpr int kBlindCountSlots = 16;  // strip sets that the strip patterns can track

// Patterns 5 and 6 keep their progress in the first entries of `counts`.
enum CellSlot : int {
  kCellPhase = 0,
  kCellUnused = 1,     // holds 25; nothing reads it
  kCellProgress = 2,   // v
  kCellSize = 3,       // 32
  kCellStep = 4,
};
inline constexpr int kCellCount = 32;
inline constexpr int kCellWidth = 32;
inline constexpr int kCellUnusedValue = 25;

// The working block of a Blind effect; all zero before the effect starts.
struct TransitionState {
  int32_t completedSets;                // sets found complete in the current draw
  int32_t counts[kBlindCountSlots];     // per set, the strips revealed so far
  int32_t currentSet;                   // the set whose count the next step raises
  int32_t offset;                       // offset of the set being drawn
  int32_t frameCounter;                 // draws since the last step
};

// How the strip patterns (0 to 4) take their steps.
enum class BlindAcceleration : uint8_t {
  EveryFourthStrip,  // when the current set's count is a multiple of 4
  AfterQuarter,      // when the current set's count is above N / 4
};
struct StripPatternRule {
  BlindAcceleration acceleration;
  bool countsAfterCompletion;  // the draw counter still advances on the completing draw
};
// The rule of a strip pattern, or nothing for the cell patterns and unknown values.
std::optional<StripPatternRule> StripPatternRuleOf(int32_t pattern);
