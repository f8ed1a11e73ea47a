// The keyword names of motion keyframes and their numbers: one family per animated quantity
// (value, bounds, velocity with its bounds, acceleration, spreads), then the layout, sound and
// control keywords. Keyframes store the numbers; scripts and the system motions use the names.
#pragma once

#include <array>
#include <string>

enum class MotionKeyword : int {
  // position
  X, Y, Z, XMIN, YMIN, ZMIN, XMAX, YMAX, ZMAX, VX, VY, VZ, VXMIN, VYMIN, VZMIN, VXMAX, VYMAX, VZMAX,
  AX, AY, AZ, RX, RY, RZ, RVX, RVY, RVZ,
  // scale
  W, H, WMIN, HMIN, WMAX, HMAX, VW, VH, VWMIN, VHMIN, VWMAX, VHMAX, AW, AH, RW, RH, RVW, RVH,
  // source offset
  SX, SY, SXMIN, SYMIN, SXMAX, SYMAX, VSX, VSY, VSXMIN, VSYMIN, VSXMAX, VSYMAX, ASX, ASY, RSX, RSY,
  RVSX, RVSY,
  // rotation
  T, TMIN, TMAX, VT, VTMIN, VTMAX, AT, RT, RVT,
  // colour
  A, R, G, B, AMIN, RMIN, GMIN, BMIN, AMAX, RMAX, GMAX, BMAX, VA, VR, VG, VB, VAMIN, VRMIN, VGMIN,
  VBMIN, VAMAX, VRMAX, VGMAX, VBMAX, AA, AR, AG, AB, RA, RR, RG, RB, RVA, RVR, RVG, RVB,
  // layout
  INDEX, ALIGNX, ALIGNY,
  // sound
  PLAY, PLAY2, STOP, VOL, VOLMIN, VOLMAX, VVOL,
  // control
  TIME, END, SKIP, REALTIME, STEPTIME, WAIT, RWAIT, NONE,
};

inline constexpr int kMotionKeywordCount = 126;
static_assert(static_cast<int>(MotionKeyword::NONE) == kMotionKeywordCount - 1);

// The names, indexed by MotionKeyword.
extern const std::array<const char*, kMotionKeywordCount> MotionKeywordTable;

// The number of the keyword spelt exactly as name (case matters), or -1.
int FindMotionKeyword(const std::string& name);
