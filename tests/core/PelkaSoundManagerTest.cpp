// Effects, the two music tracks and card voices under the sound switch.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "CoreFixture.h"
#include "core/PelkaSoundManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// The tests call the sound manager and then read what audio() recorded: preloads, effects, music
// starts and unloads. Those lists grow through a test, so a test with a second phase clears them
// before it checks again. The manager is one shared instance that remembers the sound switch, the
// track number and which sounds are loaded, so the order of calls inside a test matters.
class PelkaSoundManagerTest : public coretest::CoreFixture {
protected:
    PelkaSoundManager& sound() { return *PelkaSoundManager::sharedManager(); }
    // Keeps the order of playing and drops ids and loop flags, so a comparison with ElementsAre
    // checks order as well as paths.
    std::vector<std::string> playedPaths() {
        std::vector<std::string> paths;
        for (const auto& played : audio().effects) paths.push_back(played.path);
        return paths;
    }
};

// The order counts: the list is compared position by position with the preloads, and again with
// the first twelve unloads when the sound is switched off.
const std::vector<std::string> kGlobalEffects = {
    "Sounds/se_button.mp3",          "Sounds/se_cancel.mp3",          "Sounds/se_cheer.mp3",
    "Sounds/se_evolution_new.mp3",   "Sounds/se_fail.mp3",            "Sounds/se_tutorial.mp3",
    "Sounds/se_paper.mp3",           "Sounds/product/se_product_1.mp3", "Sounds/product/se_product_2.mp3",
    "Sounds/product/se_product_3.mp3", "Sounds/product/se_product_4.mp3", "Sounds/product/se_product_5.mp3"};

TEST_F(PelkaSoundManagerTest, SoundIsOnUnlessTheSwitchStoresZero) {
    EXPECT_TRUE(sound().isSoundEnabled());
    sound().preloadGlobalSounds();
    EXPECT_THAT(audio().preloads, ElementsAreArray(kGlobalEffects));
    // A play call returns the id the engine recorded for the effect. 0 is kept for "nothing was
    // played", which is what the second half of the test relies on.
    unsigned id = sound().playSound("Sounds/se_cheer.mp3");
    EXPECT_NE(id, 0u);
    ASSERT_EQ(audio().effects.size(), 1u);
    EXPECT_EQ(audio().effects[0].id, id);
    EXPECT_FALSE(audio().effects[0].loop);
    EXPECT_NE(sound().playSoundAsLoop("Sounds/se_paper.mp3"), 0u);
    EXPECT_TRUE(audio().effects[1].loop);

    // The second half needs a manager without the state of the first. The recorded lists are
    // cleared too, since twelve preloads and two effects from above would fail the empty checks
    // below.
    PelkaSoundManager::reset();
    audio().preloads.clear();
    audio().effects.clear();
    store().setInt("SAVED_KEY_SOUND_STATE", 0);
    EXPECT_FALSE(sound().isSoundEnabled());
    sound().preloadGlobalSounds();
    sound().playBackGroundMusic();
    EXPECT_EQ(sound().playSound("Sounds/se_cheer.mp3"), 0u);
    EXPECT_EQ(sound().playSoundAsLoop("Sounds/se_paper.mp3"), 0u);
    // The static helper returns no id here, so its silence shows in the effects list staying
    // empty.
    PelkaSoundManager::playCommandButtonSound();
    EXPECT_TRUE(audio().preloads.empty());
    EXPECT_TRUE(audio().effects.empty());
    EXPECT_TRUE(audio().musicStarts.empty());
}

TEST_F(PelkaSoundManagerTest, ButtonSoundsAndControlsReachTheAudioEngine) {
    // The first three helpers all play se_button.mp3, the cancel button included;
    // playGlobalSoundDirectly plays the path it is given.
    PelkaSoundManager::playCommandButtonSound();
    PelkaSoundManager::playCancelButtonSound();
    PelkaSoundManager::playCommonCategoryChangeSound();
    PelkaSoundManager::playGlobalSoundDirectly("Sounds/se_tutorial.mp3");
    EXPECT_THAT(playedPaths(), ElementsAre("Sounds/se_button.mp3", "Sounds/se_button.mp3", "Sounds/se_button.mp3",
                                           "Sounds/se_tutorial.mp3"));
    // The ids are handed on as given. pauseAllSound is counted as a stop of all effects and not as
    // a pause, so the paused list still holds 3 alone.
    sound().pauseSound(3);
    sound().stopLoopSound(4);
    sound().pauseAllSound();
    EXPECT_THAT(audio().paused, ElementsAre(3u));
    EXPECT_THAT(audio().stopped, ElementsAre(4u));
    EXPECT_EQ(audio().stopAllCount, 1);
}

TEST_F(PelkaSoundManagerTest, ChangingTheTrackRestartsTheMusicOnlyForANewNumber) {
    sound().playBackGroundMusic();
    EXPECT_EQ(audio().music, "Sounds/se_bgm.mp3");
    // Track 1 is already the current one, so the start count stays at the 1 that
    // playBackGroundMusic made.
    PelkaSoundManager::changeBgm(1);
    EXPECT_EQ(audio().musicStarts.size(), 1u) << "track 1 is not restarted";

    // The volume is set to 1 first, so that reading 0.4 afterwards proves that the change of track
    // sets it.
    audio().musicVolume = 1;
    PelkaSoundManager::changeBgm(2);
    EXPECT_EQ(audio().music, "Sounds/se_randomcard.mp3");
    EXPECT_FLOAT_EQ(audio().musicVolume, 0.4f);
    EXPECT_EQ(sound().getBgmNumber(), 2);

    engine::LogCapture log;
    // 3 names no track. The number stays 2 and the starts stay at two: one from
    // playBackGroundMusic and one from the change to track 2.
    PelkaSoundManager::changeBgm(3);
    EXPECT_EQ(sound().getBgmNumber(), 2);
    EXPECT_EQ(audio().musicStarts.size(), 2u);

    PelkaSoundManager::stopBackGroundMusic();
    EXPECT_EQ(audio().music, "");
}

TEST_F(PelkaSoundManagerTest, SwitchingSoundOffUnloadsEverythingAndOnPreloadsTheEffectsAgain) {
    // A voice outside the global list is loaded first, to show that the switch also unloads what
    // was preloaded one by one.
    sound().preloadSound("Sounds/voice/miro/miro3.mp3");
    sound().playBackGroundMusic();
    audio().unloads.clear();
    PelkaSoundManager::disableSound();

    // Fifteen unloads are expected in this order: the twelve global effects, the one voice, then
    // both music tracks. The second track is unloaded although it was not played here.
    std::vector<std::string> expectedUnloads = kGlobalEffects;
    expectedUnloads.insert(expectedUnloads.end(),
                           {"Sounds/voice/miro/miro3.mp3", "Sounds/se_bgm.mp3", "Sounds/se_randomcard.mp3"});
    EXPECT_THAT(audio().unloads, ElementsAreArray(expectedUnloads));
    EXPECT_EQ(audio().endCount, 1);
    EXPECT_EQ(audio().music, "") << "the music stops with the engine";
    // The default of -1 tells a stored 0 from a key that was not written.
    EXPECT_EQ(store().getInt("SAVED_KEY_SOUND_STATE", -1), 0);
    EXPECT_EQ(sound().playSound("Sounds/se_button.mp3"), 0u);

    audio().preloads.clear();
    PelkaSoundManager::enableSound();
    EXPECT_THAT(audio().preloads, ElementsAreArray(kGlobalEffects));
    EXPECT_EQ(store().getInt("SAVED_KEY_SOUND_STATE", -1), 1);
    EXPECT_EQ(audio().music, "") << "the caller starts the music";
    EXPECT_NE(sound().playSound("Sounds/se_button.mp3"), 0u);

    // The voice was forgotten by the switch: asking again preloads it again.
    sound().preloadSound("Sounds/voice/miro/miro3.mp3");
    // Had the manager still counted the voice as loaded, the call would have been skipped and the
    // last preload would be se_product_5.mp3.
    EXPECT_EQ(audio().preloads.back(), "Sounds/voice/miro/miro3.mp3");
}

TEST_F(PelkaSoundManagerTest, ASoundIsPreloadedOnceUntilItIsUnloaded) {
    sound().preloadSound("Sounds/voice/tesul/tesul2.mp3");
    sound().preloadSound("Sounds/voice/tesul/tesul2.mp3");
    // The second request for the same path does not reach the engine. unloadSound drops the path
    // from what counts as loaded, so the third request does and the count becomes 2.
    EXPECT_EQ(audio().preloads.size(), 1u);
    sound().unloadSound("Sounds/voice/tesul/tesul2.mp3");
    sound().preloadSound("Sounds/voice/tesul/tesul2.mp3");
    EXPECT_EQ(audio().preloads.size(), 2u);
}

TEST_F(PelkaSoundManagerTest, CardVoicesArePickedByIndexOrAtRandom) {
    // Card 1 of class 1 has the voices 3+7.
    PelkaSoundManager::playCharaVoice(1, 1, 2);
    // The last argument counts voices from 1: with voices 3+7, 2 picks miro7 and 1 picks miro3. 0
    // asks for a random voice.
    PelkaSoundManager::playCharaVoice(1, 1, 1);
    EXPECT_THAT(playedPaths(), ElementsAre("Sounds/voice/miro/miro7.mp3", "Sounds/voice/miro/miro3.mp3"));

    audio().effects.clear();
    std::set<std::string> heard;
    // A fixed seed gives the same twenty picks on every run, so the check that both voices turn up
    // cannot fail by chance.
    engine::Clock::instance().srand48(42);
    for (int i = 0; i < 20; ++i) EXPECT_NE(PelkaSoundManager::playCharaVoice(1, 1, 0), 0u);
    for (const std::string& path : playedPaths()) heard.insert(path);
    EXPECT_EQ(heard, (std::set<std::string>{"Sounds/voice/miro/miro3.mp3", "Sounds/voice/miro/miro7.mp3"}));

    // The first random voice follows the 48-bit generator's next value.
    engine::Clock::instance().srand48(7);
    // Looking at the next value uses it up, so the generator is seeded with 7 again and
    // playCharaVoice draws that same number. An even number picks the first voice, an odd one the
    // second.
    long next = engine::Clock::instance().lrand48();
    engine::Clock::instance().srand48(7);
    audio().effects.clear();
    PelkaSoundManager::playCharaVoice(1, 1, 0);
    EXPECT_EQ(playedPaths().front(), next % 2 == 0 ? "Sounds/voice/miro/miro3.mp3" : "Sounds/voice/miro/miro7.mp3");
}

TEST_F(PelkaSoundManagerTest, CardsWithoutVoicesOrBadRequestsPlayNothing) {
    engine::LogCapture log;
    // The arguments are card, class and voice, so this is card 2 of class 1. Its voice text "0"
    // means no voices and is not read as a voice numbered 0.
    EXPECT_EQ(PelkaSoundManager::playCharaVoice(2, 1, 0), 0u) << "voices \"0\"";
    EXPECT_EQ(PelkaSoundManager::playCharaVoice(1, 1, 3), 0u) << "the card has two voices";
    // A negative index is refused and does not fall back to a random pick.
    EXPECT_EQ(PelkaSoundManager::playCharaVoice(1, 1, -1), 0u);
    EXPECT_EQ(PelkaSoundManager::playCharaVoice(9, 1, 0), 0u) << "not in the master";
    EXPECT_TRUE(audio().effects.empty());
    EXPECT_TRUE(log.contains("card 9 of class 1 is not in the master"));
    EXPECT_TRUE(log.contains("has 2 voices, not 3"));
}

TEST_F(PelkaSoundManagerTest, LoadingCardVoicesPreloadsAndUnloadsEachOfThem) {
    PelkaSoundManager::loadCharaVoices(1, 3, true);  // voices 1+2
    EXPECT_THAT(audio().preloads, ElementsAre("Sounds/voice/miro/miro1.mp3", "Sounds/voice/miro/miro2.mp3"));
    // Loading again adds no preload, because each voice is still counted as loaded. The flag false
    // then unloads both voices in the order they were loaded.
    PelkaSoundManager::loadCharaVoices(1, 3, true);
    EXPECT_EQ(audio().preloads.size(), 2u);
    PelkaSoundManager::loadCharaVoices(1, 3, false);
    EXPECT_THAT(audio().unloads, ElementsAre("Sounds/voice/miro/miro1.mp3", "Sounds/voice/miro/miro2.mp3"));
    PelkaSoundManager::loadCharaVoices(2, 1, true);
    EXPECT_EQ(audio().preloads.size(), 2u) << "a card without voices loads nothing";
}

}  // namespace
