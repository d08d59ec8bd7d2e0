#include "hosts/android/JniThreadEnv.h"

#include <atomic>

#include "engine/base/Log.h"

namespace {

// Atomic because the load and unload calls write it while other threads may read it.
std::atomic<JavaVM*> theVm{nullptr};

// Detaches a thread this library attached, when the thread ends. Threads
// that came from Java are never detached here.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local AttachedThread attachedThread;

// The place AttachCurrentThread writes the environment to. The JDK's jni.h
// declares it void**, Android's JNIEnv**; this converts to either.
struct EnvSlot {
    JNIEnv** env;
    operator JNIEnv**() const { return env; }
    operator void**() const { return reinterpret_cast<void**>(env); }
};

}  // namespace

void JniThreadEnv::setVm(JavaVM* vm) { theVm = vm; }

JavaVM* JniThreadEnv::vm() { return theVm; }

JNIEnv* JniThreadEnv::current() {
    JavaVM* vm = theVm;
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_4);
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) {
        engine::log("JNI: no environment for this thread (error %d)", static_cast<int>(got));
        return nullptr;
    }
    JavaVMAttachArgs args{};
    args.version = JNI_VERSION_1_4;
    args.name = const_cast<char*>("velune-native");
    args.group = nullptr;
    JNIEnv* attached = nullptr;
    if (vm->AttachCurrentThread(EnvSlot{&attached}, &args) != JNI_OK || !attached) {
        engine::log("JNI: could not attach this thread to the Java VM");
        return nullptr;
    }
    attachedThread.vm = vm;
    return attached;
}
