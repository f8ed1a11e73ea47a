// The software rasterizer: exact spans from integer edge functions, attributes from plane
// equations stepped in fixed point along each span.
#include "platform/d3d/software_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::d3d {
namespace {

// Draws triangle lists into a 32-bit target and fills rectangles. RasterizeTriangles bounds the
// clip to the target and decides once whether the pipeline fits the fast path; RasterizeOne then
// snaps a triangle, cuts each row to a span with three Edges and evaluates Planes at the span's
// start. Fast spans go through ModulateBlendSpan and BlendRun, the others pixel by pixel through
// Sampler, Combine and BlendGeneral. Both routes are meant to give the same pixels, so a change to
// rounding or wrapping in one belongs in the other too.
constexpr int kSubpixel = 256;            // vertices snap to 1/256 pixel
// Also keeps the integer arithmetic in range: 2e6 pixels are 5.12e8 snapped units, so a product of
// two differences stays near 1e18, within int64_t.
constexpr double kCoordinateLimit = 2e6;  // pixels; farther triangles are not drawn
constexpr double kTexelOne = 65536.0;     // texel coordinates in 16.16 fixed point

// Division truncates toward zero, so a negative inexact quotient needs one less: -1 / 256 gives 0,
// while the floor is -1.
int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// E(X, Y) = dx * (Y - py) - dy * (X - px) in snapped units; the interior is E > 0 once the
// triangle is wound clockwise on screen (y down). A pixel centre on the edge belongs to the
// triangle when the edge is a top edge (horizontal, going right) or a left edge (going up).
struct Edge {
  int64_t dx, dy, px, py, bias;
  Edge(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
      : dx(x1 - x0), dy(y1 - y0), px(x0), py(y0) {
    bool topLeft = dy < 0 || (dy == 0 && dx > 0);
    // E is an integer, so taking 1 off turns the test E >= 0 into E > 0. Two triangles on either
    // side of an edge run along it in opposite directions, so exactly one of them owns a pixel
    // centre that lies on it.
    bias = topLeft ? 0 : -1;
  }
  // Narrows [first, last] to the pixels of row y (in pixels) inside this edge.
  void Clip(int64_t y, int64_t& first, int64_t& last) const {
    int64_t c = dx * (y * kSubpixel - py) + dy * px + bias;  // E(i) = c - dy * 256 * i >= 0
    // A horizontal edge keeps or rejects the whole row. With clockwise winding, an edge going down
    // bounds the span on the right and one going up bounds it on the left.
    if (dy == 0) {
      if (c < 0) last = first - 1;
    } else if (dy > 0) {
      // With c = 1000 and dy = 2 the last pixel is 1: E(1) = 488, but E(2) = -24.
      last = std::min(last, FloorDiv(c, dy * kSubpixel));
    } else {
      first = std::max(first, CeilDiv(-c, -dy * kSubpixel));
    }
  }
};

// An attribute's plane over the triangle: a(x, y) = a0 + dx * (x - x0) + dy * (y - y0).
struct Plane {
  double a0 = 0, dx = 0, dy = 0;
  double At(double x, double y, double x0, double y0) const {
    return a0 + dx * (x - x0) + dy * (y - y0);
  }
};

// Finds the plane through an attribute's values at the three corners. area is twice the signed
// area and must not be 0. Corners (0,0), (4,0), (0,4) give area 16, and values 0, 8, 0 on them
// give dx = 2 and dy = 0.
struct Setup {
  double x0, y0, x1, y1, x2, y2, area;
  Plane Make(double a0, double a1, double a2) const {
    Plane p;
    p.a0 = a0;
    p.dx = ((a1 - a0) * (y2 - y0) - (a2 - a0) * (y1 - y0)) / area;
    p.dy = ((a2 - a0) * (x1 - x0) - (a1 - a0) * (x2 - x0)) / area;
    return p;
  }
};

uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

[[gnu::always_inline]] inline uint32_t Modulate(uint32_t a, uint32_t b) {
  return MulDiv255(a >> 24, b >> 24) << 24 | MulDiv255(Channel(a, 16), Channel(b, 16)) << 16 |
         MulDiv255(Channel(a, 8), Channel(b, 8)) << 8 | MulDiv255(a & 0xFF, b & 0xFF);
}

// Only the low four bits pick the source; whatever is not D3DTA_TEXTURE, D3DTA_CURRENT included,
// reads the diffuse colour.
uint32_t Argument(DWORD argument, uint32_t texel, uint32_t diffuse) {
  return (argument & 0x0F) == D3DTA_TEXTURE ? texel : diffuse;
}

uint32_t Operate(DWORD op, uint32_t arg1, uint32_t arg2, uint32_t fallback) {
  switch (op) {
    case D3DTOP_SELECTARG1:
      return arg1;
    case D3DTOP_SELECTARG2:
      return arg2;
    case D3DTOP_MODULATE:
      return Modulate(arg1, arg2);
    default:
      return fallback;
  }
}

// The texture stage: colour and alpha operations on the texel and the diffuse colour. A disabled
// colour operation switches the whole stage off and leaves the diffuse colour.
uint32_t Combine(const PixelPipeline& p, uint32_t texel, uint32_t diffuse) {
  if (p.colorOp == D3DTOP_DISABLE) return diffuse;
  uint32_t colour = Operate(p.colorOp, Argument(p.colorArg1, texel, diffuse),
                            Argument(p.colorArg2, texel, diffuse), diffuse);
  uint32_t alpha = p.alphaOp == D3DTOP_DISABLE
                       ? diffuse
                       : Operate(p.alphaOp, Argument(p.alphaArg1, texel, diffuse),
                                 Argument(p.alphaArg2, texel, diffuse), diffuse);
  return (colour & 0x00FFFFFF) | (alpha & 0xFF000000);
}

// Gives a weight from 0 to 255. For a factor not listed, BlendGeneral passes 255 for the source
// and 0 for the target, so the source replaces the target.
uint32_t Factor(DWORD blend, uint32_t src, uint32_t dst, int shift, uint32_t fallback) {
  switch (blend) {
    case D3DBLEND_ZERO: return 0;
    case D3DBLEND_ONE: return 255;
    case D3DBLEND_SRCCOLOR: return Channel(src, shift);
    case D3DBLEND_INVSRCCOLOR: return 255 - Channel(src, shift);
    case D3DBLEND_SRCALPHA: return src >> 24;
    case D3DBLEND_INVSRCALPHA: return 255 - (src >> 24);
    case D3DBLEND_DESTALPHA: return dst >> 24;
    case D3DBLEND_INVDESTALPHA: return 255 - (dst >> 24);
    case D3DBLEND_DESTCOLOR: return Channel(dst, shift);
    case D3DBLEND_INVDESTCOLOR: return 255 - Channel(dst, shift);
    default: return fallback;
  }
}

uint32_t BlendGeneral(const PixelPipeline& p, uint32_t src, uint32_t dst) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Source 200 at alpha 128 over target 100, blended source-alpha, sums to 200 * 128 + 100 * 127
    // = 38300 and gives 150. With both factors one, 200 and 100 would give 300, so the result is
    // capped at 255.
    uint32_t sum = Channel(src, shift) * Factor(p.srcBlend, src, dst, shift, 255) +
                   Channel(dst, shift) * Factor(p.destBlend, src, dst, shift, 0);
    out |= std::min<uint32_t>((sum + 127) / 255, 255) << shift;
  }
  return out;
}

// Reads the single texel under a 16.16 coordinate and wraps in both directions. The shift rounds
// down, so -0.5 falls in texel -1, which wraps to the last one. Power-of-two sizes wrap by mask;
// others take the remainder and correct its sign: at width 6, -1 % 6 is -1 and becomes 5.
class Sampler {
 public:
  explicit Sampler(const RasterTexture& texture)
      : texels_(texture.texels),
        width_(texture.width),
        height_(texture.height),
        pow2_((width_ & (width_ - 1)) == 0 && (height_ & (height_ - 1)) == 0),
        forceAlpha_(texture.opaque ? 0xFF000000u : 0u) {}

  // The texels of one row, for spans along which v does not change.
  const uint32_t* Row(int64_t t) const {
    int64_t y = t >> 16;
    y = pow2_ ? (y & (height_ - 1)) : ((y % height_) + height_) % height_;
    // Unlike operator(), a row gives the texels as stored, without the forced alpha, so its user
    // must add that.
    return texels_ + y * width_;
  }
  [[gnu::always_inline]] int64_t Column(int64_t s) const {
    int64_t x = s >> 16;
    return pow2_ ? (x & (width_ - 1)) : ((x % width_) + width_) % width_;
  }
  int64_t Width() const { return width_; }
  bool Opaque() const { return forceAlpha_ != 0; }

  [[gnu::always_inline]] uint32_t operator()(int64_t s, int64_t t) const {
    int64_t x = s >> 16, y = t >> 16;
    if (pow2_) {
      x &= width_ - 1;
      y &= height_ - 1;
    } else {
      x %= width_;
      y %= height_;
      if (x < 0) x += width_;
      if (y < 0) y += height_;
    }
    return texels_[y * width_ + x] | forceAlpha_;
  }

 private:
  const uint32_t* texels_;
  int64_t width_, height_;
  bool pow2_;
  uint32_t forceAlpha_;
};

// Says which channels the diffuse colour can change: none, alpha alone, or all. It is a template
// argument, so the choice is made once per span and not per pixel.
enum class DiffuseKind { White, AlphaOnly, Full };

typedef uint8_t U8x8 __attribute__((vector_size(8)));
typedef uint16_t U16x8 __attribute__((vector_size(16)));

// Rounded a * b / 255 without a division, for lanes of at most 255. The largest intermediates, 255
// * 255 + 128 = 65153 and then 65407, still fit 16 bits.
[[gnu::always_inline]] inline U16x8 MulDiv255(U16x8 a, U16x8 b) {
  U16x8 t = a * b + 128;
  return (t + (t >> 8)) >> 8;
}

// Texels modulated by the diffuse colour and blended source-alpha over a run of pixels, two
// pixels at a time in 16-bit lanes: each channel src * a + dst * (255 - a) rounded, as
// BlendGeneral computes it for these factors.
template <DiffuseKind kind>
void BlendRun(uint32_t* out, const uint32_t* texels, int count, U16x8 diffuse, U16x8 forceAlpha) {
  // Lanes 3 and 7 hold the alpha bytes. AlphaOnly keeps the other lanes as they are, since its
  // diffuse colour channels are 255 and would not change them.
  const U16x8 colourLanes = {0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0};
  auto pair = [&](const uint32_t* src, uint32_t* dst) {
    U8x8 s8, d8;
    std::memcpy(&s8, src, 8);
    std::memcpy(&d8, dst, 8);
    U16x8 s = __builtin_convertvector(s8, U16x8) | forceAlpha;
    U16x8 d = __builtin_convertvector(d8, U16x8);
    if constexpr (kind == DiffuseKind::Full) {
      s = MulDiv255(s, diffuse);
    } else if constexpr (kind == DiffuseKind::AlphaOnly) {
      s = (s & colourLanes) | (MulDiv255(s, diffuse) & ~colourLanes);
    }
    U16x8 a = __builtin_shufflevector(s, s, 3, 3, 3, 3, 7, 7, 7, 7);
    // The two weights add up to 255, so the sum is at most 65025 + 128 and cannot overflow a lane.
    U16x8 x = s * a + d * (255 - a) + 128;
    x = (x + (x >> 8)) >> 8;
    U8x8 r = __builtin_convertvector(x, U8x8);
    std::memcpy(dst, &r, 8);
  };
  int k = 0;
  for (; k + 2 <= count; k += 2) pair(texels + k, out + k);
  // An odd last pixel goes through a padded copy, so nothing past the end of the span is read or
  // written.
  if (k < count) {
    uint32_t src[2] = {texels[k], 0}, dst[2] = {out[k], 0};
    pair(src, dst);
    out[k] = dst[0];
  }
}

// The game's path: texel modulated by one diffuse colour, blended source-alpha over the target.
// A span along one texture row at one texel per pixel blends straight from the texture.
template <DiffuseKind kind>
void ModulateBlendSpan(uint32_t* out, int count, const Sampler& sample, int64_t s, int64_t t,
                       int64_t ds, int64_t dt, uint32_t diffuse) {
  U16x8 lanes = {};
  for (int i = 0; i < 8; ++i) lanes[i] = static_cast<uint16_t>((diffuse >> (8 * (i % 4))) & 0xFF);
  U16x8 force = {};
  if (sample.Opaque()) force[3] = force[7] = 0xFF;
  // Bounds the stack buffer; a longer span takes several turns, with s and t carried from one to
  // the next.
  constexpr int kRun = 256;
  uint32_t gathered[kRun];
  const uint32_t* row = dt == 0 ? sample.Row(t) : nullptr;
  for (int done = 0; done < count;) {
    int n = std::min(kRun, count - done);
    // At one texel per pixel a run is contiguous in memory unless it crosses the row's end: at
    // width 512, a run of 256 from column 100 fits, while one from column 300 would wrap and is
    // gathered below instead.
    if (row && ds == 65536) {
      int64_t first = sample.Column(s);
      if (first + n <= sample.Width()) {
        BlendRun<kind>(out + done, row + first, n, lanes, force);
        done += n;
        s += ds * n;
        continue;
      }
    }
    if (row) {
      for (int k = 0; k < n; ++k, s += ds) gathered[k] = row[sample.Column(s)];
    } else {
      for (int k = 0; k < n; ++k, s += ds, t += dt) gathered[k] = sample(s, t);
    }
    BlendRun<kind>(out + done, gathered, n, lanes, force);
    done += n;
  }
}

// Either order will do, since the product is the same. D3DTA_CURRENT counts as diffuse, as it does
// in Argument. The comparisons are exact, so an argument with further bits set takes the general
// route.
bool IsModulateOfTextureAndDiffuse(DWORD op, DWORD arg1, DWORD arg2) {
  auto diffuse = [](DWORD a) { return a == D3DTA_DIFFUSE || a == D3DTA_CURRENT; };
  return op == D3DTOP_MODULATE && ((arg1 == D3DTA_TEXTURE && diffuse(arg2)) ||
                                   (arg2 == D3DTA_TEXTURE && diffuse(arg1)));
}

// Must run before the coordinates reach llround, whose result for NaN, infinity or a value out of
// range is unspecified.
bool Finite(const RasterVertex& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.u) && std::isfinite(v.v) &&
         std::fabs(v.x) < kCoordinateLimit && std::fabs(v.y) < kCoordinateLimit;
}

// Both rectangles must already lie inside the target, since pixels are written without a further
// check. clip fixes where a span's attributes start; scissor decides which of its pixels are
// written.
void RasterizeOne(const RasterTarget& target, const PixelRect& clip, const PixelRect& scissor,
                  const RasterTexture& texture, const PixelPipeline& pipeline, bool fastPath,
                  RasterVertex a, RasterVertex b, RasterVertex c) {
  if (!Finite(a) || !Finite(b) || !Finite(c)) return;
  int64_t X[3], Y[3];
  const RasterVertex* v[3] = {&a, &b, &c};
  for (int i = 0; i < 3; ++i) {
    X[i] = std::llround(static_cast<double>(v[i]->x) * kSubpixel);
    Y[i] = std::llround(static_cast<double>(v[i]->y) * kSubpixel);
  }
  int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
  // Corners on one line enclose nothing, and Setup::Make would divide by zero.
  if (area == 0) return;
  if (area < 0) {  // wind clockwise
    std::swap(X[1], X[2]);
    std::swap(Y[1], Y[2]);
    // The vertices swap along with the coordinates, so v[i] still gives the attributes of corner
    // i.
    std::swap(v[1], v[2]);
  }
  Edge edges[3] = {Edge(X[0], Y[0], X[1], Y[1]), Edge(X[1], Y[1], X[2], Y[2]),
                   Edge(X[2], Y[2], X[0], Y[0])};

  int64_t minX = std::min({X[0], X[1], X[2]}), maxX = std::max({X[0], X[1], X[2]});
  int64_t minY = std::min({Y[0], Y[1], Y[2]}), maxY = std::max({Y[0], Y[1], Y[2]});
  // Rows are set up each on its own, so the scissor may drop whole rows.
  int64_t rowFirst = std::max<int64_t>(scissor.top, CeilDiv(minY, kSubpixel));
  // Pixel centres lie at whole coordinates, so a triangle from y = 0.5 to 3.2 can cover only rows
  // 1 to 3.
  int64_t rowLast = std::min<int64_t>(scissor.bottom - 1, FloorDiv(maxY, kSubpixel));
  // Columns are bounded by clip and not by scissor, because the attributes are evaluated at the
  // first of them.
  int64_t colFirst = std::max<int64_t>(clip.left, CeilDiv(minX, kSubpixel));
  int64_t colLast = std::min<int64_t>(clip.right - 1, FloorDiv(maxX, kSubpixel));
  if (rowFirst > rowLast || colFirst > colLast) return;

  Setup setup{X[0] / 256.0, Y[0] / 256.0, X[1] / 256.0, Y[1] / 256.0,
              X[2] / 256.0, Y[2] / 256.0, 0};
  setup.area = (setup.x1 - setup.x0) * (setup.y2 - setup.y0) -
               (setup.x2 - setup.x0) * (setup.y1 - setup.y0);

  bool textured = texture.texels != nullptr;
  Plane uPlane, vPlane;
  if (textured) {
    // Wrapping makes whole turns of u and v invisible; take them out to keep the fixed-point
    // coordinates small.
    double uBase = std::floor(std::min({v[0]->u, v[1]->u, v[2]->u}));
    // Values from -0.25 to 0.75 become 0.75 to 1.75, which at a height of 64 are texels 48 to 112.
    double vBase = std::floor(std::min({v[0]->v, v[1]->v, v[2]->v}));
    double w = texture.width, h = texture.height;
    uPlane = setup.Make((v[0]->u - uBase) * w, (v[1]->u - uBase) * w, (v[2]->u - uBase) * w);
    vPlane = setup.Make((v[0]->v - vBase) * h, (v[1]->v - vBase) * h, (v[2]->v - vBase) * h);
    double extent = 65536.0;
    for (int i = 0; i < 3; ++i)
      if (std::fabs((v[i]->u - uBase) * w) > extent || std::fabs((v[i]->v - vBase) * h) > extent)
        return;
  }
  bool flat = a.diffuse == b.diffuse && b.diffuse == c.diffuse;
  Plane colour[4];
  if (!flat)
    for (int ch = 0; ch < 4; ++ch)
      colour[ch] = setup.Make(Channel(v[0]->diffuse, ch * 8), Channel(v[1]->diffuse, ch * 8),
                              Channel(v[2]->diffuse, ch * 8));

  DiffuseKind kind = a.diffuse == 0xFFFFFFFF              ? DiffuseKind::White
                     : (a.diffuse & 0x00FFFFFF) == 0x00FFFFFF ? DiffuseKind::AlphaOnly
                                                              : DiffuseKind::Full;
  bool fast = fastPath && textured && flat;
  Sampler sample(texture);
  const uint32_t white = 0xFFFFFFFF;

  for (int64_t y = rowFirst; y <= rowLast; ++y) {
    int64_t first = colFirst, last = colLast;
    for (const Edge& e : edges) e.Clip(y, first, last);
    if (first > last) continue;
    // A span's attributes start at its first pixel within the clip and step from there; the
    // scissor only skips pixels, stepping over them exactly, so every pixel it keeps gets the
    // value a draw without it gives.
    const int64_t skipped = std::max<int64_t>(scissor.left - first, 0);
    // With first 10, last 20 and a scissor of [14, 18), skipped is 4, shownLast 17 and count 4.
    const int64_t shownLast = std::min<int64_t>(last, scissor.right - 1);
    if (first + skipped > shownLast) continue;
    uint32_t* out = target.pixels + y * static_cast<int64_t>(target.stride) + first + skipped;
    int count = static_cast<int>(shownLast - first - skipped + 1);
    double fx = static_cast<double>(first), fy = static_cast<double>(y);
    int64_t s = 0, t = 0, ds = 0, dt = 0;
    if (textured) {
      s = std::llround(uPlane.At(fx, fy, setup.x0, setup.y0) * kTexelOne);
      t = std::llround(vPlane.At(fx, fy, setup.x0, setup.y0) * kTexelOne);
      ds = std::llround(uPlane.dx * kTexelOne);
      dt = std::llround(vPlane.dx * kTexelOne);
      s += skipped * ds;
      t += skipped * dt;
    }
    if (fast) {
      switch (kind) {
        case DiffuseKind::White:
          ModulateBlendSpan<DiffuseKind::White>(out, count, sample, s, t, ds, dt, a.diffuse);
          break;
        case DiffuseKind::AlphaOnly:
          ModulateBlendSpan<DiffuseKind::AlphaOnly>(out, count, sample, s, t, ds, dt, a.diffuse);
          break;
        case DiffuseKind::Full:
          ModulateBlendSpan<DiffuseKind::Full>(out, count, sample, s, t, ds, dt, a.diffuse);
          break;
      }
      continue;
    }
    int64_t cc[4] = {}, dc[4] = {};
    if (!flat)
      for (int ch = 0; ch < 4; ++ch) {
        cc[ch] = std::llround(colour[ch].At(fx, fy, setup.x0, setup.y0) * kTexelOne);
        dc[ch] = std::llround(colour[ch].dx * kTexelOne);
        cc[ch] += skipped * dc[ch];
      }
    for (int k = 0; k < count; ++k) {
      uint32_t diffuse = a.diffuse;
      if (!flat) {
        diffuse = 0;
        for (int ch = 0; ch < 4; ++ch) {
          // Adding half rounds to the nearest value. The clamp catches a step that drifts below 0
          // or above 255, which would otherwise spill into the neighbouring channels.
          int64_t value = std::clamp<int64_t>((cc[ch] + 0x8000) >> 16, 0, 255);
          diffuse |= static_cast<uint32_t>(value) << (ch * 8);
          cc[ch] += dc[ch];
        }
      }
      uint32_t texel = textured ? sample(s, t) : white;
      s += ds;
      t += dt;
      uint32_t src = Combine(pipeline, texel, diffuse);
      out[k] = pipeline.blend ? BlendGeneral(pipeline, src, out[k]) : src;
    }
  }
}

}  // namespace

void RasterizeTriangles(const RasterTarget& target, const PixelRect& clip,
                        const RasterTexture& texture, const PixelPipeline& pipeline,
                        const RasterVertex* vertices, size_t count) {
  RasterizeTriangles(target, clip, clip, texture, pipeline, vertices, count);
}

void RasterizeTriangles(const RasterTarget& target, const PixelRect& clip, const PixelRect& scissor,
                        const RasterTexture& texture, const PixelPipeline& pipeline,
                        const RasterVertex* vertices, size_t count) {
  // Cutting the clip to the target here is what keeps the writes in RasterizeOne inside its
  // memory.
  PixelRect bounds{std::max(clip.left, 0), std::max(clip.top, 0),
                   std::min(clip.right, target.width), std::min(clip.bottom, target.height)};
  if (!target.pixels || bounds.left >= bounds.right || bounds.top >= bounds.bottom) return;
  const PixelRect kept = Intersection(bounds, scissor);
  if (kept.Empty()) return;
  // BlendRun has these factors and operations built in, so a pipeline that differs in one of them
  // must take the general route.
  bool fastPath = pipeline.blend && pipeline.srcBlend == D3DBLEND_SRCALPHA &&
                  pipeline.destBlend == D3DBLEND_INVSRCALPHA &&
                  IsModulateOfTextureAndDiffuse(pipeline.colorOp, pipeline.colorArg1,
                                                pipeline.colorArg2) &&
                  IsModulateOfTextureAndDiffuse(pipeline.alphaOp, pipeline.alphaArg1,
                                                pipeline.alphaArg2);
  for (size_t i = 0; i < count; ++i)
    RasterizeOne(target, bounds, kept, texture, pipeline, fastPath, vertices[3 * i],
                 vertices[3 * i + 1], vertices[3 * i + 2]);
}

// Overwrites the pixels, alpha included, without blending. The part outside the target is cut off,
// and a rectangle with no rows or columns left writes nothing.
void FillRect(const RasterTarget& target, const PixelRect& rect, uint32_t colour) {
  int left = std::max(rect.left, 0), right = std::min(rect.right, target.width);
  int top = std::max(rect.top, 0), bottom = std::min(rect.bottom, target.height);
  if (!target.pixels || left >= right) return;
  for (int y = top; y < bottom; ++y) {
    uint32_t* row = target.pixels + static_cast<int64_t>(y) * target.stride;
    std::fill(row + left, row + right, colour);
  }
}

}  // namespace platform::d3d
