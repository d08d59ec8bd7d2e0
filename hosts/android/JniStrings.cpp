/*
 * Copies text between Java strings and std::string by way of a UTF-16 buffer, leaving the
 * conversion itself to Utf16Text. Both directions clear and log a Java exception themselves, so
 * callers need only look at the result.
 */
#include "hosts/android/JniStrings.h"

#include <limits>

#include "hosts/android/Utf16Text.h"
#include "engine/base/Log.h"

// The reinterpret_casts between jchar and char16_t buffers below rely on this.
static_assert(sizeof(jchar) == sizeof(char16_t), "jchar holds one UTF-16 unit");

std::string JniStrings::toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    if (length > 0) env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::log("JNI: a Java string could not be read; taken as empty");
        return {};
    }
    return Utf16Text::toUtf8(units);
}

jstring JniStrings::fromUtf8(JNIEnv* env, std::string_view text) {
    const std::u16string units = Utf16Text::fromUtf8(text);
    // NewString takes a signed jsize, so a larger count would not survive the cast below.
    if (units.size() > static_cast<size_t>(std::numeric_limits<jsize>::max())) {
        engine::log("JNI: a text of %zu bytes is too long for a Java string", text.size());
        return nullptr;
    }
    jstring made = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        engine::log("JNI: a Java string of %zu bytes could not be made", text.size());
        return nullptr;
    }
    return made;
}
