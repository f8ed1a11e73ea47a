// The resumable state of a game, the record a save file "save/save%02d.dat" holds as a raw
// image (6,984 bytes), and one page of save descriptions, the record of "save/svl%02d.dat"
// (1,280 bytes). Integers are 32-bit little-endian; texts are Shift-JIS, zero-terminated
// inside their fields.
#pragma once

#include <cstddef>
#include <cstdint>

struct SaveBlock {
  int32_t resumeFlag;           // 1: the next run of the main script resumes
  int32_t savedLineCount;       // lines read up to and including the last MsgDraw line
  char resumeScript[64];        // the scenario script to continue
  char messageLayerName[64];    // layer given to the last MsgDraw
  char messageMotionName[64];   // text motion given to the last MsgDraw
  char messageText[256];        // the last message, lines joined with line feeds
  int32_t messageId;            // id of the last message (index into readFlags)
  int32_t voicePlaying;         // the last MsgDraw started a voice
  int32_t voiceMode;            // VoiceMode of that voice
  char voiceMotion[64];         // "sysSndPlay2" with a voice, "sysSndStop" without
  char voiceFile[64];           // the last message's voice file
  int32_t choicePending;        // 1 from a SelectWait until the player has chosen
  char bgmFile[64];             // file last opened on the music stream
  int32_t bgmPlaying;
  int32_t bgmLoop;
  char se1File[64];             // file last opened on stream Se1
  int32_t se1Playing;
  int32_t se1Loop;
  char se2File[64];             // file last opened on stream Se2
  int32_t se2Playing;
  int32_t se2Loop;
  char layerMotion[32][64];     // per layer id of the game scene: the motion last applied
  char layerName[32][64];       // per layer id: the layer's name
  char layerImage[32][64];      // per layer id: the image last loaded
  int32_t routeFlags[6];        // scenario route flags
};

struct SaveListPage {
  char header[10][64];   // "No.nn" over the date and time of the save, per row
  char comment[10][64];  // the start of the saved message, per row
};

static_assert(sizeof(SaveBlock) == 6984, "a save file is an image of the record");
static_assert(offsetof(SaveBlock, resumeFlag) == 0);
static_assert(offsetof(SaveBlock, savedLineCount) == 4);
static_assert(offsetof(SaveBlock, resumeScript) == 8);
static_assert(offsetof(SaveBlock, messageLayerName) == 72);
static_assert(offsetof(SaveBlock, messageMotionName) == 136);
static_assert(offsetof(SaveBlock, messageText) == 200);
static_assert(offsetof(SaveBlock, messageId) == 456);
static_assert(offsetof(SaveBlock, voicePlaying) == 460);
static_assert(offsetof(SaveBlock, voiceMode) == 464);
static_assert(offsetof(SaveBlock, voiceMotion) == 468);
static_assert(offsetof(SaveBlock, voiceFile) == 532);
static_assert(offsetof(SaveBlock, choicePending) == 596);
static_assert(offsetof(SaveBlock, bgmFile) == 600);
static_assert(offsetof(SaveBlock, bgmPlaying) == 664);
static_assert(offsetof(SaveBlock, bgmLoop) == 668);
static_assert(offsetof(SaveBlock, se1File) == 672);
static_assert(offsetof(SaveBlock, se1Playing) == 736);
static_assert(offsetof(SaveBlock, se1Loop) == 740);
static_assert(offsetof(SaveBlock, se2File) == 744);
static_assert(offsetof(SaveBlock, se2Playing) == 808);
static_assert(offsetof(SaveBlock, se2Loop) == 812);
static_assert(offsetof(SaveBlock, layerMotion) == 816);
static_assert(offsetof(SaveBlock, layerName) == 2864);
static_assert(offsetof(SaveBlock, layerImage) == 4912);
static_assert(offsetof(SaveBlock, routeFlags) == 6960);

static_assert(sizeof(SaveListPage) == 1280, "a page file is an image of the record");
static_assert(offsetof(SaveListPage, header) == 0);
static_assert(offsetof(SaveListPage, comment) == 640);
