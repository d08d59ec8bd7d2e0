// The audio engine made on a thread of its own: what the game asks for before
// it is there is handed over (preloads, music, volumes) or dropped (effects),
// and a maker that gives nothing leaves silence.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "engine/base/Log.h"
#include "engine/services/BackgroundAudioEngine.h"
#include "engine/services/RecordingAudioEngine.h"

namespace {

using engine::BackgroundAudioEngine;
using engine::RecordingAudioEngine;

// A maker that waits until the test lets it finish, so the test decides when
// the engine is there.
struct HeldMaker {
    std::promise<void> release;
    RecordingAudioEngine* made = nullptr;
    BackgroundAudioEngine::Maker maker() {
        return [this, go = release.get_future().share()] {
            go.wait();
            auto engine = std::make_unique<RecordingAudioEngine>();
            made = engine.get();
            return std::unique_ptr<engine::AudioEngine>(std::move(engine));
        };
    }
};

TEST(BackgroundAudioEngineTest, CallsBeforeTheEngineIsMadeAreHandedOverOrDropped) {
    HeldMaker held;
    BackgroundAudioEngine audio(held.maker());
    audio.setEffectsVolume(0.5f);
    audio.setBackgroundMusicVolume(0.25f);
    audio.preloadEffect("Sounds/se_button.mp3");
    audio.preloadEffect("Sounds/se_button.mp3");
    audio.preloadEffect("Sounds/se_cancel.mp3");
    audio.unloadEffect("Sounds/se_cancel.mp3");
    EXPECT_EQ(audio.playEffect("Sounds/se_cheer.mp3", false), 0u);  // too early: dropped
    audio.playBackgroundMusic("Sounds/se_bgm.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());  // it starts once the engine is there

    held.release.set_value();
    audio.waitUntilMade();
    ASSERT_NE(held.made, nullptr);
    RecordingAudioEngine& made = *held.made;
    EXPECT_EQ(made.preloads, std::vector<std::string>{"Sounds/se_button.mp3"});
    EXPECT_EQ(made.musicStarts, std::vector<std::string>{"Sounds/se_bgm.mp3"});
    EXPECT_FLOAT_EQ(made.effectsVolume, 0.5f);
    EXPECT_FLOAT_EQ(made.musicVolume, 0.25f);
    EXPECT_TRUE(made.effects.empty());

    // From now on every call goes straight through.
    EXPECT_NE(audio.playEffect("Sounds/se_cheer.mp3", false), 0u);
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(made.effects.size(), 1u);
}

TEST(BackgroundAudioEngineTest, MusicStoppedOrEndedBeforeTheEngineIsMadeNeverStarts) {
    for (bool byEnd : {false, true}) {
        HeldMaker held;
        BackgroundAudioEngine audio(held.maker());
        audio.preloadEffect("Sounds/se_button.mp3");
        audio.playBackgroundMusic("Sounds/se_bgm.mp3", true);
        if (byEnd) audio.end();
        else audio.stopBackgroundMusic();
        EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << byEnd;
        held.release.set_value();
        audio.waitUntilMade();
        ASSERT_NE(held.made, nullptr);
        EXPECT_TRUE(held.made->musicStarts.empty()) << byEnd;
        EXPECT_EQ(held.made->preloads.size(), byEnd ? 0u : 1u);
    }
}

// An engine whose music start waits until the test lets it go: the hand-over
// of the kept calls is then under way.
struct SlowMusicEngine : RecordingAudioEngine {
    std::promise<void>* started = nullptr;
    std::shared_future<void> go;
    void playBackgroundMusic(std::string_view path, bool loop) override {
        started->set_value();
        go.wait();
        RecordingAudioEngine::playBackgroundMusic(path, loop);
    }
};

TEST(BackgroundAudioEngineTest, CallsDuringTheHandOverDoNotWaitForItAndFollowIt) {
    std::promise<void> firstCalls, release, musicLoading;
    std::future<void> handingOver = musicLoading.get_future();
    SlowMusicEngine* made = nullptr;
    BackgroundAudioEngine audio([&, asked = firstCalls.get_future().share(), go = release.get_future().share()] {
        asked.wait();
        auto engine = std::make_unique<SlowMusicEngine>();
        engine->go = go;
        engine->started = &musicLoading;
        made = engine.get();
        return std::unique_ptr<engine::AudioEngine>(std::move(engine));
    });
    audio.playBackgroundMusic("Sounds/se_bgm.mp3", true);
    audio.preloadEffect("Sounds/se_button.mp3");
    firstCalls.set_value();
    handingOver.wait();  // the engine is loading the music

    // These return while the music is still loading (before, they waited for it).
    audio.unloadEffect("Sounds/se_button.mp3");
    audio.preloadEffect("Sounds/se_cancel.mp3");
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.playEffect("Sounds/se_cancel.mp3", false), 0u);

    release.set_value();
    audio.waitUntilMade();
    EXPECT_EQ(made->musicStarts, std::vector<std::string>{"Sounds/se_bgm.mp3"});
    EXPECT_TRUE(made->music.empty());  // stopped after it started
    EXPECT_EQ(made->preloads, (std::vector<std::string>{"Sounds/se_button.mp3", "Sounds/se_cancel.mp3"}));
    EXPECT_EQ(made->unloads, std::vector<std::string>{"Sounds/se_button.mp3"});
    EXPECT_NE(audio.playEffect("Sounds/se_cancel.mp3", false), 0u);
}

TEST(BackgroundAudioEngineTest, AnEngineMadeOnStartWaitsForItAndIsNeverMadeWithoutIt) {
    std::atomic<int> makes{0}, threadEnds{0};
    auto maker = [&] {
        ++makes;
        return std::unique_ptr<engine::AudioEngine>(std::make_unique<RecordingAudioEngine>());
    };
    {
        BackgroundAudioEngine audio(maker, [&] { ++threadEnds; }, BackgroundAudioEngine::Start::OnStart);
        audio.playBackgroundMusic("Sounds/se_bgm.mp3", true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(makes.load(), 0);  // waiting for start()
        EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    }
    EXPECT_EQ(makes.load(), 0);  // gone unstarted: nothing was loaded, nothing ended
    EXPECT_EQ(threadEnds.load(), 0);

    BackgroundAudioEngine audio(maker, [&] { ++threadEnds; }, BackgroundAudioEngine::Start::OnStart);
    audio.start();
    audio.waitUntilMade();
    EXPECT_EQ(makes.load(), 1);
    EXPECT_EQ(threadEnds.load(), 1);
    EXPECT_NE(audio.playEffect("Sounds/se_button.mp3", false), 0u);
}

TEST(BackgroundAudioEngineTest, NoEngineFromTheMakerIsSilenceWithOneLogLine) {
    engine::LogCapture log;
    bool threadEnded = false;
    BackgroundAudioEngine audio([] { return std::unique_ptr<engine::AudioEngine>(); }, [&] { threadEnded = true; });
    audio.waitUntilMade();
    EXPECT_TRUE(threadEnded);
    audio.preloadEffect("Sounds/se_button.mp3");
    audio.playBackgroundMusic("Sounds/se_bgm.mp3", true);
    EXPECT_EQ(audio.playEffect("Sounds/se_button.mp3", false), 0u);
    audio.pauseEffect(1);
    audio.stopAllEffects();
    audio.setEffectsVolume(1);
    audio.end();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_TRUE(log.contains("no audio engine; playing silence"));
}

}  // namespace

namespace {

TEST(BackgroundAudioEngineTest, AnUnloadDuringTheHandOverOfItsPreloadIsKept) {
    std::promise<void> firstCalls, release, musicLoading;
    std::future<void> handingOver = musicLoading.get_future();
    SlowMusicEngine* made = nullptr;
    BackgroundAudioEngine audio([&, asked = firstCalls.get_future().share(), go = release.get_future().share()] {
        asked.wait();
        auto engine = std::make_unique<SlowMusicEngine>();
        engine->go = go;
        engine->started = &musicLoading;
        made = engine.get();
        return std::unique_ptr<engine::AudioEngine>(std::move(engine));
    });
    audio.preloadEffect("Sounds/se_button.mp3");
    audio.playBackgroundMusic("Sounds/se_bgm.mp3", true);
    firstCalls.set_value();
    handingOver.wait();  // se_button is handed over; the music is loading

    audio.preloadEffect("Sounds/se_button.mp3");  // kept for the next round...
    audio.unloadEffect("Sounds/se_button.mp3");   // ...and undone, with the one handed over
    release.set_value();
    audio.waitUntilMade();
    EXPECT_EQ(made->loaded.count("Sounds/se_button.mp3"), 0u);
    EXPECT_EQ(made->unloads, std::vector<std::string>{"Sounds/se_button.mp3"});
}

}  // namespace
