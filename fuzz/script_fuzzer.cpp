// Any bytes run as a script file on a script object over a real layer group, stepped frame by
// frame on the virtual clock with clicks, Enter and the cursor keys coming in, until the script
// ends, stops with an error or a bounded number of frames has passed. A crash, a hang inside one
// step or memory that grows without bound is a finding.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "framework/data_file.h"
#include "framework/key_record.h"
#include "framework/mouse_state.h"
#include "fuzz/support/reference_device.h"
#include "game/config_block.h"
#include "game/game_application.h"
#include "game/index_cycler.h"
#include "game/system_motions.h"
#include "graphics/layer_group.h"
#include "graphics/motion_library.h"
#include "platform/d3d8.h"
#include "platform/testing/platform.h"
#include "platform/windows.h"
#include "script/script_object.h"
#include "script/variable_table.h"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr int kFrames = 240;
// Every layer holds screen-sized textures: an input may make only a few of them.
constexpr size_t kLayerCommandLimit = 8;

IDirect3DDevice8* device = nullptr;
HWND window = nullptr;

size_t Count(std::string_view text, std::string_view what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// The game state a script starts from, as a new game leaves it.
void ResetGame() {
  theApp.ResetRuntime();
  theApp.save = SaveBlock{};
  theApp.config = ConfigBlock{};
  FillConfigDefaults(theApp.config);
  DeriveConfigButtonState(theApp.config, theApp.configButtonState);
  theApp.messageActive = 1;
  theApp.choiceCursor = -1;
  theApp.choiceLast = -1;
  theApp.clickIconFrame = -1;
  theApp.pathMode = 1;
}

// This frame's input: a click, an Enter, a cursor key or Ctrl now and then.
void FeedInput(int frame, MouseState& mouse, KeyRecord& keys) {
  std::memset(mouse.changed, 0, sizeof mouse.changed);
  std::memset(keys.btnTrig, 0, sizeof keys.btnTrig);
  std::memset(keys.dirTrig, 0, sizeof keys.dirTrig);
  mouse.moved = 0;
  const int enter = static_cast<int>(InputButton::Enter);
  const int ctrl = static_cast<int>(InputButton::Ctrl);
  const int down = static_cast<int>(InputDirection::Down);
  switch (frame % 12) {
    case 3:
      mouse.x = 400;
      mouse.y = 300;
      mouse.moved = 1;
      mouse.changed[0] = 1;
      mouse.released[0] = 1;
      break;
    case 6:
      keys.dirTrig[down] = keys.dirDown[down] = 1;
      break;
    case 7:
      keys.dirDown[down] = 0;
      keys.btnTrig[enter] = keys.btnDown[enter] = 1;
      break;
    case 8:
      keys.btnTrig[enter] = keys.btnUp[enter] = 1;
      keys.btnDown[enter] = 0;
      break;
    case 10:
      keys.btnTrig[ctrl] = 1;
      keys.btnDown[ctrl] = frame % 48 == 10 ? 1 : 0;
      keys.btnUp[ctrl] = keys.btnDown[ctrl] ? 0 : 1;
      break;
    default:
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  platform::testing::UseVirtualClock(true);
  platform::testing::UseScriptedMessageBoxes(true);
  platform::testing::SetUnexpectedMessageBoxHandler([](const platform::testing::MessageBoxRecord&) {});
  if (!fuzz_support::MakeReferenceDevice("SorvaneScriptFuzzer", kWidth, kHeight, &device, &window))
    std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (size > 1 << 20 || Count(input, "Layer") > kLayerCommandLimit) return 0;
  // Scripts name files relative to the game's folder; the target reads nothing else.
  if (Count(input, "\"/") > 0 || Count(input, "..") > 0) return 0;

  std::vector<char> text(input.begin(), input.end());
  text.push_back('\0');
  const int length = static_cast<int>(size);
  DataFile::RegisterMemoryBlock(text.data(), length);
  const std::string path = DataFile::MemoryBlockName(text.data(), length);

  ResetGame();
  MouseState mouse = {};
  KeyRecord keys = {};
  auto* layers = new LayerGroup(device, kWidth, kHeight, &mouse, &keys);
  auto* motions = new MotionLibrary();
  AddSystemMotions(*motions);
  auto* variables = new VariableTable();
  theApp.gameLayers = layers;
  theApp.motions = motions;
  theApp.variables = variables;
  theApp.backlogRing = new IndexCycler(100, 0, 0, 3);

  ScriptObject* script = new ScriptObject(window, "fuzz", path.c_str(), ScriptEndAction::Keep,
                                          layers, 0, &mouse, &keys, variables, motions);
  script->state = ScriptState::Running;
  for (int frame = 0; frame < kFrames; ++frame) {
    if (script->state != ScriptState::Running && script->state != ScriptState::WaitingForChild) {
      break;
    }
    platform::testing::AdvanceClockMs(16);
    FeedInput(frame, mouse, keys);
    script->Update();
    layers->Update();
  }

  DeleteScriptObject(script);
  for (StreamPlayer& stream : theApp.streams) stream.Release();
  for (DataFile& file : theApp.streamFiles) file.Close();
  delete theApp.backlogRing;
  delete layers;
  delete motions;
  delete variables;
  ResetGame();
  theApp.variables = nullptr;
  DataFile::UnregisterMemoryBlock(text.data());
  platform::testing::TakeMessageBoxRecords();
  return 0;
}
