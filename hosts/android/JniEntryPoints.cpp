// The native methods a Java host calls: the library's entry points in the
// class "com/corvantine/VeluneCard/VeluneNative" and the activity's
// onSingletonCallBack. Each converts its arguments (strings through UTF-16,
// a null string as an empty text) and hands over to HostEvents. No C++
// exception leaves an entry point; one that gets this far is logged.
#include <jni.h>

#include <exception>

#include "bridge/HostEvents.h"
#include "hosts/android/JniStrings.h"
#include "engine/base/Log.h"

namespace {

// Runs the body at once on the calling thread, which is why the entry points can capture their
// arguments by reference. C++ exceptions must not unwind into the Java VM's frames, so both
// handlers end here and the entry point returns normally. The entry name serves only for the log.
template <class Body>
void guarded(const char* entry, Body&& body) noexcept {
    try {
        body();
        return;
    } catch (const std::exception& e) {
        // Logging may throw as well, and an exception leaving a noexcept function ends the
        // process, so a failed log is dropped in silence.
        try {
            engine::log("%s stopped by an error: %s", entry, e.what());
        } catch (...) {
        }
    } catch (...) {
        try {
            engine::log("%s stopped by an unknown error", entry);
        } catch (...) {
        }
    }
}

}  // namespace

extern "C" {

// The VM finds these functions by their exported names, which spell out the Java package, class
// and method; extern "C" keeps the names unmangled. Renaming either side alone breaks the link,
// and the parameter types have to match the Java declaration, since the VM does not compare them.
JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneNative_setDirectories(JNIEnv* env, jclass,
                                                                                   jstring dataDirectory,
                                                                                   jstring assetDirectory) {
    // The strings are converted inside the guarded body, so an exception from the conversion is
    // caught and logged too, and HostEvents is then not called.
    guarded("setDirectories", [&] {
        HostEvents::setDirectories(JniStrings::toUtf8(env, dataDirectory), JniStrings::toUtf8(env, assetDirectory));
    });
}

JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneNative_surfaceCreated(JNIEnv*, jclass, jint width,
                                                                                  jint height) {
    guarded("surfaceCreated", [&] { HostEvents::surfaceCreated(width, height); });
}

JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneNative_surfaceRecreated(JNIEnv*, jclass) {
    // Carries no size, unlike the created and changed events.
    guarded("surfaceRecreated", [] { HostEvents::surfaceRecreated(); });
}

JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneNative_surfaceChanged(JNIEnv*, jclass, jint width,
                                                                                  jint height) {
    guarded("surfaceChanged", [&] { HostEvents::surfaceChanged(width, height); });
}

JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneNative_didFinishLaunching(JNIEnv*, jclass) {
    guarded("didFinishLaunching", [] { HostEvents::didFinishLaunching(); });
}

JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneNative_didEnterBackground(JNIEnv*, jclass) {
    guarded("didEnterBackground", [] { HostEvents::didEnterBackground(); });
}

JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneNative_willEnterForeground(JNIEnv*, jclass) {
    guarded("willEnterForeground", [] { HostEvents::willEnterForeground(); });
}

JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneNative_willTerminate(JNIEnv*, jclass) {
    guarded("willTerminate", [] { HostEvents::willTerminate(); });
}

JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneNative_frame(JNIEnv*, jclass) {
    // An exception abandons the rest of this frame only; the host's next call enters afresh.
    guarded("frame", [] { HostEvents::frame(); });
}

JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneNative_touchBegan(JNIEnv*, jclass, jint id, jfloat x,
                                                                              jfloat y) {
    // The four touch entry points share one HostEvents function and differ only in the phase. The
    // id and the coordinates go through as the host gave them, with no scaling or flipping here.
    guarded("touchBegan", [&] { HostEvents::touch(HostEvents::TouchPhase::Began, id, x, y); });
}

JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneNative_touchMoved(JNIEnv*, jclass, jint id, jfloat x,
                                                                              jfloat y) {
    guarded("touchMoved", [&] { HostEvents::touch(HostEvents::TouchPhase::Moved, id, x, y); });
}

JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneNative_touchEnded(JNIEnv*, jclass, jint id, jfloat x,
                                                                              jfloat y) {
    guarded("touchEnded", [&] { HostEvents::touch(HostEvents::TouchPhase::Ended, id, x, y); });
}

JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneNative_touchCancelled(JNIEnv*, jclass, jint id,
                                                                                  jfloat x, jfloat y) {
    // Cancelling keeps a phase of its own and is not folded into Ended, so the receiver can tell a
    // broken-off touch from a finished one.
    guarded("touchCancelled", [&] { HostEvents::touch(HostEvents::TouchPhase::Cancelled, id, x, y); });
}

JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneNative_setSettingInt(JNIEnv* env, jclass, jstring key,
                                                                                 jint value) {
    guarded("setSettingInt", [&] { HostEvents::setSettingInt(JniStrings::toUtf8(env, key), value); });
}

// Declared by the activity, static or not: the second argument is the class
// or the activity and is not used.
JNIEXPORT void JNICALL Java_com_corvantine_VeluneCard_VeluneCard_onSingletonCallBack(JNIEnv* env, jobject,
                                                                                     jlong callBackObject,
                                                                                     jstring name, jstring text,
                                                                                     jint value) {
    // The first argument is a callback address carried as a 64-bit number, the same width that
    // setCallBackObj takes. It is passed on as a number and not turned into a pointer here. Both
    // texts are converted to C++ strings before HostEvents sees them, so it needs no JNI
    // environment to read them.
    guarded("onSingletonCallBack", [&] {
        HostEvents::callBack(static_cast<std::int64_t>(callBackObject), JniStrings::toUtf8(env, name),
                             JniStrings::toUtf8(env, text), value);
    });
}

}  // extern "C"
