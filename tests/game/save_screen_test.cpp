// The save screen and the frame it shares with the load screen, through the game driver: pages
// and their digits, the keyboard rows, the buttons' spans, the settle frames, the face opened
// from the title, and saving into a slot with its page row, the overwrite question, a write that
// fails halfway and a page file that cannot be read.
#include <gtest/gtest.h>

#include <SDL_scancode.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "game/game_application.h"
#include "game/save_files.h"
#include "game/screen_mode.h"
#include "game/screens/save_load_frame.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "platform/testing/platform.h"
#include "screen_journey.h"
#include "support/game_driver.h"

namespace {

namespace fs = std::filesystem;
namespace pt = platform::testing;
using screen_journey::IsAt;
using screen_journey::ReachTitle;

// Two lines and 46 bytes without the newline, at two bytes a character, so a save comment made
// from it has to drop the newline and also cut the end.
constexpr char kMessage[] = "最初の行\n二行目の言葉がここまで続いて、まだ先へ";

// Reads in binary so that sizes and bytes compare exactly. A file that cannot be opened gives an
// empty string, which the size checks of the callers then report.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Taking the records also clears them, so each call returns just the boxes shown since the one
// before. The overwrite test counts one box twice in a row on that basis.
std::vector<pt::MessageBoxRecord> Boxes(GameDriver& d) {
  std::vector<pt::MessageBoxRecord> boxes;
  d.Do([&] { boxes = pt::TakeMessageBoxRecords(); });
  return boxes;
}

// Reads the program's own layers, so call it inside Do and only while the save or load screen is
// open; there is no check for a null group.
Layer* Sprite(int index) { return theApp.saveLoadLayers->layers[static_cast<size_t>(index)]; }

// From the title, a stand-in game scene (one visible layer, one faded out) with a message, then
// the save screen (or load face) opened from it on `page`; returns after the settle frames.
void OpenFromGame(GameDriver& d, int mode, int page) {
  // ASSERT_TRUE returns from the enclosing function when it fails, which is why this helper has to
  // return void.
  ASSERT_TRUE(ReachTitle(d));
  // The whole scene is set up in one Do, so no frame runs between removing the title and entering
  // the new screen.
  d.Do([&] {
    GameApplication& app = theApp;
    // Setting the mode by hand passes over the title's own Leave phase, so its layers are freed
    // here and the pointer cleared before another frame can use them.
    delete app.titleLayers;
    app.titleLayers = nullptr;
    app.gameLayers = new LayerGroup(app.device, 800, 600, &app.mouse, nullptr);
    Layer* bg = app.gameLayers->CreateLayer("BG1Lay", 800, 600);
    bg->A = 1.0;
    Layer* chara = app.gameLayers->CreateLayer("CH1Lay", 800, 600);
    // The alpha of 0 disagrees on purpose with the fade-in motion recorded for this layer below.
    // Saving has to settle that, and the overwrite test expects the motion to become sysHide_0ms.
    chara->A = 0.0;
    std::strcpy(app.save.layerName[0], "BG1Lay");
    std::strcpy(app.save.layerName[1], "CH1Lay");
    std::strcpy(app.save.layerMotion[0], "sysShow_0ms");
    std::strcpy(app.save.layerMotion[1], "sysFadein_500ms");
    std::strcpy(app.save.resumeScript, "data/scp/demo.txt");
    std::strcpy(app.save.messageText, kMessage);
    // The last test lowers this to 119 and expects the saved file to hold 120 again.
    app.save.savedLineCount = 120;
    app.screenMode = mode;
    app.screenPhase = ScreenPhase::Enter;
    app.saveLoadReturnMode = ScreenMode::Game;
    app.savePage = page;
  });
  // One frame runs Enter, and the settle frames that follow ignore clicks. With fewer steps the
  // first click of a test would be lost.
  d.Step(1 + SaveLoadFrame::kSettleFrames);
  ASSERT_TRUE(IsAt(d, mode, ScreenPhase::Interact));
}

// A y coordinate 20 pixels below the top of a row's band, with rows counted from 0.
int RowY(int row) { return SaveLoadFrame::kRowTop + SaveLoadFrame::kRowPitch * row + 20; }

TEST(SaveLoadFrame, PagesShowTwoDigitsAndWrap) {
  GameDriver driver;
  driver.Run([](GameDriver& d) {
    OpenFromGame(d, ScreenMode::Save, 10);
    // Returns the page number as drawn and stores the page the program holds in `page`, so a test
    // can check that both agree. The digits are stacked 29 pixels apart in their image: page 10
    // has SY 29 for the tens and 0 for the units, giving 1 * 10 + 0.
    auto digits = [&](int* page) {
      int tens = 0, units = 0;
      d.Do([&] {
        *page = theApp.savePage;
        tens = static_cast<int>(Sprite(SaveLoadSprite::PageTens)->SY) / 29;
        units = static_cast<int>(Sprite(SaveLoadSprite::PageUnits)->SY) / 29;
      });
      return tens * 10 + units;
    };
    int page = 0;
    EXPECT_EQ(digits(&page), 10);
    d.Click(761 + 15, 8 + 15);  // PageRight
    d.Step(2);
    EXPECT_EQ(digits(&page), 1);
    EXPECT_EQ(page, 1);
    // Nothing was saved here; showing page 10 is enough for its page file to exist.
    EXPECT_TRUE(fs::exists(d.ProgramFolder() / "save/svl10.dat"));
    // The settle frames after the page change swallow this click.
    d.Click(643 + 15, 8 + 15);
    d.Step(1);
    EXPECT_EQ(digits(&page), 1);
    d.Step(SaveLoadFrame::kSettleFrames);
    d.Key(SDL_SCANCODE_LEFT, true);  // PageLeft from page 1
    d.Step(1);
    d.Key(SDL_SCANCODE_LEFT, false);
    d.Step(1);
    EXPECT_EQ(digits(&page), 10);
    EXPECT_EQ(page, 10);
    std::string header;
    d.Do([&] { header = theApp.saveList.header[9]; });
    // Slots are numbered through all pages as (page - 1) * 10 + row + 1, so row 9 of page 10 is 9
    // * 10 + 9 + 1 = 100. The dashes mark a slot without a save.
    EXPECT_EQ(header, "No.100\n----/--/-- --:--:--");
  });
}

TEST(SaveLoadFrame, KeyboardRowsAndPointer) {
  GameDriver driver;
  driver.Run([](GameDriver& d) {
    OpenFromGame(d, ScreenMode::Save, 1);
    // The first press lands on row 0, so five presses end on row 4. The frame with the key up
    // between them makes each one count as a new press.
    for (int i = 0; i < 5; ++i) {
      d.Key(SDL_SCANCODE_DOWN, true);
      d.Step(1);
      d.Key(SDL_SCANCODE_DOWN, false);
      d.Step(1);
    }
    int cursor = 0, x = 0, y = 0, hover = 0;
    double highlightY = 0, highlightA = 0;
    // Takes a snapshot of the cursor, pointer and highlight together. The variables keep their old
    // values until it is called again after a step.
    auto read = [&] {
      d.Do([&] {
        cursor = theApp.slotCursor;
        x = theApp.mouse.x;
        y = theApp.mouse.y;
        hover = theApp.slotHoverShown;
        highlightY = Sprite(SaveLoadSprite::SlotHighlight)->Y;
        highlightA = Sprite(SaveLoadSprite::SlotHighlight)->A;
      });
    };
    read();
    EXPECT_EQ(cursor, 4);
    // The keyboard moves the pointer too, to one pixel inside the row's corner: the highlight is
    // at y 256 and the pointer at 257.
    EXPECT_EQ(x, 1);
    EXPECT_EQ(y, 257);
    // The hover value is the row plus 1, with 0 for no row, while slotCursor counts from 0 and
    // uses -1 for none.
    EXPECT_EQ(hover, 5);
    EXPECT_EQ(highlightY, 256);
    EXPECT_GT(highlightA, 0);
    // Up from row 0 wraps to row 9.
    d.MoveMouse(400, RowY(0));
    d.Step(1);
    d.Key(SDL_SCANCODE_UP, true);
    d.Step(1);
    d.Key(SDL_SCANCODE_UP, false);
    d.Step(1);
    read();
    EXPECT_EQ(cursor, 9);
    // Moving the mouse cancels the keyboard row; between two bands there is no row.
    d.MoveMouse(400, 107);
    d.Step(2);
    read();
    EXPECT_EQ(cursor, -1);
    EXPECT_EQ(hover, 0);
    EXPECT_EQ(highlightA, 0);
  });
}

TEST(SaveLoadFrame, ButtonSpans) {
  GameDriver driver;
  driver.Run([](GameDriver& d) {
    OpenFromGame(d, ScreenMode::Save, 1);
    // The points sit on or near the edges of the buttons, and 0 means no button. x 203 falls in
    // the gap between ToOther and ToTitle, and y 589 still hits ToGame where 590 misses it.
    const struct {
      int x, y, button;
    } cases[] = {
        {8, 557, SaveLoadSprite::ToOther},    {201, 589, SaveLoadSprite::ToOther},
        {203, 570, 0},                        {205, 557, SaveLoadSprite::ToTitle},
        {398, 589, SaveLoadSprite::ToTitle},  {402, 570, SaveLoadSprite::ToEnd},
        {595, 570, SaveLoadSprite::ToEnd},    {599, 570, SaveLoadSprite::ToGame},
        {792, 589, SaveLoadSprite::ToGame},   {792, 590, 0},
        {643, 8, SaveLoadSprite::PageLeft},   {792, 39, SaveLoadSprite::PageRight},
    };
    for (const auto& c : cases) {
      d.MoveMouse(c.x, c.y);
      d.Step(1);
      // Starts at -1, which no case expects, so a value that was never read cannot pass for "no
      // button".
      int hover = -1;
      d.Do([&] { hover = theApp.saveLoadHoverShown; });
      EXPECT_EQ(hover, c.button) << c.x << "," << c.y;
    }
    // Pressing shows the pressed look on the overlay; the right click goes back to the game.
    d.MoveMouse(700, 570);
    d.Step(1);
    d.Press(1, 700, 570);
    d.Step(1);
    std::string look;
    d.Do([&] { look = Sprite(SaveLoadSprite::Overlay)->imageFile; });
    EXPECT_EQ(look, "data/if/if04btn_togame_c.png");
    // The release decides what a press does, so the pointer moves into the gap first. Releasing
    // over the button would leave the screen before the right click is tried.
    d.MoveMouse(203, 570);  // off the buttons and the rows
    d.Step(1);
    d.Release(1, 203, 570);
    d.Step(1);
    EXPECT_TRUE(IsAt(d, ScreenMode::Save, ScreenPhase::Interact));
    d.Click(400, 300, 3);
    d.Step(2);
    EXPECT_TRUE(IsAt(d, ScreenMode::Game, ScreenPhase::Interact));
    EXPECT_EQ(Boxes(d).size(), 0u);
    bool scene = false;
    // The scene's layers must outlive the visit, while those of the save screen are gone once it
    // closes.
    d.Do([&] { scene = theApp.gameLayers != nullptr && theApp.saveLoadLayers == nullptr; });
    EXPECT_TRUE(scene);
  });
}

TEST(SaveLoadFrame, OpenedFromTheTitleOffersOnlyPagesAndTitle) {
  GameDriver driver;
  driver.Run([](GameDriver& d) {
    ASSERT_TRUE(ReachTitle(d));
    d.Click(600, 314 + 16);  // continue
    ASSERT_TRUE(d.StepUntil([] { return theApp.screenMode == ScreenMode::Load &&
                                        theApp.screenPhase == ScreenPhase::Interact; },
                            300));
    d.Step(SaveLoadFrame::kSettleFrames);
    d.Do([] {
      // ToTitle takes the place that ToGame has when the screen is opened from a game, since there
      // is no game to return to.
      EXPECT_EQ(Sprite(SaveLoadSprite::ToTitle)->X, 599);
      for (int b : {SaveLoadSprite::ToOther, SaveLoadSprite::ToEnd, SaveLoadSprite::ToGame}) {
        // An x of 860 lies beyond the 800-pixel screen, so the pointer cannot reach these buttons
        // either.
        EXPECT_EQ(Sprite(b)->X, 860);
        EXPECT_EQ(Sprite(b)->A, 0);
      }
      EXPECT_STREQ(Sprite(SaveLoadSprite::Background)->imageFile, "data/if/if05bg_load_t.png");
    });
    EXPECT_TRUE(d.SaveFrame(fs::path(TEST_BINARY_DIR) / "load_from_title.png"));
    d.Click(400, 300, 3);  // right click: ToTitle, without a question
    d.Step(2);
    EXPECT_TRUE(IsAt(d, ScreenMode::Title, ScreenPhase::Enter));
    EXPECT_EQ(Boxes(d).size(), 0u);
  });
}

TEST(SaveScreen, SavesPage3Row4AndAsksBeforeOverwriting) {
  GameDriver driver;
  driver.Run([](GameDriver& d) {
    OpenFromGame(d, ScreenMode::Save, 3);
    EXPECT_TRUE(d.SaveFrame(fs::path(TEST_BINARY_DIR) / "save_screen.png"));
    // Page 3, row 4 is slot (3 - 1) * 10 + 4 + 1 = 25, while the list file is named after the page
    // alone.
    const fs::path saveFile = d.ProgramFolder() / "save/save25.dat";
    const fs::path pageFile = d.ProgramFolder() / "save/svl03.dat";
    d.MoveMouse(400, RowY(4));
    d.Step(1);
    d.Press(1, 400, RowY(4));
    d.Step(1);
    d.Release(1, 400, RowY(4));
    d.Step(2);
    EXPECT_TRUE(IsAt(d, ScreenMode::Game, ScreenPhase::Interact));
    EXPECT_EQ(Boxes(d).size(), 0u);  // a new slot: no question

    SaveBlock live;
    int markPage = 0, markRow = 0;
    d.Do([&] {
      // Copied after the save, because saving also rewrites the layer motions in the live block; a
      // copy taken earlier would differ from the file.
      live = theApp.save;
      markPage = theApp.config.lastSavePage;
      markRow = theApp.config.lastSaveSlot;
    });
    EXPECT_EQ(markPage, 3);
    EXPECT_EQ(markRow, 4);
    EXPECT_STREQ(live.layerMotion[0], "sysShow_0ms");
    EXPECT_STREQ(live.layerMotion[1], "sysHide_0ms");  // faded out: resumed hidden
    const std::string bytes = ReadAll(saveFile);
    // The size is written out as a number to pin the file format: a change to SaveBlock that
    // alters its size fails here. The file is the block's plain bytes, with no header.
    ASSERT_EQ(bytes.size(), 6984u);
    EXPECT_EQ(bytes, std::string(reinterpret_cast<const char*>(&live), sizeof live));

    const std::string page = ReadAll(pageFile);
    ASSERT_EQ(page.size(), 1280u);
    SaveListPage list;
    std::memcpy(&list, page.data(), sizeof list);
    // The time of the save differs on each run, so only its form is checked, along with the slot
    // number.
    EXPECT_TRUE(std::regex_match(std::string(list.header[4]),
                                 std::regex("No\\.25\n\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d")))
        << list.header[4];
    char comment[64];
    CutSaveComment(comment, live.messageText);
    EXPECT_STREQ(list.comment[4], comment);
    // The first 8 bytes are the first line, the newline at index 8 is skipped, and 32 bytes of the
    // second line follow. That makes 40 bytes, or 20 two-byte characters.
    EXPECT_EQ(std::string(comment), std::string(kMessage).substr(0, 8) +
                                        std::string(kMessage).substr(9, 32));
    EXPECT_STREQ(list.header[3], "No.24\n----/--/-- --:--:--");

    // Again on the same row: No keeps the old save and the screen; Yes overwrites.
    d.Do([] {
      // A different text tells the second save from the first in both files.
      std::strcpy(theApp.save.messageText, "later");
      theApp.screenMode = ScreenMode::Save;
      theApp.screenPhase = ScreenPhase::Enter;
    });
    d.Step(1 + SaveLoadFrame::kSettleFrames);
    d.Do([] {
      EXPECT_GT(Sprite(SaveLoadSprite::NewMark)->A, 0);
      EXPECT_EQ(Sprite(SaveLoadSprite::NewMark)->Y, 62 + 49 * 4);
    });
    // The answer has to be queued before the click, as the question opens and is answered while
    // the frames below run.
    d.AnswerNextBox(IDNO);
    d.Click(400, RowY(4));
    d.Step(2);
    std::vector<pt::MessageBoxRecord> boxes = Boxes(d);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "上書きしますか？");
    EXPECT_EQ(boxes[0].caption, "確認");
    EXPECT_TRUE(IsAt(d, ScreenMode::Save, ScreenPhase::Interact));
    EXPECT_EQ(ReadAll(saveFile), bytes);
    EXPECT_EQ(ReadAll(pageFile), page);

    d.AnswerNextBox(IDYES);
    d.Click(400, RowY(4));
    d.Step(2);
    EXPECT_EQ(Boxes(d).size(), 1u);
    EXPECT_TRUE(IsAt(d, ScreenMode::Game, ScreenPhase::Interact));
    SaveBlock written;
    const std::string again = ReadAll(saveFile);
    ASSERT_EQ(again.size(), sizeof written);
    std::memcpy(&written, again.data(), sizeof written);
    EXPECT_STREQ(written.messageText, "later");
    // The temporary string lives until the end of this statement, so its data stays valid for the
    // copy.
    std::memcpy(&list, ReadAll(pageFile).data(), sizeof list);
    EXPECT_STREQ(list.comment[4], "later");
  });
}

TEST(SaveScreen, FailedWriteLeavesTheOldSaveAndStaysOpen) {
  GameDriver driver;
  driver.Run([](GameDriver& d) {
    OpenFromGame(d, ScreenMode::Save, 3);
    d.Click(400, RowY(4));
    d.Step(2);
    ASSERT_TRUE(IsAt(d, ScreenMode::Game, ScreenPhase::Interact));
    const fs::path saveFile = d.ProgramFolder() / "save/save25.dat";
    const fs::path pageFile = d.ProgramFolder() / "save/svl03.dat";
    const std::string oldSave = ReadAll(saveFile);
    const std::string oldPage = ReadAll(pageFile);

    d.Do([] {
      std::strcpy(theApp.save.messageText, "never written");
      // These values differ from the page 3 and row 4 that the first save left, so a failed save
      // that still moved the mark would show.
      theApp.config.lastSavePage = 7;
      theApp.config.lastSaveSlot = 2;
      theApp.screenMode = ScreenMode::Save;
      theApp.screenPhase = ScreenPhase::Enter;
    });
    d.Step(1 + SaveLoadFrame::kSettleFrames);
    // 3000 bytes is less than the 6984 of a save, so the write breaks off inside the save file,
    // before the page file's turn. The limit is set just before the click so that opening the
    // screen does not use it up.
    d.Do([] { pt::FailWritesAfter(3000); });  // the disk fills up halfway through the save
    // Answers are used in the order they are queued: first the overwrite question, then the error
    // message.
    d.AnswerNextBox(IDYES);  // overwrite
    d.AnswerNextBox(IDOK);   // the failure
    d.Click(400, RowY(4));
    d.Step(3);
    d.Do([] { pt::FailWritesAfter(-1); });
    const std::vector<pt::MessageBoxRecord> boxes = Boxes(d);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, "セーブデータを書き込めませんでした。");
    EXPECT_TRUE(IsAt(d, ScreenMode::Save, ScreenPhase::Interact));
    EXPECT_EQ(ReadAll(saveFile), oldSave);
    EXPECT_EQ(ReadAll(pageFile), oldPage);
    d.Do([] {
      EXPECT_EQ(theApp.config.lastSavePage, 7);
      EXPECT_EQ(theApp.config.lastSaveSlot, 2);
      // The list in memory must keep the old row as well, or the screen that stays open would show
      // a save that does not exist.
      EXPECT_STREQ(theApp.saveList.comment[4], "最初の行二行目の言葉がここまで続いて、ま");
    });
  });
}

TEST(SaveScreen, UnreadablePageFileIsMadeAnewWithTheNewRow) {
  GameDriver driver;
  driver.Run([](GameDriver& d) {
    OpenFromGame(d, ScreenMode::Save, 3);
    // Emptied only after the screen has opened and read the page, so it is the save itself that
    // meets the unusable file.
    std::ofstream(d.ProgramFolder() / "save/svl03.dat", std::ios::trunc).close();  // emptied
    d.Click(400, RowY(4));
    d.Step(2);
    ASSERT_TRUE(IsAt(d, ScreenMode::Game, ScreenPhase::Interact));
    const std::string page = ReadAll(d.ProgramFolder() / "save/svl03.dat");
    ASSERT_EQ(page.size(), 1280u);
    SaveListPage list;
    std::memcpy(&list, page.data(), sizeof list);
    for (int k = 0; k < 10; ++k) {
      if (k == 4) {
        EXPECT_EQ(std::string(list.header[4]).substr(0, 6), "No.25\n");
      } else {
        // The rebuilt rows are numbered from (3 - 1) * 10 + 1 = 21. Six characters cover the
        // number and the newline and leave out the date.
        EXPECT_EQ(std::string(list.header[k]).substr(0, 6), "No." + std::to_string(21 + k) + "\n");
        EXPECT_STREQ(list.comment[k], "記録データがありません");
      }
    }
    d.Do([] { EXPECT_EQ(theApp.config.lastSaveSlot, 4); });
  });
}

TEST(SaveScreen, SaveBeforeTheResumeKeepsTheMessageLine) {
  GameDriver driver;
  driver.Run([](GameDriver& d) {
    OpenFromGame(d, ScreenMode::Save, 1);
    // As a resumed game stands before its script has run: one line short, resume pending.
    d.Do([] {
      // Set directly in the live block after the screen has opened, so the save finds a resume
      // still pending.
      theApp.save.resumeFlag = 1;
      theApp.save.savedLineCount = 119;
    });
    d.Click(400, RowY(0));
    d.Step(2);
    SaveBlock written;
    const std::string bytes = ReadAll(d.ProgramFolder() / "save/save01.dat");
    ASSERT_EQ(bytes.size(), sizeof written);
    std::memcpy(&written, bytes.data(), sizeof written);
    // With the resume pending, the file gets 119 + 1 = 120, so loading it does not lose another
    // line.
    EXPECT_EQ(written.savedLineCount, 120);
    d.Do([] { EXPECT_EQ(theApp.save.savedLineCount, 119); });  // the live game is untouched
  });
}

}  // namespace
