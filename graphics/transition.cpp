#include "graphics/transition.h"

#include <array>
#include <cstring>

namespace {

struct NamedKind {
  const char* name;
  TransitionKind kind;
};
constexpr std::array<NamedKind, 2> kKindNames = {{
    {"Cross", TransitionKind::Cross},
    {"Blind", TransitionKind::Blind},
}};

// Patterns 0 to 4 in order.
constexpr std::array<StripPatternRule, 5> kStripPatternRules = {{
    {BlindAcceleration::EveryFourthStrip, true},   // strips from the left
    {BlindAcceleration::EveryFourthStrip, true},   // strips from the right
    {BlindAcceleration::EveryFourthStrip, false},  // comb and wipe from the left
    {BlindAcceleration::EveryFourthStrip, false},  // comb and wipe from the right
    {BlindAcceleration::AfterQuarter, false},      // comb and wipe from the left, accelerated early
}};

}  // namespace

TransitionKind TransitionKindByName(const char* name) {
  if (name == nullptr) return TransitionKind::None;
  for (const NamedKind& entry : kKindNames) {
    if (std::strcmp(entry.name, name) == 0) return entry.kind;
  }
  return TransitionKind::None;
}

std::optional<StripPatternRule> StripPatternRuleOf(int32_t pattern) {
  if (pattern < 0 || pattern >= static_cast<int32_t>(kStripPatternRules.size())) return std::nullopt;
  return kStripPatternRules[static_cast<size_t>(pattern)];
}
