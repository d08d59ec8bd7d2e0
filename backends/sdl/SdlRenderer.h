#pragma once
// The engine's renderer on an SdlCanvas. Textures are uploaded to the SDL
// renderer the first time they are drawn and keep their handle; a picture
// drawn upright is copied (stretched once per size it is drawn at, then the
// stretched copy is kept), a rotated or skewed one goes through textured
// triangles. Points map to canvas pixels (y flipped); the
// frame starts black.
//
// CPU pixels: the renderer needs a picture's pixels for its upload and for
// its stretched copies. A picture that can read its file again lets them go
// at the end of the frame that uploaded it, unless it was drawn stretched
// (then it keeps them for the sizes to come); a stretched draw of a picture
// without pixels reads them back first. Text pictures keep theirs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/SdlCanvas.h"
#include "engine/render/Renderer.h"

struct SDL_Rect;
struct SDL_Texture;

namespace engine {

class SdlTextureHandle;

class SdlRenderer : public Renderer {
public:
    explicit SdlRenderer(std::shared_ptr<SdlCanvas> canvas);

    void beginFrame(Size windowPoints) override;
    void endFrame() override;
    void drawTexture(const Texture& texture, const Rect& sourcePixels, const Vec2 (&quad)[4],
                     Color4F modulate) override;
    void fillPolygon(const Vec2* points, int count, Color4F color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    const std::shared_ptr<SdlCanvas>& canvas() const { return canvas_; }
    // Textures uploaded so far, and draw calls of the last frame.
    int uploadCount() const { return uploads_; }
    int drawCallCount() const override { return drawCalls_; }

private:
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    SdlTextureHandle* handleFor(const Texture& texture);
    SDL_Texture* upload(const std::uint8_t* rgba, int width, int height, int pitch, const std::string& name);
    // The picture region stretched to width x height once, reused while drawn at that size.
    SDL_Texture* scaledCopy(const Texture& texture, SdlTextureHandle& handle, const SDL_Rect& source, int width,
                            int height);
    Vec2 toPixels(Vec2 points) const;
    PixelRect toPixelRect(const Rect& points) const;
    void applyClip();

    std::shared_ptr<SdlCanvas> canvas_;
    float scaleX_ = 1, scaleY_ = 1;
    std::vector<PixelRect> clips_;
    int uploads_ = 0;
    int drawCalls_ = 0;
    std::uint64_t frame_ = 0;
    std::vector<const Texture*> uploadedThisFrame_;
};

}  // namespace engine
