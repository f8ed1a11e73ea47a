// The calls of IDirect3DDevice8 that do not depend on how the device draws.
#include "platform/d3d/device_common.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "platform/d3d/hook_state.h"
#include "platform/d3d/presenter.h"
#include "platform/user/sdl_bridge.h"
#include "platform/win_user.h"

namespace platform::d3d {
namespace {

// CapsOf reports this limit and CreateTexture enforces it, so what a caller reads in the caps
// matches what creation accepts.
constexpr UINT kMaxTextureSize = 2048;
constexpr UINT kMaxSurfaceSize = 16384;
// A frame that draws more vertices than this between two clears of the whole back buffer is
// carried out as it comes and not compared with the last one shown.
constexpr size_t kMaxComparedVertices = size_t{1} << 20;

// Gives 0 for a primitive type that is not drawn, which DrawPrimitive takes as a refusal. A huge
// count could wrap in the multiplication, but DrawPrimitive checks the primitive count before it
// uses the result: at the cap of 0xFFFFF, a list needs 3145725 vertices.
UINT VerticesOf(D3DPRIMITIVETYPE type, UINT primitives) {
  switch (type) {
    case D3DPT_TRIANGLELIST: return primitives * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN: return primitives + 2;
    default: return 0;
  }
}

// Copies the bytes instead of casting the pointer, because a stride or offset chosen by the caller
// need not leave the value aligned.
float ReadFloat(const BYTE* p) {
  float value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

DWORD ReadDword(const BYTE* p) {
  DWORD value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

}  // namespace

// Walks the parts in the order the format lays them out, adding up the offset. With position,
// diffuse and one two-float texture set, diffuse lies at 16, the texture coordinates at 20, and
// the size is 28. An early return leaves valid false, which DrawPrimitive refuses.
VertexLayout LayoutOfFvf(DWORD fvf) {
  VertexLayout layout;
  if ((fvf & 0x00E) != D3DFVF_XYZRHW || (fvf & D3DFVF_NORMAL)) return layout;
  UINT offset = 16;
  if (fvf & D3DFVF_DIFFUSE) {
    layout.diffuseOffset = static_cast<int>(offset);
    offset += 4;
  }
  // Specular takes its four bytes so that the texture offsets come out right, but its place is not
  // kept because nothing draws with it.
  if (fvf & D3DFVF_SPECULAR) offset += 4;
  UINT sets = (fvf >> 8) & 0xF;
  if (sets > 8) return layout;
  for (UINT set = 0; set < sets; ++set) {
    // D3DFVF_TEXCOORDSIZEn: 0 two floats, 1 three, 2 four, 3 one.
    static const int kComponents[4] = {2, 3, 4, 1};
    // Each set has two bits, starting at bit 16, so set 1 is read from bits 18 and 19.
    int components = kComponents[(fvf >> (16 + 2 * set)) & 3];
    // Drawing samples with the first set; later ones just add to the vertex size.
    if (set == 0) {
      layout.texOffset = static_cast<int>(offset);
      layout.texComponents = components;
    }
    offset += 4 * components;
  }
  layout.size = offset;
  layout.valid = true;
  return layout;
}

// Fields not set here report zero. MaxPrimitiveCount is more than information: DrawPrimitive reads
// it back from here as its limit.
D3DCAPS8 CapsOf(D3DDEVTYPE type) {
  D3DCAPS8 caps = {};
  caps.DeviceType = type;
  caps.AdapterOrdinal = D3DADAPTER_DEFAULT;
  caps.MaxTextureWidth = kMaxTextureSize;
  caps.MaxTextureHeight = kMaxTextureSize;
  caps.MaxStreams = 1;
  caps.MaxStreamStride = 255;
  caps.MaxPrimitiveCount = 0xFFFFF;
  return caps;
}

// ---- life -----------------------------------------------------------------------------------

DeviceBase::DeviceBase(D3DDEVTYPE type) : type_(type) {
  // The surface is given the address of backBuffer_, and ApplyParameters reallocates that image in
  // place, so the same surface object serves the device across every Reset.
  backBufferSurface_ =
      new Surface(this, this, &backBuffer_, D3DUSAGE_RENDERTARGET, D3DPOOL_DEFAULT);
  ResetStates();
}

// Also runs for a device whose Initialise failed, hence the checks: the observer id is still 0 or
// creator_ still null if that step was not reached.
DeviceBase::~DeviceBase() {
  if (eventObserver_) detail::RemoveEventObserver(eventObserver_);
  delete backBufferSurface_;
  if (creator_) creator_->Release();
}

// The window given in the parameters wins over the one passed beside them. The creator is stored
// and referenced last, so a device that failed earlier has no reference to give back.
HRESULT DeviceBase::Initialise(IDirect3D8* creator, HWND window, D3DPRESENT_PARAMETERS* params) {
  if (!params) return D3DERR_INVALIDCALL;
  window_ = params->hDeviceWindow ? params->hDeviceWindow : window;
  SDL_Window* sdl = detail::SdlWindowOf(window_);
  if (!sdl) return D3DERR_INVALIDCALL;
  // The picture must be shown again when the window system asks for it.
  eventObserver_ = detail::AddEventObserver(
      [exposed = exposed_, id = SDL_GetWindowID(sdl)](const SDL_Event& event) {
        // The callback holds a share of the flag and the window's id, not the device itself, so it
        // touches no device member. Events of other windows are ignored.
        if (event.type != SDL_WINDOWEVENT || event.window.windowID != id) return;
        switch (event.window.event) {
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_RESIZED:
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            exposed->store(true);
            break;
          default:
            break;
        }
      });
  HRESULT hr = ApplyParameters(params);
  if (FAILED(hr)) return hr;
  creator_ = creator;
  creator_->AddRef();
  return D3D_OK;
}

// Checks and completes the parameters, switches the window's mode and makes the back buffer.
HRESULT DeviceBase::ApplyParameters(D3DPRESENT_PARAMETERS* params) {
  // Works on a copy, so parameters that are refused leave the caller's structure as it was.
  D3DPRESENT_PARAMETERS p = *params;
  // The device keeps the window it was created with; a later Reset may name that window or pass
  // null.
  if (p.hDeviceWindow && p.hDeviceWindow != window_) return D3DERR_INVALIDCALL;
  if (p.BackBufferCount > 1 || p.MultiSampleType != D3DMULTISAMPLE_NONE) return D3DERR_INVALIDCALL;
  // Only a windowed device may leave its size out. Each missing side is taken from the client
  // area, and is at least 1 so that a window without a client area still gets a back buffer. In
  // full screen a zero size is refused below.
  if (p.Windowed) {
    if (p.BackBufferWidth == 0 || p.BackBufferHeight == 0) {
      RECT client = {};
      GetClientRect(window_, &client);
      if (p.BackBufferWidth == 0) p.BackBufferWidth = std::max<LONG>(client.right - client.left, 1);
      if (p.BackBufferHeight == 0)
        p.BackBufferHeight = std::max<LONG>(client.bottom - client.top, 1);
    }
    if (p.BackBufferFormat == D3DFMT_UNKNOWN) p.BackBufferFormat = D3DFMT_X8R8G8B8;
  }
  if (!IsSupportedPixelFormat(p.BackBufferFormat) || p.BackBufferWidth == 0 ||
      p.BackBufferHeight == 0 || p.BackBufferWidth > kMaxSurfaceSize ||
      p.BackBufferHeight > kMaxSurfaceSize)
    return D3DERR_INVALIDCALL;
  // A count of 0 asks for the default; the caller reads back the 1 that is used.
  if (p.BackBufferCount == 0) p.BackBufferCount = 1;
  *params = p;
  params_ = p;
  // The device's own copy names the real window, even where the caller's structure still holds
  // null.
  params_.hDeviceWindow = window_;

  // Memory comes before the mode switch, so running out of it does not leave the display in a new
  // mode.
  try {
    backBuffer_.Allocate(p.BackBufferWidth, p.BackBufferHeight, p.BackBufferFormat);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  ApplyPresentationMode(window_, p.Windowed != FALSE, p.BackBufferWidth, p.BackBufferHeight);
  // Runs after params_ and backBuffer_ are set, since the device type builds its target from them.
  HRESULT hr = PrepareTarget();
  if (FAILED(hr)) return hr;
  // The viewport goes back to the whole target, as the old one might not fit a smaller back
  // buffer.
  viewport_ = {0, 0, p.BackBufferWidth, p.BackBufferHeight, 0.0f, 1.0f};
  return D3D_OK;
}

// Sets the defaults a new or reset device starts with. Whatever is not named here is 0, so alpha
// blending is off and the vertex format is unusable until SetVertexShader is called.
void DeviceBase::ResetStates() {
  renderStates_.fill(0);
  renderStates_[D3DRS_ZENABLE] = D3DZB_FALSE;
  renderStates_[D3DRS_FILLMODE] = 3;   // solid
  renderStates_[D3DRS_SHADEMODE] = 2;  // Gouraud
  renderStates_[D3DRS_ZWRITEENABLE] = TRUE;
  renderStates_[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  renderStates_[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  renderStates_[D3DRS_CULLMODE] = D3DCULL_CCW;
  renderStates_[D3DRS_ZFUNC] = 4;       // less or equal
  renderStates_[D3DRS_ALPHAFUNC] = 8;   // always
  renderStates_[D3DRS_LIGHTING] = TRUE;
  for (int stage = 0; stage < kStages; ++stage) {
    auto& s = stageStates_[stage];
    s.fill(0);
    // Stage 0 multiplies texture and current colour while its alpha comes from the texture alone;
    // the later stages start disabled.
    s[D3DTSS_COLOROP] = stage == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    s[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    s[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    s[D3DTSS_ALPHAOP] = stage == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    s[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    s[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    s[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    s[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    s[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
    s[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    s[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
  }
  fvf_ = 0;
}

// Gives back the device's hold on each bound resource, which may be the last one. A texture that
// goes this way can make waiting commands run, so the back buffer must still be usable here.
void DeviceBase::UnbindAll() {
  for (Texture*& texture : textures_) {
    if (texture) texture->Unbind();
    texture = nullptr;
  }
  if (stream_) stream_->Unbind();
  stream_ = nullptr;
  streamStride_ = 0;
}

// No interface is handed out, not even the device's own. The out pointer is still cleared so that
// the caller cannot use a stale one.
HRESULT DeviceBase::QueryInterface(REFIID iid, void** object) {
  if (object) *object = nullptr;
  return E_NOINTERFACE;
}

ULONG DeviceBase::AddRef() { return ++references_; }

ULONG DeviceBase::Release() {
  ULONG left = --references_;
  if (left == 0) {
    // A bound resource whose own count is 0 goes with its binding; one still counted holds a
    // reference to this device, so none is left here.
    ++references_;
    // The teardown runs with a count of 1, so a paired AddRef and Release made meanwhile cannot
    // reach 0 again and start a second deletion. It belongs here and not in the destructor: a
    // texture that goes may have to draw through the device type's virtual functions, which are no
    // longer available once ~DeviceBase runs.
    UnbindAll();
    Shutdown();
    RemovePresentation(window_);
    --references_;
    delete this;
  }
  return left;
}

// ---- device state and loss --------------------------------------------------------------------

HRESULT DeviceBase::TestCooperativeLevel() {
  // While the device is lost, each call uses up one scripted result. With two results queued, the
  // first two calls return them and the third and later ones report that a reset is possible.
  if (!lost_) return D3D_OK;
  if (!lossCooperative_.empty()) {
    HRESULT hr = lossCooperative_.front();
    lossCooperative_.pop_front();
    return hr;
  }
  return D3DERR_DEVICENOTRESET;
}

HRESULT DeviceBase::GetDeviceCaps(D3DCAPS8* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = CapsOf(type_);
  return D3D_OK;
}

HRESULT DeviceBase::GetDisplayMode(D3DDISPLAYMODE* mode) {
  if (!mode) return D3DERR_INVALIDCALL;
  return DesktopDisplayMode(mode) ? D3D_OK : D3DERR_NOTAVAILABLE;
}

HRESULT DeviceBase::Reset(D3DPRESENT_PARAMETERS* params) {
  // A locked back buffer is refused because ApplyParameters would replace the memory the caller is
  // holding a pointer into.
  if (!params || backBufferSurface_->Locked()) return D3DERR_INVALIDCALL;
  // Each Reset of a lost device uses up one scripted result. A failure returns before anything is
  // unbound or reset; a success goes on to the real reset.
  if (lost_ && !lossReset_.empty()) {
    HRESULT scripted = lossReset_.front();
    lossReset_.pop_front();
    if (FAILED(scripted)) return scripted;
  }
  // Must come before ApplyParameters: a texture that goes with its binding may make waiting
  // commands run, and those were recorded for the old back buffer.
  UnbindAll();
  ResetStates();
  inScene_ = false;
  // A reset discards what was drawn; the window is drawn again by the next Present.
  StartFrame();
  ForgetShown();
  HRESULT hr = ApplyParameters(params);
  if (FAILED(hr)) return hr;
  // Cleared only once the new target is ready, so a lost device whose Reset fails stays lost.
  lost_ = false;
  lossCooperative_.clear();
  lossReset_.clear();
  return D3D_OK;
}

HRESULT DeviceBase::Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                            const RGNDATA* dirtyRegion) {
  // Only the whole back buffer can be shown, and only in the device's own window; naming that
  // window as the override is accepted.
  if (sourceRect || destRect || (destWindowOverride && destWindowOverride != window_))
    return D3DERR_INVALIDCALL;
  // A forced loss brings its own script, which TestCooperativeLevel and Reset then work through
  // one result at a time.
  if (auto loss = TakeForcedLoss()) {
    lost_ = true;
    lossCooperative_.assign(loss->cooperativeLevel.begin(), loss->cooperativeLevel.end());
    lossReset_.assign(loss->reset.begin(), loss->reset.end());
  }
  if (lost_) {
    // Nothing is shown; what was drawn before the loss stays readable as before.
    RunWaiting();
    StartFrame();
    ForgetShown();
    return D3DERR_DEVICELOST;
  }
  if (!detail::SdlWindowOf(window_)) return D3DERR_INVALIDCALL;

  // Unchanged: the frame draws what the window shows (or draws nothing on a back buffer that
  // holds it).
  bool unchanged =
      frameEmpty_ ? backBufferShown_ : frameStartsClean_ && shownKnown_ && SameAsShown();
  // Changed in places: on a back buffer and a window that both hold the shown frame, only the
  // part where the commands differ is drawn again and shown. Everywhere else the same commands
  // draw the same pixels.
  PixelRect damage;
  // The partial redraw relies on the back buffer still holding the shown frame. That is why none
  // of this frame's commands may have run yet: one that did would have changed pixels outside the
  // damage.
  bool partial = !unchanged && frameStartsClean_ && shownKnown_ && backBufferShown_ &&
                 carriedOut_ == 0 && !windowStale_ && !exposed_->load() &&
                 LookOfWindow() == shownLook_ && DamageOf(&damage);
  // The back buffer must hold the frame as drawn, for a later read-back and for the next frame.
  if (!(unchanged && carriedOut_ == 0 && backBufferShown_)) RunWaiting(partial ? &damage : nullptr);
  // The hook runs after the waiting commands, so it finds the back buffer complete. If it fails,
  // the call ends before the exposure flag is taken and the frame is closed, so both are still
  // there for the next Present.
  const HRESULT hooked = d3d::RunPresentHook(this);
  if (FAILED(hooked)) return hooked;
  WindowLook look = LookOfWindow();
  // The exchange stands first so that the flag is taken even when another term is already true. An
  // event that arrives after it marks the next Present instead.
  bool stale = exposed_->exchange(false) || windowStale_ || !(look == shownLook_);
  HRESULT hr = D3D_OK;
  if (unchanged && !stale) {
    CountPresent(false);
  } else {
    // The window may have been exposed or changed since the damage was worked out; the whole
    // picture is then shown, not just the part.
    partial = partial && !stale;
    hr = PresentTarget(partial ? &damage : nullptr);
    // A failed show leaves the window marked stale, so the next Present draws it even if the frame
    // is unchanged.
    windowStale_ = FAILED(hr);
    shownLook_ = look;
    CountPresent(true);
    if (partial && SUCCEEDED(hr))
      CountPartial(static_cast<int64_t>(damage.right - damage.left) * (damage.bottom - damage.top));
  }
  // The finished frame becomes the shown one by swapping, and StartFrame then empties the old
  // lists while their memory is kept for reuse. A frame that did not begin with a full clear
  // depends on earlier pixels, so its commands do not count as a description of the window.
  if (!frameEmpty_ && !unchanged) {
    frame_.swap(shown_);
    frameVertices_.swap(shownVertices_);
    shownKnown_ = frameStartsClean_;
  } else if (frameEmpty_ && !backBufferShown_) {
    // The window now shows pixels that no command list describes, so the next frame must not be
    // compared with shown_.
    shownKnown_ = false;
  }
  backBufferShown_ = true;
  StartFrame();
  return hr;
}

HRESULT DeviceBase::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type,
                                  IDirect3DSurface8** backBuffer) {
  if (!backBuffer) return D3DERR_INVALIDCALL;
  *backBuffer = nullptr;
  if (index != 0 || type != D3DBACKBUFFER_TYPE_MONO) return D3DERR_INVALIDCALL;
  // The reference taken here belongs to the caller, who must release it.
  backBufferSurface_->AddRef();
  *backBuffer = backBufferSurface_;
  return D3D_OK;
}

// ---- resources --------------------------------------------------------------------------------

// Every texture has one level, whatever `levels` asks for.
HRESULT DeviceBase::CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                  D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
  if (!texture) return D3DERR_INVALIDCALL;
  *texture = nullptr;
  if (width == 0 || height == 0 || width > kMaxTextureSize || height > kMaxTextureSize ||
      !IsSupportedPixelFormat(format) || (usage & (D3DUSAGE_RENDERTARGET | D3DUSAGE_DEPTHSTENCIL)))
    return D3DERR_INVALIDCALL;
  // Running out of memory becomes a result code, as an exception must not cross the interface. The
  // caller's pointer was cleared above and stays null.
  try {
    *texture = new Texture(this, width, height, usage, format, pool);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return D3D_OK;
}

HRESULT DeviceBase::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                       IDirect3DVertexBuffer8** buffer) {
  if (!buffer) return D3DERR_INVALIDCALL;
  *buffer = nullptr;
  // The upper limit is 268435456 bytes, or 256 MiB.
  if (length == 0 || length > (256u << 20)) return D3DERR_INVALIDCALL;
  try {
    *buffer = new VertexBuffer(this, length, usage, fvf, pool);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return D3D_OK;
}

HRESULT DeviceBase::CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                       IDirect3DSurface8** surface) {
  if (!surface) return D3DERR_INVALIDCALL;
  *surface = nullptr;
  if (width == 0 || height == 0 || width > kMaxSurfaceSize || height > kMaxSurfaceSize ||
      !IsSupportedPixelFormat(format))
    return D3DERR_INVALIDCALL;
  try {
    *surface = ImageSurface::Create(this, width, height, format);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return D3D_OK;
}

// ---- scenes and state -------------------------------------------------------------------------

HRESULT DeviceBase::BeginScene() {
  // The flag just keeps BeginScene and EndScene paired; Clear, DrawPrimitive and Present do not
  // consult it.
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT DeviceBase::EndScene() {
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

// Right and bottom are exclusive: X 10 with Width 100 covers columns 10 to 109 and gives a right
// edge of 110.
PixelRect DeviceBase::ViewportRect() const {
  return {static_cast<int>(viewport_.X), static_cast<int>(viewport_.Y),
          static_cast<int>(viewport_.X + viewport_.Width),
          static_cast<int>(viewport_.Y + viewport_.Height)};
}

// Clears the viewport, or the given rectangles within it.
HRESULT DeviceBase::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                          DWORD stencil) {
  if ((count > 0 && !rects) || (flags & ~(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)))
    return D3DERR_INVALIDCALL;
  // Depth and stencil clears are accepted only if the parameters asked for a depth buffer. They
  // then have no effect, as the next check returns success unless the target is to be cleared too.
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !params_.EnableAutoDepthStencil)
    return D3DERR_INVALIDCALL;
  if (!(flags & D3DCLEAR_TARGET) || lost_) return D3D_OK;
  PixelRect view = ViewportRect();
  if (count == 0 || !rects) {
    AddClear(view, colour);
    return D3D_OK;
  }
  for (DWORD i = 0; i < count; ++i) {
    // With a view from 0 to 640, a rectangle from 600 to 700 is cut to 600 to 640. One from 700 to
    // 800 ends up with its left edge past its right and is dropped.
    PixelRect r{std::max<int>(rects[i].x1, view.left), std::max<int>(rects[i].y1, view.top),
                std::min<int>(rects[i].x2, view.right), std::min<int>(rects[i].y2, view.bottom)};
    if (r.left < r.right && r.top < r.bottom) AddClear(r, colour);
  }
  return D3D_OK;
}

HRESULT DeviceBase::SetViewport(const D3DVIEWPORT8* viewport) {
  HRESULT injected = InjectedFailure(testing::D3dCall::SetViewport);
  if (FAILED(injected)) return injected;
  if (!viewport) return D3DERR_INVALIDCALL;
  // Added in 64 bits because a 32-bit sum could wrap: X 0xFFFFFFFF with Width 2 would come out as
  // 1 and pass the check.
  uint64_t right = static_cast<uint64_t>(viewport->X) + viewport->Width;
  uint64_t bottom = static_cast<uint64_t>(viewport->Y) + viewport->Height;
  if (right > backBuffer_.width || bottom > backBuffer_.height) return D3DERR_INVALIDCALL;
  viewport_ = *viewport;
  return D3D_OK;
}

HRESULT DeviceBase::GetViewport(D3DVIEWPORT8* viewport) {
  if (!viewport) return D3DERR_INVALIDCALL;
  *viewport = viewport_;
  return D3D_OK;
}

HRESULT DeviceBase::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  // Any state that fits the table is stored and can be read back, whether or not drawing makes use
  // of it.
  if (state >= renderStates_.size()) return D3DERR_INVALIDCALL;
  renderStates_[state] = value;
  return D3D_OK;
}

HRESULT DeviceBase::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (state >= renderStates_.size() || !value) return D3DERR_INVALIDCALL;
  *value = renderStates_[state];
  return D3D_OK;
}

HRESULT DeviceBase::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  if (stage >= kStages) return D3DERR_INVALIDCALL;
  Texture* ours = nullptr;
  if (texture) {
    // A texture made by another device or another implementation is refused before the binding
    // changes.
    ours = dynamic_cast<Texture*>(texture);
    if (!ours || ours->Device() != this) return D3DERR_INVALIDCALL;
  }
  if (ours == textures_[stage]) return D3D_OK;
  // Binding is a hold separate from the caller's count, so a texture stays alive while bound even
  // after the caller has released it.
  if (ours) ours->Bind();
  if (textures_[stage]) textures_[stage]->Unbind();
  textures_[stage] = ours;
  return D3D_OK;
}

HRESULT DeviceBase::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                         DWORD value) {
  if (stage >= kStages || type >= stageStates_[0].size()) return D3DERR_INVALIDCALL;
  stageStates_[stage][type] = value;
  return D3D_OK;
}

HRESULT DeviceBase::SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) {
  if (stream != 0) return D3DERR_INVALIDCALL;
  VertexBuffer* ours = nullptr;
  if (buffer) {
    ours = dynamic_cast<VertexBuffer*>(buffer);
    if (!ours || ours->Device() != this) return D3DERR_INVALIDCALL;
  }
  if (ours != stream_) {
    if (ours) ours->Bind();
    if (stream_) stream_->Unbind();
    stream_ = ours;
  }
  // Stored even when the buffer stays the same. The stride is not judged here; DrawPrimitive
  // compares it with the size the vertex format needs.
  streamStride_ = stride;
  return D3D_OK;
}

HRESULT DeviceBase::SetVertexShader(DWORD handle) {
  // The handle is taken as a vertex format code. One that cannot be drawn is accepted here and
  // refused by DrawPrimitive.
  fvf_ = handle;
  return D3D_OK;
}

// Takes a snapshot of stage 0 and the blend states. Each recorded draw keeps its own copy, so
// later state changes do not affect commands that still wait.
PixelPipeline DeviceBase::Pipeline() const {
  const auto& s = stageStates_[0];
  PixelPipeline p;
  p.colorOp = s[D3DTSS_COLOROP];
  p.colorArg1 = s[D3DTSS_COLORARG1];
  p.colorArg2 = s[D3DTSS_COLORARG2];
  p.alphaOp = s[D3DTSS_ALPHAOP];
  p.alphaArg1 = s[D3DTSS_ALPHAARG1];
  p.alphaArg2 = s[D3DTSS_ALPHAARG2];
  p.blend = renderStates_[D3DRS_ALPHABLENDENABLE] != FALSE;
  p.srcBlend = renderStates_[D3DRS_SRCBLEND];
  p.destBlend = renderStates_[D3DRS_DESTBLEND];
  return p;
}

// ---- drawing ----------------------------------------------------------------------------------

void DeviceBase::Record(D3DPRIMITIVETYPE type, UINT primitiveCount, const BYTE* first, UINT count,
                        UINT stride, const VertexLayout& layout) {
  // Records the vertices as the caller supplied them, before triangles are assembled or culled. A
  // format without diffuse gives opaque white, and one without texture coordinates gives 0.
  testing::DrawRecord record{this, textures_[0], type, primitiveCount, {}};
  record.vertices.reserve(count);
  for (UINT i = 0; i < count; ++i) {
    const BYTE* p = first + static_cast<size_t>(i) * stride;
    testing::DrawnVertex v{ReadFloat(p), ReadFloat(p + 4), ReadFloat(p + 8), ReadFloat(p + 12),
                           0xFFFFFFFF, 0.0f, 0.0f};
    if (layout.diffuseOffset >= 0) v.diffuse = ReadDword(p + layout.diffuseOffset);
    if (layout.texOffset >= 0) {
      v.u = ReadFloat(p + layout.texOffset);
      if (layout.texComponents > 1) v.v = ReadFloat(p + layout.texOffset + 4);
    }
    record.vertices.push_back(v);
  }
  AddDrawRecord(std::move(record));
}

// Checks the call, reads the vertices, turns lists, strips and fans into separate triangles, and
// appends one command for those that survive culling. No pixel is drawn here unless the frame's
// vertex store grows past its limit.
HRESULT DeviceBase::DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) {
  VertexLayout layout = LayoutOfFvf(fvf_);
  UINT count = VerticesOf(type, primitiveCount);
  if (!stream_ || !layout.valid || count == 0 || streamStride_ < layout.size ||
      primitiveCount > CapsOf(type_).MaxPrimitiveCount)
    return D3DERR_INVALIDCALL;
  const std::vector<BYTE>& bytes = stream_->Bytes();
  // The last vertex needs only its own size, not a full stride. Starting at 4 with 3 vertices,
  // stride 32 and size 28, the end is (4 + 3 - 1) * 32 + 28 = 220 bytes. The sum is made in 64
  // bits so that a large start cannot wrap past the check.
  uint64_t end = (static_cast<uint64_t>(startVertex) + count - 1) * streamStride_ + layout.size;
  if (end > bytes.size()) return D3DERR_INVALIDCALL;
  const BYTE* first = bytes.data() + static_cast<size_t>(startVertex) * streamStride_;

  // Comes before the check for loss, so draws on a lost device are recorded too.
  if (RecordingDraws()) Record(type, primitiveCount, first, count, streamStride_, layout);
  if (lost_) return D3D_OK;

  vertices_.resize(count);
  for (UINT i = 0; i < count; ++i) {
    const BYTE* p = first + static_cast<size_t>(i) * streamStride_;
    RasterVertex& v = vertices_[i];
    v.x = ReadFloat(p);
    v.y = ReadFloat(p + 4);
    v.diffuse = layout.diffuseOffset >= 0 ? ReadDword(p + layout.diffuseOffset) : 0xFFFFFFFF;
    v.u = layout.texOffset >= 0 ? ReadFloat(p + layout.texOffset) : 0.0f;
    v.v = layout.texComponents > 1 ? ReadFloat(p + layout.texOffset + 4) : 0.0f;
  }

  // Triangles in a consistent winding (every second one of a strip is turned round), culled as
  // the cull mode says: clockwise on screen is the front. They go to the frame's store.
  DWORD cull = renderStates_[D3DRS_CULLMODE];
  const size_t firstVertex = frameVertices_.size();
  auto add = [&](const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
    // Twice the signed area, with y pointing down. Points (0,0), (10,0), (0,10) give +100, which
    // is clockwise on screen; swapping the last two gives -100, which D3DCULL_CCW drops. A
    // triangle of zero area passes in either mode.
    double area = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                  (static_cast<double>(c.x) - a.x) * (static_cast<double>(b.y) - a.y);
    if ((cull == D3DCULL_CCW && area < 0) || (cull == D3DCULL_CW && area > 0)) return;
    frameVertices_.push_back(a);
    frameVertices_.push_back(b);
    frameVertices_.push_back(c);
  };
  for (UINT k = 0; k < primitiveCount; ++k) {
    switch (type) {
      case D3DPT_TRIANGLELIST:
        add(vertices_[3 * k], vertices_[3 * k + 1], vertices_[3 * k + 2]);
        break;
      case D3DPT_TRIANGLESTRIP:
        // Triangle 1 of a strip is added as vertices 2, 1, 3, which gives it the same winding as
        // triangle 0 with 0, 1, 2.
        if (k % 2 == 0)
          add(vertices_[k], vertices_[k + 1], vertices_[k + 2]);
        else
          add(vertices_[k + 1], vertices_[k], vertices_[k + 2]);
        break;
      default:  // fan
        add(vertices_[0], vertices_[k + 1], vertices_[k + 2]);
        break;
    }
  }
  // If all triangles were culled there is nothing to record, and the frame still counts as empty
  // if it was before.
  if (frameVertices_.size() == firstVertex) return D3D_OK;
  FrameCommand command;
  command.kind = FrameCommand::Kind::Draw;
  command.rect = ViewportRect();
  command.rect.right = std::min<int>(command.rect.right, static_cast<int>(backBuffer_.width));
  command.rect.bottom = std::min<int>(command.rect.bottom, static_cast<int>(backBuffer_.height));
  command.pipeline = Pipeline();
  command.texture = textures_[0];
  if (command.texture) {
    command.textureVersion = command.texture->version;
    // Marks the texture as used by a waiting command, so that TextureChanging can tell with one
    // comparison whether anything must run first.
    command.texture->pendingMark = pendingMark_;
  }
  command.firstVertex = firstVertex;
  command.vertexCount = frameVertices_.size() - firstVertex;
  frame_.push_back(command);
  frameEmpty_ = false;
  if (frameVertices_.size() > kMaxComparedVertices) {
    // Must be cleared before RunWaiting, which then empties the lists. That keeps the store from
    // growing without bound in a frame with very many draws.
    frameStartsClean_ = false;
    RunWaiting();
  }
  return D3D_OK;
}

// ---- the frame's commands ---------------------------------------------------------------------

// A clear of the whole back buffer makes everything before it in the frame invisible: the frame
// starts again from it, and can then be compared with the one shown.
void DeviceBase::AddClear(const PixelRect& rect, D3DCOLOR colour) {
  PixelRect whole{0, 0, static_cast<int>(backBuffer_.width), static_cast<int>(backBuffer_.height)};
  // Waiting commands are dropped without being run, since this clear would cover their pixels.
  // Moving the mark on releases their textures, which can then be written without forcing a draw.
  if (rect == whole) {
    frame_.clear();
    frameVertices_.clear();
    carriedOut_ = 0;
    ++pendingMark_;
    frameStartsClean_ = true;
  }
  FrameCommand command;
  command.kind = FrameCommand::Kind::Clear;
  command.rect = rect;
  command.colour = colour;
  frame_.push_back(command);
  frameEmpty_ = false;
}

// Runs the commands from carriedOut_ to the end, in the order they were recorded. With nothing
// waiting it returns at once and leaves the mark and backBufferShown_ alone.
void DeviceBase::RunWaiting(const PixelRect* within) {
  if (carriedOut_ == frame_.size()) return;
  int ran = 0;
  for (size_t i = carriedOut_; i < frame_.size(); ++i) {
    const FrameCommand& command = frame_[i];
    const PixelRect kept = within ? Intersection(command.rect, *within) : command.rect;
    // A command that misses the damaged part is skipped and not counted as submitted, yet it
    // counts as carried out: its pixels are already on the back buffer.
    if (within && kept.Empty()) continue;
    if (command.kind == FrameCommand::Kind::Clear)
      ClearTarget(kept, command.colour);
    else
      DrawTriangles(frameVertices_.data() + command.firstVertex, command.vertexCount / 3,
                    command.texture, command.pipeline, command.rect, kept);
    ++ran;
  }
  CountSubmitted(ran);
  carriedOut_ = frame_.size();
  // No command waits any more, so textures marked under the old value may change freely.
  ++pendingMark_;
  backBufferShown_ = false;
  // A frame that cannot be compared keeps nothing of what it carried out.
  if (!frameStartsClean_) {
    frame_.clear();
    frameVertices_.clear();
    carriedOut_ = 0;
  }
}

// Moving the mark on matters here as well: textures of the dropped commands would otherwise still
// look as if a draw were waiting for them.
void DeviceBase::StartFrame() {
  frame_.clear();
  frameVertices_.clear();
  carriedOut_ = 0;
  ++pendingMark_;
  frameStartsClean_ = false;
  frameEmpty_ = true;
}

namespace {

// The pixels a command may change: a clear's rectangle, or the box around a draw's triangles
// (widened by a pixel for the rounding of the edges) within its clip.
PixelRect Reach(const FrameCommand& command, const std::vector<RasterVertex>& vertices) {
  if (command.kind == FrameCommand::Kind::Clear) return command.rect;
  // The box starts inside out, so the first vertex sets all four sides. If it is still inside out
  // after the loop, there were no vertices.
  double left = HUGE_VAL, top = HUGE_VAL, right = -HUGE_VAL, bottom = -HUGE_VAL;
  for (size_t i = command.firstVertex; i < command.firstVertex + command.vertexCount; ++i) {
    const RasterVertex& v = vertices[i];
    // A coordinate that is not a number could lie anywhere: the whole clip.
    if (!(std::isfinite(v.x) && std::isfinite(v.y))) return command.rect;
    left = std::min<double>(left, v.x);
    right = std::max<double>(right, v.x);
    top = std::min<double>(top, v.y);
    bottom = std::max<double>(bottom, v.y);
  }
  if (left > right) return {};
  // Clamps before converting, because turning a double outside the range of int into an int is
  // undefined.
  auto clamp = [](double value, int low, int high) {
    return static_cast<int>(std::clamp(value, static_cast<double>(low), static_cast<double>(high)));
  };
  const PixelRect& clip = command.rect;
  // For x from 10.2 to 20.5 the reach is 9 to 23 with the right edge exclusive, so columns 9 to
  // 22, as far as the clip allows.
  PixelRect reach{clamp(std::floor(left) - 1, clip.left, clip.right),
                  clamp(std::floor(top) - 1, clip.top, clip.bottom),
                  clamp(std::ceil(right) + 2, clip.left, clip.right),
                  clamp(std::ceil(bottom) + 2, clip.top, clip.bottom)};
  return reach.Empty() ? PixelRect{} : reach;
}

// Grows the box to cover both rectangles. Empty ones are left out, as their coordinates would
// otherwise stretch it: a default rectangle would pull it towards the origin.
void Include(PixelRect& into, const PixelRect& rect) {
  if (rect.Empty()) return;
  if (into.Empty()) {
    into = rect;
    return;
  }
  into = {std::min(into.left, rect.left), std::min(into.top, rect.top),
          std::max(into.right, rect.right), std::max(into.bottom, rect.bottom)};
}

// Whether two commands draw the same: the same kind, rectangle, colour, pipeline, texture
// content and vertices.
bool SameCommand(const FrameCommand& a, const std::vector<RasterVertex>& aVertices,
                 const FrameCommand& b, const std::vector<RasterVertex>& bVertices) {
  // The size check guards against padding, whose bytes could differ between equal vertices.
  // Comparing bytes also treats 0.0 and -0.0 as different, which costs a redraw but does not leave
  // a wrong picture.
  static_assert(sizeof(RasterVertex) == 20, "vertices are compared as bytes");
  // The position in the vertex store and the texture pointer are not compared: the same triangles
  // may lie elsewhere in the store, and the version stands for the texture's content.
  return a.kind == b.kind && a.rect == b.rect && a.colour == b.colour && a.pipeline == b.pipeline &&
         a.textureVersion == b.textureVersion && a.vertexCount == b.vertexCount &&
         (a.vertexCount == 0 ||
          std::memcmp(aVertices.data() + a.firstVertex, bVertices.data() + b.firstVertex,
                      a.vertexCount * sizeof(RasterVertex)) == 0);
}

}  // namespace

bool DeviceBase::DamageOf(PixelRect* damage) const {
  if (frame_.size() != shown_.size()) return false;
  PixelRect changed;
  for (size_t i = 0; i < frame_.size(); ++i) {
    const FrameCommand& now = frame_[i];
    const FrameCommand& before = shown_[i];
    // Lists are matched by position. A different kind at the same place means the frames are built
    // differently, so the whole frame is drawn instead.
    if (now.kind != before.kind) return false;
    if (SameCommand(now, frameVertices_, before, shownVertices_)) continue;
    // Both places are needed: where the command draws now, and where it drew before and must be
    // painted over. Something moved from columns 10 to 20 to columns 15 to 25 damages all of 10 to
    // 25, plus the margin.
    Include(changed, Reach(now, frameVertices_));
    Include(changed, Reach(before, shownVertices_));
  }
  const PixelRect whole{0, 0, static_cast<int>(backBuffer_.width),
                        static_cast<int>(backBuffer_.height)};
  changed = Intersection(changed, whole);
  // An empty result means the commands differ only outside the back buffer, and for the whole of
  // it a partial redraw would save nothing. The caller's rectangle is written only on success.
  if (changed.Empty() || changed == whole) return false;
  *damage = changed;
  return true;
}

bool DeviceBase::SameAsShown() const {
  if (frame_.size() != shown_.size()) return false;
  for (size_t i = 0; i < frame_.size(); ++i)
    if (!SameCommand(frame_[i], frameVertices_, shown_[i], shownVertices_)) return false;
  return true;
}

WindowLook DeviceBase::LookOfWindow() const {
  WindowLook look;
  if (SDL_Window* window = detail::SdlWindowOf(window_)) {
    SDL_GetWindowSize(window, &look.width, &look.height);
    // Only flags that affect what is visible are kept; a change such as gaining input focus must
    // not force a redraw.
    look.flags = SDL_GetWindowFlags(window) &
                 (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_SHOWN | SDL_WINDOW_HIDDEN |
                  SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED);
  }
  return look;
}

// Marks both copies of the picture as unknown, so the next Present shows the whole back buffer
// whatever the frame holds.
void DeviceBase::ForgetShown() {
  shown_.clear();
  shownVertices_.clear();
  shownKnown_ = false;
  backBufferShown_ = false;
  windowStale_ = true;
}

void DeviceBase::TextureChanging(Texture& texture) {
  // All waiting commands run, not just those that use this texture, because later ones may draw
  // over earlier ones and the order must hold.
  if (texture.pendingMark == pendingMark_) RunWaiting();
}

void DeviceBase::TextureGoing(Texture& texture) {
  // The waiting draws come first, since they still need what ForgetTexture drops. Commands already
  // run, and those in shown_, may keep the old pointer; it is not followed again, as comparisons
  // look at the version.
  if (texture.pendingMark == pendingMark_) RunWaiting();
  ForgetTexture(texture);
}

// The back buffer is read or written through its surface: it must hold the frame as drawn.
void DeviceBase::SurfaceLocking(DWORD flags) {
  // The commands must run before the device type is asked to bring backBuffer_ up to date, or the
  // caller would see the picture without them.
  RunWaiting();
  BackBufferLocking();
}

// Written pixels belong to the frame, which now depends on what the back buffer held.
void DeviceBase::SurfaceUnlocked(bool written, UINT, UINT) {
  // A lock that only read leaves the frame as it was, so it can still be compared at Present.
  if (!written) return;
  BackBufferWritten();
  frameStartsClean_ = false;
  frameEmpty_ = false;
  backBufferShown_ = false;
  // The commands that waited when the lock was taken have been run by SurfaceLocking. They no
  // longer describe the picture, now that pixels were written directly.
  if (!frame_.empty()) {
    frame_.clear();
    frameVertices_.clear();
    carriedOut_ = 0;
  }
}

}  // namespace platform::d3d
