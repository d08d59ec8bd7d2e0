/*
 * Plays commands as a small state machine: index_ selects the command and phase_ counts the frames
 * it has used. step() performs one phase through ScriptActions and says whether it claims the
 * coming frame; beforeFrame() moves on with next() at every false, so several commands can run
 * before one frame.
 */
#include "hosts/desktop/ScriptRunner.h"

#include "engine/base/Log.h"

// `actions` is kept as a reference and must outlive the runner.
ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, DesignGrid grid, ScriptActions& actions)
    : commands_(std::move(commands)), grid_(grid), actions_(actions) {}

void ScriptRunner::beforeFrame() {
    while (!finished()) {
        if (step(commands_[index_])) return;
        next();
    }
}

void ScriptRunner::next() {
    ++index_;
    // Each command counts its phases from 0; a leftover count would skip the touchBegan of the
    // next tap.
    phase_ = 0;
}

bool ScriptRunner::step(const ScriptCommand& c) {
    using Kind = ScriptCommand::Kind;
    const engine::Vec2 from = grid_.toWindowPixel({c.x1, c.y1});
    const engine::Vec2 to = grid_.toWindowPixel({c.x2, c.y2});
    switch (c.kind) {
        case Kind::Tap:
            if (phase_ == 0) {
                engine::log("script line %d: tap %g %g (pixel %g %g)", c.line, c.x1, c.y1, from.x, from.y);
                actions_.touchBegan(from);
            } else if (phase_ == 1) {
                // The touch ends one frame after it began, so a tap uses two frames.
                actions_.touchEnded(from);
            } else {
                return false;
            }
            ++phase_;
            return true;
        case Kind::Swipe:
            if (phase_ == 0) {
                engine::log("script line %d: swipe %g %g to %g %g over %lld frames", c.line, c.x1, c.y1, c.x2, c.y2,
                            static_cast<long long>(c.count));
                actions_.touchBegan(from);
            } else if (phase_ <= c.count) {
                // With a count of 10, t runs from 0.1 to 1.0, so the last move is already at `to`.
                // With the begin and end frames the swipe uses 12.
                const float t = static_cast<float>(phase_) / static_cast<float>(c.count);
                actions_.touchMoved(from + (to - from) * t);
            } else if (phase_ == c.count + 1) {
                actions_.touchEnded(to);
            } else {
                return false;
            }
            ++phase_;
            return true;
        case Kind::Frames:
            // "frames 3" claims phases 0, 1 and 2; the fourth call returns false and the next
            // command runs before that same frame.
            if (phase_ >= c.count) return false;
            ++phase_;
            return true;
        case Kind::Clock:
            engine::log("script line %d: clock +%lld", c.line, static_cast<long long>(c.count));
            actions_.advanceClock(c.count);
            return false;
        case Kind::Shot:
            engine::log("script line %d: shot %s", c.line, c.path.c_str());
            if (!actions_.screenshot(c.path)) {
                engine::log("script line %d: the screenshot %s was not written", c.line, c.path.c_str());
                // The script goes on after a failed picture; failed() reports it later.
                failed_ = true;
            }
            return false;
        case Kind::Host:
            engine::log("script line %d: host %s %s", c.line, c.event.c_str(), c.text.c_str());
            actions_.hostEvent(c.event, c.text);
            return false;
        case Kind::HostAnswer:
            engine::log("script line %d: host answer", c.line);
            actions_.hostAnswer(c.answer);
            return false;
        case Kind::Background:
            engine::log("script line %d: background", c.line);
            actions_.enterBackground();
            return false;
        case Kind::Foreground:
            engine::log("script line %d: foreground", c.line);
            actions_.enterForeground();
            return false;
        case Kind::Quit:
            engine::log("script line %d: quit", c.line);
            // Makes finished() true, so the commands after this line do not run.
            quit_ = true;
            return false;
    }
    return false;
}
