// The reference device: the software rasterizer on a back buffer in memory, shown through the
// window's SDL surface. It needs no display, so it also runs on SDL's dummy video driver.
#include "platform/d3d/device_types.h"
#include "platform/d3d/presenter.h"
#include "platform/user/sdl_bridge.h"

namespace platform::d3d {
namespace {

class ReferenceDevice final : public DeviceBase {
 public:
  explicit ReferenceDevice(D3DDEVTYPE type) : DeviceBase(type) {}

 protected:
  HRESULT PrepareTarget() override { return D3D_OK; }

  void ClearTarget(const PixelRect& rect, D3DCOLOR colour) override {
    FillRect(Target(), rect, colour);
  }

  void DrawTriangles(const RasterVertex* vertices, size_t triangles, Texture* texture,
                     const PixelPipeline& pipeline, const PixelRect& clip,
                     const PixelRect& scissor) override {
    RasterTexture source;
    if (texture) {
      const Image& image = texture->Pixels();
      source.texels = image.pixels.data();
      source.width = static_cast<int>(image.width);
      source.height = static_cast<int>(image.height);
      source.opaque = image.format == D3DFMT_X8R8G8B8;
    }
    RasterizeTriangles(Target(), clip, scissor, source, pipeline, vertices, triangles);
  }

  HRESULT PresentTarget(const PixelRect* damage) override {
    // A window the video driver cannot show is not an error: the frame stays readable.
    if (SDL_Window* window = detail::SdlWindowOf(window_))
      PresentToWindowSurface(window, backBuffer_, damage);
    return D3D_OK;
  }

 private:
  RasterTarget Target() {
    return {backBuffer_.pixels.data(), static_cast<int>(backBuffer_.width),
            static_cast<int>(backBuffer_.height), static_cast<int>(backBuffer_.width)};
  }
};

}  // namespace

DeviceBase* NewReferenceDevice(D3DDEVTYPE reportedType) {
  return new ReferenceDevice(reportedType);
}

}  // namespace platform::d3d
