// Which member of a motion object each keyword sets, and how; and the rows of the per-frame
// integration in their order.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/motion_keywords.h"
#include "graphics/motion_object.h"

enum class KeywordEffect : uint8_t {
  None,           // the keyword sets nothing
  Set,            // field := v
  SetWithSpread,  // field := v + RandomSpread() * spread
  SetInteger,     // integer field := v truncated
  Time,
  End,
  Skip,
  RealTime,
  StepTime,
  Wait,
  RandomWait,
};

struct KeywordField {
  KeywordEffect effect;
  // The double the keyword names (also for keywords without effect, so that a reset reaches
  // every field); null for the integer and control keywords without one.
  double MotionObject::*field;
  double MotionObject::*spread;
  int32_t MotionObject::*integer;
};

extern const std::array<KeywordField, kMotionKeywordCount> kMotionKeywordFields;

struct IntegrationRow {
  double MotionObject::*quantity;
  double MotionObject::*velocity;
  double MotionObject::*min;  // step-time bounds
  double MotionObject::*max;
  bool unitInRealTime;  // held to 0..1 right after its sum in real time
};

extern const std::array<IntegrationRow, kIntegratedQuantityCount> kIntegrationRows;
