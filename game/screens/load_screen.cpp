/*
 * Loads the chosen save and hands over to the game screen. SlotAction reads the file, drops the
 * running scene, restores the music and effect streams, and sets the resume flag that
 * GameScreen::Enter tests. The loaded_ flag then tells ChooseNextScreen to go to the game.
 */
#include "game/screens/load_screen.h"

#include <cstring>

#include "framework/application.h"
#include "game/game_application.h"
#include "game/index_cycler.h"
#include "game/save_files.h"
#include "game/screen_mode.h"
#include "graphics/layer_group.h"
#include "script/script_object.h"
#include "sound/sound_channel.h"
#include "sound/stream_slot.h"

namespace {

constexpr char kUnreadableSave[] = "セーブデータを読み込めませんでした。";

// Reopens one stream on the saved file; plays it from the start when `play` (looped when
// `loop`), else leaves it stopped. A file that cannot be opened leaves the stream silent.
void RestoreStream(GameApplication& app, int slot, int fileIndex, int channel, const char* file,
                   bool play, bool loop) {
  // No saved name means nothing to restore; SlotAction has already stopped the stream.
  if (file[0] == '\0') return;
  StreamPlayer& stream = app.streams[slot];
  stream.Stop();
  stream.Release();
  DataFile& data = app.streamFiles[fileIndex];
  data.Load(file);
  // A result other than 0 counts as failure, and the stream then stays released.
  if (data.ExtractToDisk(true) != 0) return;
  if (!stream.Open(&app.soundManager, data.name, channel, 16, 5)) return;
  if (play) {
    stream.SetLoop(loop ? 1 : 0);
    stream.Play(0, 0);
  } else {
    stream.Stop();
  }
}

}  // namespace

const char* LoadScreen::BackgroundImage() const {
  return theApp.saveLoadReturnMode == ScreenMode::Title ? "data/if/if05bg_load_t.png"
                                                        : "data/if/if05bg_load.png";
}

int LoadScreen::OtherMode() const { return ScreenMode::Save; }

void LoadScreen::SlotAction(int row) {
  GameApplication& app = theApp;
  const int number = SaveNumber(app.savePage, row);
  // An empty slot does nothing: no sound and no message.
  if (!SaveFileExists(number)) return;
  // The save is read aside first: a file that cannot be read leaves the running game as it is.
  SaveBlock loaded;
  if (!ReadSaveFile(number, loaded)) {
    MessageBoxA(app.hwnd, kUnreadableSave, "確認", MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  // From here on the load goes ahead; both early returns above leave streams and scene untouched.
  for (int slot : {StreamSlot::Bgm, StreamSlot::Voice, StreamSlot::Se1, StreamSlot::Se2})
    app.streams[slot].Stop();
  app.clickSound.Play(0, 0);
  app.save = loaded;

  // GameScreen::Enter assigns new groups without deleting old ones, so the previous scene has to
  // go first. When no groups exist, deleting null does nothing.
  delete app.systemButtons;
  app.systemButtons = nullptr;
  delete app.gameLayers;
  app.gameLayers = nullptr;
  for (ScriptObject* script : app.scriptObjects) delete script;
  app.scriptObjects.clear();

  const SaveBlock& s = app.save;
  RestoreStream(app, StreamSlot::Bgm, 2, SoundChannel::Bgm, s.bgmFile, s.bgmPlaying == 1,
                s.bgmLoop == 1);
  // An effect plays again only if it was looping. With se1Loop at 0 the file is opened but left
  // stopped. The voice stream is not restored.
  RestoreStream(app, StreamSlot::Se1, 3, SoundChannel::Se, s.se1File, s.se1Loop == 1, true);
  RestoreStream(app, StreamSlot::Se2, 4, SoundChannel::Se, s.se2File, s.se2Loop == 1, true);

  app.screenPhase = ScreenPhase::Leave;
  // Must come after the save block is replaced, or the copy would overwrite it.
  app.save.resumeFlag = 1;
  app.saveLoadReturnMode = ScreenMode::Title;
  loaded_ = true;

  // The backlog lines belong to the game just dropped, so the texts, voices, used marks and ring
  // are reset together.
  std::memset(app.backlogText, 0, sizeof app.backlogText);
  std::memset(app.backlogVoice, 0, sizeof app.backlogVoice);
  std::memset(app.backlogUsed, 0, sizeof app.backlogUsed);
  if (app.backlogRing != nullptr) app.backlogRing->Reset();
  HideSlotHighlight();
}

bool LoadScreen::ChooseNextScreen() {
  if (!loaded_) return false;
  // Cleared on use, so one load causes one switch to the game; without a load, false is returned
  // and nothing is changed.
  loaded_ = false;
  GameApplication& app = theApp;
  app.saveLoadReturnMode = ScreenMode::Game;
  app.screenMode = ScreenMode::Game;
  app.screenPhase = ScreenPhase::Enter;
  return true;
}
