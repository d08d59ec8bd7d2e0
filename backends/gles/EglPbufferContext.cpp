/*
 * Sets up EGL for offscreen drawing: it opens a display, picks an RGBA8 config, makes a pbuffer
 * surface and a GL ES 2 context, and makes them current. create() stores each resource in the
 * object as soon as it exists, so a failure at a later step lets the destructor free just what was
 * made. The display is not terminated, because the process shares it.
 */
#include "backends/gles/EglPbufferContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdio>
#include <cstring>

namespace engine {
namespace {

// Must run right after the failed call: eglGetError() reports the last EGL call on this thread and
// resets the code.
std::string eglError(const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (EGL error 0x%04x)", what, unsigned(eglGetError()));
    return text;
}

// The surfaceless platform first: it needs neither X nor a GPU. Then the
// default display (an X server's, or a device's).
EGLDisplay openDisplay() {
    // Asking without a display lists the client extensions. The answer is null where EGL does not
    // support that query, and the default display is tried instead.
    const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (extensions && std::strstr(extensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
        }
    }
    EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) return display;
    return EGL_NO_DISPLAY;
}

}  // namespace

std::unique_ptr<EglPbufferContext> EglPbufferContext::create(int width, int height, std::string* whyNot) {
    // The reason is built by the caller before made is destroyed, so the destructor's own EGL
    // calls cannot overwrite the error code.
    auto fail = [&](std::string reason) -> std::unique_ptr<EglPbufferContext> {
        if (whyNot) *whyNot = std::move(reason);
        return nullptr;
    };
    if (width <= 0 || height <= 0) return fail("no pbuffer of " + std::to_string(width) + "x" + std::to_string(height));
    std::unique_ptr<EglPbufferContext> made(new EglPbufferContext);
    made->width_ = width;
    made->height_ = height;
    EGLDisplay display = openDisplay();
    if (display == EGL_NO_DISPLAY) return fail(eglError("no EGL display: eglInitialize"));
    made->display_ = display;
    // The bound API is per thread and decides what kind of context eglCreateContext() makes, so
    // this has to come first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return fail(eglError("eglBindAPI"));
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                       EGL_NONE};
    EGLConfig config = nullptr;
    EGLint configs = 0;
    // The call can succeed and still find nothing, hence the test of the count.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &configs) || configs < 1)
        return fail(eglError("no RGBA8 pbuffer config for GL ES 2: eglChooseConfig"));
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    made->surface_ = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (made->surface_ == EGL_NO_SURFACE) return fail(eglError("eglCreatePbufferSurface"));
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    made->context_ = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    if (made->context_ == EGL_NO_CONTEXT) return fail(eglError("eglCreateContext"));
    if (!made->makeCurrent()) return fail(eglError("eglMakeCurrent"));
    return made;
}

EglPbufferContext::~EglPbufferContext() {
    if (!display_) return;
    // Let go first: EGL puts off destroying a context for as long as it is current.
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context_) eglDestroyContext(display_, context_);
    if (surface_) eglDestroySurface(display_, surface_);
    // The display stays initialised: EGL shares it in the process, and
    // other contexts may still be on it.
}

bool EglPbufferContext::makeCurrent() {
    return eglMakeCurrent(display_, surface_, surface_, context_) == EGL_TRUE;
}

// Does nothing when another context is current on this thread, so that one is left in place.
void EglPbufferContext::release() {
    if (eglGetCurrentContext() == context_) eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

}  // namespace engine
