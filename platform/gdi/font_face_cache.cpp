/*
 * Opens font files through one FreeType library and records the outcome by path and face index. A
 * later call for the same pair gets the same FT_Face, or the same null, without touching the disk
 * again.
 */
#include "platform/gdi/font_face_cache.h"

#include <map>
#include <string>
#include <utility>

namespace platform::gdi {
namespace {

struct FaceCache {
  FT_Library library = nullptr;
  bool initialised = false;
  std::map<std::pair<std::string, int>, FT_Face> faces;  // null for a file that failed
};

FaceCache& Cache() {
  static FaceCache* cache = new FaceCache;  // lives to the end of the process
  return *cache;
}

}  // namespace

FT_Face OpenFace(const FontFile& file) {
  FaceCache& cache = Cache();
  if (!cache.initialised) {
    // A failed start is remembered too: initialised becomes true either way, so FreeType is not
    // tried again.
    if (FT_Init_FreeType(&cache.library) != 0) cache.library = nullptr;
    cache.initialised = true;
  }
  if (cache.library == nullptr) return nullptr;
  const auto key = std::make_pair(file.path, file.index);
  auto found = cache.faces.find(key);
  if (found != cache.faces.end()) return found->second;

  FT_Face face = nullptr;
  if (FT_New_Face(cache.library, file.path.c_str(), file.index, &face) != 0) {
    face = nullptr;
  } else if (!FT_IS_SCALABLE(face) || FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0 ||
             face->units_per_EM == 0) {
    // The face did open here, so it must be released before null takes its place.
    FT_Done_Face(face);
    face = nullptr;
  }
  cache.faces.emplace(key, face);
  return face;
}

}  // namespace platform::gdi
