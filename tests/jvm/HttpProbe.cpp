// The JVM test's view of the library's HTTP client (class
// com.corvantine.VeluneCard.jvmhost.HttpProbe): a request made through the
// client the library installed (engine::Platform::http()), as the clear code
// request makes it, and its answer read as the game reads it. Linked against
// libvelune; every call belongs on the game thread (answers come with frames).
#include <jni.h>

#include <optional>
#include <string>

#include "bridge/GameThreadGate.h"
#include "engine/services/Platform.h"
#include "hosts/android/JniStrings.h"
#include "info/ClearCodeAnswer.h"

namespace {

std::optional<std::string> answer;

}  // namespace

#define PROBE(name) Java_com_corvantine_VeluneCard_jvmhost_HttpProbe_##name

extern "C" {

// A negative limit keeps the request's default (the game's own).
JNIEXPORT void JNICALL PROBE(fetchClearCode)(JNIEnv* env, jclass, jstring url, jint connectTimeoutMs,
                                             jint totalTimeoutMs) {
    GameThreadGate::Scope scope;
    answer.reset();
    engine::HttpRequest request;
    request.url = JniStrings::toUtf8(env, url);
    request.maxBodyBytes = ClearCodeAnswer::kMaxBodyBytes;
    if (connectTimeoutMs >= 0) request.connectTimeoutMs = connectTimeoutMs;
    if (totalTimeoutMs >= 0) request.totalTimeoutMs = totalTimeoutMs;
    request.onResponse = [](const engine::HttpResponse& response) {
        const ClearCodeAnswer read = ClearCodeAnswer::read(response);
        answer = read.hasCode() ? "code " + read.code() : "failed " + read.failure();
    };
    engine::Platform::http().get(std::move(request));
}

// "code C" or "failed WHY" once the answer came; null before.
JNIEXPORT jstring JNICALL PROBE(takeAnswer)(JNIEnv* env, jclass) {
    GameThreadGate::Scope scope;
    if (!answer) return nullptr;
    std::string taken = *answer;
    answer.reset();
    return JniStrings::fromUtf8(env, taken);
}

}  // extern "C"
