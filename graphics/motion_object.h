// The animated state of everything that moves on screen (every layer and every text character):
// 25 integrated quantities with velocities, accelerations, bounds and random spreads, a wait, the
// drawing alignment and the control flags. Update, once per game frame, applies the keyframes of
// the current motion frame and then integrates.
//
// Time modes: in step time (the default) the motion frame advances only once every quantity has
// settled (no velocity, or stopped at a bound); in real time it advances on every update and only
// the colour and volume quantities are held to 0..1.
#pragma once

#include <cstdint>

#include "framework/perf_timer.h"
#include "graphics/motion.h"
#include "platform/d3d8.h"

inline constexpr int kIntegratedQuantityCount = 25;

class MotionObject {
 public:
  // Timer constructed, no motion, reset values, timer restarted.
  MotionObject();
  virtual ~MotionObject() = default;

  virtual void ClearMotion();
  // Every quantity, bound, velocity, spread, the wait, the frame, the flags and the hit size to
  // 0, then W = H = R = G = B = VOL = 1 and END = 1. The motion and the timer stay.
  virtual void ResetParameters();
  // Binds list and starts it from frame 0 with the motion defaults; the quantities, velocities,
  // accelerations and spreads, RWAIT, INDEX, the alignments, SKIP, instant and the hit size carry
  // over from the previous motion.
  virtual void StartMotion(KeyframeList* list);
  virtual void RestartTimer();
  // Resets everything but SKIP and starts the bound motion again from frame 0.
  virtual void Restart();
  virtual void Update();
  virtual bool IsFinished();

  // The diffuse colour from A, R, G and B: each factor times 255, truncated and held to 0..255.
  D3DCOLOR PackedColour() const;

  PerfTimer timer;
  KeyframeList* keyframeList;  // not owned
  uint8_t settled[kIntegratedQuantityCount];
  uint8_t keyframesDue;
  int32_t frame;

  // One field per keyword, in keyword order.
  double X, Y, Z, XMIN, YMIN, ZMIN, XMAX, YMAX, ZMAX, VX, VY, VZ, VXMIN, VYMIN, VZMIN, VXMAX, VYMAX,
      VZMAX, AX, AY, AZ, RX, RY, RZ, RVX, RVY, RVZ;
  double W, H, WMIN, HMIN, WMAX, HMAX, VW, VH, VWMIN, VHMIN, VWMAX, VHMAX, AW, AH, RW, RH, RVW, RVH;
  double SX, SY, SXMIN, SYMIN, SXMAX, SYMAX, VSX, VSY, VSXMIN, VSYMIN, VSXMAX, VSYMAX, ASX, ASY,
      RSX, RSY, RVSX, RVSY;
  double T, TMIN, TMAX, VT, VTMIN, VTMAX, AT, RT, RVT;
  double A, R, G, B, AMIN, RMIN, GMIN, BMIN, AMAX, RMAX, GMAX, BMAX, VA, VR, VG, VB, VAMIN, VRMIN,
      VGMIN, VBMIN, VAMAX, VRMAX, VGMAX, VBMAX, AA, AR, AG, AB, RA, RR, RG, RB, RVA, RVR, RVG, RVB;
  double VOL, VOLMIN, VOLMAX, VVOL;
  double WAIT;   // seconds
  double RWAIT;  // spread of WAIT
  int32_t INDEX;
  int32_t ALIGNX;  // an Alignment
  int32_t ALIGNY;  // an Alignment
  uint8_t END;
  uint8_t SKIP;
  uint8_t REALTIME;
  uint8_t STEPTIME;
  int32_t hitWidth;   // kept by the screens and the script object; motions leave it alone
  int32_t hitHeight;
  int32_t instant;  // 1 = apply the whole motion at once

 private:
  void SetMotionDefaults();
  void ApplyKeyframe(int keyword, double value);
  // The keyframes of the current frame, in list order.
  void ApplyFrame();
  // Instant and skip application: frame after frame until END, each frame's movements run out.
  void ApplyThroughToEnd();
  // One step of every quantity; true when all have settled. The frame counter is left alone.
  bool IntegrateStepTimeQuantities();
  void IntegrateRealTimeQuantities();
  void IntegrateStepTime();
  void IntegrateRealTime();
};
