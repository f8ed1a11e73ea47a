/*
 * Builds the screen objects once and hands them out by mode number. The table owns them through
 * unique_ptr, so a pointer from Find is borrowed and valid only as long as the table lives. Slots
 * that the constructor does not fill stay null, which callers must expect.
 */
#include "game/screens/screen_table.h"

#include "game/screens/attention_screen.h"
#include "game/screens/backlog_screen.h"
#include "game/screens/boot_screen.h"
#include "game/screens/config_screen.h"
#include "game/screens/cg_gallery_screen.h"
#include "game/screens/extras_screen.h"
#include "game/screens/game_screen.h"
#include "game/screens/load_screen.h"
#include "game/screens/logo_screen.h"
#include "game/screens/music_room_screen.h"
#include "game/screens/quit_screen.h"
#include "game/screens/scene_gallery_screen.h"
#include "game/screens/save_screen.h"
#include "game/screens/startup_screen.h"
#include "game/screens/title_screen.h"

ScreenTable::ScreenTable() {
  screens_[ScreenMode::Boot] = std::make_unique<BootScreen>();
  screens_[ScreenMode::Init] = std::make_unique<StartupScreen>();
  screens_[ScreenMode::Logo] = std::make_unique<LogoScreen>();
  screens_[ScreenMode::Attention] = std::make_unique<AttentionScreen>();
  screens_[ScreenMode::Title] = std::make_unique<TitleScreen>();
  screens_[ScreenMode::Config] = std::make_unique<ConfigScreen>();
  screens_[ScreenMode::Backlog] = std::make_unique<BacklogScreen>();
  screens_[ScreenMode::CgGallery] = std::make_unique<CgGalleryScreen>();
  screens_[ScreenMode::MusicRoom] = std::make_unique<MusicRoomScreen>();
  screens_[ScreenMode::Game] = std::make_unique<GameScreen>();
  screens_[ScreenMode::SceneGallery] = std::make_unique<SceneGalleryScreen>();
  screens_[ScreenMode::Extras] = std::make_unique<ExtrasScreen>();
  // Each screen's class is entered here as it is built, one line per ScreenMode.
  screens_[ScreenMode::Load] = std::make_unique<LoadScreen>();
  screens_[ScreenMode::Save] = std::make_unique<SaveScreen>();
  // Loading from the game gets a LoadScreen object of its own, so its members are separate from
  // those of the one under ScreenMode::Load.
  screens_[ScreenMode::LoadFromGame] = std::make_unique<LoadScreen>();
  screens_[ScreenMode::Quit] = std::make_unique<QuitScreen>();
}

ScreenTable::~ScreenTable() = default;

Screen* ScreenTable::Find(int mode) const {
  // The range test must come first, because the array's operator[] does not check its index. A
  // valid mode without a screen passes it and yields the null of its empty slot.
  if (mode < 0 || mode >= ScreenMode::Count) return nullptr;
  return screens_[mode].get();
}
