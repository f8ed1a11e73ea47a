#include "game/screens/save_screen.h"

#include <cstring>
#include <ctime>

#include "framework/application.h"
#include "game/game_application.h"
#include "game/save_files.h"
#include "game/screen_mode.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"

namespace {

constexpr char kWriteFailed[] = "セーブデータを書き込めませんでした。";
constexpr char kWriteFailedCaption[] = "エラー";

// Layers of the scene that are invisible or fading out are resumed hidden.
void MarkHiddenLayers(GameApplication& app) {
  if (app.gameLayers == nullptr) return;
  const std::vector<Layer*>& layers = app.gameLayers->layers;
  for (size_t j = 0; j < layers.size() && j < 32; ++j) {
    const Layer* layer = layers[j];
    if (layer->A == 0 || layer->VA < 0)
      std::snprintf(app.save.layerMotion[j], sizeof app.save.layerMotion[j], "%s", "sysHide_0ms");
  }
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local = {};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

int SaveScreen::OtherMode() const { return ScreenMode::LoadFromGame; }

void SaveScreen::SlotAction(int row) {
  GameApplication& app = theApp;
  const int page = app.savePage;
  const int number = SaveNumber(page, row);
  if (SaveFileExists(number) && AskYesNo(app.hwnd, "上書きしますか？", "確認") != IDYES) return;
  app.clickSound.Play(0, 0);
  MarkHiddenLayers(app);

  // Until the resumed script has run its first lines, the live count is one short of the
  // message it resumes at (the resume reads that MsgDraw line again); the file keeps the count
  // the game was loaded with.
  SaveBlock image = app.save;
  if (image.resumeFlag == 1 && image.savedLineCount >= 0) image.savedLineCount += 1;

  if (WriteSaveFile(number, image) != 0) {
    MessageBoxA(app.hwnd, kWriteFailed, kWriteFailedCaption, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  SaveListPage list;
  ReadPageFile(page, list);
  MakeSaveHeader(list.header[row], number, LocalNow());
  CutSaveComment(list.comment[row], app.save.messageText);
  if (WritePageFile(page, list) != 0) {
    // The save itself is on disk; the list keeps what it showed before.
    MessageBoxA(app.hwnd, kWriteFailed, kWriteFailedCaption, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  app.saveList = list;
  app.config.lastSavePage = page;
  app.config.lastSaveSlot = row;
  app.screenPhase = ScreenPhase::Leave;
  HideSlotHighlight();
}
