// The predefined data formats. Devices recognise them by address, so their object lists are
// not spelled out.
#include "platform/dinput.h"

const DIDATAFORMAT c_dfDIKeyboard = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT),
                                     DIDF_RELAXIS, 256, 0, nullptr};
const DIDATAFORMAT c_dfDIJoystick2 = {sizeof(DIDATAFORMAT), sizeof(DIOBJECTDATAFORMAT),
                                      DIDF_ABSAXIS, sizeof(DIJOYSTATE2), 0, nullptr};
