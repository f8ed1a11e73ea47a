// The game's application class and its one instance, theApp. It owns, directly or through
// pointers, every long-lived object of the program; the screens, the interpreter and the
// render reach them through its members.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/d3d_application.h"
#include "framework/data_file.h"
#include "framework/mouse_state.h"
#include "game/config_block.h"
#include "game/config_file.h"
#include "game/game_runtime.h"
#include "game/save_block.h"
#include "sound/se_player.h"
#include "sound/sound_manager.h"
#include "sound/stream_player.h"
#include "sound/stream_slot.h"

class IndexCycler;
class ScreenTable;
class ScriptObject;
class VariableTable;

// Commands of the window accelerators.
enum class AcceleratorCommand : WORD {
  Exit = 0,
  ToggleFullscreen = 1,
  Help = 3,
  Kanji = 6,
};
// The menu command that also asks the exit question.
inline constexpr WORD kExitMenuCommand = 40001;

class GameApplication : public D3DApplication, public GameRuntime {
 public:
  GameApplication();
  ~GameApplication() override;
  GameApplication(const GameApplication&) = delete;
  GameApplication& operator=(const GameApplication&) = delete;

  int OnInitialize() override;
  LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
  int OnShow() override;
  int OnStart() override;
  int Update() override;
  HRESULT Render() override;
  int OnExit() override;
  // The base's run loop, then the exit hook when the loop ended without it (a fatal error in a
  // frame): the player's progress must not be lost with the frame.
  int Run() override;

  // Writes `config` to the settings file (atomic; skipped when unchanged since the last write,
  // and before the start-up screen has read it). 0, or the write's failure code.
  int WriteConfig();
  // Makes the one variable table of all scripts (start-up).
  void CreateVariables();
  // Deletes every top-level script object and the variable table.
  void DeleteScripts();
  // The end of every frame that did not return early: the exit request, the mouse's per-frame
  // edges, the reset request.
  void RunFrameTail();

  // Windowed ↔ full screen, with the settings screen's two screen buttons following.
  void ToggleDisplayMode();
  // Zeroes the runtime block (GameRuntime) as a whole.
  void ResetRuntime();

  // Fonts: the Shift-JIS face names found at start-up, in enumeration order.
  std::vector<std::string> fontFaces;

  MouseState mouse = {};

  // Scripts: the top-level scripts of the game screen, and the one variable table of all.
  std::vector<ScriptObject*> scriptObjects;
  VariableTable* variables = nullptr;

  // Stored data: the content of one save file, of the settings file, and the save-list page shown.
  SaveBlock save = {};
  ConfigBlock config = {};
  SaveListPage saveList = {};
  // The settings file, and whether `config` holds its content (or the defaults) yet.
  ConfigFile configFile;
  int configLoaded = 0;
  // The exit hook has run since the run loop started.
  int exitHookRan = 0;

  // The backlog's write position (made at start-up) and the backlog screen's view position.
  IndexCycler* backlogRing = nullptr;
  IndexCycler* backlogCursor = nullptr;

  // Sound: the device and channel factors, the stream players by StreamSlot, the hover and click
  // system sounds, and the files the streams are loaded and copied to disk through.
  SoundManager soundManager;
  StreamPlayer streams[StreamSlot::Count];
  SePlayer overSound;
  SePlayer clickSound;
  DataFile streamFiles[5];

  // The program's folder, without a trailing separator.
  std::string programDirectory;
  int pathMode = 0;

  // The render found no device and has asked to close.
  int noDeviceReported = 0;

  // The screens of the state machine, by ScreenMode.
  std::unique_ptr<ScreenTable> screenTable;
};

extern GameApplication theApp;
