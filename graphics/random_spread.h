// The random spread of motion keyframes: -0.5 to +0.5 from the C runtime's rand, which is never
// seeded, so the same sequence of spreads repeats on every run.
#pragma once

double RandomSpread();
