#pragma once
// Plays a parsed script against the program, frame by frame. Before each
// frame the loop calls beforeFrame(): commands that take no time (shot,
// host, clock, background, ...) run at once, and the runner stops at the
// first command that needs the coming frame (a touch phase, a frame to wait).
#include <cstdint>
#include <vector>

#include "hosts/desktop/DesignGrid.h"
#include "hosts/desktop/Script.h"
#include "hosts/desktop/ScriptActions.h"

class ScriptRunner {
public:
    ScriptRunner(std::vector<ScriptCommand> commands, DesignGrid grid, ScriptActions& actions);

    void beforeFrame();
    // Every command has run (or a quit line was reached).
    bool finished() const { return quit_ || index_ >= commands_.size(); }
    bool quitRequested() const { return quit_; }
    // Some command failed during the run (a screenshot not written).
    bool failed() const { return failed_; }

private:
    // Runs the current command's next step; true when the coming frame belongs to it.
    bool step(const ScriptCommand& command);
    void next();

    std::vector<ScriptCommand> commands_;
    DesignGrid grid_;
    ScriptActions& actions_;
    std::size_t index_ = 0;
    std::int64_t phase_ = 0;  // frames the current command has used
    bool quit_ = false;
    bool failed_ = false;
};
