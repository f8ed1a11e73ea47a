/*
 * Builds, draws and hides the text sprites of the save list. Creation happens once, and showing or
 * hiding does nothing until the group exists. Drawing copies the rows out of app.saveList, so the
 * page has to be read before ShowSaveListSprites is called, as LoadFirstSavePage does.
 */
#include "game/save_list_sprites.h"

#include <cstdio>
#include <cstring>

#include "game/game_application.h"
#include "game/save_files.h"
#include "game/system_motions.h"
#include "graphics/layer_group.h"
#include "graphics/text_sprite_layer.h"

namespace {

constexpr int kSpriteWidth = 512;
constexpr int kSpriteHeight = 64;
constexpr D3DCOLOR kWhite = 0xFFFFFFFF;

}  // namespace

void CreateSaveListSprites(GameApplication& app) {
  if (app.saveListTextLayers != nullptr) return;
  app.saveListTextLayers = new LayerGroup(app.device, 800, 600, &app.mouse, nullptr);
  for (int i = 0; i < 2 * kSaveRowsPerPage; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "lay_txt%02d", i + 1);
    app.saveListTextLayers->CreateTextSprite(name, kSpriteWidth, kSpriteHeight);
  }
}

void ShowSaveListSprites(GameApplication& app) {
  if (app.saveListTextLayers == nullptr) return;
  std::vector<Layer*>& sprites = app.saveListTextLayers->layers;
  // The first ten sprites are headers and the next ten comments of the same rows. Sprite 13 is the
  // comment of row 3, at X 240 and Y 62 + 147 + 10 = 219.
  for (int i = 0; i < 2 * kSaveRowsPerPage && i < static_cast<int>(sprites.size()); ++i) {
    Layer* sprite = sprites[static_cast<size_t>(i)];
    const int k = i % kSaveRowsPerPage;
    const bool header = i < kSaveRowsPerPage;
    StartLibraryMotion(app.motions, sprite, SystemMotion::Show0ms);
    sprite->X = header ? 28 : 240;
    sprite->Y = 62 + 49 * k + (header ? 0 : 10);
    // The fields are terminated inside their 64 bytes whatever the file held.
    char text[64];
    std::memcpy(text, header ? app.saveList.header[k] : app.saveList.comment[k], sizeof text);
    text[sizeof text - 1] = '\0';
    sprite->DrawText(text, app.systemFonts[header ? 0 : 1], kSpriteWidth, kSpriteHeight, kWhite);
  }
}

void HideSaveListSprites(GameApplication& app) {
  if (app.saveListTextLayers == nullptr) return;
  for (Layer* sprite : app.saveListTextLayers->layers)
    StartLibraryMotion(app.motions, sprite, SystemMotion::Hide0ms);
}

void LoadFirstSavePage(GameApplication& app) {
  // A page number of 0 means none has been chosen yet; pages count from 1.
  if (app.savePage == 0) app.savePage = 1;
  ReadPageFile(1, app.saveList);
  CreateSaveListSprites(app);
  ShowSaveListSprites(app);
}
