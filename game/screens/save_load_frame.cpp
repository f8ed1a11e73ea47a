/*
 * Runs one page of save slots for both faces, on a sprite group kept in theApp together with the
 * cursor and the markers of what is shown. Enter builds the group if needed and lays it out for
 * savePage, so a page turn only changes savePage and asks for Enter again. Interact turns key
 * presses and right clicks into pointer positions and tries the buttons before SlotStep looks at
 * the rows. Leave deletes the group and picks the next screen unless the face has done so.
 */
#include "game/screens/save_load_frame.h"

#include <cstring>
#include <string>

#include "framework/application.h"
#include "framework/input_manager.h"
#include "framework/key_record.h"
#include "game/game_application.h"
#include "game/save_files.h"
#include "game/save_list_sprites.h"
#include "game/screen_mode.h"
#include "game/system_motions.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "script/script_object.h"

namespace {

// The table is indexed by SaveLoadSprite and the layers are created in its order, so an entry's
// place must match its enum value. A null word marks a name the face supplies, which must be
// handled before the word is joined to the prefix.
struct SpriteInfo {
  const char* name;
  const char* word;  // after the prefix: a file for the plain images, a base for the buttons
  int x, y, width, height;
  bool plain;  // loads the file itself, not base + "_n.png"
};
// Background's file comes from the face; Overlay starts as ToGame's look.
const SpriteInfo kSprites[SaveLoadSprite::Count] = {
    {"lay_bg01", nullptr, 0, 0, 800, 600, true},
    {"lay_if01", "obj_number.png", 676, 9, 16, 29, true},
    {"lay_if02", "obj_number.png", 693, 9, 16, 29, true},
    {"lay_if03", "obj_new.png", 683, 62, 116, 41, true},
    {"lay_if04", "obj_over", 0, 60, 800, 45, false},
    {"lay_if05", "btn_page_l", 643, 8, 31, 31, false},
    {"lay_if06", "btn_page_r", 761, 8, 31, 31, false},
    {"lay_if07", nullptr, 8, 557, 193, 32, false},
    {"lay_if08", "btn_totitle", 205, 557, 193, 32, false},
    {"lay_if09", "btn_toend", 402, 557, 193, 32, false},
    {"lay_if10", "btn_togame", 599, 557, 193, 32, false},
    {"lay_if11", "btn_togame", 599, 557, 193, 32, false},
};
constexpr int kDigitHeight = 29;
// Beyond the 800-pixel width of the group.
constexpr int kOffScreenX = 860;

// The group must exist; there is no null test here.
Layer* Sprite(GameApplication& app, int index) {
  return app.saveLoadLayers->layers[static_cast<size_t>(index)];
}

KeyRecord* Keys(GameApplication& app) {
  return app.inputManager != nullptr ? app.inputManager->Record(0) : nullptr;
}

// True only when the trigger and down flags are both set, so holding a direction does not repeat
// it. Null keys count as not pressed.
bool Pressed(const KeyRecord* keys, InputDirection d) {
  const int i = static_cast<int>(d);
  return keys != nullptr && keys->dirTrig[i] && keys->dirDown[i];
}

void Show(GameApplication& app, Layer* layer, bool shown) {
  StartLibraryMotion(app.motions, layer, shown ? SystemMotion::Show0ms : SystemMotion::Hide0ms);
}

}  // namespace

std::string SaveLoadFrame::BaseName(int sprite) const {
  // This case comes first because the table's word for ToOther is null.
  if (sprite == SaveLoadSprite::ToOther) return ToOtherBase();
  return std::string(Prefix()) + kSprites[sprite].word;
}

bool SaveLoadFrame::RunFrame(int phase) {
  GameApplication& app = theApp;
  if (app.inputManager != nullptr) app.inputManager->Update();
  Screen::RunFrame(phase);
  // Tested after the phase, since Leave may just have deleted the group.
  if (app.saveLoadLayers != nullptr) app.saveLoadLayers->Update();
  if (app.saveListTextLayers != nullptr) app.saveListTextLayers->Update();
  return true;
}

void SaveLoadFrame::Build() {
  GameApplication& app = theApp;
  app.saveLoadLayers = new LayerGroup(app.device, 800, 600, &app.mouse, Keys(app));
  for (const SpriteInfo& info : kSprites)
    app.saveLoadLayers->CreateLayer(info.name, info.width, info.height);
}

// Sets every sprite again at each Enter. The images must be reloaded too, because switching faces
// keeps the group and changes the prefix and the background.
void SaveLoadFrame::Place() {
  GameApplication& app = theApp;
  for (int i = 0; i < SaveLoadSprite::Count; ++i) {
    const SpriteInfo& info = kSprites[i];
    Layer* layer = Sprite(app, i);
    if (i == SaveLoadSprite::Background) {
      layer->LoadImage(BackgroundImage());
    } else if (info.plain) {
      layer->LoadImage(std::string(Prefix()) + info.word);
    } else {
      layer->LoadImage(BaseName(i) + "_n.png");
    }
    // The two highlight sprites stay hidden until something is hovered or pressed.
    Show(app, layer, i != SaveLoadSprite::SlotHighlight && i != SaveLoadSprite::Overlay);
    layer->X = info.x;
    layer->Y = info.y;
    layer->hitWidth = info.width;
    layer->hitHeight = info.height;
  }
  const int page = app.savePage;
  Layer* tens = Sprite(app, SaveLoadSprite::PageTens);
  Layer* units = Sprite(app, SaveLoadSprite::PageUnits);
  // The number image holds the digits one below another, and SY picks one. Page 7 gives 0 and 203,
  // shown as 07; page 10 gives 29 and 0. This works for pages 1 to 10.
  tens->SY = page == 10 ? kDigitHeight : 0;
  units->SY = page == 10 ? 0 : kDigitHeight * page;
  tens->areaHeight = kDigitHeight;
  units->areaHeight = kDigitHeight;

  Layer* mark = Sprite(app, SaveLoadSprite::NewMark);
  // The mark shows only on the page of the last save and only for a valid row; row 3 puts it at 62
  // + 49 * 3 = 209.
  const bool marked = page == app.config.lastSavePage && app.config.lastSaveSlot >= 0 &&
                      app.config.lastSaveSlot < kSaveRowsPerPage;
  Show(app, mark, marked);
  if (marked) mark->Y = 62 + kRowPitch * app.config.lastSaveSlot;

  // Opened from the title there is no game to save, end or return to, so ToTitle takes ToGame's
  // place. The others are moved away as well as hidden, because ButtonUnderPointer goes by
  // position and not by visibility.
  if (app.saveLoadReturnMode == ScreenMode::Title) {
    Sprite(app, SaveLoadSprite::ToTitle)->X = 599;
    for (int b : {SaveLoadSprite::ToOther, SaveLoadSprite::ToEnd, SaveLoadSprite::ToGame}) {
      Layer* layer = Sprite(app, b);
      layer->X = kOffScreenX;
      Show(app, layer, false);
    }
  }
}

void SaveLoadFrame::Enter() {
  GameApplication& app = theApp;
  if (app.savePage < 1 || app.savePage > kSavePages) app.savePage = 1;
  // After a page turn or a switch of face the group still exists and is used again.
  if (app.saveLoadBuilt == 0 || app.saveLoadLayers == nullptr) Build();
  Place();
  ReadPageFile(app.savePage, app.saveList);
  ShowSaveListSprites(app);
  app.saveLoadBuilt = 1;
  // Place has hidden both highlights, so the markers go back to 0, meaning nothing shown, and the
  // next hover draws again.
  app.saveLoadHoverShown = 0;
  app.saveLoadPressShown = 0;
  app.slotHoverShown = 0;
  app.slotPressShown = 0;
  app.saveLoadSettleFrames = 0;
  app.slotCursor = -1;
  app.screenPhase = ScreenPhase::Interact;
}

int SaveLoadFrame::ButtonUnderPointer() const {
  GameApplication& app = theApp;
  for (int b = SaveLoadSprite::PageLeft; b <= SaveLoadSprite::ToGame; ++b) {
    if (b == SaveLoadSprite::ToOther && app.saveLoadReturnMode == ScreenMode::Title) continue;
    // The place is read from the layer and not from the table, since Place may have moved the
    // button. Both edges count as inside.
    const Layer* layer = Sprite(app, b);
    const int x = static_cast<int>(layer->X);
    const int y = static_cast<int>(layer->Y);
    if (x <= app.mouse.x && app.mouse.x <= x + layer->hitWidth && y <= app.mouse.y &&
        app.mouse.y <= y + layer->hitHeight)
      return b;
  }
  return -1;
}

void SaveLoadFrame::ShowOverlay(int button, const char* ending) {
  GameApplication& app = theApp;
  Layer* overlay = Sprite(app, SaveLoadSprite::Overlay);
  const Layer* target = Sprite(app, button);
  overlay->LoadImage(BaseName(button) + ending);
  Show(app, overlay, true);
  overlay->X = target->X;
  overlay->Y = target->Y;
}

void SaveLoadFrame::ButtonAction(int button) {
  GameApplication& app = theApp;
  app.clickSound.Play(0, 0);
  switch (button) {
    case SaveLoadSprite::PageLeft:
      // Pages wrap at both ends. The Enter phase then reads the new page's list.
      app.savePage = app.savePage <= 1 ? kSavePages : app.savePage - 1;
      app.screenPhase = ScreenPhase::Enter;
      return;
    case SaveLoadSprite::PageRight:
      app.savePage = app.savePage >= kSavePages ? 1 : app.savePage + 1;
      app.screenPhase = ScreenPhase::Enter;
      return;
    case SaveLoadSprite::ToOther:
      // The switch skips Leave, so the other face finds the group already built.
      app.screenPhase = ScreenPhase::Enter;
      app.screenMode = OtherMode();
      return;
    case SaveLoadSprite::ToTitle:
      // Only a running game would be lost, so only then is the player asked; any answer but Yes
      // leaves the phase as it is.
      if (app.saveLoadReturnMode == ScreenMode::Game &&
          AskYesNo(app.hwnd, "タイトルに戻りますか？", "確認") != IDYES)
        return;
      app.screenPhase = ScreenPhase::Leave;
      if (app.saveLoadReturnMode == ScreenMode::Game) {
        delete app.systemButtons;
        app.systemButtons = nullptr;
        delete app.gameLayers;
        app.gameLayers = nullptr;
        for (ScriptObject* script : app.scriptObjects) delete script;
        app.scriptObjects.clear();
        // Leave falls back on this mode, so it must no longer name the game that was just deleted.
        app.saveLoadReturnMode = ScreenMode::Title;
      }
      return;
    case SaveLoadSprite::ToEnd:
      app.exitRequest = 2;
      return;
    case SaveLoadSprite::ToGame:
      app.screenPhase = ScreenPhase::Leave;
      return;
    default:
      return;
  }
}

void SaveLoadFrame::HideSlotHighlight() {
  GameApplication& app = theApp;
  if (app.saveLoadLayers != nullptr) Show(app, Sprite(app, SaveLoadSprite::SlotHighlight), false);
  // With the markers at 0, the next hover or press on the same row shows the highlight again.
  app.slotHoverShown = 0;
  app.slotPressShown = 0;
}

void SaveLoadFrame::Interact() {
  GameApplication& app = theApp;
  if (app.saveLoadLayers == nullptr) return;
  MouseState& mouse = app.mouse;
  if (app.saveLoadSettleFrames < kSettleFrames) {
    // Clearing the mouse events drops any click or wheel turn made during the settle frames
    // instead of acting on it later.
    mouse.moved = 0;
    for (uint8_t& changed : mouse.changed) changed = 0;
    mouse.wheel = 0;
    ++app.saveLoadSettleFrames;
    return;
  }
  const KeyRecord* keys = Keys(app);
  const int enter = static_cast<int>(InputButton::Enter);
  const bool held = mouse.down[0] || (keys != nullptr && keys->btnDown[enter]);
  const bool click = (mouse.changed[0] && mouse.released[0]) ||
                     (keys != nullptr && keys->btnTrig[enter] && keys->btnUp[enter]);

  int keyButton = -1;
  // Keys and right click stand for a button: Left and Right turn the page, and a right click goes
  // back to the title or the game, wherever the frame was opened from.
  if (Pressed(keys, InputDirection::Left)) {
    keyButton = SaveLoadSprite::PageLeft;
  } else if (Pressed(keys, InputDirection::Right)) {
    keyButton = SaveLoadSprite::PageRight;
  } else if (mouse.changed[2] && mouse.released[2]) {
    keyButton = app.saveLoadReturnMode == ScreenMode::Title ? SaveLoadSprite::ToTitle
                                                            : SaveLoadSprite::ToGame;
  }
  if (keyButton >= 0) {
    const Layer* layer = Sprite(app, keyButton);
    // One pixel inside the button, so ButtonUnderPointer finds this same button below.
    mouse.x = static_cast<int>(layer->X + 1);
    mouse.y = static_cast<int>(layer->Y + 1);
    app.saveLoadHoverShown = keyButton;
  }

  const int button = ButtonUnderPointer();
  if (button >= 0) {
    // A key press acts at once, while the mouse and Enter act on release. The click is tested
    // before holding, and hovering comes last.
    if (click || keyButton >= 0) {
      ButtonAction(button);
      // After a page turn the next phase is Enter, which lays everything out again.
      if (button == SaveLoadSprite::PageLeft || button == SaveLoadSprite::PageRight) return;
      if (app.saveLoadLayers == nullptr) return;
    } else if (held) {
      if (app.saveLoadPressShown != button) {
        ShowOverlay(button, "_c.png");
        app.saveLoadPressShown = button;
      }
      return;
    } else {
      if (app.saveLoadHoverShown != button) {
        ShowOverlay(button, "_o.png");
        app.saveLoadHoverShown = button;
        app.overSound.Play(0, 0);
      }
      return;
    }
  }
  // Clearing the markers along with the overlay lets the same button light up and sound again when
  // the pointer returns.
  Show(app, Sprite(app, SaveLoadSprite::Overlay), false);
  app.saveLoadHoverShown = 0;
  app.saveLoadPressShown = 0;
  SlotStep(click, held);
}

void SaveLoadFrame::SlotStep(bool click, bool held) {
  GameApplication& app = theApp;
  MouseState& mouse = app.mouse;
  const KeyRecord* keys = Keys(app);
  if (Pressed(keys, InputDirection::Up)) {
    // Adding 9 modulo 10 steps back one row, so 3 gives 2 and 0 gives 9. With no cursor (-1) it
    // would give 8, so that case starts at row 0.
    app.slotCursor = app.slotCursor == -1 ? 0 : (app.slotCursor + 9) % 10;
  } else if (Pressed(keys, InputDirection::Down)) {
    app.slotCursor = (app.slotCursor + 1) % 10;
  }
  // A mouse movement ends keyboard control. Otherwise the pointer is put just inside the cursor's
  // row: row 2 gives y 159, within its band of 158 to 203.
  if (mouse.moved) {
    app.slotCursor = -1;
  } else if (app.slotCursor >= 0) {
    mouse.x = 1;
    mouse.y = kRowTop + 1 + kRowPitch * app.slotCursor;
  }

  int row = -1;
  if (0 <= mouse.x && mouse.x <= 800) {
    for (int k = 0; k < kSaveRowsPerPage; ++k) {
      const int top = kRowTop + kRowPitch * k;
      // Rows are 45 high at a pitch of 49, so there are gaps between them: row 0 ends at y 105 and
      // row 1 starts at 109, and y 107 hits neither.
      if (top <= mouse.y && mouse.y <= top + kRowHeight) {
        row = k;
        break;
      }
    }
  }
  Layer* highlight = Sprite(app, SaveLoadSprite::SlotHighlight);
  if (row < 0) {
    HideSlotHighlight();
    return;
  }
  if (click) {
    SlotAction(row);
    return;
  }
  const std::string base = std::string(Prefix()) + "obj_over";
  if (held) {
    // The markers hold row + 1, so that 0 can mean no row.
    if (app.slotPressShown != row + 1) {
      highlight->LoadImage(base + "_c.png");
      Show(app, highlight, true);
      highlight->X = 0;
      highlight->Y = kRowTop + kRowPitch * row;
      app.slotPressShown = row + 1;
    }
  } else {
    if (app.slotHoverShown != row + 1) {
      highlight->LoadImage(base + "_o.png");
      Show(app, highlight, true);
      highlight->X = 0;
      highlight->Y = kRowTop + kRowPitch * row;
      app.slotHoverShown = row + 1;
      app.overSound.Play(0, 0);
    }
    // The arrow keys go on from the row last hovered.
    app.slotCursor = row;
  }
}

void SaveLoadFrame::Leave() {
  GameApplication& app = theApp;
  app.WriteConfig();
  delete app.saveLoadLayers;
  app.saveLoadLayers = nullptr;
  HideSaveListSprites(app);
  // The face is asked first; when it returns true, the mode and phase are left as they are.
  if (!ChooseNextScreen()) {
    app.screenMode = app.saveLoadReturnMode;
    // A running game goes on in Interact without passing through its Enter, while the title starts
    // from Enter.
    app.screenPhase =
        app.saveLoadReturnMode == ScreenMode::Game ? ScreenPhase::Interact : ScreenPhase::Enter;
  }
  app.saveLoadBuilt = 0;
}
