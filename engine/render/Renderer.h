#pragma once
// What nodes draw with. The SDL backend draws into a window or an offscreen
// surface; the null backend draws nothing (logic tests, benchmarks of the
// frame walk). Coordinates are engine points (origin bottom left), which the
// backend maps to pixels.
#include "engine/base/Geometry.h"

namespace engine {

class Texture;
struct PerspectiveQuad;

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual void beginFrame(Size windowPoints) = 0;
    virtual void endFrame() = 0;
    // False for the null backend: the director then skips the drawing walk.
    virtual bool draws() const { return true; }
    // Draw calls the backend made for the last frame (0 where it does not count).
    virtual int drawCallCount() const { return 0; }

    // A picture region (source in texture pixels, origin at the picture's top
    // left) mapped onto the quad with corners bottom-left, bottom-right,
    // top-right, top-left in points; the source's top-left lands on the quad's
    // top-left corner. `modulate` multiplies the picture (tint and opacity).
    virtual void drawTexture(const Texture& texture, const Rect& sourcePixels, const Vec2 (&quad)[4],
                             Color4F modulate) = 0;
    // The same for a quad seen in perspective (PerspectiveQuad): the picture
    // is mapped so that straight lines stay straight and the far side is
    // drawn smaller. Software renderers draw it as a grid of
    // kPerspectiveCells x kPerspectiveCells plain quads, which departs from
    // the exact mapping by less than a pixel at card sizes; a GPU renderer
    // maps it exactly.
    static constexpr int kPerspectiveCells = 16;
    virtual void drawTexturePerspective(const Texture& texture, const Rect& sourcePixels,
                                        const PerspectiveQuad& quad, Color4F modulate);
    // A filled convex polygon in points.
    virtual void fillPolygon(const Vec2* points, int count, Color4F color) = 0;
    // Restrict drawing to a rectangle in points (nested clips intersect).
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;
};

class NullRenderer : public Renderer {
public:
    void beginFrame(Size) override {}
    void endFrame() override {}
    bool draws() const override { return false; }
    void drawTexture(const Texture&, const Rect&, const Vec2 (&)[4], Color4F) override {}
    void fillPolygon(const Vec2*, int, Color4F) override {}
    void pushClip(const Rect&) override {}
    void popClip() override {}
};

}  // namespace engine
