// Path helpers: folder and file-name parts of a path, the program's folder, and finding an image
// file by trying the known extensions.
#pragma once

#include <string>

// The extensions tried by ResolveImagePath, in order ("" first: the name as given).
extern const char* const ImageExtensions[6];

// A regular file of that name exists (no wildcards; a folder does not count).
bool FileExists(const std::string& path);
// Index of the last separator ("\" or "/") that is not the second byte of a two-byte character,
// or -1.
int LastSeparator(const std::string& path);
// The part up to and including the last separator ("\" or "/"), or empty. Separators that are
// the second byte of a two-byte character do not count.
std::string GetDirectoryPart(const std::string& path);
// The part after the last separator, or the whole path.
std::string GetFileNamePart(const std::string& path);
// Whether a file name stays inside the current folder: not absolute (no leading separator, no
// drive) and no part of it is "..". Separators are "\" and "/", not the second byte of a
// two-byte character. An empty name (no file) stays.
bool StaysInFolder(const std::string& name);
// The folder of the program file, with its trailing separator.
std::string GetProgramDirectory();
// The first existing file among name + each extension, then the program's folder + the file-name
// part of name + each extension; empty when none exists.
std::string ResolveImagePath(const std::string& name);
