// The SDL2_mixer engine on SDL's dummy driver (no sound card needed), and its
// fall-back to silence when no device opens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "TempDirectory.h"
#include "backends/sdl_audio/SdlAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/services/FolderAssetFiles.h"

namespace {

using engine::SdlAudioEngine;
using EffectState = SdlAudioEngine::EffectState;

// Sound assets: the two fixture tones and a file that is no sound at all.
class SdlAudioEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::filesystem::create_directories(assets.file("Sounds"));
        for (const char* name : {"tone.wav", "tone.mp3"})
            std::filesystem::copy_file(std::string(VELUNE_TEST_FIXTURE_DIR) + "/services/" + name,
                                       assets.file(std::string("Sounds/") + name));
        std::ofstream(assets.file("Sounds/broken.mp3")) << "this is not a sound";
    }
    void TearDown() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }

    velune_test::TempDirectory assets;
    engine::FolderAssetFiles files{assets.path()};
};

TEST_F(SdlAudioEngineTest, EffectsPlayPauseAndStopById) {
    SdlAudioEngine audio(&files);
    audio.preloadEffect("Sounds/tone.mp3");
    unsigned once = audio.playEffect("Sounds/tone.wav", false);
    unsigned looping = audio.playEffect("Sounds/tone.mp3", true);
    ASSERT_FALSE(audio.isSilent());
    ASSERT_NE(once, 0u);
    ASSERT_NE(looping, 0u);
    EXPECT_NE(once, looping);
    EXPECT_EQ(audio.effectState(looping), EffectState::Playing);

    audio.pauseEffect(looping);
    EXPECT_EQ(audio.effectState(looping), EffectState::Paused);
    audio.resumeEffect(looping);
    EXPECT_EQ(audio.effectState(looping), EffectState::Playing);
    audio.stopEffect(looping);
    EXPECT_EQ(audio.effectState(looping), EffectState::Gone);
    audio.pauseEffect(looping);  // a finished id, and one never given: nothing to act on
    audio.stopEffect(987654);

    unsigned a = audio.playEffect("Sounds/tone.mp3", true);
    unsigned b = audio.playEffect("Sounds/tone.wav", true);
    audio.stopAllEffects();
    EXPECT_EQ(audio.effectState(a), EffectState::Gone);
    EXPECT_EQ(audio.effectState(b), EffectState::Gone);

    // Unloading a sound that plays stops it.
    unsigned c = audio.playEffect("Sounds/tone.mp3", true);
    audio.unloadEffect("Sounds/tone.mp3");
    EXPECT_EQ(audio.effectState(c), EffectState::Gone);
    EXPECT_NE(audio.playEffect("Sounds/tone.mp3", false), 0u);  // loaded again on use
}

// Preloads decode in the background: ended, unloaded or played before they
// are taken, each is finished once (the sanitizer build sees a slip here).
TEST_F(SdlAudioEngineTest, PreloadsStillDecodingAreEndedUnloadedOrPlayed) {
    SdlAudioEngine audio(&files);
    audio.preloadEffect("Sounds/tone.mp3");
    audio.preloadEffect("Sounds/tone.wav");
    audio.end();  // both still preloading, perhaps
    audio.preloadEffect("Sounds/tone.mp3");
    audio.preloadEffect("Sounds/tone.wav");
    audio.unloadEffect("Sounds/tone.wav");
    EXPECT_NE(audio.playEffect("Sounds/tone.mp3", false), 0u);
    EXPECT_NE(audio.playEffect("Sounds/tone.wav", false), 0u);
    engine::LogCapture log;
    audio.preloadEffect("Sounds/not_a_sound.mp3");
    EXPECT_EQ(audio.playEffect("Sounds/not_a_sound.mp3", false), 0u);
    EXPECT_EQ(log.lines().size(), 1u) << "a missing sound is logged once";
}

TEST_F(SdlAudioEngineTest, ManyEffectsAtOnceAllGetAChannel) {
    SdlAudioEngine audio(&files);
    std::vector<unsigned> ids;
    for (int i = 0; i < 40; ++i) ids.push_back(audio.playEffect("Sounds/tone.wav", true));
    for (unsigned id : ids) EXPECT_EQ(audio.effectState(id), EffectState::Playing) << id;
}

TEST_F(SdlAudioEngineTest, MusicPlaysStopsAndRestartsAfterEnd) {
    SdlAudioEngine audio(&files);
    audio.playBackgroundMusic("Sounds/tone.mp3", true);
    audio.setBackgroundMusicVolume(0.4f);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic("Sounds/tone.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());

    unsigned effect = audio.playEffect("Sounds/tone.wav", true);
    audio.end();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(audio.effectState(effect), EffectState::Gone);
    audio.end();  // twice is harmless

    audio.playBackgroundMusic("Sounds/tone.wav", true);  // the next use starts the engine again
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_NE(audio.playEffect("Sounds/tone.mp3", false), 0u);
}

TEST_F(SdlAudioEngineTest, BadSoundsAreLoggedOnceAndPlayNothing) {
    SdlAudioEngine audio(&files);
    engine::LogCapture log;
    EXPECT_EQ(audio.playEffect("Sounds/missing.mp3", false), 0u);
    EXPECT_TRUE(log.contains("asset missing: Sounds/missing.mp3"));
    log.clear();
    EXPECT_EQ(audio.playEffect("Sounds/broken.mp3", false), 0u);
    EXPECT_EQ(audio.playEffect("Sounds/broken.mp3", true), 0u);
    audio.preloadEffect("Sounds/broken.mp3");
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("cannot decode Sounds/broken.mp3"));

    log.clear();
    audio.playBackgroundMusic("Sounds/broken.mp3", true);
    audio.playBackgroundMusic("Sounds/broken.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(log.lines().size(), 1u);
    audio.playBackgroundMusic("Sounds/tone.mp3", true);  // a good track after a bad one
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
}

// The asset folder, counting how often each sound is read (once per decode).
class CountingAssetFiles : public engine::FolderAssetFiles {
public:
    using FolderAssetFiles::FolderAssetFiles;
    std::vector<std::uint8_t> readBytes(std::string_view path) override {
        ++reads[std::string(path)];
        return FolderAssetFiles::readBytes(path);
    }
    std::map<std::string, int, std::less<>> reads;
};

// Sounds played without a preload (a card's voices from its detail) stay
// decoded only among the last few played; a preloaded sound, or one that
// plays or is paused, is never freed to make room.
TEST_F(SdlAudioEngineTest, PlayedSoundsStayDecodedOnlyUpToTheBound) {
    constexpr size_t kBound = SdlAudioEngine::kPlayedEffectsKept;
    auto voice = [](size_t i) { return "Sounds/voice" + std::to_string(i) + ".wav"; };
    for (size_t i = 0; i < 3 * kBound; ++i)
        std::filesystem::copy_file(assets.file("Sounds/tone.wav"), assets.file(voice(i)));
    CountingAssetFiles counted{assets.path()};
    SdlAudioEngine audio(&counted);
    // Each played sound is stopped at once, so only the cache keeps it.
    auto playAndStop = [&](const std::string& path) {
        unsigned id = audio.playEffect(path, true);
        ASSERT_NE(id, 0u) << path;
        audio.stopEffect(id);
    };

    audio.preloadEffect("Sounds/tone.mp3");
    audio.preloadEffect("Sounds/tone.wav");
    playAndStop("Sounds/tone.mp3");  // taken from their decoding threads
    playAndStop("Sounds/tone.wav");
    unsigned looping = audio.playEffect(voice(0), true);
    unsigned paused = audio.playEffect(voice(1), true);
    audio.pauseEffect(paused);
    for (size_t i = 2; i < 2 * kBound; ++i) {
        playAndStop(voice(i));
        EXPECT_LE(audio.decodedEffectCount(), 2 + kBound) << "after " << voice(i);
    }
    EXPECT_EQ(audio.decodedEffectCount(), 2 + kBound) << "both preloads and the last played ones";
    EXPECT_EQ(audio.effectState(looping), EffectState::Playing);
    EXPECT_EQ(audio.effectState(paused), EffectState::Paused);
    audio.resumeEffect(paused);
    EXPECT_EQ(audio.effectState(paused), EffectState::Playing);
    EXPECT_NE(audio.playEffect("Sounds/tone.mp3", false), 0u);  // the preloads were never dropped
    EXPECT_NE(audio.playEffect("Sounds/tone.wav", false), 0u);
    EXPECT_EQ(counted.reads["Sounds/tone.mp3"], 1);
    EXPECT_EQ(counted.reads["Sounds/tone.wav"], 1);

    // Played again while kept: no new decode, and it becomes the latest, so
    // the next new sound frees another.
    const std::string replayed = voice(kBound + 2);  // kept, but not among the latest
    playAndStop(replayed);
    playAndStop(voice(2 * kBound));
    playAndStop(replayed);
    EXPECT_EQ(counted.reads[replayed], 1);
    // An evicted one is decoded again when played.
    playAndStop(voice(2));
    EXPECT_EQ(counted.reads[voice(2)], 2);

    // A kept sound that is then preloaded belongs to the preload: the cache
    // no longer counts or frees it, and unloading frees it.
    const std::string adopted = voice(2);
    audio.preloadEffect(adopted);
    for (size_t i = 2 * kBound + 1; i < 3 * kBound; ++i) playAndStop(voice(i));
    EXPECT_EQ(audio.decodedEffectCount(), 3 + kBound);
    playAndStop(adopted);
    EXPECT_EQ(counted.reads[adopted], 2) << "still decoded, by the preload";
    audio.unloadEffect(adopted);
    EXPECT_EQ(audio.decodedEffectCount(), 2 + kBound);

    audio.end();
    EXPECT_EQ(audio.decodedEffectCount(), 0u);
}

TEST_F(SdlAudioEngineTest, NoDeviceMeansSilenceWithOneLogLine) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    SdlAudioEngine audio(&files);
    engine::LogCapture log;
    audio.preloadEffect("Sounds/tone.mp3");
    EXPECT_EQ(audio.playEffect("Sounds/tone.mp3", true), 0u);
    audio.pauseEffect(1);
    audio.resumeEffect(1);
    audio.stopEffect(1);
    audio.stopAllEffects();
    audio.unloadEffect("Sounds/tone.mp3");
    audio.playBackgroundMusic("Sounds/tone.mp3", true);
    audio.setBackgroundMusicVolume(0.4f);
    audio.setEffectsVolume(0.5f);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic();
    EXPECT_TRUE(audio.isSilent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("playing silence"));

    // After end() the next use tries for a device again.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    audio.end();
    EXPECT_NE(audio.playEffect("Sounds/tone.mp3", false), 0u);
    EXPECT_FALSE(audio.isSilent());
}

}  // namespace
