// Message boxes: scripted answers and records, the unexpected-box handler, the headless policy.
#include "user_test_window.h"

namespace {

namespace hooks = platform::testing;

class UserMessageBox : public ::testing::Test {
 protected:
  // Taking the records also empties the list, so boxes left behind by an earlier test cannot be
  // counted in this one.
  void SetUp() override { hooks::TakeMessageBoxRecords(); }
};

TEST_F(UserMessageBox, ScriptedBoxesAreAnsweredInOrderAndRecorded) {
  // The handle is a made-up value that belongs to no window. It is only compared with the recorded
  // owner.
  HWND owner = reinterpret_cast<HWND>(0x1234);
  // Both answers are queued before a box opens and are used first in, first out: IDNO for the
  // first box, IDYES for the second.
  hooks::QueueMessageBoxAnswer(IDNO);
  hooks::QueueMessageBoxAnswer(IDYES);
  std::vector<std::string> seenWhileOpen;
  hooks::SetMessageBoxOpenHook([&](const hooks::MessageBoxRecord& box) {
    // The count shows that a box has already taken its own answer when the hook runs: of two
    // queued, one is left in the first box and none in the second.
    seenWhileOpen.push_back(box.text + " " + std::to_string(hooks::PendingMessageBoxAnswers()));
  });

  EXPECT_EQ(MessageBoxA(owner, "終了しますか？", "終了確認", MB_YESNO | MB_ICONQUESTION), IDNO);
  // The box offers only OK and still returns IDYES, so a scripted answer is not matched against
  // the buttons.
  EXPECT_EQ(MessageBoxA(nullptr, "second", nullptr, MB_OK), IDYES);

  EXPECT_EQ(seenWhileOpen, (std::vector<std::string>{"終了しますか？ 1", "second 0"}));
  auto records = hooks::TakeMessageBoxRecords();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].owner, owner);
  // Byte escapes do not depend on how the compiler encodes literals, so this pins the exact bytes
  // the record holds.
  EXPECT_EQ(records[0].text, "\x8F\x49\x97\xB9\x82\xB5\x82\xDC\x82\xB7\x82\xA9\x81\x48");
  EXPECT_EQ(records[0].caption, "終了確認");
  EXPECT_EQ(records[0].flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(records[0].answer, IDNO);
  EXPECT_EQ(records[1].caption, "Error");  // the caption of a box given none
  EXPECT_TRUE(hooks::TakeMessageBoxRecords().empty());
}

TEST_F(UserMessageBox, UnexpectedBoxGoesToTheHandlerAndIsCancelled) {
  std::vector<std::string> unexpected;
  hooks::SetUnexpectedMessageBoxHandler(
      [&](const hooks::MessageBoxRecord& box) { unexpected.push_back(box.caption); });
  // With no answer queued the result is IDCANCEL, even though an MB_OK box has no Cancel button.
  EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", MB_OK), IDCANCEL);
  EXPECT_EQ(unexpected, std::vector<std::string>{"caption"});
  auto records = hooks::TakeMessageBoxRecords();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].answer, IDCANCEL);
}

TEST_F(UserMessageBox, WithoutScriptOrDisplayTheFirstButtonAnswers) {
  hooks::UseScriptedMessageBoxes(false);
  struct Case {
    UINT type;
    int answer;
  };
  for (Case box : {Case{MB_OK, IDOK}, Case{MB_YESNO | MB_ICONQUESTION, IDYES},
                   Case{MB_OKCANCEL | MB_ICONERROR, IDOK}}) {
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBoxA(nullptr, "二重起動できません", "エラー", box.type), box.answer);
    std::string printed = ::testing::internal::GetCapturedStderr();
    // The u8 literals check that the caption and the text reach stderr as UTF-8.
    EXPECT_NE(printed.find(reinterpret_cast<const char*>(u8"エラー")), std::string::npos);
    EXPECT_NE(printed.find(reinterpret_cast<const char*>(u8"二重起動できません")),
              std::string::npos);
  }
  // Boxes answered without the script leave no record.
  EXPECT_TRUE(hooks::TakeMessageBoxRecords().empty());
}

}  // namespace
