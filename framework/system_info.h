// What the application records of the machine it runs on. Nothing in the program reads it.
#pragma once

#include <cstdint>

struct SystemInfo {
  int colourDepth = 0;
  uint64_t totalPhysicalMemory = 0;
  uint64_t availablePhysicalMemory = 0;
  char osName[64] = {};
  char osVersion[64] = {};
  char systemLanguage[64] = {};
  char userLanguage[64] = {};

  void Collect();
};
