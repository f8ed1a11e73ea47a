/*
 * Keeps a process-wide map from start address to size, and turns a textual name back into a
 * pointer and length only when the range it spells fits one entry. Registering, unregistering and
 * resolving take the same mutex. Building a name does not consult the map, so a name can exist for
 * memory that does not resolve.
 */
#include "framework/memory_block_registry.h"

#include <climits>
#include <cstdio>
#include <map>
#include <mutex>

namespace {

struct Registry {
  std::mutex lock;
  std::map<uintptr_t, size_t> blocks;  // start address -> size
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;  // never destroyed: data files may outlive main
  return *registry;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a hexadecimal number at text, moving text past it; false when there is no digit or the
// value does not fit uintptr_t.
bool ParseHex(const char*& text, uintptr_t& value) {
  // The prefix is skipped only when a digit follows it. A bare "0x" reads as 0 and leaves text at
  // the x, where the caller's separator check fails.
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X') && HexDigit(text[2]) >= 0) text += 2;
  if (HexDigit(*text) < 0) return false;
  value = 0;
  for (int digit; (digit = HexDigit(*text)) >= 0; ++text) {
    // Tested before the shift, which would otherwise push set top bits out and wrap to a small
    // number.
    if (value > (UINTPTR_MAX >> 4)) return false;
    value = value << 4 | static_cast<uintptr_t>(digit);
  }
  return true;
}

}  // namespace

bool RegisterMemoryBlock(const void* address, size_t size) {
  // The size limit keeps the cast to int in ResolveMemoryBlockName in range, since a resolved
  // length never exceeds its block's size.
  if (!address || size > static_cast<size_t>(INT_MAX)) return false;
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  registry.blocks[reinterpret_cast<uintptr_t>(address)] = size;
  return true;
}

void UnregisterMemoryBlock(const void* address) {
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  registry.blocks.erase(reinterpret_cast<uintptr_t>(address));
}

std::string MemoryBlockName(const void* address, size_t size) {
  char name[64];
  std::snprintf(name, sizeof name, "!%jx,%zx", static_cast<uintmax_t>(reinterpret_cast<uintptr_t>(address)),
                size);
  return name;
}

bool ResolveMemoryBlockName(const char* name, const char** address, int* size) {
  if (!name || name[0] != '!') return false;
  const char* text = name + 1;
  uintptr_t start = 0, length = 0;
  if (!ParseHex(text, start) || *text++ != ',' || !ParseHex(text, length) || *text != '\0')
    return false;
  Registry& registry = TheRegistry();
  std::lock_guard guard(registry.lock);
  auto it = registry.blocks.upper_bound(start);  // the first block starting after start
  if (it == registry.blocks.begin()) return false;
  --it;
  const uintptr_t offset = start - it->first;
  // Subtracting avoids start + length, which could wrap. With a block at 0x1000 of size 0x100,
  // start 0x10f0 gives offset 0xf0, so length 0x10 fits and 0x11 fails.
  if (offset > it->second || length > it->second - offset) return false;
  *address = reinterpret_cast<const char*>(start);
  *size = static_cast<int>(length);
  return true;
}
