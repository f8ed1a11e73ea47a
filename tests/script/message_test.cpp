// MsgDraw and MsgMove: typing and the click that completes it, read flags and the read-text
// colour, the skip stop at unread text, the backlog ring, the voice by file size through the real
// stream players, the message text limit, and the fonts of the text motions.
#include <string>

#include "game/config_button.h"
#include "game/index_cycler.h"
#include "game/skip_state.h"
#include "game/voice_mode.h"
#include "graphics/text_layer.h"
#include "graphics/tiled_texture.h"
#include "sound/stream_slot.h"
#include "support/ogg_files.h"
#include "script_fixture.h"

namespace script_test {
namespace {

// Each test builds a script from text, lets the interpreter run it frame by frame, and then looks
// at three places: the script object, the saved state in theApp.save, and the text layer the
// message was drawn on.
class MessageTest : public ScriptTest {
 protected:
  // The message window of the scenario: a text layer and a typing text motion.
  std::vector<std::string> Window() {
    return {"#TextLayer\"MSG1Lay\",40,450;", "#MsgMove\"type\",3;", ",0,\"A\",1;",
            ",1,\"END\",1;", "}"};
  }
  ScriptObject* RunMessages(std::vector<std::string> lines) {
    std::vector<std::string> all = Window();
    all.insert(all.end(), lines.begin(), lines.end());
    // The long wait keeps the script from reaching its end, which would be reported as an error
    // while a test is still stepping.
    all.push_back("#WaitTime,100;");
    return Run(Lines(all));
  }
  // Null when the layer does not exist yet, or exists but is no text layer. The script has to be
  // stepped first, because the layer is made by its #TextLayer line.
  TextLayer* Message() { return dynamic_cast<TextLayer*>(LayerNamed("MSG1Lay")); }
  // The colour of the first glyph texel that has any cover.
  uint32_t GlyphColour() {
    // The top byte of a texel is its cover and the lower three are the colour, so the first texel
    // with any cover gives the text colour. Scanning starts at the top left of the glyph texture.
    const TiledTexture& glyphs = *Message()->glyphs;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 60; ++x) {
        const uint32_t texel = TiledTexel(glyphs.tiles, glyphs.tilesAcross, x, y, 0);
        if ((texel >> 24) != 0) return texel & 0xFFFFFF;
      }
    }
    // No covered texel in the scanned area. Black text would give the same value, so callers
    // compare with a colour other than 0.
    return 0;
  }
  // A voice file: a real Ogg stream padded to `bytes`.
  void WriteVoice(const std::string& path, size_t bytes) {
    // A failed ASSERT leaves this helper but not the calling test, which then runs on without the
    // file.
    ASSERT_TRUE(sound_test::WriteOgg(path, 1, 8000, sound_test::Signal(1, 8000, 4000, 3)));
    std::string data = ScratchFolder::Read(path);
    // Makes sure that the resize below can only pad. A smaller `bytes` would cut the stream
    // itself.
    ASSERT_LT(data.size(), bytes);
    data.resize(bytes, '\0');
    ScratchFolder::Write(path, data);
  }
};

TEST_F(MessageTest, AMessageTypesAndTheFirstClickCompletesIt) {
  ScriptObject* script = RunMessages({
      "#MsgDraw,1,\"MSG1Lay\"\"type\";",
      "こんにちは",
      "二行目",
      "}",
      "#InputWait,2;",
      "#VarNum\"done\",1;",
  });
  Step();
  EXPECT_EQ(1, script->typing);
  EXPECT_EQ(2, script->clicksLeft);
  EXPECT_STREQ("こんにちは\n二行目\n", theApp.save.messageText);
  // Five window lines and the MsgDraw line make 6. The two text lines and the closing brace are
  // not in the count.
  EXPECT_EQ(6, theApp.save.savedLineCount);  // the MsgDraw line included
  TextLayer* message = Message();
  ASSERT_NE(nullptr, message);
  EXPECT_FALSE(message->IsFinished());
  Click(10, 10);  // completes the text
  EXPECT_EQ(0, script->typing);
  // The click that completed the text was not taken from the two that InputWait asks for, so the
  // script needs three clicks in all before "done" exists.
  EXPECT_EQ(2, script->clicksLeft);
  Step();
  EXPECT_TRUE(message->IsFinished());
  Click(10, 10);
  EXPECT_EQ(nullptr, variables->FindNumber("done"));
  Click(10, 10);
  EXPECT_NE(nullptr, variables->FindNumber("done"));
}

TEST_F(MessageTest, TheClickWaitIconAppearsOnceTheMessageHasTypedAndCycles) {
  ScriptObject* script = RunMessages({"#MsgDraw,1,\"MSG1Lay\"\"type\";", "abc", "}", "#InputWait;"});
  Layer* icon = systemButtons->layers[0];
  Step();
  EXPECT_EQ(&motions->motions[5]->keyframeList, icon->keyframeList);  // hidden by the message
  int frames = 0;
  while (theApp.clickIconFrame == -1 && frames < 100) {
    const bool finishedBefore = Message()->IsFinished();
    Step();
    ++frames;
    if (theApp.clickIconFrame == -1) {
      // If the icon is still hidden after a step, the message cannot have been finished before
      // that step. This pins the icon to the first step that finds the text complete.
      EXPECT_FALSE(finishedBefore) << frames;  // the step that finds it finished shows it
    }
  }
  EXPECT_GE(frames, 10);  // three characters, five frames apart
  EXPECT_EQ(&motions->motions[6]->keyframeList, icon->keyframeList);  // fading in
  EXPECT_EQ(760.0, icon->X);
  EXPECT_EQ(538.0, icon->Y);
  EXPECT_EQ(32, icon->hitWidth);
  EXPECT_EQ(29, icon->hitHeight);
  // A new cell every seventh step, through 8 cells.
  std::vector<double> cells;
  // One entry is taken at the end of every seven steps, and one more at any change in between. 63
  // steps therefore give exactly nine entries only if the cell never changes off the beat: 0, 29
  // and so on to 7 * 29 = 203, then 0 again.
  for (int i = 0; i < 7 * 9; ++i) {
    const double before = icon->SX;
    Step();
    if (icon->SX != before || i % 7 == 6) cells.push_back(icon->SX);
  }
  const std::vector<double> expected = {0, 29, 58, 87, 116, 145, 174, 203, 0};
  EXPECT_EQ(expected, cells);
  EXPECT_EQ(1, script->clicksLeft);
  Click(0, 0);
  Step();
  EXPECT_EQ(-1, theApp.clickIconFrame);
}

TEST_F(MessageTest, AShownMessageIsReadAndDrawnInTheReadColour) {
  RunMessages({
      "#MsgDraw,12,\"MSG1Lay\"\"type\";", "あ", "}", "#InputWait;",
      "#MsgDraw,12,\"MSG1Lay\"\"type\";", "あ", "}", "#InputWait;",
      "#MsgDraw,0,\"MSG1Lay\"\"type\";", "あ", "}", "#InputWait;",
  });
  Step();
  EXPECT_EQ(1, theApp.config.readFlags[12]);
  // White although the flag is already set: the colour follows the flag as it was before this
  // message was shown. The second message with id 12 finds it set and gets the read colour.
  EXPECT_EQ(0xFFFFFFu, GlyphColour());
  Click(1, 1);
  // The first click completes the typing; this one ends the InputWait, and the next MsgDraw runs
  // in the same frame.
  Click(1, 1);
  EXPECT_EQ(0xFFFF99u, GlyphColour());
  theApp.config.configButtons[ConfigButtonGroup::ReadTextColour] = ConfigButton::TextColourOff;
  Click(1, 1);
  Click(1, 1);
  EXPECT_EQ(0xFFFFFFu, GlyphColour());  // id 0 has no flag
  EXPECT_EQ(0, theApp.config.readFlags[0]);
}

TEST_F(MessageTest, IdsWithoutAReadFlagActLikeNone) {
  // The last id is beyond the int range; the expression reader saturates it to 2147483647 instead
  // of wrapping it to some id that might have a flag.
  for (const char* id : {"16384", "-3", "99999999999"}) {
    theApp.skipState = SkipState::Off;
    std::vector<std::string> lines = Window();
    lines.push_back(std::string("#MsgDraw,") + id + ",\"MSG1Lay\"\"type\";");
    lines.push_back("x");
    lines.push_back("}");
    lines.push_back("#WaitTime,100;");
    ScriptObject* script = Run(Lines(lines));
    Step();
    EXPECT_EQ(0, theApp.save.messageId) << id;
    EXPECT_EQ("", ErrorText()) << id;
    // The script leaves the list before it is deleted, since TearDown deletes whatever is still in
    // it.
    scripts.pop_back();
    DeleteScriptObject(script);
    // The window's text layer is the newest one. Taking back both the layer and its id lets each
    // pass start from the same layer group.
    delete layers->layers.back();
    layers->layers.pop_back();
    --layers->nextId;
  }
}

TEST_F(MessageTest, SkippingStopsAtAnUnreadMessage) {
  theApp.skipState = SkipState::On;
  ScriptObject* script = RunMessages({
      "#MsgDraw,12,\"MSG1Lay\"\"type\"\"voice.ogg\";", "未読", "}", "#InputWait;",
  });
  Step();
  EXPECT_EQ(SkipState::Stopping, theApp.skipState);
  EXPECT_EQ(0, script->typing);   // shown at once
  EXPECT_EQ(1, script->skipping);
  EXPECT_EQ(1, theApp.config.readFlags[12]);
  EXPECT_EQ(VoiceMode::None, theApp.save.voiceMode);  // no voice while skipping
  EXPECT_STREQ("voice.ogg", theApp.save.voiceFile);
  EXPECT_STREQ("voice.ogg", theApp.backlogVoice[0]);
}

TEST_F(MessageTest, TheVoiceIsShortOrLongByItsFileSize) {
  // The two sizes lie on either side of the limit: 29999 bytes is still short, 30000 is already
  // long.
  WriteVoice("short.ogg", 29999);
  WriteVoice("long.ogg", 30000);
  RunMessages({
      "#MsgDraw,1,\"MSG1Lay\"\"type\"\"short.ogg\";", "a", "}", "#InputWait;",
      "#MsgDraw,2,\"MSG1Lay\"\"type\"\"long.ogg\";", "b", "}", "#InputWait;",
      "#MsgDraw,3,\"MSG1Lay\"\"type\";", "c", "}", "#InputWait;",
  });
  Step();
  StreamPlayer& voice = theApp.streams[StreamSlot::Voice];
  EXPECT_EQ(VoiceMode::Short, theApp.save.voiceMode);
  EXPECT_EQ(1, voice.segmentCount);
  EXPECT_EQ(10, voice.bufferSeconds);
  EXPECT_EQ(1, voice.playing.load());
  EXPECT_EQ(1, theApp.save.voicePlaying);
  EXPECT_EQ(1, theApp.voiceStarted);
  EXPECT_STREQ("sysSndPlay2", theApp.save.voiceMotion);
  Click(1, 1);
  Click(1, 1);
  EXPECT_EQ(VoiceMode::Long, theApp.save.voiceMode);
  EXPECT_EQ(30, voice.segmentCount);
  EXPECT_EQ(2, voice.bufferSeconds);
  Click(1, 1);
  Click(1, 1);
  // A message without a voice name does not let the previous voice run on: it stops the stream and
  // clears the saved name.
  EXPECT_EQ(VoiceMode::None, theApp.save.voiceMode);
  EXPECT_EQ(0, voice.playing.load());
  EXPECT_EQ(0, theApp.save.voicePlaying);
  EXPECT_STREQ("sysSndStop", theApp.save.voiceMotion);
  EXPECT_STREQ("", theApp.save.voiceFile);
}

TEST_F(MessageTest, AMissingVoiceFileCountsAsShort) {
  RunMessages({"#MsgDraw,1,\"MSG1Lay\"\"type\"\"none.ogg\";", "a", "}", "#InputWait;"});
  Step();
  EXPECT_EQ(VoiceMode::Short, theApp.save.voiceMode);
  // The saved field records that a voice was started, not that a file could be opened.
  EXPECT_EQ(1, theApp.save.voicePlaying);
  EXPECT_EQ("", ErrorText());
}

TEST_F(MessageTest, AVoiceNameTooLongForItsFieldIsNoVoice) {
  // 64 letters need 65 bytes with the terminating zero. The name is dropped whole rather than cut,
  // and the message is shown without an error.
  RunMessages({"#MsgDraw,1,\"MSG1Lay\"\"type\"\"" + std::string(64, 'v') + "\";", "a", "}",
               "#InputWait;"});
  Step();
  EXPECT_EQ(VoiceMode::None, theApp.save.voiceMode);
  EXPECT_STREQ("", theApp.save.voiceFile);
  EXPECT_EQ("", ErrorText());
}

TEST_F(MessageTest, TheBacklogRingWrapsAfterAHundredMessages) {
  std::vector<std::string> lines;
  for (int i = 0; i < 100; ++i) {
    lines.push_back("#MsgDraw,0,\"MSG1Lay\"\"type\";");
    lines.push_back("m" + std::to_string(i));
    lines.push_back("}");
  }
  // There is no wait between the messages, so a single step draws all hundred.
  RunMessages(lines);
  Step();
  EXPECT_EQ(1, theApp.backlogUsed[99]);
  EXPECT_STREQ("m99\n", theApp.backlogText[99]);
  EXPECT_STREQ("m0\n", theApp.backlogText[0]);
  // The index has gone from 0 to 99 and back to 0. Entry 0 still holds "m0", as the next message
  // would be the first to overwrite it.
  EXPECT_EQ(0, theApp.backlogRing->current);
}

TEST_F(MessageTest, WithoutTheMessageWindowTheTextBlockIsLeftToTheLoop) {
  theApp.messageActive = 0;
  // A value set beforehand shows that MsgDraw leaves the saved voice alone here, neither storing
  // "v.ogg" nor clearing the field.
  std::strcpy(theApp.save.voiceFile, "kept.ogg");
  ScriptObject* script = RunMessages({"#MsgDraw,0,\"MSG1Lay\"\"type\"\"v.ogg\";", "text", "}"});
  Step();
  EXPECT_STREQ("\n", theApp.save.messageText);
  EXPECT_STREQ("kept.ogg", theApp.save.voiceFile);
  EXPECT_EQ(0, theApp.backlogRing->current);
  EXPECT_EQ(0, theApp.backlogUsed[0]);
  // The loop then meets "text" and "}" as ordinary lines and passes over them without an error.
  EXPECT_EQ(ScriptState::Running, script->state);
}

TEST_F(MessageTest, AMessageLongerThan255BytesIsCutOnACharacterBoundary) {
  std::string first;
  // Each of these characters has two bytes in Shift-JIS: 126 * 2 + 1 = 253. After the line feed
  // one byte is left up to 255, too little for the next two-byte character, so nothing of the
  // second line is kept.
  for (int i = 0; i < 126; ++i) first += "あ";
  first += "a";  // 253 bytes: with its line feed 254
  RunMessages({"#MsgDraw,0,\"MSG1Lay\"\"type\";", first, "いい", "}"});
  Step();
  EXPECT_EQ(first + "\n", std::string(theApp.save.messageText));
  EXPECT_EQ(first + "\n", std::string(theApp.backlogText[0]));
  // 126 + 1 letters and the line feed.
  EXPECT_EQ(128u, Message()->chars.size());
}

TEST_F(MessageTest, ATextBlockCutOffByTheEndShowsItsLinesAndReportsTheEnd) {
  // RunMessages is not used because its final #WaitTime line would be read as part of the open
  // text block.
  std::vector<std::string> lines = Window();
  lines.push_back("#MsgDraw,0,\"MSG1Lay\"\"type\";");
  lines.push_back("last");
  ScriptObject* script = Run(Lines(lines));
  Step();
  EXPECT_STREQ("last\n", theApp.save.messageText);
  EXPECT_EQ(5u, Message()->chars.size());
  EXPECT_EQ(ScriptState::Error, script->state);
  EXPECT_EQ("8行目：スクリプトの終端に達しました。\n", ErrorText());
}

TEST_F(MessageTest, AMissingLayerOrMotionIsReportedAfterTheSavedFields) {
  ScriptObject* script = RunMessages({"#MsgDraw,5,\"nolayer\"\"type\";", "text", "}"});
  Step();
  EXPECT_EQ(ScriptState::Error, script->state);
  EXPECT_EQ("6行目：レイヤーが定義されていません\n", ErrorText());
  EXPECT_STREQ("text\n", theApp.save.messageText);
  EXPECT_STREQ("nolayer", theApp.save.messageLayerName);
  EXPECT_EQ(-1, script->messageLayer[0]);
  EXPECT_EQ(5, theApp.save.messageId);
  // A click on the stale message entries does nothing.
  script->state = ScriptState::Running;
  // This forces a state in which typing is on but both the layer and the motion index are -1. The
  // click has to end the typing without using either as an index.
  script->typing = 1;
  script->messageMotion[0] = -1;
  Click(0, 0);
  EXPECT_EQ(0, script->typing);
}

TEST_F(MessageTest, AMessageOnAnImageLayerOnlyStartsItsMotion) {
  ScriptObject* script = RunMessages({"#Layer\"image\";", "#MsgDraw,5,\"image\"\"type\";",
                                      "text", "}", "#InputWait;"});
  Step();
  EXPECT_EQ("", ErrorText());
  EXPECT_EQ(1, script->typing);
  Click(1, 1);  // the step finds no text layer to complete
  Step(2);
  EXPECT_EQ(ScriptState::Running, script->state);
}

TEST_F(MessageTest, TheHideMotionEndsTyping) {
  ScriptObject* script = RunMessages({"#MsgMove\"HideMsg\";", "}",
                                      "#MsgDraw,0,\"MSG1Lay\"\"HideMsg\";", "x", "}"});
  Step();
  // With the motion "type" the same single step leaves typing at 1.
  EXPECT_EQ(0, script->typing);
}

// Whether a font handle is still alive: a device context selects only live fonts.
bool FontAlive(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return false;
  SelectObject(dc, font);
  // SelectObject returns the object that was selected before, so the second call gives back the
  // font only if the first one accepted it. Null is ruled out separately, as a failed call returns
  // null too.
  const bool alive = font != nullptr && SelectObject(dc, font) == font;
  DeleteDC(dc);
  return alive;
}

TEST_F(MessageTest, MsgMoveKeepsTheMotionAndReleasesOnlyUnusedFonts) {
  RunMessages({"#MsgMove\"other\",1;", "}", "#WaitTime,0;", "#MsgMove\"type\",7;", ",5,\"X\",2.9;",
               "}", "#WaitTime,0;", "#MsgMove\"type\",7;", "}"});
  // Each #WaitTime,0 ends the step, so every Step runs one group of MsgMove commands and the fonts
  // can be examined in between.
  Step();  // the window and "other"
  // The pointers are fetched once and used after later steps: defining a motion again changes the
  // existing list and does not replace it.
  KeyframeList* type = MotionNamed("type");
  KeyframeList* other = MotionNamed("other");
  const HFONT first = type->font;
  ASSERT_TRUE(FontAlive(first));
  // "other" shares the first font of "type" from now on.
  ASSERT_TRUE(DeleteObject(other->font));
  other->font = first;
  Step();  // "type" again: its first font is still used by "other" and is kept
  const HFONT second = type->font;
  EXPECT_NE(first, second);
  EXPECT_TRUE(FontAlive(first));
  EXPECT_TRUE(FontAlive(second));
  Step();  // and once more: its second font is used by nothing any more and is released
  EXPECT_FALSE(FontAlive(second));
  EXPECT_TRUE(FontAlive(type->font));

  EXPECT_EQ(16, motions->FindByName("type"));  // the first script motion, made by the window
  // Indexes 0 to 15 were there before the script; "type" and "other" make 18. Defining "type"
  // three times added no further motion.
  EXPECT_EQ(18u, motions->motions.size());
  EXPECT_EQ(7, type->charDelay);
  // Entries add up over the definitions: two from the window, one from the second MsgMove, none
  // from the empty third.
  ASSERT_EQ(3u, type->entries.size());
  EXPECT_EQ(2.0, type->entries[2].value);  // whole numbers only
  EXPECT_EQ(theApp.messageFont, type->font);
  EXPECT_EQ(theApp.messageFont, theApp.messageFontCopy);
  EXPECT_NE(nullptr, other->font);
  EXPECT_NE(other->font, type->font);
  EXPECT_TRUE(DeleteObject(other->font));
  // Cleared so that the motion does not keep the handle of a deleted font.
  other->font = nullptr;
}

}  // namespace
}  // namespace script_test
