/*
 * Sets up and tears down the device for each test, draws a scene on it, and checks the result
 * pixel by pixel. Render leaves the picture in the back buffer, ReadFrame copies it out, and
 * SaveFrame and ExpectFrame work on that copy. ModulateAndBlend is independent of the device and
 * computes in integers the value a blended pixel must have.
 */
#include "reference_device.h"

#include <filesystem>

#include "support/image_files.h"


uint32_t ModulateAndBlend(uint32_t texel, uint32_t diffuse, uint32_t background) {
  const uint32_t a = Mul255(texel >> 24, diffuse >> 24);
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const uint32_t s = Mul255((texel >> shift) & 0xFF, (diffuse >> shift) & 0xFF);
    const uint32_t d = (background >> shift) & 0xFF;
    // Rounds to nearest, and the division binds tighter than the shift. With s = 255, a = 128 and
    // d = 32 the sum is 36704, which gives 73663 / 510 = 144.
    out |= ((s * a + d * (255 - a)) * 2 + 255) / 510 << shift;
  }
  return out;
}

void ReferenceDeviceTest::SetUp() {
  testDevice = std::make_unique<TestDevice>(D3DDEVTYPE_REF, kWidth, kHeight);
  device = testDevice->device;
  // A failed assertion only leaves this function, so a derived SetUp must check HasFatalFailure
  // before using the device.
  ASSERT_TRUE(testDevice->Ready());
}

void ReferenceDeviceTest::TearDown() {
  testDevice.reset();
  device = nullptr;
}

void ReferenceDeviceTest::Render(D3DCOLOR background, const std::function<void()>& draw) {
  ASSERT_EQ(D3D_OK, device->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0));
  ASSERT_EQ(D3D_OK, device->BeginScene());
  // A fatal assertion inside draw returns from draw alone, so EndScene still runs.
  draw();
  ASSERT_EQ(D3D_OK, device->EndScene());
}

std::vector<uint32_t> ReferenceDeviceTest::ReadFrame() {
  std::vector<uint32_t> frame = ReadBackBuffer(device, kWidth, kHeight);
  if (frame.empty()) ADD_FAILURE() << "the back buffer cannot be read";
  return frame;
}

void ReferenceDeviceTest::SaveFrame(const std::vector<uint32_t>& frame, const std::string& suffix) {
  if (frame.empty()) return;
  EXPECT_FALSE(SaveTestFrame(TEST_BINARY_DIR, frame, kWidth, kHeight, suffix).empty());
}

void ReferenceDeviceTest::ExpectFrame(const std::vector<uint32_t>& frame,
                                      const std::function<uint32_t(int x, int y)>& expected) {
  ASSERT_EQ(static_cast<size_t>(kWidth) * kHeight, frame.size());
  int wrong = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Only the expected value is masked here; the frame must arrive with its top byte already
      // cleared, as ReadFrame delivers it.
      const uint32_t want = expected(x, y) & 0x00FFFFFFu;
      const uint32_t got = frame[static_cast<size_t>(y) * kWidth + x];
      if (got != want) {
        if (++wrong <= 10) {
          ADD_FAILURE() << "pixel (" << x << ", " << y << "): got 0x" << std::hex << got
                        << ", want 0x" << want;
        }
      }
    }
  }
  EXPECT_EQ(0, wrong) << "wrong pixels in the frame";
}
