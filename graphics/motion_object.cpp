#include "graphics/motion_object.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

#include "graphics/motion_object_fields.h"
#include "graphics/random_spread.h"
#include "graphics/saturate.h"

namespace {

// Frames applied at most by one instant or skip application. A motion that jumps back with
// TIME and has no END would otherwise repeat for ever; real motions hold far fewer frames.
constexpr int kBulkFrameLimit = 10000;

// Integration steps run at most by one instant or skip application. The slowest system fade
// settles in 250 steps and a move across the whole bounds at one pixel a step in 2048; a motion
// that would take longer is left moving, and its later updates carry it on as they would have.
constexpr int kBulkStepLimit = 100000;

int32_t NextFrame(int32_t frame) {
  return frame < std::numeric_limits<int32_t>::max() ? frame + 1 : frame;
}

// The first frame at or after `from` that holds a keyframe, or nothing when none is left.
std::optional<int32_t> NextKeyframeFrame(const KeyframeList& list, int32_t from) {
  std::optional<int32_t> found;
  for (const Keyframe& entry : list.entries) {
    if (entry.frame >= from && (!found || entry.frame < *found)) found = entry.frame;
  }
  return found;
}

}  // namespace

MotionObject::MotionObject() : keyframeList(nullptr) {
  MotionObject::ResetParameters();
  MotionObject::RestartTimer();
}

void MotionObject::ClearMotion() { keyframeList = nullptr; }

void MotionObject::ResetParameters() {
  std::memset(settled, 0, sizeof settled);
  keyframesDue = 0;
  frame = 0;
  for (const KeywordField& entry : kMotionKeywordFields) {
    if (entry.field) this->*entry.field = 0.0;
    if (entry.integer) this->*entry.integer = 0;
  }
  END = SKIP = REALTIME = STEPTIME = 0;
  hitWidth = hitHeight = 0;
  instant = 0;
  W = H = R = G = B = VOL = 1.0;
  END = 1;
}

void MotionObject::SetMotionDefaults() {
  XMIN = YMIN = ZMIN = VXMIN = VYMIN = VZMIN = SXMIN = SYMIN = VSXMIN = VSYMIN = -1024.0;
  XMAX = YMAX = ZMAX = VXMAX = VYMAX = VZMAX = SXMAX = SYMAX = VSXMAX = VSYMAX = 1024.0;
  WMIN = HMIN = VWMIN = VHMIN = -1.0;
  WMAX = HMAX = VWMAX = VHMAX = 2.0;
  TMIN = VTMIN = -1.0;
  TMAX = VTMAX = 1.0;
  AMIN = RMIN = GMIN = BMIN = 0.0;
  AMAX = RMAX = GMAX = BMAX = 1.0;
  VAMIN = VRMIN = VGMIN = VBMIN = -1.0;
  VAMAX = VRMAX = VGMAX = VBMAX = 1.0;
  VOLMIN = -1.0;
  VOLMAX = 1.0;
  WAIT = 0.0;
  frame = 0;
  STEPTIME = 1;
  REALTIME = 0;
  END = 0;
  keyframesDue = 1;
  std::memset(settled, 0, sizeof settled);
}

void MotionObject::StartMotion(KeyframeList* list) {
  keyframeList = list;
  SetMotionDefaults();
}

void MotionObject::RestartTimer() {
  timer.Start();
  timer.Resume();
}

void MotionObject::Restart() {
  const uint8_t skip = SKIP;
  ResetParameters();
  SetMotionDefaults();
  SKIP = skip;
}

bool MotionObject::IsFinished() { return END != 0; }

D3DCOLOR MotionObject::PackedColour() const {
  auto channel = [](double factor) {
    return static_cast<uint32_t>(std::clamp(SaturateToInt(factor * 255), 0, 255));
  };
  return (channel(A) << 24) | (channel(R) << 16) | (channel(G) << 8) | channel(B);
}

void MotionObject::ApplyKeyframe(int keyword, double value) {
  if (keyword < 0 || keyword >= kMotionKeywordCount) return;
  const KeywordField& entry = kMotionKeywordFields[static_cast<size_t>(keyword)];
  switch (entry.effect) {
    case KeywordEffect::None:
      break;
    case KeywordEffect::Set:
      this->*entry.field = value;
      break;
    case KeywordEffect::SetWithSpread:
      this->*entry.field = value + RandomSpread() * this->*entry.spread;
      break;
    case KeywordEffect::SetInteger:
      this->*entry.integer = SaturateToInt(value);
      break;
    case KeywordEffect::Time: {
      // The next frame is value.
      const int64_t next = SaturateToInt(value);
      frame = static_cast<int32_t>(std::max<int64_t>(next - 1, std::numeric_limits<int32_t>::min()));
      break;
    }
    case KeywordEffect::End:
      END = 1;
      REALTIME = 0;
      STEPTIME = 1;
      break;
    case KeywordEffect::Skip:
      SKIP = 1;
      break;
    case KeywordEffect::RealTime:
      REALTIME = 1;
      STEPTIME = 0;
      break;
    case KeywordEffect::StepTime:
      STEPTIME = 1;
      REALTIME = 0;
      break;
    case KeywordEffect::Wait:
      WAIT = value + RandomSpread() * RWAIT;
      timer.Lap();
      break;
    case KeywordEffect::RandomWait:
      RWAIT = value;
      timer.Lap();
      break;
  }
}

void MotionObject::ApplyFrame() {
  // A TIME keyframe moves the frame counter; the search goes on for the frame it started with.
  for (Keyframe* key = keyframeList->FindFirst(frame); key; key = keyframeList->FindNext())
    ApplyKeyframe(key->keyword, key->value);
}

void MotionObject::ApplyThroughToEnd() {
  if (END == 1 || !keyframeList) return;
  // The motion as it would play, without its waits: in step time each frame's movements run
  // until every quantity has settled before the next frame is applied, in real time the
  // quantities move once for every frame that passes; so the motion ends where it ends when it
  // plays (a fade-in at its upper bound, a fade-out at its lower one). Frames without keyframes
  // change nothing else, so the counter jumps straight to the next frame that holds one; once none
  // is left at or after the counter (a motion without END), or after kBulkFrameLimit frames (one
  // that loops back with TIME), the loop stops with END as the motion left it.
  int steps = 0;
  for (int applied = 0; END != 1 && applied < kBulkFrameLimit; ++applied) {
    const std::optional<int32_t> next = NextKeyframeFrame(*keyframeList, frame);
    if (!next) break;
    if (REALTIME) {
      for (int32_t passing = frame; passing < *next && steps < kBulkStepLimit; ++passing, ++steps)
        IntegrateRealTimeQuantities();
    }
    frame = *next;
    ApplyFrame();
    // The END frame's own movement is the integration of the update that applied it.
    if (END != 1 && steps < kBulkStepLimit) {
      if (STEPTIME) {
        while (++steps < kBulkStepLimit && !IntegrateStepTimeQuantities()) {
        }
      } else {
        IntegrateRealTimeQuantities();
        ++steps;
      }
    }
    frame = NextFrame(frame);
  }
}

bool MotionObject::IntegrateStepTimeQuantities() {
  bool allSettled = true;
  for (size_t i = 0; i < kIntegrationRows.size(); ++i) {
    const IntegrationRow& row = kIntegrationRows[i];
    double& quantity = this->*row.quantity;
    const double velocity = this->*row.velocity;
    if (velocity != 0.0) {
      quantity += velocity;
      settled[i] = 0;
    } else {
      settled[i] = 1;
    }
    if (quantity >= this->*row.max) {
      quantity = this->*row.max;
      settled[i] = 1;
    } else if (quantity <= this->*row.min) {
      quantity = this->*row.min;
      settled[i] = 1;
    }
    if (!settled[i]) allSettled = false;
  }
  return allSettled;
}

void MotionObject::IntegrateStepTime() {
  keyframesDue = IntegrateStepTimeQuantities() ? 1 : 0;
  if ((keyframesDue == 1 && WAIT <= 0) || SKIP) frame = NextFrame(frame);
}

void MotionObject::IntegrateRealTimeQuantities() {
  for (const IntegrationRow& row : kIntegrationRows) {
    double& quantity = this->*row.quantity;
    quantity += this->*row.velocity;
    if (row.unitInRealTime) quantity = std::clamp(quantity, 0.0, 1.0);
  }
}

void MotionObject::IntegrateRealTime() {
  IntegrateRealTimeQuantities();
  if (WAIT <= 0) frame = NextFrame(frame);
}

void MotionObject::Update() {
  if (WAIT > 0 && (SKIP || timer.PeekLap() >= WAIT)) {
    WAIT = 0;
    timer.Lap();
    frame = NextFrame(frame);
  }

  if (instant != 0 || SKIP) {
    ApplyThroughToEnd();
  } else if (keyframeList && WAIT <= 0 && keyframesDue == 1) {
    ApplyFrame();
  }

  if (STEPTIME)
    IntegrateStepTime();
  else
    IntegrateRealTime();
}
