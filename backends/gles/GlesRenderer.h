#pragma once
// The engine's renderer on OpenGL ES 2.0, drawing into whatever context is
// current on the calling thread (a GL surface view's, an SDL window's, an
// EGL pbuffer's); it never makes a window or a context itself. Quads and
// polygons go into one vertex list; consecutive draws that share a program
// and a texture are sent as one draw call. A texture is uploaded the first
// time it is drawn and keeps its handle until the texture goes or the
// context is lost; a picture file lets its CPU pixels go after the upload
// and reads the file again for the next one. Blending and pixel snapping
// follow the software renderer, so both draw the same picture.
#include <GLES2/gl2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "backends/gles/GlesProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class GlesTextureHandle;

class GlesRenderer : public Renderer {
public:
    // The size of the surface drawn into (the default framebuffer of the
    // current context). Builds the shaders at once.
    GlesRenderer(int widthPixels, int heightPixels);
    ~GlesRenderer() override;
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // False when the shaders did not build (the log says why): nothing is drawn.
    bool isReady() const { return textured_.isBuilt() && coloured_.isBuilt(); }
    // The surface drawn into has a new size in pixels (from the next frame).
    void resize(int widthPixels, int heightPixels) {
        width_ = widthPixels;
        height_ = heightPixels;
    }
    int width() const { return width_; }
    int height() const { return height_; }

    // Called at the end of each frame after drawing (a window swaps buffers here).
    void setPresent(std::function<void()> present) { present_ = std::move(present); }
    // Keeps a copy of each frame, read back before it is presented: after a
    // swap the drawn buffer is gone, and a screenshot needs it.
    void setKeepFrames(bool keep) { keepFrames_ = keep; }

    // The old context and every object in it are gone; a new one is current.
    // Builds the shaders again and uploads every texture the texture cache
    // holds (their files read again); other textures (rendered text, which
    // keeps its pixels) upload when next drawn.
    void contextRecreated();

    void beginFrame(Size windowPoints) override;
    void endFrame() override;
    void drawTexture(const Texture& texture, const Rect& sourcePixels, const Vec2 (&quad)[4],
                     Color4F modulate) override;
    // Exact: each corner's depth goes to the GPU, which maps the picture in perspective.
    void drawTexturePerspective(const Texture& texture, const Rect& sourcePixels, const PerspectiveQuad& quad,
                                Color4F modulate) override;
    void fillPolygon(const Vec2* points, int count, Color4F color) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

    // The last frame (kept, or read back now), opaque RGBA rows from the top.
    Image snapshot();
    // Textures uploaded so far (re-uploads after a lost context included),
    // and draw calls of the last frame.
    int uploadCount() const { return uploads_; }
    int drawCallCount() const override { return drawCalls_; }

    // Shared by the renderer and its texture handles: a handle frees its GL
    // texture only while the context it was made in is still the live one.
    struct Context {
        std::uint64_t generation = 1;
    };

private:
    // Clip-space position (x, y already multiplied by w), w, texture and colour.
    struct Vertex {
        float x, y, w, u, v, r, g, b, a;
    };
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
    };
    bool buildPrograms();
    GlesTextureHandle* handleFor(const Texture& texture);
    // Sends the waiting vertices when the next draw needs another program or texture.
    void use(const GlesProgram& program, GLuint texture);
    void flush();
    PixelRect toPixelRect(const Rect& points) const;
    Vec2 toClip(float xPixels, float yPixelsFromTop) const;
    void applyClip();
    bool clippedAway() const { return !clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0); }
    Image readBack() const;

    int width_, height_;
    float scaleX_ = 1, scaleY_ = 1;
    std::shared_ptr<Context> context_ = std::make_shared<Context>();
    GlesProgram textured_, coloured_;
    GLuint vertexBuffer_ = 0;
    std::vector<Vertex> vertices_;
    const GlesProgram* batchProgram_ = nullptr;
    GLuint batchTexture_ = 0;
    std::vector<PixelRect> clips_;
    std::function<void()> present_;
    bool keepFrames_ = false;
    bool errorLogged_ = false;
    Image kept_;
    int uploads_ = 0;
    int drawCalls_ = 0;
};

}  // namespace engine
