// One scene from beginning to end, as a scenario runs it: a background, a character and a
// message window are built, three messages with voices are shown, a choice is offered and
// picked, a label is jumped to and a sub-script is called. The picture is compared with reviewed
// frames at three points; every frame compared is also written under TEST_BINARY_DIR/frames.
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "game/index_cycler.h"
#include "game/voice_mode.h"
#include "support/image_files.h"
#include "support/ogg_files.h"
#include "script_fixture.h"

namespace script_test {
namespace {

// The same size as the device and the layer groups of the fixture; the frames are read back and
// compared in it.
constexpr int kWidth = 800;
constexpr int kHeight = 600;
// Its alpha byte is 0xFF, so the pixel is not transparent by its alpha. The character and the
// buttons fill everything outside their shape with it, whereas the message box uses alpha 0.
constexpr uint32_t kTransparent = 0xFF00FF00;

void WriteImage(const std::string& path, const std::vector<uint32_t>& argb) {
  const test_images::Bytes png = test_images::EncodeArgbPng(kWidth, kHeight, argb.data());
  // Built from the byte range, so zero bytes in the PNG do not end the string early.
  ScratchFolder::Write(path, std::string(png.begin(), png.end()));
}

std::vector<uint32_t> Background() {
  std::vector<uint32_t> argb(kWidth * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    // Whole-number steps from top to bottom: red runs from 40 to 40 + 80 × 599 / 600 = 119. All
    // three channels stay below 256, so the shifts below do not spill into each other.
    const uint32_t r = 40 + 80 * y / kHeight;
    const uint32_t g = 60 + 100 * y / kHeight;
    const uint32_t b = 120 + 80 * y / kHeight;
    for (int x = 0; x < kWidth; ++x) argb[y * kWidth + x] = 0xFF000000 | r << 16 | g << 8 | b;
  }
  return argb;
}

std::vector<uint32_t> Character() {
  std::vector<uint32_t> argb(kWidth * kHeight, kTransparent);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // The head is a circle of radius 60 around (400, 170) and ends at y 229. The body starts at
      // y 241 with a half width of 110, which shrinks by one every 8 rows down to 66 at the
      // bottom.
      const int dx = x - 400;
      const int dy = y - 170;
      if (dx * dx + dy * dy < 60 * 60) argb[y * kWidth + x] = 0xFFF0C8A0;  // the head
      if (y > 240 && std::abs(dx) < 110 - (y - 240) / 8) argb[y * kWidth + x] = 0xFFD06030;
    }
  }
  return argb;
}

std::vector<uint32_t> MessageBox() {
  std::vector<uint32_t> argb(kWidth * kHeight, 0x00000000);
  for (int y = 450; y < 580; ++y) {
    for (int x = 40; x < 760; ++x) {
      const bool edge = y == 450 || y == 579 || x == 40 || x == 759;
      // The inside is only partly opaque, so the background and the character show through it. The
      // text layer of the scene, at (70, 470), lies within this box.
      argb[y * kWidth + x] = edge ? 0xFFFFFFFF : 0xB0101830;
    }
  }
  return argb;
}

// A button image: its 240 × 40 face at the top left of a screen-sized image.
std::vector<uint32_t> Button(uint32_t face) {
  std::vector<uint32_t> argb(kWidth * kHeight, kTransparent);
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 240; ++x) {
      const bool edge = y < 2 || y >= 38 || x < 2 || x >= 238;
      argb[y * kWidth + x] = edge ? 0xFFE0E0E0 : face;
    }
  }
  return argb;
}

class SceneTest : public ScriptTest {
 protected:
  void SetUp() override {
    // Comes first because it creates the scratch folder that the files below are written to.
    ScriptTest::SetUp();
    WriteImage("data/bg/room.png", Background());
    WriteImage("data/ch/girl.png", Character());
    WriteImage("data/if/if06obj_textbox_50.png", MessageBox());
    // Three pictures for each button in different face colours; the script itself names only the
    // "_n" ones.
    for (const char* side : {"left", "right"}) {
      const std::string stem = std::string("data/sel/") + side;
      WriteImage(stem + "_n.png", Button(0xFF3060A0));
      WriteImage(stem + "_o.png", Button(0xFF50A0E0));
      WriteImage(stem + "_c.png", Button(0xFF203060));
    }
    std::filesystem::create_directories("data/voice");
    for (int i = 1; i <= 3; ++i) {
      // A fatal failure in SetUp keeps the test body from running, so the scene never starts
      // without its voices.
      ASSERT_TRUE(sound_test::WriteOgg("data/voice/v00" + std::to_string(i) + ".ogg", 1, 8000,
                                       sound_test::Signal(1, 8000, 8000, i)));
    }
  }

  // Draws only the game layers onto opaque black. The system buttons are a separate group and are
  // not drawn, so the click icon is not part of the compared frames. The checks are EXPECT because
  // ASSERT cannot be used in a function that returns a value.
  std::vector<uint32_t> RenderFrame() {
    IDirect3DDevice8* device = testDevice->device;
    EXPECT_EQ(D3D_OK, device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0));
    EXPECT_EQ(D3D_OK, device->BeginScene());
    layers->SetupRenderState();
    layers->Draw();
    EXPECT_EQ(D3D_OK, device->EndScene());
    return ReadBackBuffer(device, kWidth, kHeight);
  }

  // Compares the frame with the reviewed one of that name (written there on the first run).
  void ExpectFrame(const std::string& name) {
    const std::vector<uint32_t> frame = RenderFrame();
    const std::string written = SaveTestFrame(TEST_BINARY_DIR, frame, kWidth, kHeight, name);
    ASSERT_FALSE(written.empty());
    const std::filesystem::path golden =
        std::filesystem::path(TEST_SOURCE_DIR) / "script/golden" / ("scene_" + name + ".png");
    // The frame is copied only when there is none to compare with, so a reviewed one is never
    // overwritten. The run fails all the same, to keep a picture that nobody has looked at from
    // passing.
    if (!std::filesystem::exists(golden)) {
      std::filesystem::copy_file(written, golden);
      FAIL() << "no reviewed frame yet: wrote " << golden.string()
             << "; look at it, and keep it once it is right";
    }
    const std::vector<uint32_t> expected =
        ReadPngFrame(testDevice->device, golden.string(), kWidth, kHeight);
    ASSERT_EQ(frame.size(), expected.size()) << golden.string() << " cannot be read";
    // Another FreeType release may round the anti-aliased edges of the text a little.
    constexpr int kTolerance = 8;
    int wrong = 0;
    for (size_t i = 0; i < frame.size(); ++i) {
      // The order matters: wrong goes up only for pixels beyond the tolerance, and it counts all
      // of them, while the limit of 10 only holds back the messages. A distance of 8 passes, 9
      // counts.
      if (ChannelDistance(frame[i], expected[i]) > kTolerance && ++wrong <= 10) {
        ADD_FAILURE() << name << " pixel (" << i % kWidth << ", " << i / kWidth << "): 0x"
                      << std::hex << frame[i] << ", reviewed 0x" << expected[i];
      }
    }
    EXPECT_EQ(0, wrong) << "differs from " << golden.string() << "; the frame is " << written;
  }
};

// The step counts between the checks have to leave time for the texts to type out, so longer lines
// or a slower text speed need more steps. Both button branches meet at @join; the left one has to
// jump there, or it would run on into @right and set route to 2.
TEST_F(SceneTest, ASceneRunsFromItsFirstPictureToTheSubScript) {
  WriteScript("data/scp/sub.txt", Lines({
      "#MsgDraw,4,\"MSG1Lay\"\"type\";",
      "右の道を選んだ。",
      "}",
      "#InputWait;",
      "#ExitScp;",
  }));
  ScriptObject* script = Run(Lines({
      "// the picture",
      "#Layer\"bg\";",
      "#Layer\"chara\";",
      "#Layer\"win\";",
      "#TextLayer\"MSG1Lay\",70,470;",
      "#SelLayer\"b1\",240,40;",
      "#SelLayer\"b2\",240,40;",
      "#Move\"show\"",
      "  ,0,\"A\",1;",
      "  ,1,\"END\",1;",
      "}",
      "#Move\"btn1\"",
      "  ,0,\"X\",280;",
      "  ,0,\"Y\",200;",
      "  ,0,\"A\",1;",
      "  ,1,\"END\",1;",
      "}",
      "#Move\"btn2\"",
      "  ,0,\"X\",280;",
      "  ,0,\"Y\",260;",
      "  ,0,\"A\",1;",
      "  ,1,\"END\",1;",
      "}",
      "#MsgMove\"type\",2;",
      "  ,0,\"A\",1;",
      "  ,1,\"END\",1;",
      "}",
      "#LayerLoad\"bg\"\"data/bg/room.png\";",
      "#LayerLoad\"chara\"\"data/ch/girl.png\";",
      "#TextLayerLoad\"win\"\"box\";",
      "#LayerDraw\"bg\"\"show\";",
      "#LayerDraw\"chara\"\"show\";",
      "#LayerDraw\"win\"\"show\";",
      "#MoveWait;",
      "// three messages with voices",
      "#MsgDraw,1,\"MSG1Lay\"\"type\"\"data/voice/v001.ogg\";",
      "はじめまして。",
      "今日からよろしくね。",
      "}",
      "#InputWait;",
      "#MsgDraw,2,\"MSG1Lay\"\"type\"\"data/voice/v002.ogg\";",
      "この先で道が分かれているみたい。",
      "}",
      "#InputWait;",
      "#MsgDraw,3,\"MSG1Lay\"\"type\"\"data/voice/v003.ogg\";",
      "どちらへ行こうか？",
      "}",
      "#LayerLoad\"b1\"\"data/sel/left_n.png\";",
      "#LayerLoad\"b2\"\"data/sel/right_n.png\";",
      "#LayerDraw\"b1\"\"btn1\";",
      "#LayerDraw\"b2\"\"btn2\";",
      "#MoveWait;",
      "#SelectWait;",
      "\"b1\"\"left\",1,0,\"左\";",
      "\"b2\"\"right\",2,0,\"右\";",
      "}",
      "@left;",
      "#VarNum\"route\",1;",
      "#LabelJump\"join\";",
      "@right;",
      "#VarNum\"route\",2;",
      "@join;",
      "#LayerDraw\"b1\"\"sysHide_0ms\";",
      "#LayerDraw\"b2\"\"sysHide_0ms\";",
      "#ScpCall\"data/scp/sub.txt\";",
      "#VarNum\"back\",1;",
      "#WaitTime,100;",
  }));

  // The first message types itself out at the text speed, five frames a character, with its
  // voice.
  Step(3);
  EXPECT_EQ(1, script->typing);
  EXPECT_EQ(VoiceMode::Short, theApp.save.voiceMode);
  EXPECT_STREQ("data/voice/v001.ogg", theApp.save.voiceFile);
  // The two lines have 7 and 10 characters, 19 with their line feeds, and need 19 × 5 = 95 frames.
  Step(120);
  EXPECT_TRUE(LayerNamed("MSG1Lay")->IsFinished());
  ExpectFrame("first_message");

  Click(400, 300);  // on a finished message: the click of the InputWait
  Step(5);
  EXPECT_EQ(2, theApp.save.messageId);
  Click(400, 300);  // completes the second message
  Step(5);
  Click(400, 300);
  Step(120);
  EXPECT_EQ(3, theApp.save.messageId);
  Click(400, 300);  // the third message has typed out: the script runs on to the choice
  Step(5);
  EXPECT_EQ(1, script->choiceMode);
  EXPECT_EQ(3, theApp.save.messageId);
  // The second button starts at (280, 260) and is 240 × 40, so it covers y 260 to 299. This point
  // lies on it, while the clicks at (400, 300) pass just below it.
  MoveMouse(300, 270);  // over the second button
  Step(2);
  EXPECT_EQ(1, LayerNamed("b2")->choiceHover);
  ExpectFrame("choice");

  Click(300, 270);
  EXPECT_EQ(0, script->choiceMode);
  // Covers the jump to @right, the call and the message of the sub-script: 8 characters and a line
  // feed take 9 × 5 = 45 frames.
  Step(80);
  ASSERT_NE(nullptr, variables->FindNumber("route"));
  // The value 2 is set only after @right, so it shows that the choice led to the label of the
  // button clicked.
  EXPECT_EQ(2.0, variables->FindNumber("route")->value);
  EXPECT_EQ(ScriptState::WaitingForChild, script->state);
  EXPECT_STREQ("data/scp/sub.txt", theApp.save.resumeScript);
  EXPECT_TRUE(LayerNamed("MSG1Lay")->IsFinished());
  ExpectFrame("sub_script");

  Click(400, 300);
  Click(400, 300);
  Step(3);
  EXPECT_EQ(ScriptState::Running, script->state);
  EXPECT_NE(nullptr, variables->FindNumber("back"));
  // Three messages of the scene and one of the sub-script, so both scripts write to the same
  // backlog.
  EXPECT_EQ(4, theApp.backlogRing->current);
  // The boxes are collected until they are read, so this one check covers the whole scene.
  EXPECT_EQ("", ErrorText());
}

}  // namespace
}  // namespace script_test
