// Message boxes. Scripted (for tests): every box is recorded and answered from the queued
// answers without blocking. Otherwise SDL shows the box; where nothing can be shown, the caption
// and text go to standard error and the box takes its first button.
#include <cstdio>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/testing/platform.h"
#include "platform/text/shift_jis.h"
#include "platform/user/state.h"

namespace platform::detail {
namespace {

struct ScriptedBoxes {
  std::mutex lock;
  bool on = false;
  std::deque<int> answers;
  std::vector<testing::MessageBoxRecord> records;
  std::function<void(const testing::MessageBoxRecord&)> unexpected;
  std::function<void(const testing::MessageBoxRecord&)> openHook;
};

ScriptedBoxes& Scripted() {
  // Never destroyed: static objects still use it while the program ends.
  static ScriptedBoxes* boxes = new ScriptedBoxes;
  return *boxes;
}

struct Button {
  int id;
  const char* label;
};

// The buttons of a box type, the Enter default first; the second index is the Escape default
// (-1: Escape does nothing, as with Abort/Retry/Ignore).
struct Buttons {
  std::vector<Button> list;
  int escape;
};

Buttons ButtonsOf(UINT type) {
  switch (type & 0xF) {
    case MB_OKCANCEL: return {{{IDOK, "OK"}, {IDCANCEL, "Cancel"}}, 1};
    case MB_ABORTRETRYIGNORE:
      return {{{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}}, -1};
    case MB_YESNOCANCEL: return {{{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}, 2};
    case MB_YESNO: return {{{IDYES, "Yes"}, {IDNO, "No"}}, 1};
    case MB_RETRYCANCEL: return {{{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}}, 1};
    default: return {{{IDOK, "OK"}}, 0};
  }
}

Uint32 SdlIconFlags(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONHAND: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONEXCLAMATION: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
  }
}

int ScriptedAnswer(testing::MessageBoxRecord record) {
  auto& boxes = Scripted();
  std::function<void(const testing::MessageBoxRecord&)> unexpected, hook;
  bool expected;
  {
    std::lock_guard guard(boxes.lock);
    expected = !boxes.answers.empty();
    record.answer = expected ? boxes.answers.front() : IDCANCEL;
    if (expected) boxes.answers.pop_front();
    boxes.records.push_back(record);
    unexpected = boxes.unexpected;
    hook = boxes.openHook;
  }
  if (!expected && unexpected) unexpected(record);
  if (hook) hook(record);
  return record.answer;
}

// Shows the box with SDL; false when it cannot be shown.
bool ShowWithSdl(HWND owner, const std::string& text, const std::string& caption, UINT type,
                 int* answer) {
  Buttons buttons = ButtonsOf(type);
  std::vector<SDL_MessageBoxButtonData> data;
  for (size_t i = 0; i < buttons.list.size(); ++i) {
    Uint32 flags = 0;
    if (i == 0) flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
    if (static_cast<int>(i) == buttons.escape) flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    data.push_back({flags, buttons.list[i].id, buttons.list[i].label});
  }
  std::string utf8Text = platform::text::ShiftJisToUtf8(text.c_str());
  std::string utf8Caption = platform::text::ShiftJisToUtf8(caption.c_str());
  SDL_MessageBoxData box = {SdlIconFlags(type) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                            SdlWindowOf(owner),
                            utf8Caption.c_str(),
                            utf8Text.c_str(),
                            static_cast<int>(data.size()),
                            data.data(),
                            nullptr};
  int pressed = -1;
  if (SDL_ShowMessageBox(&box, &pressed) != 0) return false;
  // The owner takes no input while a modal box is up, and the click that answered the box is
  // the box's alone.
  DropInputOfMessageBox();
  // Closing the box counts as its Escape button, or as the first one where Escape does nothing.
  if (pressed < 0) pressed = buttons.list[buttons.escape >= 0 ? buttons.escape : 0].id;
  *answer = pressed;
  return true;
}

}  // namespace

void ResetMessageBoxes() {
  auto& boxes = Scripted();
  std::lock_guard guard(boxes.lock);
  boxes.on = false;
  boxes.answers.clear();
  boxes.records.clear();
  boxes.unexpected = nullptr;
  boxes.openHook = nullptr;
}

}  // namespace platform::detail

namespace platform::testing {

using detail::Scripted;

void UseScriptedMessageBoxes(bool on) {
  std::lock_guard guard(Scripted().lock);
  Scripted().on = on;
}

void QueueMessageBoxAnswer(int answer) {
  std::lock_guard guard(Scripted().lock);
  Scripted().answers.push_back(answer);
}

size_t PendingMessageBoxAnswers() {
  std::lock_guard guard(Scripted().lock);
  return Scripted().answers.size();
}

std::vector<MessageBoxRecord> TakeMessageBoxRecords() {
  std::lock_guard guard(Scripted().lock);
  std::vector<MessageBoxRecord> records;
  records.swap(Scripted().records);
  return records;
}

void SetUnexpectedMessageBoxHandler(std::function<void(const MessageBoxRecord&)> handler) {
  std::lock_guard guard(Scripted().lock);
  Scripted().unexpected = std::move(handler);
}

void SetMessageBoxOpenHook(std::function<void(const MessageBoxRecord&)> hook) {
  std::lock_guard guard(Scripted().lock);
  Scripted().openHook = std::move(hook);
}

}  // namespace platform::testing

using namespace platform::detail;

// A real box blocks this thread inside SDL until it is answered; no window messages are
// dispatched meanwhile.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  std::string textBytes = text ? text : "";
  std::string captionBytes = caption ? caption : "Error";
  bool scripted;
  {
    std::lock_guard guard(Scripted().lock);
    scripted = Scripted().on;
  }
  if (scripted) return ScriptedAnswer({owner, textBytes, captionBytes, type, 0});

  int answer;
  if (!HeadlessVideo() && ShowWithSdl(owner, textBytes, captionBytes, type, &answer)) return answer;
  std::fprintf(stderr, "%s: %s\n", platform::text::ShiftJisToUtf8(captionBytes.c_str()).c_str(),
               platform::text::ShiftJisToUtf8(textBytes.c_str()).c_str());
  return ButtonsOf(type).list.front().id;
}
