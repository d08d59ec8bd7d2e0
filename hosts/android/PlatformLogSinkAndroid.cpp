/*
 * Sends each engine log line to the Android log at info level, tagged "velune".
 */
#include <android/log.h>

#include <string>

#include "hosts/android/PlatformLogSink.h"
#include "engine/base/Log.h"

void PlatformLogSink::install() {
    engine::setLogSink([](std::string_view line) {
        // The copy adds the ending NUL that a string_view need not have.
        const std::string text(line);
        __android_log_print(ANDROID_LOG_INFO, "velune", "%s", text.c_str());
    });
}
