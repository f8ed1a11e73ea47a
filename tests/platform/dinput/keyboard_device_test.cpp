/*
 * Drives a DirectInput keyboard device with injected SDL key events and checks what its two read
 * paths report. The fixture builds window, DirectInput object and device in that order and leaves
 * the device unacquired, so a test acquires it when it wants input. An injected key travels
 * through the message pump into the device; from there GetDeviceState gives a snapshot of the keys
 * held, and GetDeviceData hands out queued changes once a buffer size is set. The later tests
 * cover focus loss, cooperative levels, argument checks and object enumeration.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "dinput_test_support.h"
#include "support/input_test_window.h"
#include "platform/testing/platform.h"

namespace {

using dinput_test::Ref;
using input_test::Key;

// A keyboard device set up as the game sets it up, on a window that has the focus.
class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // ASSERT rather than EXPECT throughout: a failure here ends SetUp and skips the test body,
    // which would otherwise call through null pointers.
    ASSERT_NE(window.hwnd, nullptr);
    *input.out() = dinput_test::CreateDirectInput();
    ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, keyboard.out(), nullptr), DI_OK);
    ASSERT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DI_OK);
    // The foreground level ties acquisition to this window's focus, which the focus tests switch
    // on and off.
    ASSERT_EQ(keyboard->SetCooperativeLevel(window.hwnd, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND),
              DI_OK);
  }

  // The DIK codes that read as down.
  std::vector<int> DownKeys() {
    // One byte per DIK code. The scan runs upwards, so the result is in ascending code order and
    // expected lists must be too: A (0x1E) comes before B (0x30).
    BYTE keys[256];
    std::vector<int> down;
    if (FAILED(keyboard->GetDeviceState(sizeof keys, keys))) {
      // The empty list returned here equals "no keys down", so the failure is recorded explicitly;
      // otherwise a failed read would satisfy a test that expects no keys.
      ADD_FAILURE() << "GetDeviceState failed";
      return down;
    }
    for (int i = 0; i < 256; ++i) {
      // A held key must read exactly 0x80 and a released one exactly 0; a stray low bit fails the
      // test instead of counting as either.
      if (keys[i] == 0x80) down.push_back(i);
      else if (keys[i] != 0) ADD_FAILURE() << "key byte " << i << " is " << int(keys[i]);
    }
    return down;
  }

  // Members are destroyed in reverse order: the device is released first, then the DirectInput
  // object, and the window goes last, so the device never outlives the window it was given.
  input_test::FocusedWindow window;
  Ref<IDirectInput8A> input;
  Ref<IDirectInputDevice8A> keyboard;
};

// The pairs that share a base code are the ones easily confused: numpad Enter is Return's 0x1C
// with 0x80 added, 0x9C, and Up is 0xC8 where numpad 8 is 0x48.
TEST_F(KeyboardTest, EachKeyLandsOnItsDikCode) {
  struct Case {
    const char* name;
    SDL_Scancode scancode;
    int dik;
  } cases[] = {
      {"A", SDL_SCANCODE_A, 0x1E},           {"S", SDL_SCANCODE_S, 0x1F},
      {"Z", SDL_SCANCODE_Z, 0x2C},           {"1", SDL_SCANCODE_1, 0x02},
      {"0", SDL_SCANCODE_0, 0x0B},           {"Return", SDL_SCANCODE_RETURN, 0x1C},
      {"numpad Enter", SDL_SCANCODE_KP_ENTER, 0x9C}, {"Space", SDL_SCANCODE_SPACE, 0x39},
      {"Escape", SDL_SCANCODE_ESCAPE, 0x01}, {"left Ctrl", SDL_SCANCODE_LCTRL, 0x1D},
      {"right Ctrl", SDL_SCANCODE_RCTRL, 0x9D}, {"left Shift", SDL_SCANCODE_LSHIFT, 0x2A},
      {"right Shift", SDL_SCANCODE_RSHIFT, 0x36}, {"left Alt", SDL_SCANCODE_LALT, 0x38},
      {"right Alt", SDL_SCANCODE_RALT, 0xB8},   {"F1", SDL_SCANCODE_F1, 0x3B},
      {"F10", SDL_SCANCODE_F10, 0x44},          {"F11", SDL_SCANCODE_F11, 0x57},
      {"F12", SDL_SCANCODE_F12, 0x58},          {"Up", SDL_SCANCODE_UP, 0xC8},
      {"Down", SDL_SCANCODE_DOWN, 0xD0},        {"Left", SDL_SCANCODE_LEFT, 0xCB},
      {"Right", SDL_SCANCODE_RIGHT, 0xCD},      {"numpad 8", SDL_SCANCODE_KP_8, 0x48},
      {"Home", SDL_SCANCODE_HOME, 0xC7},        {"Delete", SDL_SCANCODE_DELETE, 0xD3},
  };
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  for (const Case& c : cases) {
    Key(c.scancode, true);
    // Comparing the whole list also catches a key that sets a second code, or an earlier key that
    // stayed down.
    EXPECT_EQ(DownKeys(), std::vector<int>{c.dik}) << c.name << " down";
    Key(c.scancode, false);
    EXPECT_EQ(DownKeys(), std::vector<int>{}) << c.name << " up";
  }
}

TEST_F(KeyboardTest, StateFollowsThePumpNotTheInjection) {
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  platform::testing::InjectKey(SDL_SCANCODE_A, true);
  EXPECT_EQ(DownKeys(), std::vector<int>{}) << "not pumped yet";
  input_test::Pump();
  EXPECT_EQ(DownKeys(), std::vector<int>{DIK_A});
  Key(SDL_SCANCODE_B, true);
  EXPECT_EQ(DownKeys(), (std::vector<int>{DIK_A, DIK_B}));
  // Down and up again between two reads: the state is read, nothing is buffered.
  platform::testing::InjectKey(SDL_SCANCODE_C, true);
  // Both changes are handled by one pump, so the snapshot has already returned to A and B when it
  // is read.
  platform::testing::InjectKey(SDL_SCANCODE_C, false);
  input_test::Pump();
  EXPECT_EQ(DownKeys(), (std::vector<int>{DIK_A, DIK_B}));
  Key(SDL_SCANCODE_A, false);
  Key(SDL_SCANCODE_B, false);
  EXPECT_EQ(DownKeys(), std::vector<int>{});
}

// Buffered data: every key change while the device delivers, oldest first, so that a key pressed
// and released between two reads is still seen by the next read.
class BufferedKeyboardTest : public KeyboardTest {
 protected:
  // Returns the raw result because one test expects a refusal. The zero initialisation matters: it
  // leaves dwObj at 0, which DIPH_DEVICE requires.
  HRESULT SetBufferSize(DWORD size) {
    DIPROPDWORD property = {};
    property.diph.dwSize = sizeof property;
    property.diph.dwHeaderSize = sizeof property.diph;
    property.diph.dwHow = DIPH_DEVICE;
    property.dwData = size;
    return keyboard->SetProperty(DIPROP_BUFFERSIZE, &property.diph);
  }

  // The events taken by one read, as "DIK+" (down) or "DIK-" (up) in hex, and its result.
  std::string Read(HRESULT* result = nullptr, DWORD flags = 0) {
    DIDEVICEOBJECTDATA events[16];
    // Goes in as the capacity of the array and comes out as the number of events delivered.
    DWORD count = 16;
    HRESULT r = keyboard->GetDeviceData(sizeof events[0], events, &count, flags);
    if (result) *result = r;
    std::string text;
    char item[16];
    // The success test keeps the loop off unfilled events after a failed read. DI_BUFFEROVERFLOW
    // is a success code, so the events that did fit are still listed.
    for (DWORD i = 0; SUCCEEDED(r) && i < count; ++i) {
      if (i > 0 && events[i].dwSequence <= events[i - 1].dwSequence)
        ADD_FAILURE() << "sequence does not grow at event " << i;
      std::snprintf(item, sizeof item, "%s%02X%c", text.empty() ? "" : " ",
                    static_cast<unsigned>(events[i].dwOfs), events[i].dwData == 0x80 ? '+' : '-');
      text += item;
    }
    return text;
  }
};

TEST_F(BufferedKeyboardTest, ATapBetweenTwoReadsIsInTheNextRead) {
  ASSERT_EQ(SetBufferSize(16), DI_OK);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  Key(SDL_SCANCODE_A, true);
  EXPECT_EQ(Read(), "1E+");
  EXPECT_EQ(Read(), "") << "taken";
  platform::testing::InjectKey(SDL_SCANCODE_C, true);
  platform::testing::InjectKey(SDL_SCANCODE_C, true);  // an auto-repeat is no change
  platform::testing::InjectKey(SDL_SCANCODE_C, false);
  platform::testing::InjectKey(SDL_SCANCODE_A, false);
  input_test::Pump();
  // Reading the state takes nothing from the event queue; the reads below still find all three
  // changes.
  EXPECT_EQ(DownKeys(), std::vector<int>{}) << "the state shows nothing of the tap";
  HRESULT result;
  // C went down and up, then the A held since the start was released, which gives three events in
  // injection order.
  EXPECT_EQ(Read(&result, DIGDD_PEEK), "2E+ 2E- 1E-");
  EXPECT_EQ(result, DI_OK);
  EXPECT_EQ(Read(&result), "2E+ 2E- 1E-") << "a peek leaves the events";
  EXPECT_EQ(Read(), "");
}

TEST_F(BufferedKeyboardTest, BufferLimitsAndAcquisition) {
  HRESULT result;
  // No buffer size is set yet either, but the missing acquisition is what gets reported.
  EXPECT_EQ(Read(&result), "");
  EXPECT_EQ(result, DIERR_NOTACQUIRED);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  Read(&result);
  EXPECT_EQ(result, DIERR_NOTBUFFERED) << "no buffer size set";
  // The size can change only while the device is unacquired, hence the Unacquire before the second
  // attempt.
  EXPECT_EQ(SetBufferSize(2), DIERR_ACQUIRED);
  ASSERT_EQ(keyboard->Unacquire(), DI_OK);
  ASSERT_EQ(SetBufferSize(2), DI_OK);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);

  // A full buffer loses the newer events and says so once.
  Key(SDL_SCANCODE_A, true);
  Key(SDL_SCANCODE_A, false);
  Key(SDL_SCANCODE_B, true);
  // With room for two, A down and A up fill the buffer and B down is dropped.
  EXPECT_EQ(Read(&result), "1E+ 1E-");
  EXPECT_EQ(result, DI_BUFFEROVERFLOW);
  EXPECT_EQ(Read(&result), "");
  EXPECT_EQ(result, DI_OK);

  // Nothing is buffered while the window is in the background; a new acquisition starts empty,
  // without the event left unread before the focus went.
  Key(SDL_SCANCODE_D, true);
  platform::testing::SetWindowFocus(window.hwnd, false);
  // B was still held from the overflow step, so this is a real change that goes unrecorded, not a
  // redundant release.
  Key(SDL_SCANCODE_B, false);
  EXPECT_EQ(Read(&result), "");
  EXPECT_EQ(result, DIERR_INPUTLOST);
  platform::testing::SetWindowFocus(window.hwnd, true);
  Key(SDL_SCANCODE_C, true);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  // C went down before the acquisition and comes up after it, so just the release is queued. Had
  // D's press survived, the read would begin with "20+".
  Key(SDL_SCANCODE_C, false);
  EXPECT_EQ(Read(), "2E-");

  DWORD count = 1;
  DIDEVICEOBJECTDATA event;
  // The remaining refusals come from a wrong event size, a missing count and an unknown flag, in
  // that order.
  EXPECT_EQ(keyboard->GetDeviceData(sizeof event - 1, &event, &count, 0), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->GetDeviceData(sizeof event, &event, nullptr, 0), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->GetDeviceData(sizeof event, &event, &count, 2), DIERR_INVALIDPARAM);
}

// With the foreground level the device is acquired only while the window has the focus, and it
// stops delivering when the focus goes.
TEST_F(KeyboardTest, ForegroundAcquisitionFollowsTheFocus) {
  BYTE keys[256];
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);

  platform::testing::SetWindowFocus(window.hwnd, false);
  EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);

  platform::testing::SetWindowFocus(window.hwnd, true);
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
  // DI_NOEFFECT is a success code: acquiring twice is harmless and takes a single Unacquire to
  // undo.
  EXPECT_EQ(keyboard->Acquire(), DI_NOEFFECT);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
  EXPECT_EQ(keyboard->Poll(), DI_NOEFFECT);

  platform::testing::SetWindowFocus(window.hwnd, false);
  // The loss is reported once, by the first read after the focus goes; that read also leaves the
  // device unacquired, so the next one gets DIERR_NOTACQUIRED.
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_INPUTLOST);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboard->Poll(), DIERR_NOTACQUIRED);
  EXPECT_EQ(keyboard->Acquire(), DIERR_OTHERAPPHASPRIO);

  platform::testing::SetWindowFocus(window.hwnd, true);
  // DI_OK rather than DI_NOEFFECT shows that regaining the focus did not reacquire the device by
  // itself.
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(keyboard->Unacquire(), DI_OK);
  EXPECT_EQ(keyboard->Unacquire(), DI_NOEFFECT);
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DIERR_NOTACQUIRED);
}

TEST_F(KeyboardTest, BackgroundLevelNeedsNoFocus) {
  // Replaces the foreground level from SetUp, which is possible here because the device is not yet
  // acquired.
  ASSERT_EQ(keyboard->SetCooperativeLevel(window.hwnd, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND),
            DI_OK);
  platform::testing::SetWindowFocus(window.hwnd, false);
  EXPECT_EQ(keyboard->Acquire(), DI_OK);
  BYTE keys[256];
  EXPECT_EQ(keyboard->GetDeviceState(sizeof keys, keys), DI_OK);
}

// A valid level names one place and one kind of access. Exclusive background access is well formed
// but unsupported, so its error differs from that of contradictory flags. Only the foreground
// level needs a window, since it has a focus to follow.
TEST_F(KeyboardTest, CooperativeLevels) {
  struct Case {
    const char* name;
    bool withWindow;
    DWORD flags;
    HRESULT expected;
  } cases[] = {
      {"foreground, non-exclusive", true, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE, DI_OK},
      {"foreground, exclusive", true, DISCL_FOREGROUND | DISCL_EXCLUSIVE, DI_OK},
      {"exclusive in the background", true, DISCL_BACKGROUND | DISCL_EXCLUSIVE,
       DIERR_UNSUPPORTED},
      {"both places", true, DISCL_FOREGROUND | DISCL_BACKGROUND | DISCL_NONEXCLUSIVE,
       DIERR_INVALIDPARAM},
      {"both kinds of access", true, DISCL_FOREGROUND | DISCL_EXCLUSIVE | DISCL_NONEXCLUSIVE,
       DIERR_INVALIDPARAM},
      {"no place", true, DISCL_NONEXCLUSIVE, DIERR_INVALIDPARAM},
      {"foreground without a window", false, DISCL_FOREGROUND | DISCL_NONEXCLUSIVE,
       static_cast<HRESULT>(0x80070006L)},
      {"background without a window", false, DISCL_BACKGROUND | DISCL_NONEXCLUSIVE, DI_OK},
  };
  for (const Case& c : cases)
    EXPECT_EQ(keyboard->SetCooperativeLevel(c.withWindow ? window.hwnd : nullptr, c.flags),
              c.expected)
        << c.name;
}

TEST_F(KeyboardTest, FormatAndStateArguments) {
  EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIJoystick2), DIERR_UNSUPPORTED);
  EXPECT_EQ(keyboard->SetDataFormat(nullptr), DIERR_INVALIDPARAM);
  ASSERT_EQ(keyboard->Acquire(), DI_OK);
  EXPECT_EQ(keyboard->SetDataFormat(&c_dfDIKeyboard), DIERR_ACQUIRED);
  BYTE keys[256];
  // The size must match the 256-byte keyboard format; one byte short is refused rather than partly
  // filled.
  EXPECT_EQ(keyboard->GetDeviceState(255, keys), DIERR_INVALIDPARAM);
  EXPECT_EQ(keyboard->GetDeviceState(256, nullptr), DIERR_INVALIDPARAM);

  // A second device is needed because SetUp has already given the fixture's device its format.
  Ref<IDirectInputDevice8A> fresh;
  ASSERT_EQ(input->CreateDevice(GUID_SysKeyboard, fresh.out(), nullptr), DI_OK);
  EXPECT_EQ(fresh->Acquire(), DIERR_INVALIDPARAM) << "no data format yet";
}

TEST_F(KeyboardTest, KeyObjectsAreButtonsByDikCode) {
  std::vector<DIDEVICEOBJECTINSTANCEA> objects;
  // Captures nothing, so it converts to the plain callback pointer, and the vector travels through
  // the context argument. Objects are copied because the pointer is good only during the call.
  auto collect = [](LPCDIDEVICEOBJECTINSTANCEA object, LPVOID context) -> BOOL {
    static_cast<std::vector<DIDEVICEOBJECTINSTANCEA>*>(context)->push_back(*object);
    return DIENUM_CONTINUE;
  };
  ASSERT_EQ(keyboard->EnumObjects(collect, &objects, DIDFT_ALL), DI_OK);
  bool sawReturn = false;
  for (auto& object : objects) {
    EXPECT_EQ(DIDFT_GETTYPE(object.dwType), DIDFT_PSHBUTTON);
    // The instance number, the offset and the DIK code agree, so an enumerated object's offset
    // directly indexes the state array.
    EXPECT_EQ(object.dwOfs, DIDFT_GETINSTANCE(object.dwType));
    sawReturn |= object.dwOfs == DIK_RETURN;
  }
  EXPECT_TRUE(sawReturn);
  // The callback appends, so the buttons from the first pass must go before the axis pass can be
  // checked for emptiness.
  objects.clear();
  ASSERT_EQ(keyboard->EnumObjects(collect, &objects, DIDFT_AXIS), DI_OK);
  EXPECT_TRUE(objects.empty()) << "a keyboard has no axes";
}

}  // namespace
