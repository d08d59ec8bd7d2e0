// The JVM test's GL surface (class com.corvantine.VeluneCard.jvmhost.GlSurfaceProbe):
// an EGL pbuffer made current on the calling thread, as a GL surface view
// makes its context current on its drawing thread, and the frame read back
// from it. Knows nothing of the game: the library draws into whatever
// context is current.
#include <GLES2/gl2.h>
#include <jni.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "backends/gles/EglPbufferContext.h"

namespace {
std::unique_ptr<engine::EglPbufferContext> surface;
}  // namespace

#define PROBE(name) Java_com_corvantine_VeluneCard_jvmhost_GlSurfaceProbe_##name

extern "C" {

JNIEXPORT jboolean JNICALL PROBE(open)(JNIEnv*, jclass, jint width, jint height) {
    std::string whyNot;
    surface = engine::EglPbufferContext::create(width, height, &whyNot);
    if (!surface) std::fprintf(stderr, "no GL surface: %s\n", whyNot.c_str());
    return surface ? JNI_TRUE : JNI_FALSE;
}

namespace {

// The lower-left w x h of the surface as RGBA rows from the top.
jbyteArray readRegion(JNIEnv* env, int w, int h) {
    const size_t stride = size_t(w) * 4;
    std::vector<std::uint8_t> rows(stride * size_t(h)), flipped(rows.size());
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    for (int y = 0; y < h; ++y) std::memcpy(&flipped[size_t(y) * stride], &rows[size_t(h - 1 - y) * stride], stride);
    jbyteArray out = env->NewByteArray(jsize(flipped.size()));
    if (out) env->SetByteArrayRegion(out, 0, jsize(flipped.size()), reinterpret_cast<const jbyte*>(flipped.data()));
    return out;
}

}  // namespace

// RGBA rows from the top, or null without a surface.
JNIEXPORT jbyteArray JNICALL PROBE(readFrame)(JNIEnv* env, jclass) {
    return surface ? readRegion(env, surface->width(), surface->height()) : nullptr;
}

// The lower-left width x height of the surface (a smaller surface drawn
// into it: GL's viewport starts at the lower left), or null.
JNIEXPORT jbyteArray JNICALL PROBE(readFrameOf)(JNIEnv* env, jclass, jint width, jint height) {
    if (!surface || width <= 0 || height <= 0 || width > surface->width() || height > surface->height()) return nullptr;
    return readRegion(env, width, height);
}

JNIEXPORT void JNICALL PROBE(close)(JNIEnv*, jclass) { surface.reset(); }

}  // extern "C"
