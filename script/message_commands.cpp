// MsgDraw shows one message: its text block on a text layer with a typing text motion, its
// voice, its read flag, the skip stop at unread text, the backlog and the save block's message
// fields. MsgMove defines the text motions with their font and character delay.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/data_file.h"
#include "framework/sjis_text.h"
#include "game/config_block.h"
#include "game/config_button.h"
#include "game/game_application.h"
#include "game/index_cycler.h"
#include "game/skip_state.h"
#include "game/voice_mode.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/motion_library.h"
#include "graphics/text_layer.h"
#include "platform/windows.h"
#include "script/command_params.h"
#include "script/commands.h"
#include "script/keyframe_block.h"
#include "script/script_lines.h"
#include "script/script_object.h"
#include "script/script_state_helpers.h"
#include "sound/sound_channel.h"
#include "sound/stream_slot.h"

namespace {

constexpr int kMsgDraw = 110;
constexpr int kMsgMove = 125;
constexpr int kHideMotion = 5;  // "sysHide_0ms"
constexpr int kReadFlagCount = 16384;
// Counted in bytes, not characters, with each line's LF included.
constexpr size_t kMessageTextLimit = 255;
constexpr int kLongVoiceBytes = 30000;
// Both colours are opaque ARGB values: the read colour has less blue, which gives a pale yellow,
// and the new one is white.
constexpr D3DCOLOR kReadTextColour = 0xFFFFFF99;
constexpr D3DCOLOR kNewTextColour = 0xFFFFFFFF;

// Copies text into a fixed field, cut to fit.
template <size_t N>
void SetField(char (&field)[N], const std::string& text) {
  // The clear wipes the rest of a longer old text, and the last byte always stays zero.
  std::memset(field, 0, N);
  std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// Cuts a Shift-JIS text to at most `limit` bytes without splitting a character.
std::string CutText(const std::string& text, size_t limit) {
  size_t end = 0;
  // Moves on by whole characters, so the cut falls between them. With a limit of 255 and 254 bytes
  // taken, a two-byte character would reach 256 and is left out. A lead byte at the very end
  // counts as one byte.
  while (end < text.size()) {
    const size_t n =
        IsMbcsLeadByte(static_cast<unsigned char>(text[end])) && end + 1 < text.size() ? 2 : 1;
    if (end + n > limit) break;
    end += n;
  }
  return text.substr(0, end);
}

// The read flag of a message id, or null for an id without one.
int32_t* ReadFlag(int id) {
  // Index 0 is excluded because RunMsgDraw uses id 0 for a message without a read flag.
  if (id < 1 || id >= kReadFlagCount) return nullptr;
  return &theApp.config.readFlags[id];
}

// The text block: its lines without TAB and SPACE, each ended by LF. A line that cannot be read
// ends the block; its error is left in `readError`.
std::string ReadTextBlock(ScriptObject& script, CommandCall& call, ScriptError& readError,
                          int& readErrorLine) {
  std::string text;
  for (;;) {
    if (!ReadScriptLine(script, call)) {
      // Moved out of the call and cleared, so that the text read so far can still be shown;
      // RunMsgDraw reports the error when it has finished.
      readError = call.error;
      readErrorLine = call.errorLine;
      call.error = ScriptError::None;
      break;
    }
    if (IsBlockEnd(call.line)) {
      ++script.lineNumber;
      break;
    }
    if (IsBlankOrComment(call.line)) {
      ++script.lineNumber;
      continue;
    }
    DeleteBlanks(call.line);
    text += call.line;
    text += '\n';
    // Keeps the string small while the loop still reads to the end of the block, so surplus lines
    // are consumed as text and not left to run. The two spare bytes leave the exact cut to the
    // return below.
    if (text.size() > kMessageTextLimit + 2) text = CutText(text, kMessageTextLimit + 2);
  }
  return CutText(text, kMessageTextLimit);
}

void PlayVoice(const std::string& voice) {
  StreamPlayer& stream = theApp.streams[StreamSlot::Voice];
  SaveBlock& save = theApp.save;
  // The old voice is stopped and released first because the stream and its data file are both
  // reused for the new one.
  stream.Stop();
  stream.Release();
  // A message without a voice still records that in the save block, so the state of the previous
  // voice does not remain there.
  if (voice.empty()) {
    SetField(save.voiceMotion, "sysSndStop");
    save.voicePlaying = 0;
    save.voiceMode = VoiceMode::None;
    theApp.voiceStarted = 0;
    return;
  }
  DataFile& file = theApp.streamFiles[0];
  file.Load(voice.c_str());
  const int size = file.Size();
  file.ExtractToDisk(true);
  // The size picks the stream settings and the saved mode: 29999 bytes is Short, 30000 is Long.
  if (size < kLongVoiceBytes) {
    stream.Open(&theApp.soundManager, file.name, SoundChannel::Voice, 1, 10);
    save.voiceMode = VoiceMode::Short;
  } else {
    stream.Open(&theApp.soundManager, file.name, SoundChannel::Voice, 30, 2);
    save.voiceMode = VoiceMode::Long;
  }
  stream.Play(0, 0);
  stream.SetLoop(0);
  save.voicePlaying = 1;
  SetField(save.voiceMotion, "sysSndPlay2");
  theApp.voiceStarted = 1;
}

}  // namespace

CommandResult RunMsgDraw(ScriptObject& script, CommandCall& call) {
  SaveBlock& save = theApp.save;
  ConfigBlock& config = theApp.config;
  const int commandLine = script.fileLine;  // the text block follows; errors name this line
  // Taken before the text block is read, so the count belongs to this message and not to the line
  // after it.
  save.savedLineCount = script.linesRead;
  save.messageId = 0;
  CommandRecord* record = script.LogCommand(kMsgDraw);

  int id = 1;
  if (!TakeInt(script, call, record, 1, id)) return CommandResult::Fail;
  // The message is still shown, but with id 0 it is never marked as read, never stops a skip and
  // always gets the new-text colour.
  if (id < 1 || id >= kReadFlagCount) id = 0;  // ids without a read flag act like none
  save.messageId = id;

  char layerName[kScriptNameSize];
  char motionName[kScriptNameSize];
  if (!TakeString(script, call, record, layerName, kScriptNameSize)) return CommandResult::Fail;
  SetField(save.messageLayerName, layerName);
  if (!TakeString(script, call, record, motionName, kScriptNameSize)) return CommandResult::Fail;
  SetField(save.messageMotionName, motionName);

  char voiceName[kScriptNameSize];
  if (TakeOptionalString(script, call, record, voiceName, kScriptNameSize) < 0) {
    voiceName[0] = '\0';  // absent, or unreadable: no voice
    script.LogString(record, voiceName);
  }
  std::string voice = voiceName;
  if (theApp.pathMode == 2 && !voice.empty()) voice = theApp.programDirectory + "game/" + voice;

  ScriptError readError = ScriptError::None;
  int readErrorLine = 0;
  // A lone LF stands for no text. With messages inactive the block is not read here, and the
  // hasText test below keeps the backlog unchanged.
  std::string text = "\n";
  if (theApp.messageActive != 0) text = ReadTextBlock(script, call, readError, readErrorLine);
  SetField(save.messageText, text);

  const bool hasText = !text.empty() && text != "\n";
  int entry = -1;
  if (hasText && theApp.backlogRing != nullptr) {
    entry = theApp.backlogRing->current;
    // Only 0 to 99 index the backlog arrays; anything else means this message is not recorded.
    if (entry < 0 || entry >= 100) entry = -1;
  }
  if (entry >= 0) {
    // The ring is not moved yet. If the layer or motion proves to be missing, the next message
    // writes over this same entry.
    SetField(theApp.backlogText[entry], text);
    theApp.backlogUsed[entry] = 1;
  }

  const int layerId = script.layers != nullptr ? script.layers->FindLayerByName(layerName) : -1;
  const int motionId = script.motions != nullptr ? script.motions->FindByName(motionName) : -1;
  script.messageLayer[0] = layerId;
  theApp.messageLayerId = layerId;
  script.messageMotion[0] = motionId;
  theApp.messageMotionId = motionId;

  int32_t* readFlag = ReadFlag(id);
  // Must run before the flag is set to 1 further down, or no text would count as unread. With
  // read-only skipping, an unread message turns a running skip into Stopping, and otherwise leaves
  // the state Off.
  if (readFlag != nullptr && *readFlag == 0 &&
      config.configButtons[ConfigButtonGroup::SkipMode] == ConfigButton::SkipReadOnly) {
    theApp.skipState = script.skipping != 0 ? SkipState::Stopping : SkipState::Off;
    script.skipping = 0;
  }

  // The block has been consumed by now, so the line for the error is put back to the command's
  // own. A missing layer is reported ahead of a missing motion.
  if (layerId < 0 || motionId < 0) {
    Fail(script, call, layerId < 0 ? ScriptError::LayerUndefined : ScriptError::MotionUndefined);
    call.errorLine = commandLine;
    return CommandResult::Fail;
  }
  Layer* layer = ScriptLayer(script, layerId);
  // Null when the layer is not a text layer; the motion, voice and flags are still handled, and
  // only the text calls are left out.
  TextLayer* textLayer = ScriptTextLayer(script, layerId);
  KeyframeList* list = ScriptMotionList(script, motionId);
  layer->StartMotion(list);
  if (textLayer != nullptr) textLayer->SetText(text.c_str());

  // A delay of -1 goes with typing 0, text shown at once; normal play uses the configured speed
  // and sets typing. A pending choice makes one message instant without clearing the mark. Any
  // skip state other than Off, Stopping included, takes the last branch, which clears it.
  int delay = -1;
  if (script.skipping == 0 && theApp.skipState == SkipState::Off) {
    if (save.choicePending <= 0) {
      script.skipping = 0;
      delay = config.textSpeed;
      script.typing = 1;
    } else {
      script.skipping = 1;
      script.typing = 0;
    }
  } else {
    script.skipping = 1;
    script.typing = 0;
    save.choicePending = 0;
  }
  if (textLayer != nullptr) textLayer->StartTextMotion(list, delay);

  // Read before the flag is written, so a first showing is drawn in the new-text colour and only
  // then marked; the second showing can use the read colour.
  const bool shownBefore = readFlag != nullptr && *readFlag == 1;
  if (shownBefore &&
      config.configButtons[ConfigButtonGroup::ReadTextColour] == ConfigButton::TextColourOn) {
    if (textLayer != nullptr) textLayer->RenderGlyphs(kReadTextColour);
  } else {
    if (textLayer != nullptr) textLayer->RenderGlyphs(kNewTextColour);
    if (readFlag != nullptr) *readFlag = 1;
  }

  // The default for a skipped message; PlayVoice overwrites it when it starts a voice. It runs
  // only outside a skip, so skipped messages load no voice file.
  save.voiceMode = VoiceMode::None;
  if (script.skipping == 0) PlayVoice(voice);

  if (hasText) {
    SetField(save.voiceFile, voice);
    if (entry >= 0) {
      SetField(theApp.backlogVoice[entry], voice);
      // Done last, once text and voice are both in the entry, so the ring moves on from a complete
      // record.
      theApp.backlogRing->Next();
    }
  }
  theApp.autoWaiting = 0;
  theApp.autoCounter = 0;
  if (theApp.systemButtons != nullptr && !theApp.systemButtons->layers.empty()) {
    if (KeyframeList* hide = ScriptMotionList(script, kHideMotion)) {
      // Layer 0 of the bar is hidden at each new message; RunIfMode leaves it out when it drives
      // layers 1 to 7.
      theApp.systemButtons->layers[0]->StartMotion(hide);
    }
  }
  // A message drawn with this motion is being hidden, so it must not count as typing. motionId is
  // at least 0 here, so a library without that name, which gives -1, cannot match.
  if (script.motions != nullptr && motionId == script.motions->FindByName("HideMsg")) {
    script.typing = 0;
  }

  // Reported only now, after the partial text has been shown and recorded, with the line where
  // reading failed.
  if (readError != ScriptError::None) {
    call.error = readError;
    call.errorLine = readErrorLine;
    return CommandResult::Fail;
  }
  return CommandResult::Next;
}

namespace {

// Whether any motion of the library, or the game's own font slots, still use the font.
bool FontInUse(const MotionLibrary* motions, HFONT font) {
  // Null counts as in use so that the caller does not try to delete it.
  if (font == nullptr) return true;
  if (font == theApp.messageFont || font == theApp.messageFontCopy) return true;
  for (HFONT system : theApp.systemFonts) {
    if (font == system) return true;
  }
  if (motions == nullptr) return false;
  for (const Motion* motion : motions->motions) {
    if (motion->keyframeList.font == font) return true;
  }
  return false;
}

}  // namespace

CommandResult RunMsgMove(ScriptObject& script, CommandCall& call) {
  CommandRecord* record = script.LogCommand(kMsgMove);
  char name[kScriptNameSize];
  int delay = 0;
  double unused = 0.0;
  if (!TakeString(script, call, record, name, kScriptNameSize)) return CommandResult::Fail;
  if (!TakeInt(script, call, record, 0, delay)) return CommandResult::Fail;
  if (!TakeNumber(script, call, record, 0.0, unused)) return CommandResult::Fail;

  const std::vector<std::string>& faces = theApp.fontFaces;
  // Any setting other than 'g' selects mincho. The index is checked against the list before use,
  // because the face may not have been found.
  const int faceIndex =
      theApp.config.fontChar == 'g' ? theApp.gothicFaceIndex : theApp.minchoFaceIndex;
  const char* face = faceIndex >= 0 && faceIndex < static_cast<int>(faces.size())
                         ? faces[static_cast<size_t>(faceIndex)].c_str()
                         : "";
  // In Win32 terms weight 400 is FW_NORMAL and charset 128 is SHIFTJIS_CHARSET, which the
  // Shift-JIS message text needs.
  HFONT font = CreateFontA(29, 14, 0, 0, 400, 0, 0, 0, 128, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, 4, DEFAULT_PITCH | FF_DONTCARE, face);
  // Both slots take the new font before FontInUse is asked, so they do not keep the replaced one
  // alive. An older font that another motion still holds stays valid.
  theApp.messageFont = font;
  theApp.messageFontCopy = font;

  if (script.motions == nullptr) return CommandResult::Next;
  int motionId = script.motions->FindByName(name);
  Motion* motion = motionId >= 0 ? script.motions->motions[static_cast<size_t>(motionId)]
                                 : script.motions->Add(name);
  KeyframeList& list = motion->keyframeList;
  // The old handle is kept aside and the list updated before the check, or this motion itself
  // would count as a user. If motions A and B share a font, redefining A leaves it for B;
  // redefining B then deletes it, provided that no font slot holds it.
  const HFONT replaced = list.font;
  list.font = font;
  list.charDelay = delay;
  if (!FontInUse(script.motions, replaced)) DeleteObject(replaced);
  return ReadKeyframeBlock(script, call, record, list, true);
}
