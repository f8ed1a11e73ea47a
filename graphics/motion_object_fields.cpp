/*
 * Holds the two tables that drive MotionObject. ApplyKeyframe picks a row of the first by keyword
 * number, and ResetParameters walks the same table to zero the fields its rows point to. The
 * integration methods run down the second table once per step. The rows hold pointers to members,
 * so one constant copy serves every object.
 */
#include "graphics/motion_object_fields.h"

namespace {

using M = MotionObject;
using E = KeywordEffect;

constexpr KeywordField None(double M::*field) { return {E::None, field, nullptr, nullptr}; }
constexpr KeywordField Set(double M::*field) { return {E::Set, field, nullptr, nullptr}; }
// The spread is read when the keyframe is applied, so an RX keyframe affects an X keyframe only if
// it was applied earlier. With RX at 10, X 100 lands between 95 and 105; with RX at 0 it is
// exactly 100.
constexpr KeywordField Spread(double M::*field, double M::*spread) {
  return {E::SetWithSpread, field, spread, nullptr};
}
constexpr KeywordField Integer(int32_t M::*field) { return {E::SetInteger, nullptr, nullptr, field}; }
// WAIT and RWAIT pass their field so that a reset zeroes it; ApplyKeyframe writes those two by
// name.
constexpr KeywordField Control(E effect, double M::*field = nullptr) {
  return {effect, field, nullptr, nullptr};
}

}  // namespace

// A row's place is its keyword number: X is 0, XMIN is 3. Inserting or dropping a row shifts each
// later keyword onto another field, and a table that is too short still compiles, its tail filled
// with rows that set nothing.
const std::array<KeywordField, kMotionKeywordCount> kMotionKeywordFields = {{
    // position
    Spread(&M::X, &M::RX), Spread(&M::Y, &M::RY), Spread(&M::Z, &M::RZ),
    Set(&M::XMIN), Set(&M::YMIN), Set(&M::ZMIN), Set(&M::XMAX), Set(&M::YMAX), Set(&M::ZMAX),
    Spread(&M::VX, &M::RVX), Spread(&M::VY, &M::RVY), Spread(&M::VZ, &M::RVZ),
    Set(&M::VXMIN), Set(&M::VYMIN), Set(&M::VZMIN), Set(&M::VXMAX), Set(&M::VYMAX), Set(&M::VZMAX),
    Set(&M::AX), Set(&M::AY), Set(&M::AZ), Set(&M::RX), Set(&M::RY), Set(&M::RZ),
    Set(&M::RVX), Set(&M::RVY), Set(&M::RVZ),
    // scale
    Spread(&M::W, &M::RW), Spread(&M::H, &M::RH),
    Set(&M::WMIN), Set(&M::HMIN), Set(&M::WMAX), Set(&M::HMAX),
    Spread(&M::VW, &M::RVW), Spread(&M::VH, &M::RVH),
    Set(&M::VWMIN), Set(&M::VHMIN), Set(&M::VWMAX), Set(&M::VHMAX),
    Set(&M::AW), Set(&M::AH), Set(&M::RW), Set(&M::RH), Set(&M::RVW), Set(&M::RVH),
    // source offset
    Spread(&M::SX, &M::RSX), Spread(&M::SY, &M::RSY),
    Set(&M::SXMIN), Set(&M::SYMIN), Set(&M::SXMAX), Set(&M::SYMAX),
    Spread(&M::VSX, &M::RVSX), Spread(&M::VSY, &M::RVSY),
    Set(&M::VSXMIN), Set(&M::VSYMIN), Set(&M::VSXMAX), Set(&M::VSYMAX),
    Set(&M::ASX), Set(&M::ASY), Set(&M::RSX), Set(&M::RSY), Set(&M::RVSX), Set(&M::RVSY),
    // rotation
    Spread(&M::T, &M::RT), Set(&M::TMIN), Set(&M::TMAX),
    Spread(&M::VT, &M::RVT), Set(&M::VTMIN), Set(&M::VTMAX),
    Set(&M::AT), Set(&M::RT), Set(&M::RVT),
    // colour
    Set(&M::A), Set(&M::R), Set(&M::G), Set(&M::B),
    Set(&M::AMIN), Set(&M::RMIN), Set(&M::GMIN), Set(&M::BMIN),
    Set(&M::AMAX), Set(&M::RMAX), Set(&M::GMAX), Set(&M::BMAX),
    Set(&M::VA), Set(&M::VR), Set(&M::VG), Set(&M::VB),
    Set(&M::VAMIN), Set(&M::VRMIN), Set(&M::VGMIN), Set(&M::VBMIN),
    Set(&M::VAMAX), Set(&M::VRMAX), Set(&M::VGMAX), Set(&M::VBMAX),
    Set(&M::AA), Set(&M::AR), Set(&M::AG), Set(&M::AB),
    None(&M::RA), None(&M::RR), None(&M::RG), None(&M::RB),
    None(&M::RVA), None(&M::RVR), None(&M::RVG), None(&M::RVB),
    // layout
    Integer(&M::INDEX), Integer(&M::ALIGNX), Integer(&M::ALIGNY),
    // sound
    Control(E::None), Control(E::None), Control(E::None),
    Set(&M::VOL), Set(&M::VOLMIN), Set(&M::VOLMAX), Set(&M::VVOL),
    // control
    Control(E::Time), Control(E::End), Control(E::Skip), Control(E::RealTime),
    Control(E::StepTime), Control(E::Wait, &M::WAIT), Control(E::RandomWait, &M::RWAIT),
    Control(E::None),
}};

// Each quantity stands above its own velocity, so it moves by the velocity of the previous step:
// from X 0, VX 2, AX 1, one step gives X 2 and VX 3, the next X 5 and VX 4. In a velocity's row
// the second column is the acceleration. The settled array is indexed by row.
const std::array<IntegrationRow, kIntegratedQuantityCount> kIntegrationRows = {{
    {&M::X, &M::VX, &M::XMIN, &M::XMAX, false},
    {&M::Y, &M::VY, &M::YMIN, &M::YMAX, false},
    {&M::Z, &M::VZ, &M::ZMIN, &M::ZMAX, false},
    {&M::VX, &M::AX, &M::VXMIN, &M::VXMAX, false},
    {&M::VY, &M::AY, &M::VYMIN, &M::VYMAX, false},
    {&M::VZ, &M::AZ, &M::VZMIN, &M::VZMAX, false},
    {&M::W, &M::VW, &M::WMIN, &M::WMAX, false},
    {&M::H, &M::VH, &M::HMIN, &M::HMAX, false},
    {&M::VW, &M::AW, &M::VWMIN, &M::VWMAX, false},
    {&M::VH, &M::AH, &M::VHMIN, &M::VHMAX, false},
    {&M::SX, &M::VSX, &M::SXMIN, &M::SXMAX, false},
    {&M::SY, &M::VSY, &M::SYMIN, &M::SYMAX, false},
    {&M::VSX, &M::ASX, &M::VSXMIN, &M::VSXMAX, false},
    {&M::VSY, &M::ASY, &M::VSYMIN, &M::VSYMAX, false},
    {&M::T, &M::VT, &M::TMIN, &M::TMAX, false},
    {&M::VT, &M::AT, &M::VTMIN, &M::VTMAX, false},
    {&M::A, &M::VA, &M::AMIN, &M::AMAX, true},
    {&M::R, &M::VR, &M::RMIN, &M::RMAX, true},
    {&M::G, &M::VG, &M::GMIN, &M::GMAX, true},
    {&M::B, &M::VB, &M::BMIN, &M::BMAX, true},
    {&M::VA, &M::AA, &M::VAMIN, &M::VAMAX, true},
    {&M::VR, &M::AR, &M::VRMIN, &M::VRMAX, true},
    {&M::VG, &M::AG, &M::VGMIN, &M::VGMAX, true},
    {&M::VB, &M::AB, &M::VBMIN, &M::VBMAX, true},
    {&M::VOL, &M::VVOL, &M::VOLMIN, &M::VOLMAX, true},
}};
