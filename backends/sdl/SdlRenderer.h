#pragma once
// The engine's renderer on an SdlCanvas. A picture drawn upright is drawn
// from its own pixels into the frame (FramePixels), stretched once per size
// it is drawn at (the stretched copy is kept); a flipped one goes through
// SDL's renderer, a rotated or skewed one through its textured triangles,
// from an SDL texture made the first time it is needed. Points map to canvas
// pixels (y flipped); the frame starts black.
//
// CPU pixels: this renderer draws from them, so every picture it draws keeps
// them (one copy, as decoded: no converted copy beside it); a picture that
// let them go for another renderer reads them back when first drawn here.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/sdl/FramePixels.h"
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
    // Copies made so far for drawing (stretched copies and SDL textures), and
    // draw calls of the last frame.
    int uploadCount() const { return uploads_; }
    int drawCallCount() const override { return drawCalls_; }

private:
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    SdlTextureHandle* handleFor(const Texture& texture);
    SDL_Texture* upload(const std::uint8_t* rgba, int width, int height, int pitch, const std::string& name);
    // The SDL texture of the whole picture, made the first time it is needed.
    SDL_Texture* wholeTexture(const Texture& texture, SdlTextureHandle& handle);
    // The picture region stretched to width x height once, reused while drawn at that size.
    const Image* scaledCopy(const Texture& texture, SdlTextureHandle& handle, const SDL_Rect& source, int width,
                            int height);
    // Draws `source` of the picture at `target` (same size) into the frame,
    // within the clip; false when the frame's pixels cannot be reached.
    bool drawRows(const Image& image, SDL_Rect source, SDL_Rect target, FrameModulate modulate, bool blend);
    // Fills `target`, within the clip, with one RGBA colour (memory order) as a picture of it would draw.
    bool fillRows(std::uint32_t rgba, SDL_Rect target, FrameModulate modulate, bool blend);
    // The frame's rows at the part of `target` within the frame and the clip
    // (`visible`, empty when none), SDL's queued drawing flushed first.
    std::optional<FrameRows> frameRowsAt(const SDL_Rect& target, SDL_Rect& visible);
    Vec2 toPixels(Vec2 points) const;
    PixelRect toPixelRect(const Rect& points) const;
    void applyClip();

    std::shared_ptr<SdlCanvas> canvas_;
    float scaleX_ = 1, scaleY_ = 1;
    std::vector<PixelRect> clips_;
    int uploads_ = 0;
    int drawCalls_ = 0;
    std::uint64_t frame_ = 0;
    bool sdlDrew_ = false;  // SDL's renderer drew since its queue was last flushed
    std::vector<std::uint32_t> fillRow_;  // kept between fills
};

}  // namespace engine
