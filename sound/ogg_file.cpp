#include "sound/ogg_file.h"

#include <cstring>

#include "platform/crt.h"

namespace {

// ov_read's output: little-endian, 16-bit words, signed.
constexpr int kLittleEndian = 0;
constexpr int kWordSize = 2;
constexpr int kSigned = 1;

bool SameFormat(const vorbis_info* link, const vorbis_info* opened) {
  return link != nullptr && link->channels == opened->channels && link->rate == opened->rate;
}

}  // namespace

OggFile::OggFile()
    : file{},
      info(nullptr),
      stream(nullptr),
      bitstream(0),
      isOpen(0),
      loopFlags(0),
      loopStart(0),
      loopEnd(0),
      position(0) {}

OggFile::~OggFile() { Close(); }

bool OggFile::Open(const char* path) {
  stream = crt::fopen(path, "rb");
  if (stream == nullptr) return false;
  if (ov_open(stream, &file, nullptr, 0) < 0) {
    std::fclose(stream);
    stream = nullptr;
    return false;
  }
  info = ov_info(&file, -1);
  if (info == nullptr) {
    ov_clear(&file);  // closes the stream
    stream = nullptr;
    return false;
  }
  isOpen = 1;
  position = 0;
  return true;
}

int OggFile::Read(char* buffer, int length, int* delivered) {
  return Read(buffer, length, delivered, loopFlags);
}

int OggFile::Read(char* buffer, int length, int* delivered, int flags) {
  const int asked = length;
  const auto report = [&](int result) {
    if (delivered != nullptr) *delivered = asked - length;
    return result;
  };
  // Bytes delivered since the last seek to the start: a looping file that gives nothing after
  // going back to its start would otherwise seek and read for ever.
  bool deliveredSinceSeek = true;
  while (length > 0) {
    int want = length;
    if ((flags & OggLoopFlag::Region) && loopEnd > position &&
        loopEnd - position < static_cast<uint32_t>(want))
      want = static_cast<int>(loopEnd - position);
    long n = ov_read(&file, buffer, want, kLittleEndian, kWordSize, kSigned, &bitstream);
    if (n == OV_HOLE) continue;  // a gap in the data; decoding goes on after it
    // A later link of a chained file in another format ends the data where it begins: its
    // samples would not fit the format the stream was opened with.
    if (n > 0 && !SameFormat(ov_info(&file, bitstream), info)) n = 0;
    if (n <= 0) {
      // The end of the data, or a decoding error taken as the end.
      if (!(flags & OggLoopFlag::Whole) || !deliveredSinceSeek) return report(1);
      if (ov_pcm_seek(&file, 0) != 0) return report(1);
      deliveredSinceSeek = false;
      continue;
    }
    position += static_cast<uint32_t>(n);
    buffer += n;
    length -= static_cast<int>(n);
    deliveredSinceSeek = true;
    if ((flags & OggLoopFlag::Region) && position == loopEnd) {
      if (ov_pcm_seek(&file, loopStart / 4) != 0) return report(1);
      position = loopStart;
    }
  }
  return report(0);
}

void OggFile::Close() {
  if (isOpen) {
    ov_clear(&file);  // closes the stream
    stream = nullptr;
    isOpen = 0;
  }
}
