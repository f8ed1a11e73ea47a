// The demo data of the event-picture gallery, the scene gallery, the extras screen and the music
// room: their pages, buttons, page digits, highlights and covers, a few event pictures with
// several variations each, the replay and extras scripts, and nineteen short music tracks.
#pragma once

#include <string>
#include <vector>

#include "label_font.h"

namespace demo {

struct GalleryFile {
  std::string path;  // below the program folder
  std::string content;
  bool packed;  // in the archive of its folder; else a plain file only
};

// Pictures whose event pictures exist, with their variations.
struct DemoPicture {
  int number;
  std::vector<int> variations;
};
extern const std::vector<DemoPicture> kDemoPictures;
// Scenes with a thumbnail and a replay script.
extern const std::vector<int> kDemoScenes;
constexpr int kDemoTrackCount = 19;

std::vector<GalleryFile> GalleryData(LabelFont& font);

}  // namespace demo
