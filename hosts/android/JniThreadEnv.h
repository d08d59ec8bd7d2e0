#pragma once
// The Java VM the library was loaded into, and the JNI environment of the
// calling thread. A thread the VM does not know (one the game started
// itself) is attached on first use, under the name "velune-native", and
// detached again when it ends.
#include <jni.h>

class JniThreadEnv {
public:
    static void setVm(JavaVM* vm);
    static JavaVM* vm();
    // Null when no VM is known or the thread could not be attached.
    static JNIEnv* current();
};
