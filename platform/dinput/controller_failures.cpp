/*
 * Keeps one list of results chosen by tests, added and cleared through platform::testing and
 * looked up by product name and call.
 */
#include "platform/dinput/controller_failures.h"

#include <vector>

#include "platform/dinput.h"

namespace platform::dinput {
namespace {

struct Failure {
  std::string productName;
  testing::ControllerCall call;
  HRESULT result;
};

std::vector<Failure>& Failures() {  // main thread only
  static std::vector<Failure> failures;
  return failures;
}

}  // namespace

HRESULT InjectedControllerFailure(const std::string& productName, testing::ControllerCall call) {
  // The first match in insertion order wins, so a second result for the same name and call has no
  // effect until the list is cleared.
  for (const Failure& failure : Failures())
    if (failure.call == call && failure.productName == productName) return failure.result;
  return DI_OK;
}

}  // namespace platform::dinput

namespace platform::testing {

void FailControllerCall(const std::string& productName, ControllerCall call, HRESULT result) {
  dinput::Failures().push_back({productName, call, result});
}

void ClearControllerFailures() { dinput::Failures().clear(); }

}  // namespace platform::testing
