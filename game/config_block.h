// The settings and the persistent progress flags: the record that "config/conf.dat" holds as a
// raw image, 101,656 bytes, integers 32-bit and floats single precision, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

struct ConfigBlock {
  float bgmVolume;            // factor of the music channel
  float seVolume;             // factor of the scenario sound-effect channel
  float voiceVolume;          // factor of the voice channel
  float systemVolume;         // factor of the system-sound channel
  int32_t textSpeed;          // per-character delay in frames: 5 normal, 2 fast, 0 quick
  int32_t autoWait;           // frames auto mode waits after a finished message
  int32_t effects;            // EffectSetting
  int32_t lastSavePage;       // page (1 to 10) of the slot last saved to; 0 before any save
  int32_t lastSaveSlot;       // row (0 to 9) on that page
  int32_t configButtons[13];  // the selected settings button of each group
  int32_t fontChar;           // 'g' gothic; anything else mincho
  int32_t textWindowOpacity;  // 0, 25, 50, 75 or 100
  int32_t cgFlags[100][30];   // event pictures by number; record 100 is sceneFlags [0]
  int32_t sceneFlags[200][30];
  int32_t readFlags[16384];   // by message id: 1 once shown
  int32_t endingFlags[3];
  int32_t endingInfoShown[3];
};

// The groups of configButtons, in stored order.
struct ConfigButtonGroup {
  enum : int {
    TextSpeed = 0,
    AutoWait = 1,
    SkipMode = 2,        // skipMode
    ReadTextColour = 3,  // readTextColour
    Shadow = 4,
    TextWindow = 5,
    BgmVolume = 6,
    SeVolume = 7,
    VoiceVolume = 8,
    SystemVolume = 9,
    Screen = 10,
    Effects = 11,
    Choices = 12,
  };
  static constexpr int Count = 13;
};

// The entries of the settings screen's button states (configButtonState).
inline constexpr int kConfigButtonStateCount = 64;

// The defaults of a first run: the value fields and the selected buttons; every other byte is
// left as it is (zero in a cleared block).
void FillConfigDefaults(ConfigBlock& config);
// The settings screen's button states from the block: 'n' everywhere, 'c' at each selected
// button (a stored value outside 0..63 marks nothing), entry 58 fontChar, 59 textWindowOpacity.
void DeriveConfigButtonState(const ConfigBlock& config, int (&state)[kConfigButtonStateCount]);

static_assert(sizeof(float) == 4 && sizeof(int32_t) == 4);
static_assert(sizeof(ConfigBlock) == 101656, "the settings file is an image of the record");
static_assert(offsetof(ConfigBlock, bgmVolume) == 0x0000);
static_assert(offsetof(ConfigBlock, seVolume) == 0x0004);
static_assert(offsetof(ConfigBlock, voiceVolume) == 0x0008);
static_assert(offsetof(ConfigBlock, systemVolume) == 0x000C);
static_assert(offsetof(ConfigBlock, textSpeed) == 0x0010);
static_assert(offsetof(ConfigBlock, autoWait) == 0x0014);
static_assert(offsetof(ConfigBlock, effects) == 0x0018);
static_assert(offsetof(ConfigBlock, lastSavePage) == 0x001C);
static_assert(offsetof(ConfigBlock, lastSaveSlot) == 0x0020);
static_assert(offsetof(ConfigBlock, configButtons) == 0x0024);
static_assert(offsetof(ConfigBlock, fontChar) == 0x0058);
static_assert(offsetof(ConfigBlock, textWindowOpacity) == 0x005C);
static_assert(offsetof(ConfigBlock, cgFlags) == 0x0060);
static_assert(offsetof(ConfigBlock, sceneFlags) == 0x2F40);
static_assert(offsetof(ConfigBlock, readFlags) == 0x8D00);
static_assert(offsetof(ConfigBlock, endingFlags) == 0x18D00);
static_assert(offsetof(ConfigBlock, endingInfoShown) == 0x18D0C);
