/*
 * Runs the settings page: it finds the button under the pointer and turns a click into a changed
 * setting, sound level or screen. RunFrame skips the phases until Build has made configLayers.
 * Enter arranges the way-back buttons, Interact hands a click to Click, and Leave writes the
 * settings and passes control to configReturnMode. Two shared records must agree:
 * configButtonState holds the image letter of a button, config.configButtons the chosen button of
 * a group. Pictures are loaded from the letters, so the letters have to change first.
 */
#include "game/screens/config_screen.h"

#include <cstdio>
#include <string>

#include "framework/application.h"
#include "framework/input_manager.h"
#include "game/config_block.h"
#include "game/config_button.h"
#include "game/config_fonts.h"
#include "game/game_application.h"
#include "game/help_overlay_state.h"
#include "game/screen_mode.h"
#include "game/system_motions.h"
#include "graphics/layer.h"
#include "graphics/layer_group.h"
#include "graphics/motion.h"
#include "graphics/motion_library.h"
#include "graphics/text_layer.h"
#include "graphics/text_sprite_layer.h"
#include "script/script_object.h"
#include "script/textbox_picture.h"
#include "sound/sound_channel.h"
#include "sound/stream_slot.h"

namespace {

struct SpriteInfo {
  const char* name;
  const char* stem;  // image stem of a button; the file of the background and the face name
  int x, y, width, height;
};

// Rows must stay in the order of the indexes that kGroups and ConfigScreen::Sprite use; inserting
// one shifts the rest. The rows at x 1057 and 1125 lie to the right of the 800-pixel page, so they
// hold their index without appearing on it.
const SpriteInfo kSprites[ConfigScreen::Count] = {
    {"if_bg", "data/if/if07bg_config.png", 0, 0, 800, 600},
    {"if_title", "data/if/if07btn_totitle", 205, 557, 193, 32},
    {"if_toend", "data/if/if07btn_toend", 402, 557, 193, 32},
    {"if_togame", "data/if/if07btn_togame", 599, 557, 193, 32},
    {"if_text_nomal", "data/if/if07btn_text_nomal", 189, 107, 54, 30},
    {"if_text_fast", "data/if/if07btn_text_fast", 257, 107, 54, 30},
    {"if_text_quick", "data/if/if07btn_text_quick", 325, 107, 54, 30},
    {"if_auto_slow", "data/if/if07btn_auto_slow", 189, 145, 54, 30},
    {"if_auto_nomal", "data/if/if07btn_auto_nomal", 257, 145, 54, 30},
    {"if_auto_fast", "data/if/if07btn_auto_fast", 325, 145, 54, 30},
    {"if_skip_kidoku", "data/if/if07btn_skip_kidoku", 257, 183, 54, 30},
    {"if_skip_all", "data/if/if07btn_skip_all", 325, 183, 54, 30},
    {"if_textcolor_on", "data/if/if07btn_textcolor_on", 257, 221, 54, 30},
    {"if_textcolor_off", "data/if/if07btn_textcolor_off", 325, 221, 54, 30},
    {"if_shadow_on", "data/if/if07btn_shadow_on", 1057, 259, 54, 30},
    {"if_shadow_off", "data/if/if07btn_shadow_off", 1125, 259, 54, 30},
    {"if_font_l", "data/if/if07btn_font_l", 167, 259, 30, 30},
    {"if_font_r", "data/if/if07btn_font_r", 349, 259, 30, 30},
    {"if_textwindow_0", "data/if/if07btn_textwindow_0", 28, 335, 54, 30},
    {"if_textwindow_25", "data/if/if07btn_textwindow_25", 96, 335, 54, 30},
    {"if_textwindow_50", "data/if/if07btn_textwindow_50", 164, 335, 54, 30},
    {"if_textwindow_75", "data/if/if07btn_textwindow_75", 232, 335, 54, 30},
    {"if_textwindow_100", "data/if/if07btn_textwindow_100", 300, 335, 79, 30},
#define VOLUME_ROW(prefix, y)                                                       \
  {prefix "_0", "data/if/if07btn_volume_0", 548, y, 54, 30},                        \
      {prefix "_1", "data/if/if07btn_volume_1", 619, y, 24, 30},                    \
      {prefix "_2", "data/if/if07btn_volume_2", 652, y, 24, 30},                    \
      {prefix "_3", "data/if/if07btn_volume_3", 685, y, 24, 30},                    \
      {prefix "_4", "data/if/if07btn_volume_4", 718, y, 24, 30},                    \
      {prefix "_5", "data/if/if07btn_volume_5", 751, y, 24, 30}
    VOLUME_ROW("if_bgm_volume", 107),
    VOLUME_ROW("if_sem_volume", 145),
    VOLUME_ROW("if_sys_volume", 183),
    VOLUME_ROW("if_voc_volume", 221),
#undef VOLUME_ROW
    {"if_screen_full", "data/if/if07btn_screen_full", 436, 353, 163, 30},
    {"if_screen_window", "data/if/if07btn_screen_window", 614, 353, 121, 30},
    {"if_effectspeed_1", "data/if/if07btn_effects_on", 434, 429, 54, 30},
    {"if_effectspeed_2", "data/if/if07btn_effects_off", 502, 429, 54, 30},
    {"if_effectspeed_3", "data/if/if07btn_effects_on", 1057, 429, 54, 30},
    {"if_effectspeed_4", "data/if/if07btn_effects_off", 1125, 429, 54, 30},
    {"if_choice_run", "data/if/if07btn_choice_run", 434, 505, 54, 30},
    {"if_choice_stop", "data/if/if07btn_choice_stop", 502, 505, 54, 30},
    {"if_shortcut", "data/if/if07btn_shortcut", 65, 470, 193, 32},
    {"if_default", "data/if/if07btn_default", 145, 511, 193, 32},
    {"if_temporary", "", 0, 0, 341, 54},
    {"if_text", "", 197, 259, 152, 30},
    {"if_textbox", "data/if/if07obj_samplebox_", 33, 383, 341, 54},
};

// The button groups, in the stored order of configButtons: first and last sprite.
struct GroupRange {
  int first, last;
};
// The order is not that of the sprites: entry 8 is the if_voc_volume row, 41 to 46, and entry 9
// the if_sys_volume row, 35 to 40. Sprites 51 and 52 belong to no entry, so Click does nothing for
// them.
const GroupRange kGroups[ConfigButtonGroup::Count] = {
    {4, 6}, {7, 9}, {10, 11}, {12, 13}, {14, 15}, {18, 22}, {23, 28},
    {29, 34}, {41, 46}, {35, 40}, {47, 48}, {49, 50}, {53, 54},
};

// Indexed, like the three tables below, by a button's distance from the first of its group: sprite
// 26 is 3 after sprite 23 and so means 0.8.
const float kVolumeLevels[6] = {0.0f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f};
const int kTextSpeeds[3] = {5, 2, 0};
const int kAutoWaits[3] = {400, 200, 100};
const int kOpacities[5] = {0, 25, 50, 75, 100};

constexpr char kSampleText[] = "サンプルテキスト";
constexpr char kBlankText[] = "　";
constexpr char kGothicPicture[] = "data/if/if07obj_font_gothic.png";
constexpr char kMinchoPicture[] = "data/if/if07obj_font_mintyo.png";
constexpr char kTitleBackground[] = "data/if/if07bg_config_t.png";

// Gives the entry of kGroups whose range holds b: 27 falls in 23 to 28 and gives 6. The result is
// -1 for buttons that act on their own, such as the font arrows 16 and 17.
int GroupOf(int b) {
  for (int g = 0; g < ConfigButtonGroup::Count; ++g)
    if (kGroups[g].first <= b && b <= kGroups[g].last) return g;
  return -1;
}

Layer* SpriteAt(int index) { return theApp.configLayers->layers[static_cast<size_t>(index)]; }

TextSpriteLayer* Sample() {
  if (theApp.configSampleLayers == nullptr || theApp.configSampleLayers->layers.empty()) return nullptr;
  return static_cast<TextSpriteLayer*>(theApp.configSampleLayers->layers[0]);
}

// Draws with whatever font entry 2 holds at the moment, so ReplaceSampleFont has to come first
// when the face changes.
void DrawSample(const char* text) {
  if (TextSpriteLayer* sample = Sample())
    sample->DrawText(text, theApp.systemFonts[2], 256, 32, 0xFFFFFFFF);
}

// Showing is separate from clicking: Hit looks at place and size alone, so a hidden button still
// reacts. To take a button out of use it has to be moved off the page.
void Show(Layer* layer, bool shown) {
  StartLibraryMotion(theApp.motions, layer, shown ? SystemMotion::Show0ms : SystemMotion::Hide0ms);
}

void Place(int index) {
  Layer* layer = SpriteAt(index);
  layer->X = kSprites[index].x;
  layer->Y = kSprites[index].y;
  layer->hitWidth = kSprites[index].width;
  layer->hitHeight = kSprites[index].height;
}

// A button's normal or selected image, by its letter in configButtonState.
void LoadButtonImage(int index) {
  char path[128];
  // Sprite 4 with the letter 'c' gives data/if/if07btn_text_nomal_c.png. The letter is read at
  // this point, so it must be up to date before the call.
  std::snprintf(path, sizeof path, "%s_%c.png", kSprites[index].stem,
                static_cast<char>(theApp.configButtonState[index]));
  SpriteAt(index)->LoadImage(path);
}

// Puts the hover ('o') or pressed ('c') picture on the overlay instead of on the button. The
// button keeps its own image, and hiding the overlay is enough to bring it back into view.
void LoadLook(int index, char look) {
  SpriteAt(ConfigScreen::Temporary)->LoadImage(std::string(kSprites[index].stem) + "_" + look + ".png");
}

void LoadFacePicture() {
  SpriteAt(ConfigScreen::FaceName)
      ->LoadImage(theApp.configButtonState[ConfigButton::FontChar] == 'g' ? kGothicPicture : kMinchoPicture);
}

void LoadSampleBox() {
  char path[128];
  std::snprintf(path, sizeof path, "%s%d.png", kSprites[ConfigScreen::SampleBox].stem,
                theApp.configButtonState[ConfigButton::TextWindowOpacity]);
  SpriteAt(ConfigScreen::SampleBox)->LoadImage(path);
}

// Entry 2 of systemFonts := a new sample font in the face; the font it replaces is released
// once nothing refers to it any more.
void ReplaceSampleFont(int fontChar) {
  const HFONT old = theApp.systemFonts[2];
  theApp.systemFonts[2] = CreateSampleFont(fontChar);
  ReleaseFontIfUnused(old);
}

// Both edges count: a button at x 189 with width 54 takes 189 to 243.
bool Hit(const MouseState& mouse, const Layer* layer) {
  const int x = static_cast<int>(layer->X);
  const int y = static_cast<int>(layer->Y);
  return x <= mouse.x && mouse.x <= x + layer->hitWidth && y <= mouse.y && mouse.y <= y + layer->hitHeight;
}

KeyRecord* Keys() { return theApp.inputManager != nullptr ? theApp.inputManager->Record(0) : nullptr; }

}  // namespace

// Layers are created on the first call, while configLayersBuilt is 0, and in index order, because
// SpriteAt(i) expects the layer made in round i at that index.
void ConfigScreen::Build() {
  GameApplication& app = theApp;
  if (app.configLayersBuilt == 0) {
    app.configLayers = new LayerGroup(app.device, 800, 600, &app.mouse, nullptr);
    app.configSampleLayers = new LayerGroup(app.device, 800, 600, &app.mouse, nullptr);
    app.configSampleLayers->CreateTextSprite("SamTxt", 256, 32);
  }
  TextSpriteLayer* sample = Sample();
  Show(sample, true);
  sample->X = 77;
  sample->Y = 394;
  // Done before the sample is drawn, so the text appears in the saved face; for 'g' entry 2 is
  // used as it stands.
  if (app.config.fontChar != 'g') ReplaceSampleFont(app.config.fontChar);
  DrawSample(kSampleText);

  for (int i = 0; i < Count; ++i) {
    if (app.configLayersBuilt == 0)
      app.configLayers->CreateLayer(kSprites[i].name, kSprites[i].width, kSprites[i].height);
    if (i == Background) {
      SpriteAt(i)->LoadImage(kSprites[i].stem);
    } else if (i <= Default) {
      LoadButtonImage(i);
    } else if (i == FaceName) {
      LoadFacePicture();
    } else if (i == SampleBox) {
      LoadSampleBox();
    }
    // The overlay has no place of its own; Interact lays it over the button it lights.
    if (i == Temporary) continue;
    Show(SpriteAt(i), true);
    Place(i);
  }
  app.configLayersBuilt = 1;
}

bool ConfigScreen::RunFrame(int phase) {
  GameApplication& app = theApp;
  if (app.inputManager != nullptr) app.inputManager->Update();
  if (app.configLayers != nullptr) Screen::RunFrame(phase);
  if (app.configLayers != nullptr) app.configLayers->Update();
  if (app.configSampleLayers != nullptr) app.configSampleLayers->Update();
  return true;
}

// Lays out the way back for where the player came from. From the title one button remains,
// ToTitle, moved to x 599 where ToGame otherwise stands; from the game all three take their places
// from the table.
void ConfigScreen::Enter() {
  GameApplication& app = theApp;
  if (app.configReturnMode == ScreenMode::Title) {
    SpriteAt(Background)->LoadImage(kTitleBackground);
    SpriteAt(ToTitle)->X = 599;
    Show(SpriteAt(ToTitle), false);
    for (int b : {ToEnd, ToGame}) {
      // Hiding alone would leave these two clickable, so they are also moved well off the page.
      SpriteAt(b)->X = -500;
      SpriteAt(b)->Y = -500;
      Show(SpriteAt(b), false);
    }
  } else {
    SpriteAt(Background)->LoadImage(kSprites[Background].stem);
    SpriteAt(ToTitle)->X = kSprites[ToTitle].x;
    Show(SpriteAt(ToTitle), false);
    for (int b : {ToEnd, ToGame}) {
      LoadButtonImage(b);
      Show(SpriteAt(b), false);
      SpriteAt(b)->X = kSprites[b].x;
      SpriteAt(b)->Y = kSprites[b].y;
    }
  }
  app.configLayersBuilt = 1;
  app.screenPhase = ScreenPhase::Interact;
  app.configHoverShown = 0;
  app.configPressShown = 0;
  DrawSample(kSampleText);
}

// Handles one frame in a fixed order: follow a changed display mode, turn a right click into a
// pointer position, find the button, then take at most one of the branches for no button, click,
// held or hover. The click is tested before the held state, so a right click counts even while the
// left button is down.
void ConfigScreen::Interact() {
  GameApplication& app = theApp;
  MouseState& mouse = app.mouse;
  const KeyRecord* keys = Keys();

  // The window procedure toggled the display mode: the two screen buttons follow it.
  if (app.screenModeChanged) {
    app.configButtonState[ConfigButton::ScreenFull] = app.fullscreen ? 'c' : 'n';
    app.configButtonState[ConfigButton::ScreenWindow] = app.fullscreen ? 'n' : 'c';
    LoadButtonImage(ConfigButton::ScreenWindow);
    LoadButtonImage(ConfigButton::ScreenFull);
    app.screenModeChanged = 0;
  }

  // A right click is a click on the way back.
  bool click = false;
  if (mouse.changed[2] && mouse.released[2]) {
    const int back = app.configReturnMode == ScreenMode::Game ? ToGame : ToTitle;
    // The pointer is set one pixel inside the way-back button, so the search below finds it as it
    // would for a real click: ToGame at 599, 557 gives 600, 558.
    mouse.x = static_cast<int>(SpriteAt(back)->X + 1);
    mouse.y = static_cast<int>(SpriteAt(back)->Y + 1);
    app.configHoverShown = back;
    click = true;
  }

  int hit = 0;
  // The search begins at 1 because the background fills the page and would match everywhere. The
  // lowest index wins, and 0 is left to mean no button.
  for (int b = 1; b <= Default && hit == 0; ++b)
    if (Hit(mouse, SpriteAt(b))) hit = b;

  const int enter = static_cast<int>(InputButton::Enter);
  Layer* overlay = SpriteAt(Temporary);
  if (hit == 0) {
    Show(overlay, false);
    app.configHoverShown = 0;
    app.configPressShown = 0;
  } else if (click || (mouse.changed[0] && mouse.released[0]) ||
             (keys != nullptr && keys->btnTrig[enter] && keys->btnUp[enter])) {
    Click(hit);
  } else if (mouse.down[0] || (keys != nullptr && keys->btnDown[enter])) {
    if (app.configPressShown != hit) {
      LoadLook(hit, 'c');
      Show(overlay, true);
      // Copied from the sprite and not from kSprites, as Enter may have moved ToTitle from 205 to
      // 599.
      overlay->X = static_cast<int>(SpriteAt(hit)->X);
      overlay->Y = static_cast<int>(SpriteAt(hit)->Y);
      app.configPressShown = hit;
    }
  } else if (app.configHoverShown != hit) {
    LoadLook(hit, 'o');
    Show(overlay, true);
    overlay->X = static_cast<int>(SpriteAt(hit)->X);
    overlay->Y = static_cast<int>(SpriteAt(hit)->Y);
    app.configHoverShown = hit;
    app.overSound.Play(0, 0);
  }

  // Runs after the branches above, so a picture they have just put on the overlay is replaced as
  // well. The flag is taken down so that this happens once for a closing.
  if (app.helpOverlayClosed == 1) {
    app.helpOverlayClosed = 0;
    overlay->LoadImage("data/if/if06btn_null_n.png");
  }
}

// Makes b the one chosen button of its group, then stores the value that goes with it. Sprite 8 is
// in group 1 at distance 1: its letter becomes 'c', those of 7 and 9 become 'n', configButtons[1]
// becomes 8 and autoWait 200.
void ConfigScreen::SelectInGroup(int group, int b) {
  GameApplication& app = theApp;
  app.clickSound.Play(0, 0);
  if (group == ConfigButtonGroup::Screen) {
    // The switch may fail and leave the mode as it was: the selection is the mode it gives.
    app.SetFullscreen(b == ConfigButton::ScreenFull ? 1 : 0);
    app.screenModeChanged = 0;
    b = app.fullscreen ? ConfigButton::ScreenFull : ConfigButton::ScreenWindow;
  }
  for (int i = kGroups[group].first; i <= kGroups[group].last; ++i) app.configButtonState[i] = 'n';
  app.configButtonState[b] = 'c';
  app.config.configButtons[group] = b;
  for (int i = kGroups[group].first; i <= kGroups[group].last; ++i) LoadButtonImage(i);

  // Worked out only now, because the screen case above may have replaced b.
  const int k = b - kGroups[group].first;
  switch (group) {
    case ConfigButtonGroup::TextSpeed:
      app.config.textSpeed = kTextSpeeds[k];
      break;
    case ConfigButtonGroup::AutoWait:
      app.config.autoWait = kAutoWaits[k];
      break;
    case ConfigButtonGroup::TextWindow:
      app.config.textWindowOpacity = kOpacities[k];
      app.configButtonState[ConfigButton::TextWindowOpacity] = kOpacities[k];
      LoadSampleBox();
      break;
    case ConfigButtonGroup::BgmVolume:
    case ConfigButtonGroup::SeVolume:
    case ConfigButtonGroup::SystemVolume:
    case ConfigButtonGroup::VoiceVolume:
      SetVolume(group, k);
      break;
    case ConfigButtonGroup::Effects:
      app.config.effects = b == kGroups[group].first ? 1 : 6;
      break;
    // The other groups have no derived value: the button number in configButtons is itself the
    // setting, as RedrawMessage reads it for the read-text colour.
    default:
      break;
  }
}

// The channel factors are read by the refill threads under the sound manager's lock; the stream
// volumes are set through the players, which guard their own buffers.
void ConfigScreen::SetVolume(int group, int level) {
  GameApplication& app = theApp;
  const float factor = kVolumeLevels[level];
  // The stream players are only switched between silent and full, while the finer level sits in
  // the channel factor: level 2 sets 0.7 for the channel and 1.0 for the stream.
  const float linear = level == 0 ? 0.0f : 1.0f;
  auto streams = [&](std::initializer_list<int> slots) {
    for (int slot : slots) app.streams[slot].SetLinearVolume(linear);
  };
  switch (group) {
    case ConfigButtonGroup::BgmVolume:
      app.soundManager.SetChannelFactor(SoundChannel::Bgm, factor);
      streams({StreamSlot::Bgm});
      app.config.bgmVolume = factor;
      break;
    case ConfigButtonGroup::SeVolume:
      app.soundManager.SetChannelFactor(SoundChannel::Se, factor);
      streams({StreamSlot::Se1, StreamSlot::Se2});
      app.config.seVolume = factor;
      break;
    case ConfigButtonGroup::SystemVolume:
      app.soundManager.SetChannelFactor(SoundChannel::System, factor);
      app.config.systemVolume = factor;
      break;
    case ConfigButtonGroup::VoiceVolume:
      app.soundManager.SetChannelFactor(SoundChannel::Voice, factor);
      streams({StreamSlot::Voice});
      app.config.voiceVolume = factor;
      break;
    default:
      break;
  }
}

void ConfigScreen::Click(int b) {
  GameApplication& app = theApp;
  const int group = GroupOf(b);
  if (group >= 0) {
    SelectInGroup(group, b);
    return;
  }
  switch (b) {
    case ToTitle:
      app.clickSound.Play(0, 0);
      // The question is asked only on the way out of a game. Any answer but Yes leaves the phase
      // and the scene as they were.
      if (app.configReturnMode == ScreenMode::Game &&
          AskYesNo(app.hwnd, "タイトルに戻りますか？", "確認") != IDYES)
        return;
      app.screenPhase = ScreenPhase::Leave;
      // The game screen's own Leave does not run on this way out, so its two groups and its
      // scripts are deleted here. The pointers become null because GameScreen::RunFrame and
      // RedrawMessage test them before use.
      if (app.configReturnMode == ScreenMode::Game) {
        delete app.systemButtons;
        app.systemButtons = nullptr;
        delete app.gameLayers;
        app.gameLayers = nullptr;
        for (ScriptObject* script : app.scriptObjects) DeleteScriptObject(script);
        app.scriptObjects.clear();
        // Sends Leave down its title branch; with Game still set it would return to a scene that
        // has just been deleted.
        app.configReturnMode = ScreenMode::Title;
      }
      break;
    case ToEnd:
      app.clickSound.Play(0, 0);
      app.exitRequest = 2;
      break;
    case ToGame:
      app.clickSound.Play(0, 0);
      app.screenPhase = ScreenPhase::Leave;
      break;
    case FontLeft:
    case FontRight: {
      app.clickSound.Play(0, 0);
      // There are two faces, so both arrows do the same: 'g' becomes 'm' and 'm' becomes 'g'.
      const int face = app.configButtonState[ConfigButton::FontChar] == 'g' ? 'm' : 'g';
      app.configButtonState[ConfigButton::FontChar] = face;
      app.config.fontChar = face;
      LoadFacePicture();
      ReplaceSampleFont(face);
      DrawSample(kSampleText);
      break;
    }
    case Shortcut:
      app.helpOverlayState = HelpOverlayState::Open;
      app.helpOverlayActive = 1;
      break;
    case Default:
      app.clickSound.Play(0, 0);
      if (AskYesNo(app.hwnd, "環境設定を初期化しますか？", "確認") != IDYES) return;
      RestoreDefaults();
      break;
    default:
      break;  // the buttons outside the screen
  }
}

void ConfigScreen::RestoreDefaults() {
  GameApplication& app = theApp;
  ConfigBlock& config = app.config;
  // FillConfigDefaults is given the whole block, so the last save place is set aside here and put
  // back after it.
  const int page = config.lastSavePage;
  const int slot = config.lastSaveSlot;
  FillConfigDefaults(config);
  config.lastSavePage = page;
  config.lastSaveSlot = slot;
  DeriveConfigButtonState(config, app.configButtonState);

  // The same split as in SetVolume: the level goes to the channel and the streams are set to full.
  // The values are written out here and have to match the volume buttons the defaults select: 0.9
  // is the fifth button of a row and 1.0 the sixth.
  app.soundManager.SetChannelFactor(SoundChannel::Bgm, 0.9f);
  app.streams[StreamSlot::Bgm].SetLinearVolume(1.0f);
  app.soundManager.SetChannelFactor(SoundChannel::Se, 0.9f);
  app.streams[StreamSlot::Se1].SetLinearVolume(1.0f);
  app.streams[StreamSlot::Se2].SetLinearVolume(1.0f);
  app.soundManager.SetChannelFactor(SoundChannel::System, 0.9f);
  app.soundManager.SetChannelFactor(SoundChannel::Voice, 1.0f);
  app.streams[StreamSlot::Voice].SetLinearVolume(1.0f);
  config.bgmVolume = config.seVolume = config.systemVolume = 0.9f;
  config.voiceVolume = 1.0f;

  ReplaceSampleFont('g');
  DrawSample(kSampleText);

  app.screenMode = ScreenMode::Config;
  // The loop below puts all the buttons at their table places and shows them, even those that a
  // visit from the title keeps away. Running Enter again restores the layout for configReturnMode.
  app.screenPhase = ScreenPhase::Enter;
  app.SetFullscreen(0);
  if (app.fullscreen) {
    // The switch back failed and left the screen full: so is its selection.
    config.configButtons[ConfigButtonGroup::Screen] = ConfigButton::ScreenFull;
    DeriveConfigButtonState(config, app.configButtonState);
  }

  for (int i = 1; i <= Default; ++i) {
    LoadButtonImage(i);
    Show(SpriteAt(i), true);
    Place(i);
  }
  Show(SpriteAt(Temporary), false);
  Place(Temporary);
  LoadFacePicture();
  LoadSampleBox();
  Show(SpriteAt(SampleBox), true);
  Place(SampleBox);
}

void ConfigScreen::Leave() {
  GameApplication& app = theApp;
  Layer* overlay = SpriteAt(Temporary);
  overlay->LoadImage("data/dmy/null.png");
  Show(overlay, false);
  app.WriteConfig();
  app.screenMode = app.configReturnMode;
  if (app.configReturnMode == ScreenMode::Game) {
    // The scene's layers and scripts are still alive, so the game goes on in Interact; its Enter
    // would make new groups and start a script again.
    app.screenPhase = ScreenPhase::Interact;
    if (app.config.textWindowOpacity != app.textboxOpacityApplied && app.gameLayers != nullptr &&
        app.textboxLayerId >= 0 && app.textboxLayerId < static_cast<int>(app.gameLayers->layers.size())) {
      app.gameLayers->layers[static_cast<size_t>(app.textboxLayerId)]->LoadImage(
          TextboxPicture(app.config.textWindowOpacity));
      app.textboxOpacityApplied = app.config.textWindowOpacity;
    }
    const HFONT old = app.messageFont;
    const HFONT oldCopy = app.messageFontCopy;
    // A new font is made on each return to the game, even with the face unchanged, and both fields
    // share its handle. The old handles are kept until RedrawMessage has moved the motion to the
    // new font.
    app.messageFont = CreateMessageFont(app.config.fontChar);
    app.messageFontCopy = app.messageFont;
    const HFONT motionFont = RedrawMessage();
    // Each replaced font once: the message motion's is usually the old message font.
    ReleaseFontIfUnused(old);
    if (oldCopy != old) ReleaseFontIfUnused(oldCopy);
    if (motionFont != old && motionFont != oldCopy) ReleaseFontIfUnused(motionFont);
  } else {
    app.screenPhase = ScreenPhase::Enter;
  }
  // The sample is in a group of its own that is not hidden here, so blank text takes its words
  // away.
  DrawSample(kBlankText);
}

// The current message again, all at once, in the new font; only when the message's layer and
// motion still name a text layer of the scene and a motion of the library. Id 0 (no message id)
// is drawn too; only an id of the read flags' table reads or marks a flag. Returns the font the
// message motion had before (null when nothing was redrawn), for the caller to release.
HFONT ConfigScreen::RedrawMessage() {
  GameApplication& app = theApp;
  if (app.gameLayers == nullptr || app.motions == nullptr) return nullptr;
  const int layerId = app.messageLayerId;
  const int motionId = app.messageMotionId;
  const int messageId = app.save.messageId;
  if (layerId < 0 || layerId >= static_cast<int>(app.gameLayers->layers.size())) return nullptr;
  if (motionId < 0 || motionId >= static_cast<int>(app.motions->motions.size())) return nullptr;
  Layer* layer = app.gameLayers->layers[static_cast<size_t>(layerId)];
  Motion* motion = app.motions->motions[static_cast<size_t>(motionId)];
  if (layer == nullptr || motion == nullptr || layer->kind != LayerKind::Text) return nullptr;
  auto* text = static_cast<TextLayer*>(layer);

  // The motion may have had a font of its own, when another motion's font became the message
  // font after it.
  const HFONT replaced = motion->keyframeList.font;
  motion->keyframeList.SetFont(app.messageFont);
  // Ends the text by force, so a full array cannot make SetText run past it.
  app.save.messageText[sizeof app.save.messageText - 1] = '\0';
  text->SetText(app.save.messageText);
  text->StartTextMotion(&motion->keyframeList, -1);
  constexpr int kReadFlagCount = static_cast<int>(sizeof ConfigBlock::readFlags / sizeof(int32_t));
  int32_t* read =
      messageId > 0 && messageId < kReadFlagCount ? &app.config.readFlags[messageId] : nullptr;
  // The flag is read before it is set, so an unread message is drawn in the plain colour and
  // marked in the same call. The read colour also needs its button to be the chosen one.
  if (read != nullptr && *read == 1 &&
      app.config.configButtons[ConfigButtonGroup::ReadTextColour] == ConfigButton::TextColourOn) {
    text->RenderGlyphs(0xFFFFFF99);
  } else {
    text->RenderGlyphs(0xFFFFFFFF);
    if (read != nullptr) *read = 1;
  }
  return replaced;
}
