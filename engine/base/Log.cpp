/*
 * Formats a message into one line and hands it to the current sink, or to stderr when none is set.
 * log() ends in logText(), which holds the same mutex as the functions that swap the sink.
 * LogCapture swaps itself in for its lifetime and puts the earlier sink back.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {
LogSink& currentSink() {
    static LogSink sink;
    return sink;
}

// Worker threads log too (the picture decodes): one line at a time, and the
// sink is not swapped while a line goes out. Recursive, so a sink may log.
std::recursive_mutex& sinkMutex() {
    static std::recursive_mutex mutex;
    return mutex;
}
}  // namespace

void logText(std::string_view line) {
    std::lock_guard lock(sinkMutex());
    if (auto& sink = currentSink()) {
        sink(line);
        return;
    }
    // A string_view need not end in a zero byte, so the length is passed along.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void log(const char* format, ...) {
    char small[512];
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args; a second pass over the same arguments needs its own copy.
    va_copy(copy, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n < 0) {
        va_end(copy);
        return;
    }
    // n leaves out the closing zero: 511 characters still fit in the buffer, while 512 take the
    // long path with a string of 513 bytes.
    if (static_cast<size_t>(n) < sizeof small) {
        va_end(copy);
        logText(std::string_view(small, static_cast<size_t>(n)));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, copy);
    va_end(copy);
    big.resize(static_cast<size_t>(n));
    logText(big);
}

void setLogSink(LogSink sink) {
    std::lock_guard lock(sinkMutex());
    currentSink() = std::move(sink);
}

LogCapture::LogCapture() {
    std::lock_guard lock(sinkMutex());
    previous_ = currentSink();
    // The sink points at this object, so captures that overlap must end in the reverse order of
    // their creation.
    currentSink() = [this](std::string_view line) { lines_.emplace_back(line); };
}

LogCapture::~LogCapture() {
    std::lock_guard lock(sinkMutex());
    currentSink() = previous_;
}

bool LogCapture::contains(std::string_view fragment) const {
    for (auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
