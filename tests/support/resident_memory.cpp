/*
 * Takes the second field of /proc/self/statm, a page count, and scales it to KiB: 500 pages of
 * 4096 bytes give 2000.
 */
#include "support/resident_memory.h"

#include <unistd.h>

#include <cstdio>

namespace test_support {

long ResidentKb() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

}  // namespace test_support
