// The reference count of an interface object that nothing else shares: it starts at 1 and the
// object deletes itself when the last reference goes.
#pragma once

#include <atomic>

#include "platform/win_types.h"

namespace platform::detail {

template <class Interface>
class RefCounted : public Interface {
 public:
  ULONG AddRef() override { return ++references_; }
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ~RefCounted() override = default;

 private:
  std::atomic<ULONG> references_{1};
};

}  // namespace platform::detail
