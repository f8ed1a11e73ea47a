// The reset between tests takes back every test control, so what one test switched on (and did
// not switch off, because it failed half-way) cannot reach the tests after it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/d3d8.h"
#include "platform/testing/d3d.h"
#include "platform/dsound.h"
#include "platform/testing/dsound.h"
#include "platform/testing/gdi.h"
#include "platform/testing/platform.h"
#include "platform/windows.h"

namespace {

namespace testing_ = platform::testing;

// Switches on a table of test controls, proves that each one acts, resets the platform once and
// proves that none acts any more. The helpers probe a control by making the ordinary API call it
// affects and reporting whether that failed, and they release what they opened so that the same
// probe can run again after the reset. Fonts are compared with a list read before any control is
// on. This callback fills that list through the vector pointer passed in its LPARAM, and returns 1
// to keep the enumeration going.
int CALLBACK CollectFace(const LOGFONTA* font, const TEXTMETRICA*, DWORD, LPARAM list) {
  reinterpret_cast<std::vector<std::string>*>(list)->push_back(font->lfFaceName);
  return 1;
}

std::vector<std::string> JapaneseFaces() {
  std::vector<std::string> faces;
  HDC screen = GetDC(nullptr);
  // Everything but the character set stays zeroed, so the character set is the only thing that
  // narrows the enumeration.
  LOGFONTA wanted{};
  wanted.lfCharSet = SHIFTJIS_CHARSET;
  EnumFontFamiliesExA(screen, &wanted, CollectFace, reinterpret_cast<LPARAM>(&faces), 0);
  if (screen) ReleaseDC(nullptr, screen);
  return faces;
}

bool WriteFails(const std::string& path) {
  // CREATE_ALWAYS truncates a file left by an earlier probe, so this can run before and after the
  // reset. A failed open counts as a failed write.
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return true;
  DWORD written = 0;
  const bool failed = !WriteFile(file, "x", 1, &written, nullptr);
  CloseHandle(file);
  return failed;
}

// Returns at once, so the unlimited wait in ThreadCreationFails is short.
DWORD Nothing(LPVOID) { return 0; }

bool ThreadCreationFails() {
  HANDLE thread = CreateThread(nullptr, 0, Nothing, nullptr, 0, nullptr);
  if (thread == nullptr) return true;
  // Waits for the thread to end before closing the handle, so no probe thread outlives the call.
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return false;
}

// Whether a sound device opens and answers GetCaps.
bool SoundDeviceFails() {
  IDirectSound8* sound = nullptr;
  // Failing to create the device and failing GetCaps both count, which lets two controls share
  // this probe.
  if (FAILED(DirectSoundCreate8(nullptr, &sound, nullptr))) return true;
  DSCAPS caps{};
  // GetCaps checks the structure size, so it has to be filled in before the call.
  caps.dwSize = sizeof caps;
  const bool failed = FAILED(sound->GetCaps(&caps));
  sound->Release();
  return failed;
}

TEST(PlatformReset, TakesBackEveryTestControl) {
  const std::vector<std::string> systemFaces = JapaneseFaces();
  // With an empty list here, a folder without fonts would look the same as the system fonts, and
  // the font probe could not tell them apart.
  ASSERT_FALSE(systemFaces.empty()) << "the tests need the IPA fonts";
  const std::string tmp = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string noFonts = tmp + "/no_fonts";
  std::filesystem::create_directories(noFonts);
  const std::string file = tmp + "/reset_test.bin";

  // Pairs a switch with its probe. inEffect runs twice and must answer true after switchOn and
  // false after the reset, so it may not leave anything behind that changes its next answer.
  struct Control {
    const char* name;
    std::function<void()> switchOn;
    std::function<bool()> inEffect;
  };
  const std::vector<Control> controls = {
      {"virtual clock", [] { testing_::UseVirtualClock(true); testing_::SetVirtualTimeNs(7); },
       [] { return testing_::VirtualClockActive() || testing_::VirtualTimeNs() != 0; }},
      {"no high-resolution counter", [] { testing_::SetHighResolutionCounterAvailable(false); },
       [] {
         LARGE_INTEGER frequency;
         return !QueryPerformanceFrequency(&frequency);
       }},
      {"queued message box answers", [] { testing_::QueueMessageBoxAnswer(IDYES); },
       [] { return testing_::PendingMessageBoxAnswers() != 0; }},
      {"failing writes", [] { testing_::FailWritesAfter(0); }, [file] { return WriteFails(file); }},
      {"failing thread creation", [] { testing_::FailThreadCreation(); }, ThreadCreationFails},
      {"failing device contexts", [] { testing_::FailDeviceContexts(true); },
       [] {
         HDC dc = CreateCompatibleDC(nullptr);
         if (dc) DeleteDC(dc);
         return dc == nullptr;
       }},
      {"a font folder", [noFonts] { testing_::UseFontFolder(noFonts.c_str()); },
       [systemFaces] { return JapaneseFaces() != systemFaces; }},
      {"failing Direct3DCreate8",
       [] { testing_::FailD3dCall(testing_::D3dCall::Direct3DCreate8); },
       [] {
         IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
         if (d3d) d3d->Release();
         return d3d == nullptr;
       }},
      {"failing sound calls",
       [] { testing_::FailDirectSoundCall(testing_::DirectSoundCall::GetCaps, E_FAIL); },
       SoundDeviceFails},
      {"no sound device", [] { testing_::UseNoAudioDevice(); }, SoundDeviceFails},
  };
  // Controls stay on while later ones are switched on, so the single reset below has to take all
  // of them back together.
  for (const Control& control : controls) {
    control.switchOn();
    EXPECT_TRUE(control.inEffect()) << control.name << " does not act";
  }
  testing_::ResetPlatformState();
  // The name in the message tells which control survived the reset, as a failed expectation does
  // not stop the loop.
  for (const Control& control : controls) EXPECT_FALSE(control.inEffect()) << control.name;
  testing_::UseScriptedMessageBoxes(true);  // as the next test will find it
  // The write probe creates this file even when its write fails.
  std::filesystem::remove(file);
}

}  // namespace
