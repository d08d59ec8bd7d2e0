#pragma once
// The engine's renderer on an SdlCanvas. Textures are uploaded to the SDL
// renderer the first time they are drawn and keep their handle; a picture
// drawn upright goes through a (scaled) copy, a rotated or skewed one
// through textured triangles. Points map to canvas pixels (y flipped); the
// frame starts black.
#include <memory>
#include <vector>

#include "backends/sdl/SdlCanvas.h"
#include "engine/render/Renderer.h"

struct SDL_Texture;

namespace engine {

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
    int drawCallCount() const { return drawCalls_; }

private:
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    SDL_Texture* textureFor(const Texture& texture);
    Vec2 toPixels(Vec2 points) const;
    PixelRect toPixelRect(const Rect& points) const;
    void applyClip();

    std::shared_ptr<SdlCanvas> canvas_;
    float scaleX_ = 1, scaleY_ = 1;
    std::vector<PixelRect> clips_;
    int uploads_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
