// Textures, surfaces and vertex buffers.
#include "platform/d3d/resources.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/d3d/device_common.h"

namespace platform::d3d {

namespace {
// From this size on, pixels get pages of their own.
constexpr size_t kPagedBytes = size_t{64} << 10;
}  // namespace

// The size picks the source: 128 x 128 pixels of 4 bytes are 65536 bytes and get mapped pages,
// while one row less comes from calloc. Both start zeroed, which the allocator's empty construct
// relies on.
template <typename T>
void* ZeroedPixelAllocator<T>::AllocateZeroed(size_t bytes) {
  if (bytes >= kPagedBytes) {
    void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) throw std::bad_alloc();
    return p;
  }
  // calloc may return null for 0 bytes, which would look like a failure; asking for 1 avoids that.
  void* p = std::calloc(bytes ? bytes : 1, 1);
  if (!p) throw std::bad_alloc();
  return p;
}

// Needs the byte count of the allocation, since that alone tells memory for munmap from memory for
// free.
template <typename T>
void ZeroedPixelAllocator<T>::FreeZeroed(void* p, size_t bytes) {
  if (!p) return;
  if (bytes >= kPagedBytes)
    munmap(p, bytes);
  else
    std::free(p);
}

// The allocator's bodies live here rather than in the header, so another element type needs its
// own instantiation to link.
template struct ZeroedPixelAllocator<uint32_t>;

// Leaves every pixel zero and drops the old ones. Pointers into the old pixels go stale, but a
// Surface stays usable because it holds the Image, not its pixels.
void Image::Allocate(UINT w, UINT h, D3DFORMAT f) {
  // Fresh zeroed memory; the old goes once the new is had, so a failure leaves the image whole.
  decltype(pixels) fresh(static_cast<size_t>(w) * h);
  width = w;
  height = h;
  format = f;
  pixels.swap(fresh);
}

// Both formats take 4 bytes a pixel, which Pitch and Surface::GetDesc assume.
bool IsSupportedPixelFormat(D3DFORMAT format) {
  return format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8;
}

// The first call returns 1, which leaves 0 free to mean that no version is held.
uint64_t NewContentVersion() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

// ---- DeviceChild ----------------------------------------------------------------------------

DeviceChild::DeviceChild(DeviceBase* device) : device_(device) { device_->AddRef(); }

// Whichever of the public count and the bindings empties last deletes the object. The device
// pointer is saved first because no member can be read after the delete, and the device is
// released last because a destructor may still call it.
ULONG DeviceChild::ReleasePublicRef() {
  ULONG left = --references_;
  if (left == 0) {
    DeviceBase* device = device_;
    if (bindings_ == 0) delete this;
    device->Release();  // may unbind, and so delete, this resource
  }
  return left;
}

// A resource with public references left survives this. Otherwise the last unbinding deletes it,
// so the caller must not use it afterwards.
void DeviceChild::Unbind() {
  if (--bindings_ == 0 && references_ == 0) delete this;
}

HRESULT DeviceChild::GetDeviceRef(IDirect3DDevice8** device) {
  if (!device) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

// ---- Surface ----------------------------------------------------------------------------------

Surface::Surface(DeviceBase* device, SurfaceOwner* owner, Image* image, DWORD usage, D3DPOOL pool)
    : device_(device), owner_(owner), image_(image), usage_(usage), pool_(pool) {}

HRESULT Surface::QueryInterface(REFIID iid, void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

// The surface keeps no count of its own: holding a texture's level surface keeps the whole texture
// alive.
ULONG Surface::AddRef() { return owner_->OwnerAddRef(); }
ULONG Surface::Release() { return owner_->OwnerRelease(); }

HRESULT Surface::GetDevice(IDirect3DDevice8** device) {
  if (!device) return D3DERR_INVALIDCALL;
  device_->AddRef();
  *device = device_;
  return D3D_OK;
}

HRESULT Surface::GetDesc(D3DSURFACE_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  desc->Format = image_->format;
  desc->Type = D3DRTYPE_SURFACE;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->Size = image_->width * image_->height * 4;
  desc->MultiSampleType = D3DMULTISAMPLE_NONE;
  desc->Width = image_->width;
  desc->Height = image_->height;
  return D3D_OK;
}

// Allows one lock at a time. A rectangle must be non-empty and inside the image, with right and
// bottom exclusive; a refused call changes nothing.
HRESULT Surface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (!locked || locked_) return D3DERR_INVALIDCALL;
  LONG left = 0, top = 0;
  if (rect) {
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right ||
        rect->top >= rect->bottom || rect->right > static_cast<LONG>(image_->width) ||
        rect->bottom > static_cast<LONG>(image_->height))
      return D3DERR_INVALIDCALL;
    left = rect->left;
    top = rect->top;
  }
  // Tells the owner before the caller gets the pointer, so a texture can notify its device while
  // the old pixels are still intact.
  owner_->SurfaceLocking(flags);
  locked_ = true;
  lockFlags_ = flags;
  lockTop_ = static_cast<UINT>(top);
  lockBottom_ = rect ? static_cast<UINT>(rect->bottom) : image_->height;
  locked->Pitch = image_->Pitch();
  // Points at the rectangle's first pixel, while Pitch stays that of a full row: left 3, top 2 in
  // a 16-wide image is pixel 35, byte 140.
  locked->pBits = image_->pixels.data() + static_cast<size_t>(top) * image_->width + left;
  return D3D_OK;
}

HRESULT Surface::UnlockRect() {
  if (!locked_) return D3DERR_INVALIDCALL;
  locked_ = false;
  owner_->SurfaceUnlocked((lockFlags_ & D3DLOCK_READONLY) == 0, lockTop_, lockBottom_);
  return D3D_OK;
}

// ---- ImageSurface ---------------------------------------------------------------------------

ImageSurface::ImageSurface(DeviceBase* device, UINT width, UINT height, D3DFORMAT format)
    : DeviceChild(device),
      surface_(new Surface(device, this, &image_, 0, D3DPOOL_SYSTEMMEM)) {
  image_.Allocate(width, height, format);
}

ImageSurface::~ImageSurface() { delete surface_; }

// The owner's initial reference becomes the caller's, held through the surface. The last Release
// deletes the owner, whose destructor deletes the surface.
IDirect3DSurface8* ImageSurface::Create(DeviceBase* device, UINT width, UINT height,
                                        D3DFORMAT format) {
  auto* owner = new ImageSurface(device, width, height, format);
  return owner->surface_;
}

// ---- Texture ----------------------------------------------------------------------------------

Texture::Texture(DeviceBase* device, UINT width, UINT height, DWORD usage, D3DFORMAT format,
                 D3DPOOL pool)
    : DeviceChild(device),
      version(NewContentVersion()),
      level_(new Surface(device, this, &image_, usage, pool)) {
  image_.Allocate(width, height, format);
}

Texture::~Texture() {
  // Comes first, while the pixels and the level surface still exist for the device to look at.
  Device()->TextureGoing(*this);
  delete level_;
}

void Texture::SurfaceLocking(DWORD flags) {
  if (!(flags & D3DLOCK_READONLY)) Device()->TextureChanging(*this);
}

HRESULT Texture::QueryInterface(REFIID iid, void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

HRESULT Texture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
  if (level != 0) return D3DERR_INVALIDCALL;
  return level_->GetDesc(desc);
}

HRESULT Texture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
  if (level != 0 || !surface) return D3DERR_INVALIDCALL;
  level_->AddRef();
  *surface = level_;
  return D3D_OK;
}

// Shares its lock state with the surface from GetSurfaceLevel: a lock taken through one makes a
// lock through the other fail until it is released.
HRESULT Texture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
  if (level != 0) return D3DERR_INVALIDCALL;
  return level_->LockRect(locked, rect, flags);
}

HRESULT Texture::UnlockRect(UINT level) {
  if (level != 0) return D3DERR_INVALIDCALL;
  return level_->UnlockRect();
}

// ---- VertexBuffer -------------------------------------------------------------------------

VertexBuffer::VertexBuffer(DeviceBase* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool)
    : DeviceChild(device), data_(length, 0), usage_(usage), fvf_(fvf), pool_(pool) {}

HRESULT VertexBuffer::QueryInterface(REFIID iid, void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

// A size of 0 locks from the offset to the end. Locks may nest; each needs its Unlock.
HRESULT VertexBuffer::Lock(UINT offset, UINT size, BYTE** data, DWORD flags) {
  if (!data) return D3DERR_INVALIDCALL;
  // Added in 64 bits: offset 16 with size 0xFFFFFFF8 would wrap to 8 in 32 bits and pass the
  // check.
  uint64_t end = static_cast<uint64_t>(offset) + size;
  if (offset > data_.size() || end > data_.size()) {
    *data = nullptr;
    return D3DERR_INVALIDCALL;
  }
  ++locks_;
  *data = data_.data() + offset;
  return D3D_OK;
}

HRESULT VertexBuffer::Unlock() {
  if (locks_ == 0) return D3DERR_INVALIDCALL;
  --locks_;
  return D3D_OK;
}

HRESULT VertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
  if (!desc) return D3DERR_INVALIDCALL;
  desc->Format = D3DFMT_VERTEXDATA;
  desc->Type = D3DRTYPE_VERTEXBUFFER;
  desc->Usage = usage_;
  desc->Pool = pool_;
  desc->Size = static_cast<UINT>(data_.size());
  desc->FVF = fvf_;
  return D3D_OK;
}

}  // namespace platform::d3d
