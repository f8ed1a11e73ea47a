// DirectInput 8: the system keyboard and the attached game controllers, read as device states,
// for the subset the game uses. The keyboard is the table of key states that the message pump
// keeps; controllers are SDL joysticks. Devices with the foreground cooperative level deliver
// data only while their window has the input focus.
#pragma once

#include "platform/com_base.h"
#include "platform/win_types.h"

#define DIRECTINPUT_VERSION 0x0800

// ---- result codes -----------------------------------------------------------------------------
#define DI_OK S_OK
#define DI_NOEFFECT S_FALSE
#define DI_PROPNOEFFECT S_FALSE
#define DI_NOTATTACHED S_FALSE
#define DI_POLLEDDEVICE (static_cast<HRESULT>(0x00000002L))
#define DI_BUFFEROVERFLOW S_FALSE  // buffered data: events after the buffer filled were lost

#define DIERR_OLDDIRECTINPUTVERSION (static_cast<HRESULT>(0x8007047EL))
#define DIERR_BETADIRECTINPUTVERSION (static_cast<HRESULT>(0x80070481L))
#define DIERR_BADDRIVERVER (static_cast<HRESULT>(0x80070077L))
#define DIERR_DEVICENOTREG (static_cast<HRESULT>(0x80040154L))
#define DIERR_NOTFOUND (static_cast<HRESULT>(0x80070002L))
#define DIERR_OBJECTNOTFOUND (static_cast<HRESULT>(0x80070002L))
#define DIERR_INVALIDPARAM E_INVALIDARG
#define DIERR_NOINTERFACE E_NOINTERFACE
#define DIERR_GENERIC E_FAIL
#define DIERR_OUTOFMEMORY E_OUTOFMEMORY
#define DIERR_UNSUPPORTED E_NOTIMPL
#define DIERR_NOTINITIALIZED (static_cast<HRESULT>(0x80070015L))
#define DIERR_ALREADYINITIALIZED (static_cast<HRESULT>(0x800704DFL))
#define DIERR_NOAGGREGATION (static_cast<HRESULT>(0x80040110L))
#define DIERR_OTHERAPPHASPRIO (static_cast<HRESULT>(0x80070005L))
#define DIERR_INPUTLOST (static_cast<HRESULT>(0x8007001EL))
#define DIERR_ACQUIRED (static_cast<HRESULT>(0x800700AAL))
#define DIERR_NOTACQUIRED (static_cast<HRESULT>(0x8007000CL))
#define DIERR_READONLY (static_cast<HRESULT>(0x80070005L))
#define DIERR_HANDLEEXISTS (static_cast<HRESULT>(0x80070005L))
#define DIERR_UNPLUGGED (static_cast<HRESULT>(0x80040209L))
#define DIERR_NOTBUFFERED (static_cast<HRESULT>(0x80040207L))

// ---- enumeration ------------------------------------------------------------------------------
#define DIENUM_STOP 0
// ControllerDevice::EnumObjects goes on only when the callback returns exactly this value; another
// non-zero BOOL, such as 2, ends the enumeration just as DIENUM_STOP does.
#define DIENUM_CONTINUE 1

#define DI8DEVCLASS_ALL 0
#define DI8DEVCLASS_DEVICE 1
#define DI8DEVCLASS_POINTER 2
#define DI8DEVCLASS_KEYBOARD 3
#define DI8DEVCLASS_GAMECTRL 4

#define DIEDFL_ALLDEVICES 0x00000000UL
#define DIEDFL_ATTACHEDONLY 0x00000001UL
#define DIEDFL_FORCEFEEDBACK 0x00000100UL
#define DIEDFL_INCLUDEALIASES 0x00010000UL
#define DIEDFL_INCLUDEPHANTOMS 0x00020000UL
#define DIEDFL_INCLUDEHIDDEN 0x00040000UL

// Device types (low byte of DIDEVICEINSTANCEA::dwDevType) and sub-types (second byte).
#define DI8DEVTYPE_DEVICE 0x11
// The types are plain numbers, not bit flags: 0x14 and 0x15 share bits, so compare the result of
// GET_DIDEVICE_TYPE with == rather than testing it with &.
#define DI8DEVTYPE_MOUSE 0x12
#define DI8DEVTYPE_KEYBOARD 0x13
#define DI8DEVTYPE_JOYSTICK 0x14
#define DI8DEVTYPE_GAMEPAD 0x15
#define DI8DEVTYPEKEYBOARD_PCENH 4
#define DI8DEVTYPEJOYSTICK_STANDARD 2
#define DI8DEVTYPEGAMEPAD_STANDARD 2
// ListControllers packs a gamepad as 0x15 | (2 << 8) = 0x0215; this macro takes 0x15 out of it and
// GET_DIDEVICE_SUBTYPE takes 2.
#define GET_DIDEVICE_TYPE(dwDevType) LOBYTE(dwDevType)
#define GET_DIDEVICE_SUBTYPE(dwDevType) HIBYTE(dwDevType)

// ---- cooperative levels -----------------------------------------------------------------------
#define DISCL_EXCLUSIVE 0x00000001UL
#define DISCL_NONEXCLUSIVE 0x00000002UL
#define DISCL_FOREGROUND 0x00000004UL
#define DISCL_BACKGROUND 0x00000008UL
#define DISCL_NOWINKEY 0x00000010UL

// ---- device objects ---------------------------------------------------------------------------
#define DIDFT_ALL 0x00000000UL
#define DIDFT_RELAXIS 0x00000001UL
#define DIDFT_ABSAXIS 0x00000002UL
// Joins the relative and absolute bits (1 | 2), so testing an object's type with & accepts either
// kind. DIDFT_BUTTON joins its two kinds the same way (4 | 8).
#define DIDFT_AXIS 0x00000003UL
#define DIDFT_PSHBUTTON 0x00000004UL
#define DIDFT_TGLBUTTON 0x00000008UL
#define DIDFT_BUTTON 0x0000000CUL
#define DIDFT_POV 0x00000010UL
#define DIDFT_COLLECTION 0x00000040UL
#define DIDFT_NODATA 0x00000080UL
#define DIDFT_ANYINSTANCE 0x00FFFF00UL
#define DIDFT_INSTANCEMASK DIDFT_ANYINSTANCE
// An object id keeps the kind in the low byte and the instance in the 16 bits above it: push
// button 5 is 0x04 | (5 << 8) = 0x0504. The WORD cast cuts n to 16 bits, so it cannot reach the
// top byte, where DIDFT_OPTIONAL lies.
#define DIDFT_MAKEINSTANCE(n) (static_cast<DWORD>(static_cast<WORD>(n)) << 8)
#define DIDFT_GETTYPE(n) LOBYTE(n)
// LOWORD drops what is left of the top byte after the shift: 0x80000504 becomes 0x00800005 and
// then 5, so DIDFT_OPTIONAL does not disturb the instance.
#define DIDFT_GETINSTANCE(n) LOWORD(static_cast<DWORD>(n) >> 8)
#define DIDFT_OPTIONAL 0x80000000UL

#define DIDOI_ASPECTPOSITION 0x00000100UL

// ---- data formats -----------------------------------------------------------------------------
#define DIDF_ABSAXIS 0x00000001UL
#define DIDF_RELAXIS 0x00000002UL

typedef struct _DIOBJECTDATAFORMAT {
  const GUID* pguid;
  DWORD dwOfs;
  DWORD dwType;
  DWORD dwFlags;
} DIOBJECTDATAFORMAT, *LPDIOBJECTDATAFORMAT;
typedef const DIOBJECTDATAFORMAT* LPCDIOBJECTDATAFORMAT;

typedef struct _DIDATAFORMAT {
  DWORD dwSize;
  DWORD dwObjSize;
  DWORD dwFlags;
  DWORD dwDataSize;
  DWORD dwNumObjs;
  LPDIOBJECTDATAFORMAT rgodf;
} DIDATAFORMAT, *LPDIDATAFORMAT;
typedef const DIDATAFORMAT* LPCDIDATAFORMAT;

// The predefined formats: 256 key bytes, and a DIJOYSTATE2. SetDataFormat takes these two (it
// tells them by address; formats built by the caller are not offered).
extern const DIDATAFORMAT c_dfDIKeyboard;
// ControllerDevice gives this object's address as its native format. As an extern object it has
// one address in the whole program, which telling formats by address depends on; a copy with equal
// contents would be a different format.
extern const DIDATAFORMAT c_dfDIJoystick2;

// ControllerDevice::ReadState fills this block and copies it out whole. The DIJOFS_ offsets, and
// through them the object offsets that SetProperty matches, follow the field order here, so moving
// a field changes what they mean.
typedef struct DIJOYSTATE2 {
  LONG lX;
  LONG lY;
  LONG lZ;
  LONG lRx;
  LONG lRy;
  LONG lRz;
  LONG rglSlider[2];
  DWORD rgdwPOV[4];  // hundredths of degrees clockwise from up; -1 (0xFFFFFFFF) when centred
  BYTE rgbButtons[128];  // high bit set while down
  // ReadState starts from a zeroed structure and fills the axis, slider, point-of-view and button
  // fields above, so from here on the fields stay 0 for controllers.
  LONG lVX;
  LONG lVY;
  LONG lVZ;
  LONG lVRx;
  LONG lVRy;
  LONG lVRz;
  LONG rglVSlider[2];
  LONG lAX;
  LONG lAY;
  LONG lAZ;
  LONG lARx;
  LONG lARy;
  LONG lARz;
  LONG rglASlider[2];
  LONG lFX;
  LONG lFY;
  LONG lFZ;
  LONG lFRx;
  LONG lFRy;
  LONG lFRz;
  LONG rglFSlider[2];
} DIJOYSTATE2, *LPDIJOYSTATE2;

// Offsets of the DIJOYSTATE2 fields, as object offsets in the c_dfDIJoystick2 format.
#define DIJOFS_X offsetof(DIJOYSTATE2, lX)
#define DIJOFS_Y offsetof(DIJOYSTATE2, lY)
#define DIJOFS_Z offsetof(DIJOYSTATE2, lZ)
#define DIJOFS_RX offsetof(DIJOYSTATE2, lRx)
#define DIJOFS_RY offsetof(DIJOYSTATE2, lRy)
#define DIJOFS_RZ offsetof(DIJOYSTATE2, lRz)
// n is 0 or 1. With four-byte LONGs the sliders come after six axes, so DIJOFS_SLIDER(1) is 24 + 4
// = 28.
#define DIJOFS_SLIDER(n) (offsetof(DIJOYSTATE2, rglSlider) + (n) * sizeof(LONG))
#define DIJOFS_POV(n) (offsetof(DIJOYSTATE2, rgdwPOV) + (n) * sizeof(DWORD))
// Buttons are single bytes, so n, from 0 to 127, is added unscaled. They begin at 48, after eight
// LONGs and four DWORDs, which makes DIJOFS_BUTTON(3) 51.
#define DIJOFS_BUTTON(n) (offsetof(DIJOYSTATE2, rgbButtons) + (n))

// ---- properties -------------------------------------------------------------------------------
// A property is named by a GUID reference that devices tell by its address. On Windows the
// address is the property's small number itself; here it is that element of a table, so that
// every reference names a real object.
namespace platform::dinput {
// The inline keyword gives the table one address across all source files. A plain constexpr array
// would be a separate copy in each file, and the address comparison in SetProperty would fail
// between files.
inline constexpr GUID kPropertyIds[32] = {};
}
// Yields the table element itself, so it binds to a REFGUID without a temporary. Copying it into a
// GUID variable and passing that loses the address, and with it the property's identity. prop must
// be below 32.
#define MAKEDIPROP(prop) (::platform::dinput::kPropertyIds[prop])
#define DIPROP_BUFFERSIZE MAKEDIPROP(1)
#define DIPROP_AXISMODE MAKEDIPROP(2)
#define DIPROP_GRANULARITY MAKEDIPROP(3)
// The one property ControllerDevice::SetProperty accepts; given a header, it answers the others
// with DIERR_UNSUPPORTED.
#define DIPROP_RANGE MAKEDIPROP(4)
#define DIPROP_DEADZONE MAKEDIPROP(5)
#define DIPROP_SATURATION MAKEDIPROP(6)

#define DIPH_DEVICE 0
#define DIPH_BYOFFSET 1
#define DIPH_BYID 2
#define DIPH_BYUSAGE 3

// The common start of the property structures. SetProperty receives a pointer to it and checks
// dwSize and dwHeaderSize before treating it as the larger structure.
typedef struct DIPROPHEADER {
  DWORD dwSize;        // of the whole property structure
  DWORD dwHeaderSize;  // sizeof(DIPROPHEADER)
  DWORD dwObj;         // 0 for DIPH_DEVICE, an offset for DIPH_BYOFFSET, an object id for DIPH_BYID
  DWORD dwHow;
} DIPROPHEADER, *LPDIPROPHEADER;
typedef const DIPROPHEADER* LPCDIPROPHEADER;

typedef struct DIPROPRANGE {
  // Has to stay the first member, because SetProperty casts the header pointer to a DIPROPRANGE
  // pointer. With four-byte fields dwSize is 24 and dwHeaderSize is 16.
  DIPROPHEADER diph;
  LONG lMin;
  LONG lMax;
} DIPROPRANGE, *LPDIPROPRANGE;
typedef const DIPROPRANGE* LPCDIPROPRANGE;

// DIPROP_BUFFERSIZE: how many events the device keeps for GetDeviceData (0, the start: none).
typedef struct DIPROPDWORD {
  DIPROPHEADER diph;
  DWORD dwData;
} DIPROPDWORD, *LPDIPROPDWORD;
typedef const DIPROPDWORD* LPCDIPROPDWORD;

// Without a DIPROP_RANGE, controller axes report 0 to 65535.
#define DIPROPRANGE_NOMIN (static_cast<LONG>(0x80000000L))
// A range from NOMIN to NOMAX spans 4294967295, more than a LONG holds, so the 64-bit arithmetic
// in Scale is needed.
#define DIPROPRANGE_NOMAX (static_cast<LONG>(0x7FFFFFFFL))

// ---- buffered data ----------------------------------------------------------------------------
// One event of GetDeviceData: the object's offset in the data format (for the keyboard, the DIK
// code), its new value (a key: 0x80 pressed, 0 released), the time in milliseconds and a number
// that grows with every event of every device, so that events of two devices can be ordered.
typedef struct DIDEVICEOBJECTDATA {
  DWORD dwOfs;
  DWORD dwData;
  DWORD dwTimeStamp;
  DWORD dwSequence;
  UINT_PTR uAppData;
} DIDEVICEOBJECTDATA, *LPDIDEVICEOBJECTDATA;
typedef const DIDEVICEOBJECTDATA* LPCDIDEVICEOBJECTDATA;

#define DIGDD_PEEK 0x00000001  // GetDeviceData leaves the events in the buffer

// ---- instances --------------------------------------------------------------------------------
typedef struct DIDEVICEINSTANCEA {
  DWORD dwSize;
  // Names one attached device and is what CreateDevice takes. For controllers it is built from
  // SDL's instance id, which changes when a controller is reconnected, so it does not serve as a
  // lasting identity in saved settings.
  GUID guidInstance;
  GUID guidProduct;
  DWORD dwDevType;
  CHAR tszInstanceName[MAX_PATH];
  CHAR tszProductName[MAX_PATH];
  GUID guidFFDriver;
  WORD wUsagePage;
  WORD wUsage;
} DIDEVICEINSTANCEA, *LPDIDEVICEINSTANCEA;
typedef const DIDEVICEINSTANCEA* LPCDIDEVICEINSTANCEA;

typedef struct DIDEVICEOBJECTINSTANCEA {
  DWORD dwSize;
  GUID guidType;
  DWORD dwOfs;   // offset in the data format that is set (c_dfDIJoystick2 until one is)
  DWORD dwType;  // DIDFT_ type bits and DIDFT_MAKEINSTANCE(instance): the object's id
  DWORD dwFlags;
  CHAR tszName[MAX_PATH];
  DWORD dwFFMaxForce;
  DWORD dwFFForceResolution;
  WORD wCollectionNumber;
  WORD wDesignatorIndex;
  WORD wUsagePage;
  WORD wUsage;
  DWORD dwDimension;
  WORD wExponent;
  WORD wReportId;
} DIDEVICEOBJECTINSTANCEA, *LPDIDEVICEOBJECTINSTANCEA;
typedef const DIDEVICEOBJECTINSTANCEA* LPCDIDEVICEOBJECTINSTANCEA;

typedef BOOL(CALLBACK* LPDIENUMDEVICESCALLBACKA)(LPCDIDEVICEINSTANCEA instance, LPVOID context);
// The object pointer is good only during the call: ControllerDevice::EnumObjects passes elements
// of a temporary list, so a callback that needs the data later must copy the structure.
typedef BOOL(CALLBACK* LPDIENUMDEVICEOBJECTSCALLBACKA)(LPCDIDEVICEOBJECTINSTANCEA object,
                                                       LPVOID context);

// ---- GUIDs ------------------------------------------------------------------------------------
inline constexpr GUID IID_IDirectInput8A = {
    0xBF798030, 0x483A, 0x4DA2, {0xAA, 0x99, 0x5D, 0x64, 0xED, 0x36, 0x97, 0x00}};
inline constexpr GUID IID_IDirectInputDevice8A = {
    0x54D41080, 0xDC15, 0x4833, {0xA4, 0x1B, 0x74, 0x8F, 0x73, 0xA3, 0x81, 0x79}};
inline constexpr GUID GUID_SysKeyboard = {
    0x6F1D2B61, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_SysMouse = {
    0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// Object types (DIDEVICEOBJECTINSTANCEA::guidType).
inline constexpr GUID GUID_XAxis = {
    0xA36D02E0, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_YAxis = {
    0xA36D02E1, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_ZAxis = {
    0xA36D02E2, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_RxAxis = {
    0xA36D02F4, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_RyAxis = {
    0xA36D02F5, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_RzAxis = {
    0xA36D02E3, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
// Both sliders report this type, so tell them apart by dwOfs or by the instance number in dwType.
inline constexpr GUID GUID_Slider = {
    0xA36D02E4, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_Button = {
    0xA36D02F0, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_Key = {
    0x55728220, 0xD33C, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
inline constexpr GUID GUID_POV = {
    0xA36D02F2, 0xC9F3, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};

// ---- interfaces -------------------------------------------------------------------------------
struct IDirectInputDevice8A : IUnknown {
  virtual HRESULT SetDataFormat(LPCDIDATAFORMAT format) = 0;
  virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
  virtual HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                              DWORD flags) = 0;
  virtual HRESULT SetProperty(REFGUID property, LPCDIPROPHEADER header) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  virtual HRESULT Poll() = 0;
  virtual HRESULT GetDeviceState(DWORD size, LPVOID data) = 0;
  // The events buffered since the last call, oldest first: *count in, the number taken out.
  // A null array takes (or, with DIGDD_PEEK, counts) them without copying.
  virtual HRESULT GetDeviceData(DWORD objectSize, LPDIDEVICEOBJECTDATA data, LPDWORD count,
                                DWORD flags) = 0;
};

struct IDirectInput8A : IUnknown {
  virtual HRESULT CreateDevice(REFGUID instance, IDirectInputDevice8A** device,
                               LPUNKNOWN outer) = 0;
  virtual HRESULT EnumDevices(DWORD deviceType, LPDIENUMDEVICESCALLBACKA callback,
                              LPVOID context, DWORD flags) = 0;
};

typedef IDirectInput8A* LPDIRECTINPUT8A;
typedef IDirectInput8A* LPDIRECTINPUT8;
typedef IDirectInputDevice8A* LPDIRECTINPUTDEVICE8A;
typedef IDirectInputDevice8A* LPDIRECTINPUTDEVICE8;

// version must be DIRECTINPUT_VERSION and iid IID_IDirectInput8A.
HRESULT WINAPI DirectInput8Create(HINSTANCE instance, DWORD version, REFIID iid, LPVOID* object,
                                  LPUNKNOWN outer);

// ---- key codes --------------------------------------------------------------------------------
// Indices into the 256-byte keyboard state: the keys' scan codes, with 0x80 added for the
// extended keys.
#define DIK_ESCAPE 0x01
#define DIK_1 0x02
#define DIK_2 0x03
#define DIK_3 0x04
#define DIK_4 0x05
#define DIK_5 0x06
#define DIK_6 0x07
#define DIK_7 0x08
#define DIK_8 0x09
#define DIK_9 0x0A
// The digits follow the top key row, so 0 comes after 9: DIK_1 + 9 is DIK_0, and digit arithmetic
// has to treat 0 separately.
#define DIK_0 0x0B
#define DIK_MINUS 0x0C
#define DIK_EQUALS 0x0D
#define DIK_BACK 0x0E
#define DIK_TAB 0x0F
// Letters run along the keyboard rows, Q to P, A to L and Z to M, not through the alphabet: DIK_A
// + 1 is DIK_S.
#define DIK_Q 0x10
#define DIK_W 0x11
#define DIK_E 0x12
#define DIK_R 0x13
#define DIK_T 0x14
#define DIK_Y 0x15
#define DIK_U 0x16
#define DIK_I 0x17
#define DIK_O 0x18
#define DIK_P 0x19
#define DIK_LBRACKET 0x1A
#define DIK_RBRACKET 0x1B
#define DIK_RETURN 0x1C
#define DIK_LCONTROL 0x1D
#define DIK_A 0x1E
#define DIK_S 0x1F
#define DIK_D 0x20
#define DIK_F 0x21
#define DIK_G 0x22
#define DIK_H 0x23
#define DIK_J 0x24
#define DIK_K 0x25
#define DIK_L 0x26
#define DIK_SEMICOLON 0x27
#define DIK_APOSTROPHE 0x28
#define DIK_GRAVE 0x29
#define DIK_LSHIFT 0x2A
#define DIK_BACKSLASH 0x2B
#define DIK_Z 0x2C
#define DIK_X 0x2D
#define DIK_C 0x2E
#define DIK_V 0x2F
#define DIK_B 0x30
#define DIK_N 0x31
#define DIK_M 0x32
#define DIK_COMMA 0x33
#define DIK_PERIOD 0x34
#define DIK_SLASH 0x35
#define DIK_RSHIFT 0x36
#define DIK_MULTIPLY 0x37
#define DIK_LMENU 0x38
#define DIK_SPACE 0x39
#define DIK_CAPITAL 0x3A
#define DIK_F1 0x3B
#define DIK_F2 0x3C
#define DIK_F3 0x3D
#define DIK_F4 0x3E
#define DIK_F5 0x3F
#define DIK_F6 0x40
#define DIK_F7 0x41
#define DIK_F8 0x42
#define DIK_F9 0x43
#define DIK_F10 0x44
#define DIK_NUMLOCK 0x45
#define DIK_SCROLL 0x46
#define DIK_NUMPAD7 0x47
#define DIK_NUMPAD8 0x48
#define DIK_NUMPAD9 0x49
#define DIK_SUBTRACT 0x4A
#define DIK_NUMPAD4 0x4B
#define DIK_NUMPAD5 0x4C
#define DIK_NUMPAD6 0x4D
#define DIK_ADD 0x4E
#define DIK_NUMPAD1 0x4F
#define DIK_NUMPAD2 0x50
#define DIK_NUMPAD3 0x51
#define DIK_NUMPAD0 0x52
#define DIK_DECIMAL 0x53
#define DIK_OEM_102 0x56
#define DIK_F11 0x57
#define DIK_F12 0x58
#define DIK_F13 0x64
#define DIK_F14 0x65
#define DIK_F15 0x66
#define DIK_KANA 0x70
#define DIK_ABNT_C1 0x73
#define DIK_CONVERT 0x79
#define DIK_NOCONVERT 0x7B
#define DIK_YEN 0x7D
#define DIK_ABNT_C2 0x7E
#define DIK_NUMPADEQUALS 0x8D
#define DIK_PREVTRACK 0x90
#define DIK_KANJI 0x94
#define DIK_STOP 0x95
#define DIK_NEXTTRACK 0x99
#define DIK_NUMPADENTER 0x9C
#define DIK_RCONTROL 0x9D
#define DIK_MUTE 0xA0
#define DIK_CALCULATOR 0xA1
#define DIK_PLAYPAUSE 0xA2
#define DIK_MEDIASTOP 0xA4
#define DIK_VOLUMEDOWN 0xAE
#define DIK_VOLUMEUP 0xB0
#define DIK_WEBHOME 0xB2
#define DIK_NUMPADCOMMA 0xB3
#define DIK_DIVIDE 0xB5
#define DIK_SYSRQ 0xB7
#define DIK_RMENU 0xB8
#define DIK_PAUSE 0xC5
// The navigation keys are number pad codes plus 0x80: Home is 0x47 + 0x80 = 0xC7, the extended
// partner of DIK_NUMPAD7, so each has its own byte in the state.
#define DIK_HOME 0xC7
#define DIK_UP 0xC8
#define DIK_PRIOR 0xC9
#define DIK_LEFT 0xCB
#define DIK_RIGHT 0xCD
#define DIK_END 0xCF
#define DIK_DOWN 0xD0
#define DIK_NEXT 0xD1
#define DIK_INSERT 0xD2
#define DIK_DELETE 0xD3
#define DIK_LWIN 0xDB
#define DIK_RWIN 0xDC
#define DIK_APPS 0xDD
#define DIK_POWER 0xDE
#define DIK_SLEEP 0xDF
#define DIK_WAKE 0xE3
#define DIK_WEBSEARCH 0xE5
#define DIK_WEBFAVORITES 0xE6
#define DIK_WEBREFRESH 0xE7
#define DIK_WEBSTOP 0xE8
#define DIK_WEBFORWARD 0xE9
#define DIK_WEBBACK 0xEA
#define DIK_MYCOMPUTER 0xEB
#define DIK_MAIL 0xEC
#define DIK_MEDIASELECT 0xED

// From here on the names are aliases with the values of the names they refer to, so one switch
// cannot have a case for both.
#define DIK_BACKSPACE DIK_BACK
#define DIK_NUMPADSTAR DIK_MULTIPLY
#define DIK_LALT DIK_LMENU
#define DIK_CAPSLOCK DIK_CAPITAL
#define DIK_NUMPADMINUS DIK_SUBTRACT
#define DIK_NUMPADPLUS DIK_ADD
#define DIK_NUMPADPERIOD DIK_DECIMAL
#define DIK_NUMPADSLASH DIK_DIVIDE
#define DIK_RALT DIK_RMENU
#define DIK_UPARROW DIK_UP
#define DIK_PGUP DIK_PRIOR
#define DIK_LEFTARROW DIK_LEFT
#define DIK_RIGHTARROW DIK_RIGHT
#define DIK_DOWNARROW DIK_DOWN
#define DIK_PGDN DIK_NEXT
