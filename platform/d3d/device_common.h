// What both device types share: the state, the checks of every call, vertex reading and triangle
// assembly, the frame's recorded clears and draws, the back buffer surface, presentation
// parameters and device loss. A device type supplies the back buffer's storage, clearing,
// drawing and presenting. Only platform/d3d/ includes this header.
//
// Clears and draws are recorded, not carried out at the call: a frame's commands run on the back
// buffer at Present, or earlier when something needs them done (the back buffer is locked, or a
// texture they draw with is about to be written or to go). A frame that begins with a clear of
// the whole back buffer is compared at Present with the last one shown; when both are the same
// commands on the same texture pixels, and the window has not been exposed, resized, reset or
// switched since, the picture on screen is already that frame and Present does nothing; so does
// a Present with nothing drawn since the last one.
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <memory>
#include <vector>

#include "platform/d3d/resources.h"
#include "platform/d3d/software_rasterizer.h"
#include "platform/testing/d3d.h"

namespace platform::d3d {

// Where each part of a vertex lies in a flexible vertex format.
struct VertexLayout {
  bool valid = false;
  UINT size = 0;
  int diffuseOffset = -1;
  int texOffset = -1;
  int texComponents = 0;
};
// Only pre-transformed positions (D3DFVF_XYZRHW) are drawn.
VertexLayout LayoutOfFvf(DWORD fvf);

// One recorded clear or draw call of a frame.
struct FrameCommand {
  enum class Kind : uint8_t { Clear, Draw };
  Kind kind = Kind::Clear;
  PixelRect rect;           // the pixels cleared, or the clip of a draw
  D3DCOLOR colour = 0;      // the clear colour
  PixelPipeline pipeline;   // of a draw
  // The texture a draw samples; it stays alive and unchanged while the command waits.
  Texture* texture = nullptr;
  uint64_t textureVersion = 0;  // its Texture::version at the call; 0 without a texture
  size_t firstVertex = 0;   // the draw's triangles in the frame's vertex store
  size_t vertexCount = 0;
};

// Size and state of the window as the last Present found it.
struct WindowLook {
  int width = 0, height = 0;
  uint32_t flags = 0;
  bool operator==(const WindowLook&) const = default;
};

D3DCAPS8 CapsOf(D3DDEVTYPE type);

class DeviceBase : public IDirect3DDevice8, public SurfaceOwner {
 public:
  DeviceBase(const DeviceBase&) = delete;
  DeviceBase& operator=(const DeviceBase&) = delete;

  // Second step of creation: the window, the display mode and the back buffer.
  HRESULT Initialise(IDirect3D8* creator, HWND window, D3DPRESENT_PARAMETERS* params);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT TestCooperativeLevel() override;
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* params) override;
  HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                  const RGNDATA* dirtyRegion) override;
  HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type,
                        IDirect3DSurface8** backBuffer) override;
  HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
                        D3DPOOL pool, IDirect3DTexture8** texture) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** buffer) override;
  HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                             IDirect3DSurface8** surface) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                DWORD stencil) override;
  HRESULT SetViewport(const D3DVIEWPORT8* viewport) override;
  HRESULT GetViewport(D3DVIEWPORT8* viewport) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD value) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) override;
  HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) override;
  HRESULT SetVertexShader(DWORD handle) override;

  // The back buffer surface's container.
  ULONG OwnerAddRef() override { return AddRef(); }
  ULONG OwnerRelease() override { return Release(); }
  void SurfaceLocking(DWORD flags) override;
  void SurfaceUnlocked(bool written, UINT top, UINT bottom) override;

  // A texture is about to be written or to go: the waiting commands that draw with it run first.
  void TextureChanging(Texture& texture);
  void TextureGoing(Texture& texture);

 protected:
  explicit DeviceBase(D3DDEVTYPE type);
  ~DeviceBase() override;

  // ---- what a device type supplies ----
  // Makes the back buffer (and the state the device type keeps for the window) for the current
  // presentation parameters; called on creation and by every successful Reset.
  virtual HRESULT PrepareTarget() = 0;
  virtual void ClearTarget(const PixelRect& rect, D3DCOLOR colour) = 0;
  // Only the pixels inside `scissor` (within `clip`) change; each gets the value the draw without
  // the scissor gives it.
  virtual void DrawTriangles(const RasterVertex* vertices, size_t triangles, Texture* texture,
                             const PixelPipeline& pipeline, const PixelRect& clip,
                             const PixelRect& scissor) = 0;
  // Shows the back buffer; with `damage`, the window shows the rest of it already.
  virtual HRESULT PresentTarget(const PixelRect* damage) = 0;
  // The back buffer's surface is being locked: bring backBuffer_ up to date.
  virtual void BackBufferLocking() {}
  // The back buffer's surface was unlocked after a lock that could write.
  virtual void BackBufferWritten() {}
  // Runs once, while the device is still whole, before it is deleted.
  virtual void Shutdown() {}
  // A texture is going: the device type drops what it keeps for it.
  virtual void ForgetTexture(Texture& texture) {}

  HWND window_ = nullptr;
  D3DPRESENT_PARAMETERS params_ = {};
  Image backBuffer_;

 private:
  HRESULT ApplyParameters(D3DPRESENT_PARAMETERS* params);
  void ResetStates();
  void UnbindAll();
  PixelRect ViewportRect() const;
  PixelPipeline Pipeline() const;
  void Record(D3DPRIMITIVETYPE type, UINT primitiveCount, const BYTE* first, UINT count,
              UINT stride, const VertexLayout& layout);

  // ---- the frame's commands ----
  void AddClear(const PixelRect& rect, D3DCOLOR colour);
  // Carries out the commands that wait; with `within`, only inside it (the partial redraw of a
  // whole frame on a back buffer that holds the shown one).
  void RunWaiting(const PixelRect* within = nullptr);
  // Where the frame's commands draw differently from the shown ones, when both are the same list
  // of kinds of command; false when they are not, or when the frame draws the same.
  bool DamageOf(PixelRect* damage) const;
  // Forgets the frame's commands (carried out or not) and starts an empty one.
  void StartFrame();
  // The frame's commands are the ones the window shows.
  bool SameAsShown() const;
  WindowLook LookOfWindow() const;
  // Everything drawn on the window must be drawn again.
  void ForgetShown();

  D3DDEVTYPE type_;
  IDirect3D8* creator_ = nullptr;
  std::atomic<ULONG> references_{1};
  Surface* backBufferSurface_ = nullptr;

  bool inScene_ = false;
  D3DVIEWPORT8 viewport_ = {};
  std::array<DWORD, 256> renderStates_ = {};
  static constexpr int kStages = 8;
  std::array<std::array<DWORD, 32>, kStages> stageStates_ = {};
  std::array<Texture*, kStages> textures_ = {};
  VertexBuffer* stream_ = nullptr;
  UINT streamStride_ = 0;
  DWORD fvf_ = 0;

  bool lost_ = false;
  std::deque<HRESULT> lossCooperative_;
  std::deque<HRESULT> lossReset_;

  std::vector<RasterVertex> vertices_;   // reused by every draw

  // The frame being made: its commands since its last clear of the whole back buffer (or since
  // the last Present when there was none), and their triangles.
  std::vector<FrameCommand> frame_;
  std::vector<RasterVertex> frameVertices_;
  size_t carriedOut_ = 0;         // frame_[0, carriedOut_) have run on the back buffer
  bool frameStartsClean_ = false; // frame_ begins with a clear of the whole back buffer
  bool frameEmpty_ = true;        // nothing cleared, drawn or written since the last Present
  uint64_t pendingMark_ = 1;      // see Texture::pendingMark; moves on whenever none waits
  // The frame the window shows.
  std::vector<FrameCommand> shown_;
  std::vector<RasterVertex> shownVertices_;
  bool shownKnown_ = false;       // the window shows what shown_ draws
  bool backBufferShown_ = false;  // the back buffer holds what the window shows
  bool windowStale_ = true;       // the window must be drawn again whatever the frame
  WindowLook shownLook_;
  // Set by the SDL events that ask for the window to be drawn again.
  std::shared_ptr<std::atomic<bool>> exposed_ = std::make_shared<std::atomic<bool>>(true);
  int eventObserver_ = 0;
};

}  // namespace platform::d3d
