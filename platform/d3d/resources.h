// Textures, surfaces and vertex buffers: their memory, locks and reference counts. Only
// platform/d3d/ includes this header.
//
// Reference counting: every resource holds a reference to the device that made it, so the device
// outlives what it made. The device's bindings (stage 0's texture, stream 0's buffer) keep a
// resource alive without showing in its count; a resource whose count reached 0 while bound goes
// when it is unbound. A texture's level surface and the back buffer count with their container
// (the texture, the device).
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

#include "platform/d3d8.h"

namespace platform::d3d {

class DeviceBase;

// Memory for pixels that starts out zero without being written: large blocks are pages of their
// own from the system, which take no memory until something writes them (a tile that holds a
// small picture keeps only the pages of its rows), small ones come zeroed from calloc.
template <typename T>
struct ZeroedPixelAllocator {
  using value_type = T;
  ZeroedPixelAllocator() = default;
  template <typename U>
  ZeroedPixelAllocator(const ZeroedPixelAllocator<U>&) {}
  T* allocate(size_t n) { return static_cast<T*>(AllocateZeroed(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { FreeZeroed(p, n * sizeof(T)); }
  // The memory is zero already: elements made without a value are left as they are.
  template <typename U>
  void construct(U*) {}
  template <typename U, typename... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
  template <typename U>
  bool operator==(const ZeroedPixelAllocator<U>&) const {
    return true;
  }

 private:
  static void* AllocateZeroed(size_t bytes);
  static void FreeZeroed(void* p, size_t bytes);
};

// 32-bit pixels, 0xAARRGGBB in memory order of a little-endian DWORD; rows are width pixels apart.
struct Image {
  UINT width = 0;
  UINT height = 0;
  D3DFORMAT format = D3DFMT_A8R8G8B8;
  std::vector<uint32_t, ZeroedPixelAllocator<uint32_t>> pixels;

  void Allocate(UINT w, UINT h, D3DFORMAT f);
  INT Pitch() const { return static_cast<INT>(width * 4); }
};

bool IsSupportedPixelFormat(D3DFORMAT format);

// A number that no earlier call returned (never 0).
uint64_t NewContentVersion();

// What a surface tells its container when it is locked and unlocked.
class SurfaceOwner {
 public:
  virtual void SurfaceLocking(DWORD flags) {}
  // After a lock of the rows [top, bottom); `written` unless it was read-only.
  virtual void SurfaceUnlocked(bool written, UINT top, UINT bottom) {}
  virtual ULONG OwnerAddRef() = 0;
  virtual ULONG OwnerRelease() = 0;

 protected:
  ~SurfaceOwner() = default;
};

// The reference counts of a resource that a device made.
class DeviceChild {
 public:
  DeviceChild(const DeviceChild&) = delete;
  DeviceChild& operator=(const DeviceChild&) = delete;
  DeviceBase* Device() const { return device_; }
  // Bindings of the device.
  void Bind() { ++bindings_; }
  void Unbind();

 protected:
  explicit DeviceChild(DeviceBase* device);
  virtual ~DeviceChild() = default;
  ULONG AddPublicRef() { return ++references_; }
  ULONG ReleasePublicRef();
  HRESULT GetDeviceRef(IDirect3DDevice8** device);

 private:
  DeviceBase* device_;
  std::atomic<ULONG> references_{1};
  int bindings_ = 0;
};

class Surface final : public IDirect3DSurface8 {
 public:
  // A surface that belongs to a container (a texture level or the back buffer) counts its
  // references with the container's; a stand-alone one (owner null) is a DeviceChild of its own.
  Surface(DeviceBase* device, SurfaceOwner* owner, Image* image, DWORD usage, D3DPOOL pool);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetDevice(IDirect3DDevice8** device) override;
  HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
  HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect() override;

  ~Surface() override = default;  // by the container only

  Image& Pixels() { return *image_; }
  bool Locked() const { return locked_; }

 private:
  DeviceBase* device_;
  SurfaceOwner* owner_;
  Image* image_;
  DWORD usage_;
  D3DPOOL pool_;
  bool locked_ = false;
  DWORD lockFlags_ = 0;
  UINT lockTop_ = 0, lockBottom_ = 0;  // the rows of the current lock
};

// An image surface of CreateImageSurface: owns its pixels.
class ImageSurface final : public DeviceChild, public SurfaceOwner {
 public:
  static IDirect3DSurface8* Create(DeviceBase* device, UINT width, UINT height, D3DFORMAT format);
  ULONG OwnerAddRef() override { return AddPublicRef(); }
  ULONG OwnerRelease() override { return ReleasePublicRef(); }

 private:
  ImageSurface(DeviceBase* device, UINT width, UINT height, D3DFORMAT format);
  ~ImageSurface() override;
  Image image_;
  Surface* surface_;
};

class Texture final : public IDirect3DTexture8, public DeviceChild, public SurfaceOwner {
 public:
  Texture(DeviceBase* device, UINT width, UINT height, DWORD usage, D3DFORMAT format,
          D3DPOOL pool);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return AddPublicRef(); }
  ULONG Release() override { return ReleasePublicRef(); }
  HRESULT GetDevice(IDirect3DDevice8** device) override { return GetDeviceRef(device); }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
  DWORD GetLevelCount() override { return 1; }
  HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
  HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
  HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
  HRESULT UnlockRect(UINT level) override;

  ULONG OwnerAddRef() override { return AddPublicRef(); }
  ULONG OwnerRelease() override { return ReleasePublicRef(); }
  void SurfaceLocking(DWORD flags) override;
  void SurfaceUnlocked(bool written, UINT top, UINT bottom) override {
    if (!written) return;
    version = NewContentVersion();
    glStaleTop = std::min(glStaleTop, top);
    glStaleBottom = std::max(glStaleBottom, bottom);
  }

  const Image& Pixels() const { return image_; }
  // Names the texture's pixels: taken anew (never twice by any texture of the process) at
  // creation and by every unlock that may have written, so a device can tell a stale copy and
  // a frame can tell whether the pixels it drew with are still the same.
  uint64_t version;
  // Equal to its device's pending mark while a frame command that waits to be carried out draws
  // with this texture.
  uint64_t pendingMark = 0;
  // The OpenGL device's texture name and the version it holds (0: none).
  unsigned glName = 0;
  uint64_t glVersion = 0;
  // The rows [glStaleTop, glStaleBottom) hold every texel written since the OpenGL device last
  // copied the pixels (locks name what they may write); empty once it has.
  UINT glStaleTop = 0, glStaleBottom = 0;

 private:
  ~Texture() override;
  Image image_;
  Surface* level_;
};

class VertexBuffer final : public IDirect3DVertexBuffer8, public DeviceChild {
 public:
  VertexBuffer(DeviceBase* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override { return AddPublicRef(); }
  ULONG Release() override { return ReleasePublicRef(); }
  HRESULT GetDevice(IDirect3DDevice8** device) override { return GetDeviceRef(device); }
  D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
  HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override;
  HRESULT Unlock() override;
  HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;

  const std::vector<BYTE>& Bytes() const { return data_; }

 private:
  ~VertexBuffer() override = default;
  std::vector<BYTE> data_;
  DWORD usage_;
  DWORD fvf_;
  D3DPOOL pool_;
  int locks_ = 0;
};

}  // namespace platform::d3d
