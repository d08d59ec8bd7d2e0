#pragma once
// Java strings to and from the game's UTF-8 texts, through UTF-16 (see
// Utf16Text for why not the JNI's own UTF functions).
#include <jni.h>

#include <string>
#include <string_view>

class JniStrings {
public:
    // A null string is an empty text.
    static std::string toUtf8(JNIEnv* env, jstring text);
    // A new local reference, or null with no exception left pending when
    // the VM could not make the string.
    static jstring fromUtf8(JNIEnv* env, std::string_view text);
};
