// The audio engine made on a thread of its own: what the game asks for before
// it is there is handed over (preloads, music, volumes) or dropped (effects),
// and a maker that gives nothing leaves silence.
#include <gtest/gtest.h>

#include <future>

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
