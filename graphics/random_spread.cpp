/*
 * Maps one draw linearly: 0 gives -0.5, 32767 gives +0.5.
 */
#include "graphics/random_spread.h"

#include "platform/crt.h"

double RandomSpread() { return crt::rand() * (1.0 / 32767) - 0.5; }
