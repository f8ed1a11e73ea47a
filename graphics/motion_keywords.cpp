/*
 * Turns keyword names into numbers by a linear search through one table. The index found is the
 * MotionKeyword value that keyframes store, and MotionObject indexes its own field table with it,
 * so the orders must agree.
 */
#include "graphics/motion_keywords.h"

#include <cstring>

// Names match MotionKeyword by position alone: X is 0, Y is 1 and NONE is 125. One name too many
// does not compile, but one too few would leave a null last entry, which strlen below cannot take.
const std::array<const char*, kMotionKeywordCount> MotionKeywordTable = {
    "X",      "Y",      "Z",      "XMIN",   "YMIN",   "ZMIN",     "XMAX",     "YMAX",  "ZMAX",
    "VX",     "VY",     "VZ",     "VXMIN",  "VYMIN",  "VZMIN",    "VXMAX",    "VYMAX", "VZMAX",
    "AX",     "AY",     "AZ",     "RX",     "RY",     "RZ",       "RVX",      "RVY",   "RVZ",
    "W",      "H",      "WMIN",   "HMIN",   "WMAX",   "HMAX",     "VW",       "VH",    "VWMIN",
    "VHMIN",  "VWMAX",  "VHMAX",  "AW",     "AH",     "RW",       "RH",       "RVW",   "RVH",
    "SX",     "SY",     "SXMIN",  "SYMIN",  "SXMAX",  "SYMAX",    "VSX",      "VSY",   "VSXMIN",
    "VSYMIN", "VSXMAX", "VSYMAX", "ASX",    "ASY",    "RSX",      "RSY",      "RVSX",  "RVSY",
    "T",      "TMIN",   "TMAX",   "VT",     "VTMIN",  "VTMAX",    "AT",       "RT",    "RVT",
    "A",      "R",      "G",      "B",      "AMIN",   "RMIN",     "GMIN",     "BMIN",  "AMAX",
    "RMAX",   "GMAX",   "BMAX",   "VA",     "VR",     "VG",       "VB",       "VAMIN", "VRMIN",
    "VGMIN",  "VBMIN",  "VAMAX",  "VRMAX",  "VGMAX",  "VBMAX",    "AA",       "AR",    "AG",
    "AB",     "RA",     "RR",     "RG",     "RB",     "RVA",      "RVR",      "RVG",   "RVB",
    "INDEX",  "ALIGNX", "ALIGNY", "PLAY",   "PLAY2",  "STOP",     "VOL",      "VOLMIN", "VOLMAX",
    "VVOL",   "TIME",   "END",    "SKIP",   "REALTIME", "STEPTIME", "WAIT",   "RWAIT", "NONE",
};

int FindMotionKeyword(const std::string& name) {
  for (int i = 0; i < kMotionKeywordCount; ++i) {
    const char* entry = MotionKeywordTable[i];
    if (name.size() == std::strlen(entry) && name.compare(entry) == 0) return i;
  }
  // KeyframeList::Add refuses this value, so an unknown name adds no keyframe.
  return -1;
}
