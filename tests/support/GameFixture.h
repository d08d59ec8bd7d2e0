#pragma once
// A clean game for every test that shows screens: the engine fixture, the
// game's process-wide state forgotten before and after, the assets the suite
// names, recording doubles for the host and the audio engine, and touches
// given the way a player's finger gives them. tapPixel is that finger: a
// touch that begins and ends at one window pixel; the other taps find the
// pixel of a design point or of a node where it is drawn and tap there.
#include <memory>

#include "bridge/HostCalls.h"
#include "bridge/RecordingHostCalls.h"
#include "core/PelkaGlobalData.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/RecordingAudioEngine.h"
#include "support/EngineFixture.h"
#include "support/GameState.h"
#include "ui/LayoutInspector.h"

namespace testsupport {

class GameFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        forgetGame();
        engine::Platform::setFiles(assetFiles());
        auto audio = std::make_unique<engine::RecordingAudioEngine>();
        audio_ = audio.get();
        engine::Platform::setAudio(std::move(audio));
        auto host = std::make_unique<RecordingHostCalls>();
        host_ = host.get();
        HostCalls::install(std::move(host));
    }

    void TearDown() override {
        // The game's singletons let go of the root scene first; the director
        // then tears the tree down while it still exists.
        forgetGame();
        EngineFixture::TearDown();
        HostCalls::reset();
    }

    // The assets the suite reads: the shipped content unless it names others.
    virtual std::unique_ptr<engine::AssetFiles> assetFiles() const {
        return std::make_unique<engine::FolderAssetFiles>(VELUNE_TEST_ASSET_DIR);
    }

    void forgetGame() { forgetGameState(); }

    // Window pixel (origin top left) of a design point as it is drawn (the
    // grid starts at the screen's bottom edge).
    engine::Vec2 pixelOf(float x, float y) {
        auto* data = PelkaGlobalData::sharedManager();
        float h = director().winSizeInPixels().height;
        return {data->layoutOffset.x + x * data->layoutScaleX, h - y * data->layoutScaleY};
    }
    // Window pixel of a point given in engine points (origin bottom left).
    engine::Vec2 pixelOfPoint(engine::Vec2 p) { return {p.x, director().winSizeInPixels().height - p.y}; }

    // A window of the size in pixels (points = pixels), with the content
    // scale the start sequence sets; layout values follow.
    void useWindow(float width, float height) {
        director().setWinSizeInPixels({width, height});
        director().setContentScaleFactor(640.0f / PelkaGlobalData::getWinSize().width);
        PelkaGlobalData::reset();
    }

    // A finger down and up at a window pixel (origin top left), as the host delivers it.
    void tapPixel(engine::Vec2 pixel) {
        auto& touches = director().touchDispatcher();
        touches.touchBegan(1, pixel);
        touches.touchEnded(1, pixel);
    }
    void tap(float x, float y) { tapPixel(pixelOf(x, y)); }
    // Taps the middle of a node where it is drawn (a button's picture).
    void tapNode(const engine::Node* node) {
        tapPixel(LayoutInspector::tapPixelOf(node));
    }
    // Frames of 1/60 s covering `seconds` (and one more).
    void runFor(float seconds) { frames(static_cast<int>(seconds * 60) + 1); }

    engine::RecordingAudioEngine* audio_ = nullptr;
    RecordingHostCalls* host_ = nullptr;
};

}  // namespace testsupport
