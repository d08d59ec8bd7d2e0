#pragma once
// One run of the game on the desktop: opens the window (or the offscreen
// frame of a headless run), installs the platform services and the host
// stand-in, starts the game through its application object (or the engine
// demo scene), and runs the frame loop with the script until the run ends.
#include <cstdint>
#include <memory>
#include <optional>

#include "hosts/desktop/CommandLine.h"
#include "hosts/desktop/ScriptActions.h"
#include "hosts/desktop/ScriptRunner.h"

class AutoplaySession;
class DesktopHostCalls;
namespace engine {
class BackgroundAudioEngine;
class SdlHost;
}

class DesktopProgram : private ScriptActions {
public:
    // Frames of a headless run that has neither a script nor --frames.
    static constexpr std::int64_t kDefaultHeadlessFrames = 60;

    explicit DesktopProgram(DesktopOptions options);
    ~DesktopProgram() override;

    // The exit code: 0 done, 1 a failure during the run.
    int run();

private:
    // A headless run and the automatic player: the game clock moves 1/60 s a frame.
    bool stepsClockWithFrames() const { return options_.headless || options_.autoplay; }
    bool setUp();
    void startGame();
    // The engine demo scene (--demo) instead of the game.
    void startDemo();
    void installServices();
    void loop();
    // One frame at `nowSeconds` of the run's clock: window events, script,
    // host answers, the engine's paced steps and drawing. False when the run
    // ends before it.
    bool frame(double nowSeconds);
    void shutDown();

    void touchBegan(engine::Vec2 pixel) override;
    void touchMoved(engine::Vec2 pixel) override;
    void touchEnded(engine::Vec2 pixel) override;
    void advanceClock(std::int64_t seconds) override;
    bool screenshot(const std::string& path) override;
    void hostEvent(const std::string& name, const std::string& text) override;
    void hostAnswer(const HostAnswers::Setting& setting) override;
    void enterBackground() override;
    void enterForeground() override;

    DesktopOptions options_;
    std::unique_ptr<engine::SdlHost> display_;
    DesktopHostCalls* host_ = nullptr;  // owned by HostCalls once installed
    engine::BackgroundAudioEngine* audio_ = nullptr;  // owned by Platform; started after the first frame
    std::optional<ScriptRunner> script_;
    std::unique_ptr<AutoplaySession> autoplay_;  // --autoplay
    std::int64_t framesRun_ = 0;
    bool inBackground_ = false;
    bool failed_ = false;
};
