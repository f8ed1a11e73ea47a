/*
 * Turns SDL's joystick list into DirectInput device descriptions, and an instance GUID from such a
 * description back into an SDL device index. Both directions build the GUID with InstanceGuidOf,
 * so they agree on its layout. An SDL index can shift when controllers come or go, while the GUID
 * carries the stable instance id, so the index is searched for afresh on each call. Until the
 * joystick subsystem is started, the list is empty and the lookup gives -1.
 */
#include "platform/dinput/controller_catalogue.h"

#include <SDL.h>

#include <cstring>

namespace platform::dinput {
namespace {

// Instance GUIDs: the SDL instance id in Data1 under a fixed tag.
constexpr uint16_t kTagData2 = 0x5344;  // "SD"
constexpr uint16_t kTagData3 = 0x4C4A;  // "LJ"
constexpr uint8_t kTagData4[8] = {'J', 'O', 'Y', 'S', 'T', 'I', 'C', 'K'};

GUID InstanceGuidOf(SDL_JoystickID id) {
  GUID guid = {static_cast<uint32_t>(id), kTagData2, kTagData3, {}};
  std::memcpy(guid.Data4, kTagData4, sizeof guid.Data4);
  return guid;
}

// Product GUIDs have the Windows form: vendor and product id in Data1, then "PIDVID".
GUID ProductGuidOf(int index) {
  uint32_t vendor = SDL_JoystickGetDeviceVendor(index);
  uint32_t product = SDL_JoystickGetDeviceProduct(index);
  // Vendor goes in the low half and product in the high half: vendor 0x1234 with product 0x5678
  // gives Data1 0x56781234.
  return {vendor | (product << 16), 0, 0, {0, 0, 'P', 'I', 'D', 'V', 'I', 'D'}};
}

// The ANSI name: ASCII is kept, anything else becomes '?'.
void CopyName(char (&target)[MAX_PATH], const char* name) {
  if (!name) name = "Controller";
  size_t out = 0;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name);
       *p && out + 1 < sizeof target; ++p) {
    // Continuation bytes (10xxxxxx) match neither branch and are dropped. For the bytes C3 A9, C3
    // writes '?' and A9 writes nothing.
    if (*p < 0x80) {
      target[out++] = static_cast<char>(*p);
    } else if ((*p & 0xC0) != 0x80) {
      target[out++] = '?';  // one mark for each UTF-8 sequence
    }
  }
  target[out] = '\0';
}

}  // namespace

std::vector<DIDEVICEINSTANCEA> ListControllers() {
  std::vector<DIDEVICEINSTANCEA> list;
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return list;
  int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    // SDL gives -1 when the index is no longer valid, as after an unplug during the loop.
    if (id < 0) continue;
    DIDEVICEINSTANCEA instance = {};
    instance.dwSize = sizeof instance;
    instance.guidInstance = InstanceGuidOf(id);
    instance.guidProduct = ProductGuidOf(index);
    bool pad = SDL_JoystickGetDeviceType(index) == SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    instance.dwDevType = pad ? DI8DEVTYPE_GAMEPAD | (DI8DEVTYPEGAMEPAD_STANDARD << 8)
                             : DI8DEVTYPE_JOYSTICK | (DI8DEVTYPEJOYSTICK_STANDARD << 8);
    CopyName(instance.tszInstanceName, SDL_JoystickNameForIndex(index));
    CopyName(instance.tszProductName, SDL_JoystickNameForIndex(index));
    list.push_back(instance);
  }
  return list;
}

int ControllerIndexOf(REFGUID instance) {
  if (!SDL_WasInit(SDL_INIT_JOYSTICK)) return -1;
  if (instance.Data2 != kTagData2 || instance.Data3 != kTagData3 ||
      std::memcmp(instance.Data4, kTagData4, sizeof kTagData4) != 0)
    return -1;
  int count = SDL_NumJoysticks();
  for (int index = 0; index < count; ++index) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    if (id >= 0 && InstanceGuidOf(id) == instance) return index;
  }
  return -1;
}

}  // namespace platform::dinput
