// The automatic player's stop rules on a screen it cannot read: it gives up
// after the stuck count of decisions in which nothing changed, and says so.
#include <gtest/gtest.h>

#include "hosts/desktop/ScriptActions.h"
#include "hosts/desktop/autoplay/AutoPlayer.h"
#include "support/EngineFixture.h"

namespace {

// Actions that change nothing: the player's touches and clock moves go nowhere.
class IdleActions : public ScriptActions {
public:
    void touchBegan(engine::Vec2) override { ++touches; }
    void touchMoved(engine::Vec2) override {}
    void touchEnded(engine::Vec2) override {}
    void advanceClock(std::int64_t) override {}
    bool screenshot(const std::string&) override { return true; }
    void hostEvent(const std::string&, const std::string&) override {}
    void hostAnswer(const HostAnswers::Setting&) override {}
    void enterBackground() override {}
    void enterForeground() override {}
    int touches = 0;
};

class AutoPlayerStopTest : public testsupport::EngineFixture {};

TEST_F(AutoPlayerStopTest, AScreenThatNeverChangesStopsThePlayerAsStuck) {
    runScene();  // an empty scene: nothing the player knows
    IdleActions actions;
    AutoPlayer::Settings settings;
    settings.stuckDecisions = 40;
    AutoPlayer player(settings, actions);
    // Each decision on an unknown screen waits a few frames; far more frames
    // than 40 decisions take, and a player without the rule would never stop.
    for (int frame = 0; frame < 20000 && !player.finished(); ++frame) player.beforeFrame();
    ASSERT_TRUE(player.finished());
    EXPECT_FALSE(player.succeeded());
    EXPECT_EQ(player.stopReason(), "stuck: nothing changed for 40 decisions");
}

}  // namespace
