/*
 * Holds the constant table that gives the button bar's sprites their layers, images and
 * rectangles.
 */
#include "game/bar_sprite.h"

// Rows follow the BarSprite values, not the layer numbers: index 3 is lay_if05, index 4 lay_if04.
// The overlay starts with Save's image and place.
const BarSpriteInfo kBarSprites[BarSprite::Count] = {
    {"lay_if01", "data/if/if06obj_click", 745, 534, 29, 32},
    {"lay_if02", "data/if/if06btn_save", 0, 580, 100, 20},
    {"lay_if03", "data/if/if06btn_load", 100, 580, 100, 20},
    {"lay_if05", "data/if/if06btn_skip", 200, 580, 100, 20},
    {"lay_if04", "data/if/if06btn_auto", 300, 580, 100, 20},
    {"lay_if06", "data/if/if06btn_config", 400, 580, 100, 20},
    {"lay_if07", "data/if/if06btn_backlog", 500, 580, 100, 20},
    {"lay_if08", "data/if/if06btn_voice", 600, 580, 100, 20},
    {"lay_if10", "data/if/if06btn_window", 700, 580, 100, 20},
    {"lay_if09", "data/if/if06btn_save", 0, 580, 100, 20},
};
