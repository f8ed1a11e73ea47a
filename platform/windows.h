// The Windows system services of the platform layer, in one include.
#pragma once

#include "platform/win_types.h"
#include "platform/win_kernel.h"
#include "platform/win_user.h"
#include "platform/win_gdi.h"
