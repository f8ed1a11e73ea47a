// JPEG files whose scan ends before their image does, and images larger than the surface they
// load into: only the rows that land on the surface are decoded, and those rows must all be in
// the file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/d3dx8.h"
#include "platform/d3dx/memory_surface.h"
#include "support/image_files.h"

namespace {

using test_images::Bytes;

// A grey image whose every block differs, so that every block has entropy-coded data.
Bytes GreyJpeg(int width, int height) {
  Bytes samples;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      samples.push_back(static_cast<uint8_t>(x * 7 + y * 13 + x * y % 31));
  }
  return test_images::EncodeJpeg(width, height, 1, samples, 90);
}

// Where the marker 0xFF `code` starts.
size_t MarkerAt(const Bytes& file, uint8_t code) {
  for (size_t i = 2; i + 1 < file.size(); ++i) {
    if (file[i] == 0xFF && file[i + 1] == code) return i;
  }
  ADD_FAILURE() << "no marker " << std::hex << int{code};
  return 0;
}

// The frame header claims another size; the scan stays as it was.
Bytes WithClaimedSize(Bytes file, int width, int height) {
  const size_t frame = MarkerAt(file, 0xC0);
  file[frame + 5] = static_cast<uint8_t>(height >> 8);
  file[frame + 6] = static_cast<uint8_t>(height);
  file[frame + 7] = static_cast<uint8_t>(width >> 8);
  file[frame + 8] = static_cast<uint8_t>(width);
  return file;
}

size_t ScanStart(const Bytes& file) {
  const size_t scan = MarkerAt(file, 0xDA);
  return scan + 2 + (static_cast<size_t>(file[scan + 2]) << 8 | file[scan + 3]);
}

// The scan cut after `percent` of its entropy-coded bytes, then the end-of-image marker (or
// nothing: the file simply stops).
Bytes WithScanCut(Bytes file, int percent, bool endMarker = true) {
  const size_t start = ScanStart(file);
  const size_t scanBytes = file.size() - 2 - start;
  file.resize(start + scanBytes * static_cast<size_t>(percent) / 100);
  if (endMarker) file.insert(file.end(), {0xFF, 0xD9});
  return file;
}

HRESULT Load(const Bytes& file, MemorySurface& surface, const RECT* source = nullptr,
             D3DXIMAGE_INFO* info = nullptr) {
  return D3DXLoadSurfaceFromFileInMemory(&surface, nullptr, nullptr, file.data(),
                                         static_cast<UINT>(file.size()), source, D3DX_FILTER_NONE,
                                         0, info);
}

// Rows [top, top + count) of a surface.
std::vector<uint32_t> Rows(const MemorySurface& surface, UINT width, UINT top, UINT count) {
  std::vector<uint32_t> out;
  for (UINT y = top; y < top + count; ++y) {
    for (UINT x = 0; x < width; ++x) out.push_back(surface.At(x, y));
  }
  return out;
}

// libjpeg fills what a short scan lacks with zeros and only warns; the load must fail instead.
TEST(JpegScan, AScanThatEndsBeforeTheRowsOnTheSurfaceFailsTheLoad) {
  struct Case {
    const char* what;
    Bytes file;
    UINT width, height;  // of the surface
  };
  const std::vector<Case> cases = {
      {"a 64 x 64 scan under a header of 10243 x 8966",
       WithClaimedSize(GreyJpeg(64, 64), 10243, 8966), 1024, 1024},
      {"a 64 x 64 scan under a header of 16384 x 16384, on a 64 x 64 surface",
       WithClaimedSize(GreyJpeg(64, 64), 16384, 16384), 64, 64},
      {"a scan cut at a third", WithScanCut(GreyJpeg(32, 64), 33), 32, 64},
      {"a scan cut at its last row", WithScanCut(GreyJpeg(32, 64), 95), 32, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemorySurface surface(c.width, c.height);
    const HRESULT hr = Load(c.file, surface);
    EXPECT_EQ(D3DXERR_INVALIDDATA, hr) << std::hex << hr;
    EXPECT_EQ(0, surface.locks);
  }
}

// The decoder stops below the last row that lands on the surface: a scan that ends further down
// loads, as long as the file still ends with its end marker.
TEST(JpegScan, RowsBelowTheSurfaceAreNotDecoded) {
  const Bytes whole = GreyJpeg(32, 256);
  MemorySurface reference(32, 256);
  ASSERT_EQ(D3D_OK, Load(whole, reference));

  const Bytes cut = WithScanCut(whole, 60);  // the rows from about 150 on are missing
  MemorySurface top(32, 16);
  D3DXIMAGE_INFO info{};
  ASSERT_EQ(D3D_OK, Load(cut, top, nullptr, &info));
  EXPECT_EQ(Rows(reference, 32, 0, 16), Rows(top, 32, 0, 16));
  EXPECT_EQ(32u, info.Width);
  EXPECT_EQ(256u, info.Height);

  const RECT band{0, 64, 32, 80};
  MemorySurface middle(32, 16);
  ASSERT_EQ(D3D_OK, Load(cut, middle, &band));
  EXPECT_EQ(Rows(reference, 32, 64, 16), Rows(middle, 32, 0, 16));

  MemorySurface all(32, 256);
  EXPECT_EQ(D3DXERR_INVALIDDATA, Load(cut, all));
  const RECT low{0, 200, 32, 216};
  EXPECT_EQ(D3DXERR_INVALIDDATA, Load(cut, middle, &low));
  // A file that stops without its end marker is cut, whichever rows are needed.
  MemorySurface first(32, 16);
  EXPECT_EQ(D3DXERR_INVALIDDATA, Load(WithScanCut(whole, 60, false), first));
  EXPECT_EQ(0, all.locks + first.locks);
}

}  // namespace
