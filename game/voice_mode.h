// How the voice of the last message was played (voiceMode of the save block).
#pragma once

struct VoiceMode {
  enum : int {
    None = 0,
    Long = 1,   // a file of 30,000 bytes or more, streamed
    Short = 2,  // a smaller file
  };
};
