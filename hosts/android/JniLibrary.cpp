// The library's load and unload calls: record the VM, keep the app's activity
// class for every later host call (looked up here, with the class loader
// that loaded the library), install the JNI host calls and the HTTP client.
#include <jni.h>

#include <exception>
#include <memory>

#include "bridge/HostCalls.h"
#include "hosts/android/HttpClientOpener.h"
#include "hosts/android/JniHostCalls.h"
#include "hosts/android/JniThreadEnv.h"
#include "hosts/android/PlatformLogSink.h"
#include "engine/base/Log.h"
#include "engine/services/Platform.h"

namespace {

constexpr const char* kActivityClass = "com/corvantine/VeluneCard/VeluneCard";

// Global reference, owned from the load call to the unload call. Never
// released by a static destructor: at process exit the VM may be gone.
jclass activityClass = nullptr;

jclass keepActivityClass(JNIEnv* env) {
    jclass found = env->FindClass(kActivityClass);
    if (!found) {
        env->ExceptionClear();
        engine::log("JNI: the activity class %s was not found; every host call will fail", kActivityClass);
        return nullptr;
    }
    auto kept = static_cast<jclass>(env->NewGlobalRef(found));
    env->DeleteLocalRef(found);
    if (!kept) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        engine::log("JNI: no global reference for %s; every host call will fail", kActivityClass);
    }
    return kept;
}

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    try {
        PlatformLogSink::install();
        JniThreadEnv::setVm(vm);
        JNIEnv* env = nullptr;
        if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK || !env) {
            engine::log("JNI: no environment in the load call; every host call will fail");
        } else {
            activityClass = keepActivityClass(env);
        }
        HostCalls::install(std::make_unique<JniHostCalls>(activityClass));
        // Its worker thread starts with the first request.
        if (auto http = HttpClientOpener::open()) engine::Platform::setHttp(std::move(http));
    } catch (const std::exception& e) {
        engine::log("JNI: loading the library failed: %s", e.what());
    } catch (...) {
        engine::log("JNI: loading the library failed");
    }
    return JNI_VERSION_1_4;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* /*reserved*/) {
    try {
        HostCalls::reset();
        JNIEnv* env = nullptr;
        if (activityClass && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK && env)
            env->DeleteGlobalRef(activityClass);
        activityClass = nullptr;
        JniThreadEnv::setVm(nullptr);
    } catch (...) {
        // Nothing may leave the unload call; the process is going anyway.
    }
}
