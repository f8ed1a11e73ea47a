// C runtime functions whose behaviour on this platform must match the original runtime's.
#pragma once

#include <cstdio>

namespace crt {

#define CRT_RAND_MAX 0x7fff

// The original runtime's generator: 15-bit results from state * 214013 + 2531011, seeded with 1
// until srand is called. Its state is per thread, as in the original runtime.
int rand();
void srand(unsigned int seed);

// fopen through the platform's path resolver ("\" or "/", ASCII case ignored where the exact
// name does not exist).
FILE* fopen(const char* path, const char* mode);

}  // namespace crt
