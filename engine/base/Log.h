#pragma once
// The one log function of the game and the engine. Lines go to the installed
// sink (stderr by default, the platform log on Android, a capture in tests).
// Any thread may log; lines go out one at a time.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// printf-style; one line per call, no trailing newline needed.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logText(std::string_view line);

using LogSink = std::function<void(std::string_view line)>;
// Replaces the sink; an empty function restores stderr.
void setLogSink(LogSink sink);

// Collects every line while alive (tests), restoring the previous sink after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    LogSink previous_;
};

}  // namespace engine
