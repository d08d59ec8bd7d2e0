#pragma once
// A script of scripted input for the desktop program: one command a line,
// read and checked as a whole before the run starts, so a bad line stops the
// program before the game has changed anything.
#include <cstdint>
#include <string>
#include <vector>

#include "hosts/desktop/HostAnswers.h"

struct ScriptCommand {
    enum class Kind { Tap, Swipe, Frames, Clock, Shot, Host, HostAnswer, Background, Foreground, Quit };

    Kind kind = Kind::Frames;
    int line = 0;  // 1-based line of the script
    // Tap: (x1, y1); swipe: from (x1, y1) to (x2, y2); design units.
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // Frames: the frame count; swipe: the frames of the drag; clock: the seconds.
    std::int64_t count = 0;
    std::string path;   // shot
    std::string event;  // host: the full event name
    std::string text;   // host: the event's text
    HostAnswers::Setting answer;  // host answer
};

class Script {
public:
    static constexpr int kDefaultSwipeFrames = 10;

    struct Result {
        std::vector<ScriptCommand> commands;
        std::string error;  // "line N: why: the line", empty when every line is good
        bool ok() const { return error.empty(); }
    };

    static Result parse(const std::string& text);
    // Reads and parses the file; an unreadable file is an error too.
    static Result load(const std::string& path);

    // The event name a `host` line sends: EVENT with the category
    // "InAppPurchase_" in front, unless it already names one ("_").
    static std::string hostEventName(const std::string& event);
};
