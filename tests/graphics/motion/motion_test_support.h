// Shared set-up of the motion tests: a virtual clock, the runtime's generator at its first value,
// one motion to fill with keyframes by name and one object to play it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/motion.h"
#include "graphics/motion_keywords.h"
#include "graphics/motion_object.h"
#include "platform/crt.h"
#include "platform/testing/platform.h"

namespace motion_test {

// The n-th value of an unseeded generator, as RandomSpread gives it.
inline double Spread(int n) {
  static const int kFirst[] = {41, 18467, 6334};
  return kFirst[n - 1] * (1.0 / 32767) - 0.5;
}

struct VirtualClockOn {
  VirtualClockOn() {
    platform::testing::UseVirtualClock(true);
    platform::testing::SetVirtualTimeNs(1'000'000'000);
    crt::srand(1);
  }
};

class MotionTest : public ::testing::Test {
 protected:
  void Key(int frame, const char* keyword, double value) {
    const int index = FindMotionKeyword(keyword);
    ASSERT_GE(index, 0) << keyword;
    ASSERT_NE(motion.keyframeList.Add(frame, index, value), nullptr);
  }
  void Start() { object.StartMotion(&motion.keyframeList); }
  void Updates(int count) {
    for (int i = 0; i < count; ++i) object.Update();
  }
  // The system fade-in: invisible at frame 0, VA 0.03 from frame 10, END at frame 20.
  void FadeIn() {
    Key(0, "A", 0.0);
    Key(0, "VA", 0.0);
    Key(10, "VA", 0.03);
    Key(20, "END", 0.0);
  }

  VirtualClockOn clock;  // first, so that the object's timer is made on the virtual clock
  Motion motion;
  MotionObject object;
};

struct DoubleField {
  const char* name;
  double MotionObject::*member;
};

// Every double of a motion object, named as its keyword.
#define MOTION_FIELD(name) DoubleField{#name, &MotionObject::name}
inline const std::vector<DoubleField>& AllDoubleFields() {
  static const std::vector<DoubleField> fields = {
      MOTION_FIELD(X), MOTION_FIELD(Y), MOTION_FIELD(Z), MOTION_FIELD(XMIN), MOTION_FIELD(YMIN),
      MOTION_FIELD(ZMIN), MOTION_FIELD(XMAX), MOTION_FIELD(YMAX), MOTION_FIELD(ZMAX),
      MOTION_FIELD(VX), MOTION_FIELD(VY), MOTION_FIELD(VZ), MOTION_FIELD(VXMIN),
      MOTION_FIELD(VYMIN), MOTION_FIELD(VZMIN), MOTION_FIELD(VXMAX), MOTION_FIELD(VYMAX),
      MOTION_FIELD(VZMAX), MOTION_FIELD(AX), MOTION_FIELD(AY), MOTION_FIELD(AZ), MOTION_FIELD(RX),
      MOTION_FIELD(RY), MOTION_FIELD(RZ), MOTION_FIELD(RVX), MOTION_FIELD(RVY), MOTION_FIELD(RVZ),
      MOTION_FIELD(W), MOTION_FIELD(H), MOTION_FIELD(WMIN), MOTION_FIELD(HMIN),
      MOTION_FIELD(WMAX), MOTION_FIELD(HMAX), MOTION_FIELD(VW), MOTION_FIELD(VH),
      MOTION_FIELD(VWMIN), MOTION_FIELD(VHMIN), MOTION_FIELD(VWMAX), MOTION_FIELD(VHMAX),
      MOTION_FIELD(AW), MOTION_FIELD(AH), MOTION_FIELD(RW), MOTION_FIELD(RH), MOTION_FIELD(RVW),
      MOTION_FIELD(RVH), MOTION_FIELD(SX), MOTION_FIELD(SY), MOTION_FIELD(SXMIN),
      MOTION_FIELD(SYMIN), MOTION_FIELD(SXMAX), MOTION_FIELD(SYMAX), MOTION_FIELD(VSX),
      MOTION_FIELD(VSY), MOTION_FIELD(VSXMIN), MOTION_FIELD(VSYMIN), MOTION_FIELD(VSXMAX),
      MOTION_FIELD(VSYMAX), MOTION_FIELD(ASX), MOTION_FIELD(ASY), MOTION_FIELD(RSX),
      MOTION_FIELD(RSY), MOTION_FIELD(RVSX), MOTION_FIELD(RVSY), MOTION_FIELD(T),
      MOTION_FIELD(TMIN), MOTION_FIELD(TMAX), MOTION_FIELD(VT), MOTION_FIELD(VTMIN),
      MOTION_FIELD(VTMAX), MOTION_FIELD(AT), MOTION_FIELD(RT), MOTION_FIELD(RVT), MOTION_FIELD(A),
      MOTION_FIELD(R), MOTION_FIELD(G), MOTION_FIELD(B), MOTION_FIELD(AMIN), MOTION_FIELD(RMIN),
      MOTION_FIELD(GMIN), MOTION_FIELD(BMIN), MOTION_FIELD(AMAX), MOTION_FIELD(RMAX),
      MOTION_FIELD(GMAX), MOTION_FIELD(BMAX), MOTION_FIELD(VA), MOTION_FIELD(VR),
      MOTION_FIELD(VG), MOTION_FIELD(VB), MOTION_FIELD(VAMIN), MOTION_FIELD(VRMIN),
      MOTION_FIELD(VGMIN), MOTION_FIELD(VBMIN), MOTION_FIELD(VAMAX), MOTION_FIELD(VRMAX),
      MOTION_FIELD(VGMAX), MOTION_FIELD(VBMAX), MOTION_FIELD(AA), MOTION_FIELD(AR),
      MOTION_FIELD(AG), MOTION_FIELD(AB), MOTION_FIELD(RA), MOTION_FIELD(RR), MOTION_FIELD(RG),
      MOTION_FIELD(RB), MOTION_FIELD(RVA), MOTION_FIELD(RVR), MOTION_FIELD(RVG),
      MOTION_FIELD(RVB), MOTION_FIELD(VOL), MOTION_FIELD(VOLMIN), MOTION_FIELD(VOLMAX),
      MOTION_FIELD(VVOL), MOTION_FIELD(WAIT), MOTION_FIELD(RWAIT),
  };
  return fields;
}
#undef MOTION_FIELD

}  // namespace motion_test
