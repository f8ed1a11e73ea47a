// Reading RIFF/WAVE files through the multimedia file functions, as the WAV reader does.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/mmio.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Builds RIFF files in memory, writes them to a temporary folder and reads them back through the
// mmio functions. The Put functions append little-endian numbers and four-character ids to a byte
// vector, Chunk wraps a payload in its header, and Riff wraps finished chunks in the outer one. A
// test then descends into the RIFF chunk and passes its MMCKINFO as the parent of later searches,
// which limits them to that chunk. Data is read with mmioRead or straight from the I/O buffer. The
// fixture deletes the files and the folder.
void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
// Reads exactly four characters, so shorter names must be filled with blanks, as in "fmt ".
void PutId(Bytes& b, const char* id) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(id[i]));
}

// A chunk with its pad byte when the payload is odd.
Bytes Chunk(const char* id, const Bytes& payload) {
  Bytes b;
  PutId(b, id);
  // The size leaves out the header and the pad byte: a 3-byte payload is stored with size 3 but
  // takes 8 + 3 + 1 = 12 bytes.
  Put32(b, static_cast<uint32_t>(payload.size()));
  b.insert(b.end(), payload.begin(), payload.end());
  if (payload.size() & 1) b.push_back(0xEE);
  return b;
}
Bytes Riff(const char* form, const std::vector<Bytes>& chunks) {
  Bytes body;
  PutId(body, form);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  // The form type is part of the body and so counts in the RIFF size: with one 24-byte chunk the
  // size is 28.
  return Chunk("RIFF", body);
}
// A "fmt " payload: 16 bytes of PCM stereo 16-bit 22050 Hz, then `extra` bytes.
Bytes Format(size_t extra) {
  Bytes b;
  Put16(b, 1);
  Put16(b, 2);
  Put32(b, 22050);
  Put32(b, 22050 * 4);
  Put16(b, 4);
  Put16(b, 16);
  for (size_t i = 0; i < extra; ++i) b.push_back(static_cast<uint8_t>(0xA0 + i));
  return b;
}
Bytes Samples(size_t n) {
  Bytes b;
  // i * 7 alone would repeat every 256 bytes. The i / 251 term shifts the pattern, so bytes 0 and
  // 256 are 0 and 1, and data taken from a wrong place in the file shows up.
  for (size_t i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(i * 7 + i / 251));
  return b;
}

class MmioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/mmio_test_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // The files go first because rmdir removes only an empty folder. A name written twice is
    // listed twice, and its second removal merely fails.
    for (const std::string& f : files_) std::remove(f.c_str());
    rmdir(dir_.c_str());
  }
  std::string WriteFile(const std::string& name, const Bytes& bytes) {
    const std::string path = dir_ + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    // An empty vector skips the write, since its data pointer may be null; the open alone has
    // created the empty file.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    files_.push_back(path);
    return path;
  }
  // Takes the path by value because mmioOpenA wants a writable string. MMIO_ALLOCBUF provides the
  // I/O buffer that ReadDirect depends on.
  static HMMIO Open(std::string path) { return mmioOpenA(path.data(), nullptr, MMIO_ALLOCBUF); }

  // Reads `length` bytes through direct access to the I/O buffer, as the WAV reader does;
  // -1 on failure.
  static long ReadDirect(HMMIO mmio, uint8_t* out, long length) {
    MMIOINFO info;
    if (mmioGetInfo(mmio, &info, 0) != MMSYSERR_NOERROR) return -1;
    for (long i = 0; i < length; ++i) {
      // Equal pointers mean the buffer is used up. mmioAdvance refills it and updates info; if
      // they are still equal afterwards, the file has ended.
      if (info.pchNext == info.pchEndRead) {
        if (mmioAdvance(mmio, &info, MMIO_READ) != MMSYSERR_NOERROR) return -1;
        if (info.pchNext == info.pchEndRead) return -1;
      }
      out[i] = static_cast<uint8_t>(*info.pchNext++);
    }
    // The loop moved pchNext only in the local copy. Without this call the handle would not know
    // of the bytes taken, and a later mmioRead would return them again.
    if (mmioSetInfo(mmio, &info, 0) != MMSYSERR_NOERROR) return -1;
    return length;
  }

  std::string dir_;
  std::vector<std::string> files_;
};

TEST_F(MmioTest, TheWaveReadersWalkFindsFormatAndDataPastPaddedChunks) {
  const Bytes data = Samples(20001);  // larger than the I/O buffer, and odd
  for (size_t extra : {0, 2, 3}) {    // format chunks of 16, 18 and 19 bytes
    SCOPED_TRACE(::testing::Message() << "format chunk of " << 16 + extra << " bytes");
    const std::string path =
        WriteFile("walk.wav", Riff("WAVE", {Chunk("junk", {1, 2, 3}), Chunk("fmt ", Format(extra)),
                                            Chunk("LIST", {'I', 'N', 'F', 'O', 9}), Chunk("data", data)}));
    HMMIO mmio = Open(path);
    ASSERT_NE(mmio, nullptr);

    MMCKINFO riff{};
    ASSERT_EQ(mmioDescend(mmio, &riff, nullptr, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(riff.ckid, FOURCC_RIFF);
    EXPECT_EQ(riff.fccType, mmioFOURCC('W', 'A', 'V', 'E'));
    // The data offset of a RIFF chunk points at its form type, right behind the id and the size,
    // and not at the first inner chunk.
    EXPECT_EQ(riff.dwDataOffset, 8u);

    MMCKINFO fmt{};
    fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
    ASSERT_EQ(mmioDescend(mmio, &fmt, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(fmt.cksize, 16 + extra);
    EXPECT_EQ(fmt.dwDataOffset, 12u + 12u + 8u);  // behind the padded 3-byte "junk"
    uint8_t header[16];
    // Reads only the common 16 bytes, so with extra bytes the ascend below starts from the middle
    // of the chunk.
    ASSERT_EQ(mmioRead(mmio, reinterpret_cast<HPSTR>(header), 16), 16);
    EXPECT_EQ(Bytes(header, header + 16), Bytes(Format(0)));
    // With 3 extra bytes the chunk has 19 from offset 32, so ascending must land on 32 + 19 + 1 =
    // 52.
    ASSERT_EQ(mmioAscend(mmio, &fmt, 0), MMSYSERR_NOERROR);
    // Ascending lands on the next chunk, past the pad byte of an odd one.
    MMCKINFO next{};
    ASSERT_EQ(mmioDescend(mmio, &next, &riff, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(next.ckid, FOURCC_LIST);
    EXPECT_EQ(next.fccType, mmioFOURCC('I', 'N', 'F', 'O'));

    // MMIO_FINDCHUNK searches forward from the current position, which is now inside the LIST
    // chunk. Going back to offset 12, behind the form type, makes the search pass every chunk
    // before the data, two of them padded or more.
    ASSERT_EQ(mmioSeek(mmio, static_cast<LONG>(riff.dwDataOffset + 4), SEEK_SET),
              static_cast<LONG>(riff.dwDataOffset + 4));
    MMCKINFO dataChunk{};
    dataChunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
    ASSERT_EQ(mmioDescend(mmio, &dataChunk, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    ASSERT_EQ(dataChunk.cksize, data.size());
    Bytes read(data.size());
    ASSERT_EQ(ReadDirect(mmio, read.data(), static_cast<long>(read.size())), static_cast<long>(data.size()));
    EXPECT_EQ(read, data);
    // Only the pad byte is left; after it the direct reader finds the end of the file.
    uint8_t rest[2];
    // Two bytes are asked for and one is left, so the count is short and not an error. It also
    // shows that ReadDirect handed its position back to the handle.
    EXPECT_EQ(mmioRead(mmio, reinterpret_cast<HPSTR>(rest), 2), 1);
    EXPECT_EQ(ReadDirect(mmio, rest, 1), -1);
    EXPECT_EQ(mmioClose(mmio, 0), MMSYSERR_NOERROR);
  }
}

TEST_F(MmioTest, AMissingChunkIsNotFoundInsideItsParent) {
  // A data chunk follows the RIFF chunk but lies outside it: it must not be found.
  Bytes file = Riff("WAVE", {Chunk("fmt ", Format(0))});
  const Bytes stray = Chunk("data", Samples(8));
  file.insert(file.end(), stray.begin(), stray.end());
  HMMIO mmio = Open(WriteFile("nodata.wav", file));
  ASSERT_NE(mmio, nullptr);
  MMCKINFO riff{};
  riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  // MMIO_FINDRIFF matches on the form type, so only fccType is filled in.
  ASSERT_EQ(mmioDescend(mmio, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
  MMCKINFO data{};
  data.ckid = mmioFOURCC('d', 'a', 't', 'a');
  EXPECT_EQ(mmioDescend(mmio, &data, &riff, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
  MMCKINFO avi{};
  avi.fccType = mmioFOURCC('A', 'V', 'I', ' ');
  // Back to the start, so that the search meets the RIFF chunk again and has to reject it for its
  // form.
  ASSERT_EQ(mmioSeek(mmio, 0, SEEK_SET), 0);
  EXPECT_EQ(mmioDescend(mmio, &avi, nullptr, MMIO_FINDRIFF), MMIOERR_CHUNKNOTFOUND);
  mmioClose(mmio, 0);
}

TEST_F(MmioTest, DamagedFilesGiveErrorsNotCrashes) {
  Bytes hugeRiff;
  PutId(hugeRiff, "RIFF");
  // The declared size is far beyond the 12 bytes that the file really has.
  Put32(hugeRiff, 0xFFFFFFF0u);
  PutId(hugeRiff, "WAVE");
  Bytes hugeChunk = hugeRiff;
  PutId(hugeChunk, "junk");
  Put32(hugeChunk, 0xFFFFFFFFu);
  // Continues the same header with only two of the four characters of an id, so no complete chunk
  // header can be read.
  Bytes cutHeader = hugeRiff;
  cutHeader.push_back('f');
  cutHeader.push_back('m');
  // Skipping this chunk would end 4 GB on, which a 32-bit offset wraps back to the chunk itself.
  const Bytes wrappingSkip = {0x52, 0x49, 0x46, 0x46, 0xff, 0xff, 0xff, 0x7f, 0x57, 0x41,
                              0x56, 0x45, 0x6a, 0x75, 0x6e, 0x6b, 0xf8, 0xff, 0xff, 0xff};
  const std::vector<std::pair<const char*, Bytes>> files = {
      {"empty", {}}, {"five bytes", {'R', 'I', 'F', 'F', 1}},
      {"a RIFF larger than the file", hugeRiff}, {"a chunk of 4 GB", hugeChunk},
      {"a cut chunk header", cutHeader}, {"a skip that wraps a 32-bit offset", wrappingSkip}};
  for (const auto& [what, bytes] : files) {
    SCOPED_TRACE(what);
    // Each round reuses the name. Opening with "wb" empties the old file, and the handle is closed
    // at the end of the round.
    HMMIO mmio = Open(WriteFile("bad.wav", bytes));
    ASSERT_NE(mmio, nullptr);
    MMCKINFO riff{};
    const MMRESULT outer = mmioDescend(mmio, &riff, nullptr, 0);
    // Files too short for a RIFF header may fail here already. Those that get through must fail in
    // the inner search instead, with the same error.
    if (outer == MMSYSERR_NOERROR) {
      MMCKINFO fmt{};
      fmt.ckid = mmioFOURCC('f', 'm', 't', ' ');
      EXPECT_EQ(mmioDescend(mmio, &fmt, &riff, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
      uint8_t byte;
      EXPECT_EQ(ReadDirect(mmio, &byte, 1), -1);
      mmioAscend(mmio, &riff, 0);
    } else {
      EXPECT_EQ(outer, MMIOERR_CHUNKNOTFOUND);
    }
    mmioClose(mmio, 0);
  }
}

TEST_F(MmioTest, SeekAndReadFollowTheFilePositionInAndOutsideTheBuffer) {
  const Bytes bytes = Samples(10000);
  HMMIO mmio = Open(WriteFile("plain.bin", bytes));
  ASSERT_NE(mmio, nullptr);
  uint8_t b[4];
  struct Step {
    LONG offset;
    int origin;
    LONG position;  // expected result of the seek
  };
  // Each read moves the position on by 4 before the next seek: 9000 + 4 - 8990 = 14, and 100 + 4 +
  // 9000 = 9104.
  const Step steps[] = {{9000, SEEK_SET, 9000}, {-8990, SEEK_CUR, 14}, {-4, SEEK_END, 9996},
                        {100, SEEK_SET, 100},   {9000, SEEK_CUR, 9104}};
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << "seek " << s.offset << " from " << s.origin);
    ASSERT_EQ(mmioSeek(mmio, s.offset, s.origin), s.position);
    ASSERT_EQ(mmioRead(mmio, reinterpret_cast<HPSTR>(b), 4), 4);
    EXPECT_EQ(Bytes(b, b + 4), Bytes(bytes.begin() + s.position, bytes.begin() + s.position + 4));
  }
  // A position before the start is refused.
  EXPECT_EQ(mmioSeek(mmio, -1, SEEK_SET), -1);
  EXPECT_EQ(mmioSeek(mmio, 0, SEEK_END), 10000);
  // Reading at the end gives a count of 0, not the -1 of an error.
  EXPECT_EQ(mmioRead(mmio, reinterpret_cast<HPSTR>(b), 4), 0);
  // Offsets are 32-bit: a position past the largest LONG is refused and the position stays.
  EXPECT_EQ(mmioSeek(mmio, 0x7FFFFFF0, SEEK_SET), 0x7FFFFFF0);
  // 0x7FFFFFF0 + 0x20 is 0x80000010, above the largest LONG, 0x7FFFFFFF.
  EXPECT_EQ(mmioSeek(mmio, 0x20, SEEK_CUR), -1);
  EXPECT_EQ(mmioSeek(mmio, 0, SEEK_CUR), 0x7FFFFFF0);
  // Seeking far past the end was allowed, but nothing can be read there.
  EXPECT_EQ(mmioRead(mmio, reinterpret_cast<HPSTR>(b), 4), 0);
  mmioClose(mmio, 0);
}

TEST_F(MmioTest, OpeningFindsNamesWithoutRegardToCaseAndReportsMissingFiles) {
  WriteFile("Click.WAV", Samples(4));
  // Differs from the written name only in case, so an exact lookup on a case-sensitive file system
  // would miss it.
  std::string other = dir_ + "/click.wav";
  HMMIO mmio = mmioOpenA(other.data(), nullptr, MMIO_ALLOCBUF);
  ASSERT_NE(mmio, nullptr);
  mmioClose(mmio, 0);

  // The handle is null on failure, so the reason has to come back through wErrorRet of this
  // structure.
  MMIOINFO info{};
  std::string missing = dir_ + "/none.wav";
  EXPECT_EQ(mmioOpenA(missing.data(), &info, MMIO_ALLOCBUF), nullptr);
  EXPECT_EQ(info.wErrorRet, static_cast<UINT>(MMIOERR_FILENOTFOUND));
  EXPECT_EQ(mmioOpenA(dir_.data(), &info, MMIO_READ), nullptr);  // a folder
}

TEST_F(MmioTest, AnUnbufferedFileReadsButHasNoBufferToAdvance) {
  const Bytes bytes = Samples(100);
  std::string path = WriteFile("raw.bin", bytes);
  // Opened without MMIO_ALLOCBUF, so there is no I/O buffer: direct access is refused, while
  // mmioSeek and mmioRead work on the file itself.
  HMMIO mmio = mmioOpenA(path.data(), nullptr, MMIO_READ);
  ASSERT_NE(mmio, nullptr);
  MMIOINFO info{};
  ASSERT_EQ(mmioGetInfo(mmio, &info, 0), MMSYSERR_NOERROR);
  EXPECT_EQ(info.cchBuffer, 0);
  EXPECT_EQ(mmioAdvance(mmio, &info, MMIO_READ), static_cast<MMRESULT>(MMIOERR_UNBUFFERED));
  uint8_t b[100];
  ASSERT_EQ(mmioSeek(mmio, 40, SEEK_SET), 40);
  // 100 bytes are asked for, but only 100 - 40 = 60 remain.
  EXPECT_EQ(mmioRead(mmio, reinterpret_cast<HPSTR>(b), 100), 60);
  EXPECT_EQ(Bytes(b, b + 60), Bytes(bytes.begin() + 40, bytes.end()));
  mmioClose(mmio, 0);
}

}  // namespace
