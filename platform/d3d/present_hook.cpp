// The test control that sees every presented frame.
#include <mutex>

#include "platform/d3d/hook_state.h"

namespace platform::d3d {
namespace {

std::mutex hookLock;
std::function<HRESULT(IDirect3DDevice8*)> presentHook;

}  // namespace

HRESULT RunPresentHook(IDirect3DDevice8* device) {
  std::function<HRESULT(IDirect3DDevice8*)> hook;
  {
    std::lock_guard guard(hookLock);
    hook = presentHook;
  }
  return hook ? hook(device) : S_OK;
}

}  // namespace platform::d3d

namespace platform::testing {

void SetPresentHook(std::function<HRESULT(IDirect3DDevice8* device)> hook) {
  std::lock_guard guard(d3d::hookLock);
  d3d::presentHook = std::move(hook);
}

}  // namespace platform::testing
