// The browser build's program: main() starts the game on the page's canvas
// and hands the frame loop to the browser's animation frames; the page's
// script (page.js) calls the entry points below for input, resizes and the
// page going out of sight.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "hosts/web/WebProgram.h"

namespace {

// Each log line is one line of the browser's console (console.log: a
// missing asset is news, not an error of the page).
EM_JS(void, velune_console_log, (const char* line), { console.log(UTF8ToString(line)); });

// The page"s options (its address"s query, read by page.js): "" when not given.
EM_JS(char*, velune_page_option, (const char* name), {
    const value = (Module.veluneOptions || {})[UTF8ToString(name)];
    if (value === undefined || value === null) return 0;
    const text = String(value);
    const bytes = lengthBytesUTF8(text) + 1;
    const buffer = _malloc(bytes);
    stringToUTF8(text, buffer, bytes);
    return buffer;
});

std::string pageOption(const char* name) {
    char* value = velune_page_option(name);
    if (!value) return {};
    std::string text(value);
    std::free(value);
    return text;
}

// The page says why there is no game (the status line stays).
EM_JS(void, velune_page_start_failed, (), {
    if (Module.onStartFailed) Module.onStartFailed();
});

EM_BOOL animationFrame(double nowMilliseconds, void*) {
    WebProgram::instance().frame(nowMilliseconds);
    return EM_TRUE;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void velune_touch(int phase, int id, float x, float y) {
    WebProgram::instance().touch(phase, id, x, y);
}

EMSCRIPTEN_KEEPALIVE void velune_resize(int widthPixels, int heightPixels) {
    WebProgram::instance().resize(widthPixels, heightPixels);
}

EMSCRIPTEN_KEEPALIVE void velune_context_restored() { WebProgram::instance().contextRestored(); }

EMSCRIPTEN_KEEPALIVE void velune_visibility(int hidden) { WebProgram::instance().setHidden(hidden != 0); }

// Game steps so far (tests wait for them).
EMSCRIPTEN_KEEPALIVE double velune_frame_count() { return double(engine::Director::instance().frameCount()); }

// Tests: hold the game at this many steps in all; a negative count lets it go.
EMSCRIPTEN_KEEPALIVE void velune_hold_at(double frames) {
    WebProgram::instance().holdAt(frames < 0 ? std::nullopt : std::optional<std::uint64_t>(std::uint64_t(frames)));
}

// Benchmarks: the page's frame calls since the last reset.
EMSCRIPTEN_KEEPALIVE double velune_frame_milliseconds(double quantile) {
    return WebProgram::instance().frameMilliseconds(quantile);
}
EMSCRIPTEN_KEEPALIVE void velune_frame_times_reset() { WebProgram::instance().resetFrameTimes(); }

}  // extern "C"

int main() {
    engine::setLogSink([](std::string_view line) { velune_console_log(std::string(line).c_str()); });
    WebOptions options;
    if (const std::string clock = pageOption("clock"); !clock.empty()) {
        char* end = nullptr;
        const long long seconds = std::strtoll(clock.c_str(), &end, 10);
        if (end && *end == '\0')
            options.clockSeconds = seconds;
        else
            engine::log("the page's clock option \"%s\" is no number of seconds; the real clock is used", clock.c_str());
    }
    options.eventServer = pageOption("events");
    if (const std::string hold = pageOption("hold"); !hold.empty()) options.holdAt = std::strtoull(hold.c_str(), nullptr, 10);
    if (!WebProgram::instance().start(options)) {
        velune_page_start_failed();
        return 1;
    }
    emscripten_request_animation_frame_loop(animationFrame, nullptr);
    return 0;
}
