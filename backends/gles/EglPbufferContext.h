#pragma once
// A GL ES 2.0 context on an offscreen EGL pbuffer, current on the thread
// that made it: headless drawing with no window and no X server (Mesa's
// surfaceless platform, its software rasterizer on a machine without a GPU).
#include <memory>
#include <string>

namespace engine {

class EglPbufferContext {
public:
    // Null, with the reason in `whyNot` (and no log line: callers decide
    // whether a missing EGL is worth one), when no display, config, surface
    // or context can be had.
    static std::unique_ptr<EglPbufferContext> create(int widthPixels, int heightPixels, std::string* whyNot = nullptr);
    // Destroys the context and with it every GL object made in it.
    ~EglPbufferContext();
    EglPbufferContext(const EglPbufferContext&) = delete;
    EglPbufferContext& operator=(const EglPbufferContext&) = delete;

    // Makes the context current on the calling thread (a context is current
    // on one thread at a time).
    bool makeCurrent();
    // Leaves the calling thread without a current context.
    void release();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    EglPbufferContext() = default;

    void* display_ = nullptr;
    void* surface_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
