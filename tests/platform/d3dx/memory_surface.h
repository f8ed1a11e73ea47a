// An image surface held in plain memory, with rows padded beyond their pixels so that a loader
// that ignores the pitch writes into the padding, where the tests look for it.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/d3d8.h"

// Stands in for a real surface: a loader writes through the pointer LockRect hands out, and the
// test reads the same memory back through At, Pixels and PaddingUntouched.
class MemorySurface final : public IDirect3DSurface8 {
 public:
  static constexpr int kPaddingPixels = 3;
  // Initial value of pixels and padding alike. A write of this very value could not be told from
  // no write, so test images must avoid it.
  static constexpr uint32_t kUntouched = 0xDEADBEEFu;

  // Storage is 32 bits per pixel whatever the format; format only changes what GetDesc reports.
  MemorySurface(UINT width, UINT height, D3DFORMAT format = D3DFMT_A8R8G8B8)
      : width_(width), height_(height), format_(format),
        memory_(static_cast<size_t>(width + kPaddingPixels) * height, kUntouched) {}

  HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  ULONG AddRef() override { return ++references_; }
  // Reaching 0 deletes nothing.
  ULONG Release() override { return --references_; }  // lives on the test's stack
  HRESULT GetDevice(IDirect3DDevice8**) override { return D3DERR_INVALIDCALL; }
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override {
    *desc = D3DSURFACE_DESC{};
    desc->Format = format_;
    desc->Type = D3DRTYPE_SURFACE;
    desc->Pool = D3DPOOL_SYSTEMMEM;
    desc->Size = width_ * height_ * 4;
    desc->Width = width_;
    desc->Height = height_;
    return D3D_OK;
  }
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD) override {
    // Locks do not nest: a second one fails and is not counted.
    if (lockedNow_) return D3DERR_INVALIDCALL;
    lockedNow_ = true;
    ++locks;
    // Pitch is in bytes and includes the padding: 6 pixels wide gives (6 + 3) * 4 = 36.
    locked->Pitch = static_cast<INT>((width_ + kPaddingPixels) * 4);
    uint32_t* bits = memory_.data();
    // bits counts pixels, not bytes: a rectangle at (1, 1) on a 6-wide surface starts at 1 * 9 + 1
    // = 10.
    if (rect != nullptr) bits += static_cast<size_t>(rect->top) * (width_ + kPaddingPixels) + rect->left;
    locked->pBits = bits;
    return D3D_OK;
  }
  HRESULT UnlockRect() override {
    if (!lockedNow_) return D3DERR_INVALIDCALL;
    lockedNow_ = false;
    return D3D_OK;
  }

  uint32_t At(UINT x, UINT y) const { return memory_[static_cast<size_t>(y) * (width_ + kPaddingPixels) + x]; }
  // The visible pixels, row by row, without the padding.
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> out;
    for (UINT y = 0; y < height_; ++y) {
      for (UINT x = 0; x < width_; ++x) out.push_back(At(x, y));
    }
    return out;
  }
  bool PaddingUntouched() const {
    for (UINT y = 0; y < height_; ++y) {
      for (UINT x = width_; x < width_ + kPaddingPixels; ++x) {
        if (memory_[static_cast<size_t>(y) * (width_ + kPaddingPixels) + x] != kUntouched) return false;
      }
    }
    return true;
  }
  bool Locked() const { return lockedNow_; }

  int locks = 0;

 private:
  UINT width_, height_;
  D3DFORMAT format_;
  std::vector<uint32_t> memory_;
  bool lockedNow_ = false;
  ULONG references_ = 1;
};
