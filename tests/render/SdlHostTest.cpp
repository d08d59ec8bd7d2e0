// The SDL host: window or offscreen of a chosen size, mouse and fingers as
// touches in window pixels, minimise and restore, quitting, frame runs.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "backends/sdl/SdlHost.h"
#include "engine/base/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/LayerColor.h"
#include "render/RenderFixture.h"

using namespace engine;

namespace {

// Feeds hand-made SDL events to an SdlHost and compares the touches that come out at the far end.
// An event goes through handleEvent to the director's touch dispatcher and from there to the
// Recorder, which turns each call into a line such as "began 0 10,20": the phase, the touch id and
// the whole-number position in the view. The fixture registers the Recorder, while each test
// builds and opens its own host, since sizes and window modes differ. Quitting is tested through
// SDL's own queue, and frame runs through the canvas.
class Recorder : public TouchDelegate {
public:
    bool onTouchBegan(Touch& t) override { return note("began", t); }
    void onTouchMoved(Touch& t) override { note("moved", t); }
    void onTouchEnded(Touch& t) override { note("ended", t); }
    void onTouchCancelled(Touch& t) override { note("cancelled", t); }
    std::vector<std::string> events;

private:
    // Coordinates are cut to whole numbers, so the expected strings need no rounding. onTouchBegan
    // passes the true on to the dispatcher as its answer; the other callbacks drop it.
    bool note(const char* what, Touch& t) {
        events.push_back(std::string(what) + " " + std::to_string(t.id) + " " +
                         std::to_string(int(t.getLocationInView().x)) + "," +
                         std::to_string(int(t.getLocationInView().y)));
        return true;
    }
};

// Device 0 stands for a real mouse; SDL marks mouse events it makes up from fingers with
// SDL_TOUCH_MOUSEID instead.
SDL_Event mouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The held buttons in motion.state are not filled in, so whether a motion is a drag must follow
// from the button events handled before it.
SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

class SdlHostTest : public testsupport::RenderFixture {
protected:
    void SetUp() override {
        // Has to be set before a host opens SDL video. The final 0 leaves a driver already chosen
        // in the environment in place.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        RenderFixture::SetUp();
        // Registered after the base SetUp, which gives a clean engine, and removed before the base
        // TearDown, because the dispatcher is given a pointer to a member of this fixture.
        director().touchDispatcher().addTargetedDelegate(&recorder_, 0, true);
    }
    void TearDown() override {
        director().touchDispatcher().removeDelegate(&recorder_);
        RenderFixture::TearDown();
    }
    Recorder recorder_;
};

}  // namespace

TEST_F(SdlHostTest, OpensAWindowOfTheChosenSize) {
    SdlHost host({360, 640, false, "test", true});
    ASSERT_TRUE(host.open());
    ASSERT_TRUE(host.canvas()->window());
    int w = 0, h = 0;
    // The size is asked of SDL itself, then compared with what the director and the canvas
    // believe.
    SDL_GetWindowSize(host.canvas()->window(), &w, &h);
    EXPECT_EQ(w, 360);
    EXPECT_EQ(h, 640);
    EXPECT_EQ(director().winSizeInPixels(), Size(360, 640));
    EXPECT_EQ(host.canvas()->width(), 360);
    // Closed by hand instead of by the destructor, so that the state it leaves in the director can
    // still be checked.
    host.close();
    EXPECT_FALSE(director().renderer().draws());  // the director is back on the null renderer
}

TEST_F(SdlHostTest, MouseBecomesTouchZeroInWindowPixels) {
    SdlHost host({320, 480, false, "test", false});
    ASSERT_TRUE(host.open());
    host.handleEvent(mouseMotion(5, 5));  // no button: nothing
    host.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    host.handleEvent(mouseMotion(15, 25));
    host.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 16, 26));
    // The button is up again, so this motion must add nothing to the three expected events.
    host.handleEvent(mouseMotion(30, 30));
    EXPECT_EQ(recorder_.events,
              (std::vector<std::string>{"began 0 10,20", "moved 0 15,25", "ended 0 16,26"}));
    recorder_.events.clear();

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    // Finger 2 arrives as touch 3: the shift keeps finger ids clear of the mouse's touch 0. SDL
    // gives finger positions as fractions of the window, so 0.5 * 320 = 160 and 0.25 * 480 = 120.
    finger.tfinger.fingerId = 2;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    host.handleEvent(finger);
    finger.type = SDL_FINGERUP;
    host.handleEvent(finger);
    EXPECT_EQ(recorder_.events, (std::vector<std::string>{"began 3 160,120", "ended 3 160,120"}));
}

// The player drags the window to another size (or shape): a click still lands
// on the point of the game under the pointer, each axis by its own ratio.
TEST_F(SdlHostTest, AClickInAResizedWindowTouchesThePointOfTheGameUnderIt) {
    SdlHost host({320, 480, false, "test", false});
    ASSERT_TRUE(host.open());
    struct Case {
        int windowWidth, windowHeight;
        int x, y;  // in the window, over the game's (100, 120)
    };
    // In the 160 x 360 window x is 50 * 320 / 160 = 100 and y is 90 * 480 / 360 = 120; in the 640
    // x 240 one x is 200 * 320 / 640 = 100 and y is 60 * 480 / 240 = 120.
    for (Case c : {Case{320, 480, 100, 120}, Case{160, 360, 50, 90}, Case{640, 240, 200, 60}}) {
        // The test passes no resize event to the host, so the mapping has to go by the window's
        // present size.
        SDL_SetWindowSize(host.canvas()->window(), c.windowWidth, c.windowHeight);
        host.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, c.x, c.y));
        host.handleEvent(mouseMotion(c.x, c.y));
        host.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, c.x, c.y));
        EXPECT_EQ(recorder_.events,
                  (std::vector<std::string>{"began 0 100,120", "moved 0 100,120", "ended 0 100,120"}))
            << "window " << c.windowWidth << " x " << c.windowHeight;
        recorder_.events.clear();
    }
}

TEST_F(SdlHostTest, MinimiseCancelsTouchesAndReportsBackgroundAndForeground) {
    SdlHost host({320, 480, false, "test", false});
    ASSERT_TRUE(host.open());
    std::vector<std::string> calls;
    host.setOnMinimize([&] { calls.push_back("minimize"); });
    host.setOnRestore([&] { calls.push_back("restore"); });
    host.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20));
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_MINIMIZED));  // twice: reported once
    EXPECT_TRUE(host.isMinimized());
    // Minimising has cancelled the touch, so this release must not add an "ended" after the
    // "cancelled".
    host.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 10, 20));  // the touch already ended
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    host.handleEvent(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(calls, (std::vector<std::string>{"minimize", "restore"}));
    EXPECT_EQ(recorder_.events, (std::vector<std::string>{"began 0 10,20", "cancelled 0 10,20"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Goes through SDL's queue, unlike the events above, because pollEvents is what is tested
    // here. Once quitting is requested it returns false, and run stops before its first frame and
    // reports 0.
    SDL_PushEvent(&quit);
    EXPECT_FALSE(host.pollEvents());
    EXPECT_TRUE(host.quitRequested());
    EXPECT_EQ(host.run(10), 0);
}

TEST_F(SdlHostTest, OffscreenRunsFramesAndShootsWithoutAVideoDriver) {
    SdlHost host({64, 32, true, "test", false});
    {
        // The inner scope ends the capture before the host opens, so the one line counted comes
        // from the refused screenshot.
        LogCapture capture;
        EXPECT_FALSE(host.screenshot(::testing::TempDir() + "never.png"));  // not open
        EXPECT_EQ(capture.lines().size(), 1u);
    }
    ASSERT_TRUE(host.open());
    EXPECT_FALSE(host.canvas()->window());
    runScene()->addChild(LayerColor::create({10, 20, 30}, 255));
    EXPECT_EQ(host.run(3), 3);
    // run(3) must advance the director exactly one frame per round, counted from the clean
    // engine's 0.
    EXPECT_EQ(director().frameCount(), 3u);
    // The layer is opaque, so its colour must reach the canvas unblended.
    EXPECT_EQ(host.canvas()->pixelAt(5, 5), (std::array<std::uint8_t, 4>{10, 20, 30, 255}));
}
