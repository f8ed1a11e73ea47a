// The scenario's music and sound effects on three stream players: BGMLoad and SELoad open a
// file on a stream, BGMDraw and SEDraw play, loop, fade or stop it. Each records in the save
// block which file is open on which stream and whether it was left playing or looping.
#include <cstring>
#include <string_view>

#include "framework/data_file.h"
#include "game/game_application.h"
#include "script/command_params.h"
#include "script/commands.h"
#include "script/script_object.h"
#include "sound/sound_channel.h"
#include "sound/stream_slot.h"

namespace {

// Each command logs itself, takes two strings from the script and leaves the work to Open or Draw.
// Both get at the player, the data file and the save fields through the references Use hands out,
// so what they write lands directly in theApp. A load leaves the stream idle, and a later draw
// command starts it. For draws, the operation name becomes an Operation and the script's skipping
// state picks one of two switches, each of which updates the player and the save fields together.
constexpr int kBgmDraw = 113;
constexpr int kSeDraw = 114;
constexpr int kBgmLoad = 117;
constexpr int kSeLoad = 118;
// In hundredths of a decibel: a fade-in starts 40 dB below full volume and reaches 0 in 4000 / 500
// = 8 steps. The fade-out step is negative because it lowers the volume.
constexpr int kFadeInStart = -4000;
constexpr int kFadeInStep = 500;
constexpr int kFadeOutStep = -300;

enum class Stream { Bgm, Se1, Se2 };

// One stream: its player, the data file it loads through, how it is opened and its save fields.
struct StreamUse {
  StreamPlayer& player;
  DataFile& file;
  int channel;
  int segments;
  int seconds;
  // A reference to the whole array, so that sizeof in Open gives 64 and not the size of a pointer.
  char (&savedFile)[64];
  int32_t& playing;
  int32_t& loop;
};

StreamUse Use(Stream stream) {
  SaveBlock& save = theApp.save;
  switch (stream) {
    case Stream::Bgm:
      return {theApp.streams[StreamSlot::Bgm], theApp.streamFiles[2], SoundChannel::Bgm, 32, 5,
              save.bgmFile, save.bgmPlaying, save.bgmLoop};
    case Stream::Se1:
      return {theApp.streams[StreamSlot::Se1], theApp.streamFiles[3], SoundChannel::Se, 4, 20,
              save.se1File, save.se1Playing, save.se1Loop};
    // Leaves the switch for the return below it, which gives the function a result on every path.
    case Stream::Se2:
      break;
  }
  return {theApp.streams[StreamSlot::Se2], theApp.streamFiles[4], SoundChannel::Se, 16, 10,
          save.se2File, save.se2Playing, save.se2Loop};
}

// The match is exact and case-sensitive; any name other than SE1Lay, an empty one included,
// selects the second effect stream.
Stream SeStream(const char* channel) {
  return std::strcmp(channel, "SE1Lay") == 0 ? Stream::Se1 : Stream::Se2;
}

void Open(Stream stream, const char* fileName) {
  StreamUse use = Use(stream);
  // The player gives up its previous stream before the data file it was opened from is loaded
  // anew.
  use.player.Stop();
  use.player.Release();
  use.file.Load(fileName);
  use.file.ExtractToDisk(true);
  // Loading starts no playback, so the save block shows an idle stream until Draw runs.
  use.playing = 0;
  use.loop = 0;
  use.player.Open(&theApp.soundManager, use.file.name, use.channel, use.segments, use.seconds);
  // Clearing first removes the tail of a longer earlier name. At most 63 bytes are then copied, so
  // the last byte stays zero: a 10-byte name leaves 54 zeros, and a 70-byte name is cut to 63.
  std::memset(use.savedFile, 0, sizeof use.savedFile);
  std::memcpy(use.savedFile, fileName, strnlen(fileName, sizeof use.savedFile - 1));
}

enum class Operation { PlayLoop, PlayLoopFade, PlayFade, Stop, StopFade, Play };

// Names must match exactly; an unknown or empty one falls through to a plain, unlooped play.
Operation OperationByName(std::string_view name) {
  if (name == "Sound_Play_Loop") return Operation::PlayLoop;
  if (name == "Sound_Play_Loop_Fade") return Operation::PlayLoopFade;
  if (name == "Sound_Play_Fade") return Operation::PlayFade;
  if (name == "Sound_Stop") return Operation::Stop;
  if (name == "Sound_Stop_Fade") return Operation::StopFade;
  return Operation::Play;
}

// The music plays before its loop is set, the sound effects after, as they always have; while
// the script skips, fades become plain plays and stops, and a stop leaves the music's loop field.
void Draw(Stream stream, Operation operation, bool skipping) {
  StreamUse use = Use(stream);
  StreamPlayer& player = use.player;
  const bool music = stream == Stream::Bgm;
  auto playThenLoop = [&](int volume, uint8_t loop) {
    // Looping plays of the first effect stream also take the music's order while skipping; its
    // unlooped plays in that state are written out below with the loop set first.
    if (music || (skipping && stream == Stream::Se1)) {
      player.Play(volume, 0);
      player.SetLoop(loop);
    } else {
      player.SetLoop(loop);
      player.Play(volume, 0);
    }
  };
  if (skipping) {
    switch (operation) {
      case Operation::StopFade:
      case Operation::Stop:
        player.SetLoop(0);
        player.Stop();
        use.playing = 0;
        // Looping music stopped here is saved as playing 0, loop 1; an effect is saved as 0, 0.
        if (!music) use.loop = 0;
        return;
      case Operation::PlayLoop:
      case Operation::PlayLoopFade:
        playThenLoop(0, 1);
        use.playing = 1;
        use.loop = 1;
        return;
      // Play and PlayFade both end here, at full volume with no fade.
      default:
        if (stream == Stream::Se1) {
          player.SetLoop(0);
          player.Play(0, 0);
        } else {
          playThenLoop(0, 0);
        }
        use.playing = 1;
        use.loop = 0;
        return;
    }
  }
  switch (operation) {
    case Operation::StopFade:
      // The save fields are cleared as soon as this call returns; nothing here waits for the fade
      // to finish.
      player.FadeOutStop(kFadeOutStep);
      player.SetLoop(0);
      use.playing = 0;
      use.loop = 0;
      return;
    case Operation::Stop:
      player.SetLoop(0);
      player.Stop();
      use.playing = 0;
      use.loop = 0;
      return;
    case Operation::PlayFade:
    case Operation::PlayLoopFade: {
      // One value feeds both the player and the save field, so the two fades differ only in
      // looping.
      const uint8_t loop = operation == Operation::PlayLoopFade ? 1 : 0;
      player.FadeTo(0, kFadeInStep);
      playThenLoop(kFadeInStart, loop);
      use.playing = 1;
      use.loop = loop;
      return;
    }
    case Operation::PlayLoop:
      playThenLoop(0, 1);
      use.playing = 1;
      use.loop = 1;
      return;
    case Operation::Play:
      playThenLoop(0, 0);
      use.playing = 1;
      use.loop = 0;
      return;
  }
}

}  // namespace

CommandResult RunBgmLoad(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kBgmLoad);
  char ignored[kScriptLineSize];
  char file[kScriptNameSize];
  if (!TakeString(script, call, record, ignored, kScriptLineSize)) return CommandResult::Fail;
  if (!TakeString(script, call, record, file, kScriptNameSize)) return CommandResult::Fail;
  Open(Stream::Bgm, file);
  // Sets the player alone: the saved loop field stays 0 from Open. Every path through Draw sets
  // the player's loop again.
  theApp.streams[StreamSlot::Bgm].SetLoop(1);
  return CommandResult::Next;
}

// Both strings are taken before the stream is touched, so a failed parameter leaves the old sound
// and its save fields as they were.
CommandResult RunSeLoad(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kSeLoad);
  char channel[kScriptLineSize];
  char file[kScriptNameSize];
  if (!TakeString(script, call, record, channel, kScriptLineSize)) return CommandResult::Fail;
  if (!TakeString(script, call, record, file, kScriptNameSize)) return CommandResult::Fail;
  Open(SeStream(channel), file);
  return CommandResult::Next;
}

CommandResult RunBgmDraw(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kBgmDraw);
  // The first parameter is taken only to get to the operation name behind it.
  char ignored[kScriptLineSize];
  char operation[kScriptLineSize];
  if (!TakeString(script, call, record, ignored, kScriptLineSize)) return CommandResult::Fail;
  if (!TakeString(script, call, record, operation, kScriptLineSize)) return CommandResult::Fail;
  Draw(Stream::Bgm, OperationByName(operation), script.skipping != 0);
  return CommandResult::Next;
}

CommandResult RunSeDraw(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kSeDraw);
  char channel[kScriptLineSize];
  char operation[kScriptLineSize];
  if (!TakeString(script, call, record, channel, kScriptLineSize)) return CommandResult::Fail;
  if (!TakeString(script, call, record, operation, kScriptLineSize)) return CommandResult::Fail;
  Draw(SeStream(channel), OperationByName(operation), script.skipping != 0);
  return CommandResult::Next;
}
