// The seen-flags of the event pictures and the scenes in the settings block: the one way to
// their records for the script commands that set them and for the galleries that read them.
// Picture n (1 to 100) and scene s (1 to 199) each own a record of 30 ints, one per variation
// (0 to 29). Picture 100 lies in the bytes of scene record 0, where stored settings files keep it.
#pragma once

#include <cstdint>

#include "game/config_block.h"

constexpr int kGalleryPictureCount = 100;
constexpr int kGallerySceneCount = 199;
constexpr int kGalleryVariationCount = 30;

// The record of picture n, or null when n is outside 1 to 100.
int32_t* PictureFlags(ConfigBlock& config, int picture);
// The record of scene s, or null when s is outside 1 to 199.
int32_t* SceneFlags(ConfigBlock& config, int scene);
// One flag of a record, or null when the picture, scene or variation is out of range.
int32_t* PictureFlag(ConfigBlock& config, int picture, int variation);
int32_t* SceneFlag(ConfigBlock& config, int scene, int variation);
