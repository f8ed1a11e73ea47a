/*
 * Turns one-based picture and scene numbers into pointers into the settings block, so that callers
 * read and set flags in place. The single-flag lookups build on the record lookups and pass their
 * null on, which callers must test for.
 */
#include "game/gallery_flags.h"

int32_t* PictureFlags(ConfigBlock& config, int picture) {
  if (picture < 1 || picture > kGalleryPictureCount) return nullptr;
  // No scene shares this record, since SceneFlags refuses number 0.
  if (picture == kGalleryPictureCount) return config.sceneFlags[0];
  return config.cgFlags[picture];
}

int32_t* SceneFlags(ConfigBlock& config, int scene) {
  if (scene < 1 || scene > kGallerySceneCount) return nullptr;
  return config.sceneFlags[scene];
}

int32_t* PictureFlag(ConfigBlock& config, int picture, int variation) {
  int32_t* record = PictureFlags(config, picture);
  if (record == nullptr || variation < 0 || variation >= kGalleryVariationCount) return nullptr;
  return record + variation;
}

int32_t* SceneFlag(ConfigBlock& config, int scene, int variation) {
  int32_t* record = SceneFlags(config, scene);
  if (record == nullptr || variation < 0 || variation >= kGalleryVariationCount) return nullptr;
  return record + variation;
}
