/*
 * Plays parsed scripts through ScriptRunner into a recorder and checks which action comes before
 * which frame. makeRunner() parses the text and builds the runner, run() calls beforeFrame() once
 * a frame until finished() is true, and the actions add lines to the RecordingActions object,
 * stamped with the frame number that run() keeps there. The last test takes DesignGrid alone and
 * checks its mapping from design points, y up, to window pixels, y down.
 */
#include "hosts/desktop/ScriptRunner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// Writes what the script did, one line per action, prefixed with the frame it came before.
class RecordingActions : public ScriptActions {
public:
    // Set by run() before each beforeFrame() call and read by add(), so a line carries the frame
    // it was recorded in.
    int frame = 0;
    bool screenshotsSucceed = true;
    std::vector<std::string> lines;

    void touchBegan(engine::Vec2 p) override { add("began", p); }
    void touchMoved(engine::Vec2 p) override { add("moved", p); }
    void touchEnded(engine::Vec2 p) override { add("ended", p); }
    void advanceClock(std::int64_t s) override { add("clock " + std::to_string(s)); }
    bool screenshot(const std::string& path) override {
        // Recorded even when the shot is to fail, so a test still sees the attempt.
        add("shot " + path);
        return screenshotsSucceed;
    }
    void hostEvent(const std::string& name, const std::string& text) override { add("host " + name + " " + text); }
    void hostAnswer(const HostAnswers::Setting& s) override { add("answer " + std::to_string(s.mode)); }
    void enterBackground() override { add("background"); }
    void enterForeground() override { add("foreground"); }

private:
    void add(const std::string& what) { lines.push_back(std::to_string(frame) + " " + what); }
    void add(const std::string& what, engine::Vec2 p) {
        std::ostringstream s;
        // Rounded to whole pixels, so the expected lines do not hang on how a float is printed.
        s << what << " " << std::lround(p.x) << "," << std::lround(p.y);
        add(s.str());
    }
};

// Runs the script to its end; returns the number of frames it took.
int run(ScriptRunner& runner, RecordingActions& actions, int limit = 1000) {
    // The limit turns a script that never finishes into a wrong frame count instead of an endless
    // loop.
    for (actions.frame = 0; actions.frame < limit; ++actions.frame) {
        runner.beforeFrame();
        // Asked after beforeFrame(), so commands done in the finishing call carry the returned
        // number: "frames 2" then "quit" waits at frames 0 and 1 and returns 2.
        if (runner.finished()) return actions.frame;
    }
    return limit;
}

ScriptRunner makeRunner(const std::string& text, RecordingActions& actions, int w = 640, int h = 960) {
    auto parsed = Script::parse(text);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    return ScriptRunner(parsed.commands, DesignGrid(w, h), actions);
}

TEST(ScriptRunnerTest, TouchesTakeTheirFramesAndInstantCommandsNone) {
    RecordingActions a;
    auto runner = makeRunner(
        "host answer purchase fail\n"
        "tap 160 240\n"
        "clock +60\n"
        "swipe 0 0 320 480 4\n"
        "frames 3\n"
        "background\n"
        "foreground\n"
        "host RecoverPurchase velune_dia_480\n"
        "shot a.png\n",
        a);
    const int frames = run(runner, a);
    // The tap takes 2 frames (began, ended), the swipe of 4 takes 6 (began, four moves, ended) and
    // the wait takes 3.
    EXPECT_EQ(frames, 2 + 6 + 3);
    // At 640x960 a design unit is 2 pixels, so the swipe runs from 0,960 to 640,0 in steps of
    // 160,-240. Its end takes frame 7 and the wait frames 8 to 10, so all that follows lands on
    // 11.
    const std::vector<std::string> expected = {
        "0 answer 1",        "0 began 320,480",   "1 ended 320,480",  "2 clock 60",
        "2 began 0,960",     "3 moved 160,720",   "4 moved 320,480",  "5 moved 480,240",
        "6 moved 640,0",     "7 ended 640,0",     "11 background",    "11 foreground",
        "11 host InAppPurchase_RecoverPurchase velune_dia_480",       "11 shot a.png",
    };
    EXPECT_EQ(a.lines, expected);
    EXPECT_FALSE(runner.failed());
    EXPECT_FALSE(runner.quitRequested());
}

TEST(ScriptRunnerTest, QuitStopsTheScript) {
    RecordingActions a;
    auto runner = makeRunner("frames 2\nquit\nshot never.png\n", a);
    EXPECT_EQ(run(runner, a), 2);
    EXPECT_TRUE(runner.quitRequested());
    EXPECT_TRUE(a.lines.empty());
}

TEST(ScriptRunnerTest, FailedScreenshotMarksTheRunFailedAndGoesOn) {
    RecordingActions a;
    a.screenshotsSucceed = false;
    auto runner = makeRunner("shot a.png\nbackground\n", a);
    run(runner, a);
    EXPECT_TRUE(runner.failed());
    EXPECT_EQ(a.lines.back(), "0 background");
}

TEST(ScriptRunnerTest, EmptyScriptIsFinishedAtOnce) {
    RecordingActions a;
    auto runner = makeRunner("# nothing\n\n", a);
    // Finished before any beforeFrame() call, as no command was parsed.
    EXPECT_TRUE(runner.finished());
    EXPECT_EQ(run(runner, a), 0);
}

// Design points to window pixels on the sizes the game must lay out.
TEST(DesignGridTest, MapsDesignUnitsAsTheTouchLayersReadThemBack) {
    struct Case {
        int w, h;
        float x, y;
        float px, py;
    };
    // For 720x1280, s = 720 / 320 = 2.25, so 160,240 gives x = 360 and y = 1280 - 540 = 740. At
    // 768x1024 the left margin is 42.5, half of a whole 85 pixels; half of the exact 85.33 would
    // be 42.67 and miss the tolerance.
    const Case cases[] = {
        {640, 960, 0, 0, 0, 960},  // 2:3
        {640, 960, 320, 480, 640, 0},
        {720, 1280, 160, 240, 360, 740},  // s 2.25, from the bottom edge
        {720, 1280, 192, 80, 432, 1100},  // the shop tab
        {1080, 2340, 0, 0, 0, 2340},      // s 3.375
        {1080, 2340, 320, 480, 1080, 720},
        {768, 1024, 0, 0, 42.5f, 1024},  // wider than 2:3: s = H / 480, the grid in the middle
        {768, 1024, 160, 240, 42.5f + 160 * 1024 / 480.0f, 512},
        {768, 1024, 320, 480, 42.5f + 1024 * 2 / 3.0f, 0},
    };
    for (const auto& c : cases) {
        const DesignGrid grid(c.w, c.h);
        const auto p = grid.toWindowPixel({c.x, c.y});
        EXPECT_NEAR(p.x, c.px, 1e-3) << c.w << "x" << c.h << " " << c.x << "," << c.y;
        EXPECT_NEAR(p.y, c.py, 1e-3) << c.w << "x" << c.h << " " << c.x << "," << c.y;
        // The touch layers' conversion back: GL y = H - pixel y, then y / s.
        EXPECT_NEAR((static_cast<float>(c.h) - p.y) / grid.scale(), c.y, 1e-3);
        // px - x * s is the expected left margin, taken off before dividing: 0 on the narrow
        // windows, 42.5 on 768x1024.
        EXPECT_NEAR((p.x - (c.px - c.x * grid.scale())) / grid.scale(), c.x, 1e-3);
    }
}

}  // namespace
