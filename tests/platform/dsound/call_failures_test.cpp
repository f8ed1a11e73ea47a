// Failures that tests inject into the device's set-up calls and into Lock.
#include "dsound_fixture.h"
#include "platform/testing/platform.h"

namespace dsound_test {
namespace {

using platform::testing::DirectSoundCall;
using platform::testing::FailDirectSoundCall;

// Arms failures for single DirectSound calls and counts how many later calls return them. Call
// makes one valid call of a kind, and BadCall makes one that is refused for its arguments, so a
// test can mix both against an armed failure. Lock goes to the 400-byte buffer made in SetUp, the
// other two kinds to the device. FailDirectSoundCall takes no device, so armed failures are state
// outside the fixture and TearDown clears them.
class CallFailureTest : public DsoundTest {
 protected:
  void SetUp() override {
    DsoundTest::SetUp();
    buffer_ = MakeBuffer(PcmFormat(2, 16, kRate), 400);
    ASSERT_NE(buffer_, nullptr);
  }
  void TearDown() override {
    platform::testing::ClearDirectSoundFailures();
    DsoundTest::TearDown();
  }

  // One call of each kind, with arguments the layer accepts.
  HRESULT Call(DirectSoundCall call) {
    switch (call) {
      case DirectSoundCall::SetCooperativeLevel:
        return device_->SetCooperativeLevel(nullptr, DSSCL_PRIORITY);
      case DirectSoundCall::GetCaps: {
        DSCAPS caps{};
        caps.dwSize = sizeof caps;
        const HRESULT result = device_->GetCaps(&caps);
        // caps was zeroed apart from dwSize, so non-zero flags here could only come from the
        // failing call.
        if (FAILED(result)) {
          EXPECT_EQ(caps.dwFlags, 0u) << "a failed GetCaps fills nothing";
        }
        return result;
      }
      case DirectSoundCall::Lock: {
        void *p1 = nullptr, *p2 = nullptr;
        DWORD n1 = 0, n2 = 0;
        const HRESULT result = buffer_->Lock(0, 100, &p1, &n1, &p2, &n2, 0);
        if (SUCCEEDED(result)) {
          // Unlocks at once, so that repeated Lock calls in one test do not overlap.
          EXPECT_EQ(buffer_->Unlock(p1, n1, p2, n2), DS_OK);
        } else {
          EXPECT_EQ(p1, nullptr) << "a failed Lock hands out no memory";
        }
        return result;
      }
    }
    return E_FAIL;
  }
  // A call of the kind that the layer refuses for its arguments.
  HRESULT BadCall(DirectSoundCall call) {
    switch (call) {
      case DirectSoundCall::SetCooperativeLevel:
        // The null window is the same as in Call; the level 0 alone causes the refusal.
        return device_->SetCooperativeLevel(nullptr, 0);
      case DirectSoundCall::GetCaps:
        return device_->GetCaps(nullptr);
      case DirectSoundCall::Lock: {
        DWORD n1 = 0;
        return buffer_->Lock(0, 100, nullptr, &n1, nullptr, nullptr, 0);
      }
    }
    return E_FAIL;
  }

  IDirectSoundBuffer* buffer_ = nullptr;
};

constexpr DirectSoundCall kCalls[] = {DirectSoundCall::SetCooperativeLevel,
                                      DirectSoundCall::GetCaps, DirectSoundCall::Lock};

TEST_F(CallFailureTest, TheNextCallsFailWithTheResultAndCallsRefusedForTheirArgumentsDoNotCount) {
  for (DirectSoundCall call : kCalls) {
    SCOPED_TRACE(static_cast<int>(call));
    FailDirectSoundCall(call, DSERR_GENERIC, 2);
    // Made between arming and the counted calls: if the refusal used up one of the two failures,
    // the second Call below would already return DS_OK.
    EXPECT_EQ(BadCall(call), DSERR_INVALIDPARAM);
    // The other kinds must succeed while this one is armed, which shows that failures are kept per
    // kind.
    for (DirectSoundCall other : kCalls) {
      if (other != call) {
        EXPECT_EQ(Call(other), DS_OK);
      }
    }
    EXPECT_EQ(Call(call), DSERR_GENERIC);
    EXPECT_EQ(Call(call), DSERR_GENERIC);
    EXPECT_EQ(Call(call), DS_OK);
  }
}

TEST_F(CallFailureTest, AFailureWithoutCountLastsUntilEndedAndLockStaysFailedAfterRestore) {
  for (DirectSoundCall call : kCalls) {
    SCOPED_TRACE(static_cast<int>(call));
    FailDirectSoundCall(call, DSERR_BUFFERLOST);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Call(call), DSERR_BUFFERLOST);
    // Restore itself succeeds, but it does not lift the injected DSERR_BUFFERLOST.
    EXPECT_EQ(buffer_->Restore(), DS_OK);
    EXPECT_EQ(Call(call), DSERR_BUFFERLOST);
    // A count of 0 ends the standing failure.
    FailDirectSoundCall(call, DSERR_BUFFERLOST, 0);
    EXPECT_EQ(Call(call), DS_OK);
  }
}

TEST_F(CallFailureTest, ThePlatformResetEndsEveryFailure) {
  // All kinds are armed before the single reset, so one reset has to end them together.
  for (DirectSoundCall call : kCalls) FailDirectSoundCall(call, DSERR_GENERIC);
  platform::testing::ResetPlatformState();
  for (DirectSoundCall call : kCalls) EXPECT_EQ(Call(call), DS_OK) << static_cast<int>(call);
}

}  // namespace
}  // namespace dsound_test
