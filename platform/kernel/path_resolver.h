// The one path resolver of the platform layer: every function that takes a path passes it through
// here. Only platform/ includes this header.
#pragma once

#include <string>

namespace platform::detail {

// Turns a path of the game (Shift-JIS, "\" or "/" between components) into a Linux path (UTF-8,
// "/"). When the exact name does not exist, each component is matched against its folder without
// regard to ASCII case, as on the original platform's file system; an exact match always wins and
// among several others the first in byte order is taken. From the first component that matches
// nothing on, the rest is kept as given, so a path to be created keeps its new last component.
std::string ResolvePath(const char* path);

// A Linux path (UTF-8) as the game sees paths: Shift-JIS where it converts, else unchanged.
std::string ToGamePath(const std::string& nativePath);

}  // namespace platform::detail
