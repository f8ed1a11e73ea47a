// The installed fonts, found through fontconfig: the families that cover Japanese, each once under
// its Japanese name in Shift-JIS, and the two faces every Japanese system has, "ＭＳ ゴシック" and
// "ＭＳ 明朝", as substitutes for an installed gothic (sans-serif) and mincho (serif) face. Only
// platform/ includes this header.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::gdi {

struct FontFile {
  std::string path;
  int index = 0;             // face index within the file
  bool fixedPitch = false;   // fontconfig's spacing is mono or dual
  bool japanese = false;     // covers Japanese
};

struct FontFamily {
  std::string name;                // Shift-JIS, at most LF_FACESIZE − 1 bytes
  std::vector<std::string> names;  // every name it answers to, Shift-JIS (name among them)
  FontFile file;                   // its regular face
  bool substitute = false;         // one of the two faces above, standing for `file`
};

// The Japanese families by name (byte order), then the substitutes. Empty when no installed font
// covers Japanese.
const std::vector<FontFamily>& JapaneseFamilies();

// The face for a face name (Shift-JIS): the family of that name, else the default face (a
// Japanese gothic when one is installed, else whatever fontconfig prefers). Nothing when no
// usable font is installed at all.
std::optional<FontFile> ResolveFace(const char* faceName);

// Incremented whenever the set of fonts is changed (by a test).
unsigned CatalogGeneration();

// Test control: fonts only from this folder (an empty folder is a system without fonts); null
// goes back to the system's configuration.
void UseFontFolder(const char* folder);

}  // namespace platform::gdi
