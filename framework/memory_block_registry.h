// The blocks of the program's own memory that a data file may load by name ("!address,size",
// both in hexadecimal). Only registered blocks can be named, so a name that comes from outside
// (a script parameter, a save file) can never make a data file read arbitrary memory.
// Safe to use from several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Adds a block; false (nothing registered) for a null address or a size of 2 GiB or more.
// Registering an address again replaces its size.
bool RegisterMemoryBlock(const void* address, size_t size);
// Forgets the block that starts at address; data files loaded from it are not affected.
void UnregisterMemoryBlock(const void* address);

// The name that loads the range: "!" + address + "," + size, lower-case hexadecimal.
std::string MemoryBlockName(const void* address, size_t size);

// Parses "!address,size": one or more hexadecimal digits each (an optional "0x" in front, as
// scanf's %x takes it), at most pointer width, nothing after the size. Then the range must lie
// wholly inside one registered block. False when either check fails.
bool ResolveMemoryBlockName(const char* name, const char** address, int* size);
