// Direct3D 8: the device, textures, image surfaces, vertex buffers and presentation, for the
// subset the game draws with. Two device types exist: D3DDEVTYPE_HAL on OpenGL and
// D3DDEVTYPE_REF, a software rasterizer that needs no display.
#pragma once

#include "platform/com_base.h"
#include "platform/win_types.h"

// Declares the constants, structures and abstract interfaces through which drawing code reaches a
// device. Direct3DCreate8 gives an IDirect3D8, whose CreateDevice gives the IDirect3DDevice8 that
// in turn makes the textures, surfaces and vertex buffers. Drawing then sets states, binds a
// texture and a vertex stream, issues DrawPrimitive between BeginScene and EndScene, and shows the
// result with Present. Calls report through an HRESULT and hand objects back through pointer
// arguments, and the objects are shared by COM reference counts.
#define D3D_SDK_VERSION 220
#define D3DADAPTER_DEFAULT 0

typedef DWORD D3DCOLOR;
// Each component is cut to its low 8 bits, so 256 becomes 0 rather than 255. D3DCOLOR_ARGB(255, 1,
// 2, 3) is 0xFF010203.
#define D3DCOLOR_ARGB(a, r, g, b)                                                        \
  (static_cast<D3DCOLOR>((((a) & 0xff) << 24) | (((r) & 0xff) << 16) | (((g) & 0xff) << 8) | \
                         ((b) & 0xff)))
#define D3DCOLOR_XRGB(r, g, b) D3DCOLOR_ARGB(0xff, r, g, b)
// Only the argument order differs: alpha comes last here but still lands in the top byte.
#define D3DCOLOR_RGBA(r, g, b, a) D3DCOLOR_ARGB(a, r, g, b)

// ---- result codes -----------------------------------------------------------------------------
#define D3D_OK S_OK
// The failure codes have the top bit set, so they are negative as an HRESULT and FAILED() catches
// them. The low 16 bits hold the number of the error: 0x8876086C carries 0x086C, which is 2156.
#define D3DERR_WRONGTEXTUREFORMAT (static_cast<HRESULT>(0x88760818L))
#define D3DERR_UNSUPPORTEDCOLOROPERATION (static_cast<HRESULT>(0x88760819L))
#define D3DERR_CONFLICTINGRENDERSTATE (static_cast<HRESULT>(0x88760821L))
#define D3DERR_TOOMANYOPERATIONS (static_cast<HRESULT>(0x88760825L))
#define D3DERR_DRIVERINTERNALERROR (static_cast<HRESULT>(0x88760827L))
#define D3DERR_NOTFOUND (static_cast<HRESULT>(0x88760866L))
#define D3DERR_MOREDATA (static_cast<HRESULT>(0x88760867L))
// A lost device cannot be reset yet; D3DERR_DEVICENOTRESET reports that it now can be. Code that
// recovers a device has to tell the two apart.
#define D3DERR_DEVICELOST (static_cast<HRESULT>(0x88760868L))
#define D3DERR_DEVICENOTRESET (static_cast<HRESULT>(0x88760869L))
#define D3DERR_NOTAVAILABLE (static_cast<HRESULT>(0x8876086AL))
#define D3DERR_OUTOFVIDEOMEMORY (static_cast<HRESULT>(0x8876017CL))
#define D3DERR_INVALIDDEVICE (static_cast<HRESULT>(0x88760865L))
#define D3DERR_INVALIDCALL (static_cast<HRESULT>(0x8876086CL))

// ---- enumerations -----------------------------------------------------------------------------
enum D3DDEVTYPE : DWORD { D3DDEVTYPE_HAL = 1, D3DDEVTYPE_REF = 2, D3DDEVTYPE_SW = 3 };

// The names list the channels from the highest bits down, so A8R8G8B8 has blue in its first byte
// in memory.
enum D3DFORMAT : DWORD {
  D3DFMT_UNKNOWN = 0,
  D3DFMT_R8G8B8 = 20,
  D3DFMT_A8R8G8B8 = 21,  // little-endian 0xAARRGGBB
  // The rasterizer ignores what that byte holds and samples such a texture with alpha 0xFF.
  D3DFMT_X8R8G8B8 = 22,  // as A8R8G8B8; the X byte is kept as written
  D3DFMT_R5G6B5 = 23,
  D3DFMT_X1R5G5B5 = 24,
  D3DFMT_A1R5G5B5 = 25,
  D3DFMT_A4R4G4B4 = 26,
  D3DFMT_D16 = 80,
  D3DFMT_VERTEXDATA = 100,
  D3DFMT_INDEX16 = 101,
};

enum D3DPOOL : DWORD {
  D3DPOOL_DEFAULT = 0,
  D3DPOOL_MANAGED = 1,
  D3DPOOL_SYSTEMMEM = 2,
  D3DPOOL_SCRATCH = 3,
};

enum D3DRESOURCETYPE : DWORD {
  D3DRTYPE_SURFACE = 1,
  D3DRTYPE_VOLUME = 2,
  D3DRTYPE_TEXTURE = 3,
  D3DRTYPE_VOLUMETEXTURE = 4,
  D3DRTYPE_CUBETEXTURE = 5,
  D3DRTYPE_VERTEXBUFFER = 6,
  D3DRTYPE_INDEXBUFFER = 7,
};

enum D3DMULTISAMPLE_TYPE : DWORD { D3DMULTISAMPLE_NONE = 0 };

enum D3DSWAPEFFECT : DWORD {
  D3DSWAPEFFECT_DISCARD = 1,
  D3DSWAPEFFECT_FLIP = 2,
  D3DSWAPEFFECT_COPY = 3,
  D3DSWAPEFFECT_COPY_VSYNC = 4,
};

enum D3DBACKBUFFER_TYPE : DWORD { D3DBACKBUFFER_TYPE_MONO = 0 };

// The type decides how many vertices a primitive count uses: two triangles take 6 vertices as a
// list but 4 as a strip or fan. The software rasterizer takes separate triples only, so strips and
// fans must be unrolled before they reach it.
enum D3DPRIMITIVETYPE : DWORD {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
};

// The numbers have gaps, so they do not serve as dense array indexes: the last one is 137, though
// far fewer are listed.
enum D3DRENDERSTATETYPE : DWORD {
  D3DRS_ZENABLE = 7,
  D3DRS_FILLMODE = 8,
  D3DRS_SHADEMODE = 9,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ZFUNC = 23,
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_DITHERENABLE = 26,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_FOGENABLE = 28,
  D3DRS_LIGHTING = 137,
};

enum D3DZBUFFERTYPE : DWORD { D3DZB_FALSE = 0, D3DZB_TRUE = 1 };
// Names the winding that is dropped, not the one that is kept.
enum D3DCULL : DWORD { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };

// Numbering starts at 1, so D3DBLEND_ZERO is not 0 and a zeroed state is no valid factor. The
// rasterizer's fast path needs SRCALPHA for the source together with INVSRCALPHA for the target.
enum D3DBLEND : DWORD {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
};

enum D3DTEXTURESTAGESTATETYPE : DWORD {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  D3DTSS_ADDRESSU = 13,
  D3DTSS_ADDRESSV = 14,
  D3DTSS_MAGFILTER = 16,
  D3DTSS_MINFILTER = 17,
  D3DTSS_MIPFILTER = 18,
};

// A new operation also needs a case in the software rasterizer's Operate; without one the stage
// passes the diffuse colour through.
enum D3DTEXTUREOP : DWORD {
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,
  D3DTOP_SELECTARG2 = 3,
  D3DTOP_MODULATE = 4,
};

// In the first stage nothing has been computed yet, so CURRENT means the same as DIFFUSE there.
#define D3DTA_DIFFUSE 0x00000000UL
#define D3DTA_CURRENT 0x00000001UL
#define D3DTA_TEXTURE 0x00000002UL

// The software rasterizer's sampler wraps and has no code for the other two modes.
enum D3DTEXTUREADDRESS : DWORD {
  D3DTADDRESS_WRAP = 1,
  D3DTADDRESS_MIRROR = 2,
  D3DTADDRESS_CLAMP = 3,
};

enum D3DTEXTUREFILTERTYPE : DWORD {
  D3DTEXF_NONE = 0,
  D3DTEXF_POINT = 1,
  D3DTEXF_LINEAR = 2,
};

// ---- flags ------------------------------------------------------------------------------------
#define D3DCREATE_FPU_PRESERVE 0x00000002UL
#define D3DCREATE_MULTITHREADED 0x00000004UL
#define D3DCREATE_PUREDEVICE 0x00000010UL
#define D3DCREATE_SOFTWARE_VERTEXPROCESSING 0x00000020UL
#define D3DCREATE_HARDWARE_VERTEXPROCESSING 0x00000040UL
#define D3DCREATE_MIXED_VERTEXPROCESSING 0x00000080UL

// Single bits, to be combined with | when several buffers are cleared at once.
#define D3DCLEAR_TARGET 0x00000001UL
#define D3DCLEAR_ZBUFFER 0x00000002UL
#define D3DCLEAR_STENCIL 0x00000004UL

// Promises by the caller: READONLY that it will not write, DISCARD that it does not need the old
// contents, NOOVERWRITE that it leaves alone the data that earlier draws still use.
#define D3DLOCK_READONLY 0x00000010UL
#define D3DLOCK_DISCARD 0x00002000UL
#define D3DLOCK_NOOVERWRITE 0x00001000UL
#define D3DLOCK_NOSYSLOCK 0x00000800UL

#define D3DUSAGE_RENDERTARGET 0x00000001UL
#define D3DUSAGE_DEPTHSTENCIL 0x00000002UL
#define D3DUSAGE_WRITEONLY 0x00000008UL
#define D3DUSAGE_DYNAMIC 0x00000200UL

#define D3DPRESENT_INTERVAL_DEFAULT 0x00000000UL
#define D3DPRESENT_INTERVAL_ONE 0x00000001UL
// Uses the top bit, so the value has to be kept in an unsigned type such as UINT.
#define D3DPRESENT_INTERVAL_IMMEDIATE 0x80000000UL
#define D3DPRESENT_RATE_DEFAULT 0x00000000UL

// Flexible vertex format bits.
#define D3DFVF_XYZ 0x002UL
// Position already in screen space, four floats instead of the three of D3DFVF_XYZ. XYZRHW |
// DIFFUSE | TEX1 is 0x144, and such a vertex takes 16 + 4 + 8 = 28 bytes.
#define D3DFVF_XYZRHW 0x004UL
#define D3DFVF_NORMAL 0x010UL
#define D3DFVF_DIFFUSE 0x040UL
#define D3DFVF_SPECULAR 0x080UL
#define D3DFVF_TEX1 0x100UL

// ---- structures -------------------------------------------------------------------------------
typedef struct _D3DDISPLAYMODE {
  UINT Width;
  UINT Height;
  UINT RefreshRate;
  D3DFORMAT Format;
} D3DDISPLAYMODE;

// CreateDevice and Reset take this through a non-const pointer, so callers should not count on the
// fields being unchanged afterwards.
typedef struct _D3DPRESENT_PARAMETERS_ {
  UINT BackBufferWidth;
  UINT BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  UINT BackBufferCount;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  D3DSWAPEFFECT SwapEffect;
  HWND hDeviceWindow;
  BOOL Windowed;
  BOOL EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  DWORD Flags;
  UINT FullScreen_RefreshRateInHz;
  UINT FullScreen_PresentationInterval;
} D3DPRESENT_PARAMETERS;

// The capabilities the game reads; the rest of the original structure is not offered.
typedef struct _D3DCAPS8 {
  // As fields are left out, the layout differs from the system's structure of that name, and the
  // two cannot be exchanged in binary form.
  D3DDEVTYPE DeviceType;
  UINT AdapterOrdinal;
  DWORD MaxTextureWidth;
  DWORD MaxTextureHeight;
  DWORD MaxStreams;
  DWORD MaxStreamStride;
  DWORD MaxPrimitiveCount;
} D3DCAPS8;

typedef struct _D3DSURFACE_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  UINT Width;
  UINT Height;
} D3DSURFACE_DESC;

typedef struct _D3DVERTEXBUFFER_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
  DWORD FVF;
} D3DVERTEXBUFFER_DESC;

typedef struct _D3DLOCKED_RECT {
  // Bytes from one row to the next, while the rasterizer's stride counts pixels: an image 64
  // pixels wide has a pitch of 256. Advance a byte pointer by it, not a pixel pointer.
  INT Pitch;
  void* pBits;
} D3DLOCKED_RECT;

// An origin and a size, unlike D3DRECT, which holds two corners: X = 10 with Width = 20 covers
// columns 10 to 29.
typedef struct _D3DVIEWPORT8 {
  DWORD X;
  DWORD Y;
  DWORD Width;
  DWORD Height;
  float MinZ;
  float MaxZ;
} D3DVIEWPORT8;

typedef struct _D3DRECT {
  LONG x1;
  LONG y1;
  LONG x2;
  LONG y2;
} D3DRECT;

// Incomplete on purpose of use as a pointer only; Present can be given one, but code that sees
// just this declaration cannot create or read it.
struct RGNDATA;

// ---- interfaces -------------------------------------------------------------------------------
struct IDirect3DDevice8;

struct IDirect3DResource8 : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice8** device) = 0;
  virtual D3DRESOURCETYPE GetType() = 0;
};

// Derives straight from IUnknown, so a surface has no GetType and cannot be passed as an
// IDirect3DResource8. That is why GetDevice is declared again.
struct IDirect3DSurface8 : IUnknown {
  // By the COM rule the returned device carries a new reference, which the caller must release.
  virtual HRESULT GetDevice(IDirect3DDevice8** device) = 0;
  virtual HRESULT GetDesc(D3DSURFACE_DESC* desc) = 0;
  // A null rect locks the whole surface. The pointer in locked is good only until UnlockRect.
  virtual HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT UnlockRect() = 0;
};

struct IDirect3DBaseTexture8 : IDirect3DResource8 {
  virtual DWORD GetLevelCount() = 0;
};

struct IDirect3DTexture8 : IDirect3DBaseTexture8 {
  virtual HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) = 0;
  // The returned surface holds a reference that must be released; as it counts with its texture,
  // forgetting it keeps the texture alive.
  virtual HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) = 0;
  virtual HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) = 0;
  virtual HRESULT UnlockRect(UINT level) = 0;
};

struct IDirect3DVertexBuffer8 : IDirect3DResource8 {
  // Offset and size are in bytes, not vertices.
  virtual HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) = 0;
};

struct IDirect3DDevice8 : IUnknown {
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual HRESULT GetDeviceCaps(D3DCAPS8* caps) = 0;
  virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* params) = 0;
  virtual HRESULT Present(const RECT* sourceRect, const RECT* destRect, HWND destWindowOverride,
                          const RGNDATA* dirtyRegion) = 0;
  virtual HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type,
                                IDirect3DSurface8** backBuffer) = 0;
  virtual HRESULT CreateTexture(UINT width, UINT height, UINT levels, DWORD usage,
                                D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) = 0;
  virtual HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                     IDirect3DVertexBuffer8** buffer) = 0;
  virtual HRESULT CreateImageSurface(UINT width, UINT height, D3DFORMAT format,
                                     IDirect3DSurface8** surface) = 0;
  // Draw calls belong between this and a matching EndScene.
  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  virtual HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR colour, float z,
                        DWORD stencil) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT8* viewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT8* viewport) = 0;
  // Every state travels as a DWORD, and the enumerations above convert to it without a cast.
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) = 0;
  virtual HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) = 0;
  virtual HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type,
                                       DWORD value) = 0;
  // startVertex counts vertices and primitiveCount counts primitives: a triangle list from 4 with
  // a count of 2 reads vertices 4 to 9.
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT startVertex, UINT primitiveCount) = 0;
  // The stride is in bytes and should equal the size of the vertex that the format bits describe.
  virtual HRESULT SetStreamSource(UINT stream, IDirect3DVertexBuffer8* buffer, UINT stride) = 0;
  // In Direct3D 8 the handle may be a combination of D3DFVF bits, which selects fixed-function
  // vertex processing.
  virtual HRESULT SetVertexShader(DWORD handle) = 0;
};

struct IDirect3D8 : IUnknown {
  virtual UINT GetAdapterCount() = 0;
  virtual HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* mode) = 0;
  virtual HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) = 0;
  virtual HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focusWindow,
                               DWORD behaviorFlags, D3DPRESENT_PARAMETERS* params,
                               IDirect3DDevice8** device) = 0;
};

// Plain pointers: copying one adds no reference, and letting one go out of scope releases none.
typedef IDirect3D8* LPDIRECT3D8;
typedef IDirect3DDevice8* LPDIRECT3DDEVICE8;
typedef IDirect3DTexture8* LPDIRECT3DTEXTURE8;
typedef IDirect3DSurface8* LPDIRECT3DSURFACE8;
typedef IDirect3DVertexBuffer8* LPDIRECT3DVERTEXBUFFER8;

// Callers pass D3D_SDK_VERSION. The returned object is owned by the caller and given up with
// Release.
IDirect3D8* Direct3DCreate8(UINT sdkVersion);
