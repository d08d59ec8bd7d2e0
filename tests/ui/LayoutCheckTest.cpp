// Every screen state of the game on three screen shapes, looked at as a
// player sees it: no reachable control off the screen or on another one,
// no text cut, and every purchase button level with its offer's row.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/ScreenStateCatalogue.h"
#include "app/ScreenStateRunner.h"
#include "bridge/HostCalls.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/RecordingAudioEngine.h"
#include "support/EngineFixture.h"
#include "support/GameState.h"
#include "ui/LayoutInspector.h"

namespace {

class LayoutCheckTest : public testsupport::EngineFixture, public ::testing::WithParamInterface<engine::Size> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>(VELUNE_TEST_ASSET_DIR));
        engine::Platform::setAudio(std::make_unique<engine::RecordingAudioEngine>());
    }
    void TearDown() override {
        ScreenStateRunner::close();
        testsupport::forgetGameState();
        EngineFixture::TearDown();
        HostCalls::reset();
    }
};

TEST_P(LayoutCheckTest, EveryScreenStateIsLaidOutOnTheScreen) {
    const engine::Size size = GetParam();
    for (const ScreenState& state : ScreenStateCatalogue::all()) {
        SCOPED_TRACE(state.name);
        std::string error = ScreenStateRunner::open(state, int(size.width), int(size.height));
        EXPECT_EQ(error, "") << state.name;
        if (!error.empty()) continue;
        LayoutInspector inspector(director().runningScene());
        EXPECT_FALSE(inspector.reachableControls().empty()) << state.name << ": nothing can be tapped";
        std::ostringstream problems;
        for (const LayoutProblem& p : inspector.check(size)) problems << "\n  " << p.describe();
        EXPECT_EQ(problems.str(), "") << state.name << " on " << size.width << "x" << size.height;
    }
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, LayoutCheckTest, ::testing::ValuesIn(ScreenStateCatalogue::screenSizes()),
                         [](const auto& info) {
                             return std::to_string(int(info.param.width)) + "x" +
                                    std::to_string(int(info.param.height));
                         });

}  // namespace
