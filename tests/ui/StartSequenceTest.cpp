// The application object: the stored values a first start leaves, a second
// start that changes none of them, repairs of damaged values, and the trips
// to the background and back.
#include <gtest/gtest.h>

#include <algorithm>

#include <map>
#include <string>
#include <vector>

#include "core/PelkaUtil.h"
#include "engine/services/MemorySettingsStore.h"
#include "ui/RootScene.h"
#include "UiFixture.h"

using engine::Value;

namespace {

// Goes through the application object instead of building the root scene by hand, so the stored
// defaults, the sound loading and the first scene are checked together. The settings store
// outlives a restart, which lets a test compare two starts.
class StartSequenceTest : public uitest::UiFixture {
protected:
    void launch(int width = 640, int height = 960) {
        AppDelegate::instance().onSurfaceCreated(width, height);
        ASSERT_TRUE(AppDelegate::instance().isLaunched());
    }
    // A new process on the same settings store and the same host.
    void restart(std::int64_t secondsLater) {
        forgetGame();
        engine::Director::reset();
        engine::Clock::instance().advance(secondsLater);
        audio_->musicStarts.clear();
        audio_->preloads.clear();
    }
    // Gives null when no scene is running or when its last child is not a root scene.
    RootScene* root() {
        auto* scene = director().runningScene();
        return scene ? dynamic_cast<RootScene*>(scene->getChildren().back().get()) : nullptr;
    }
    // The keys that snapshot() compares: 13 named ones, 8 birth dates, 4 archives, 4 stocks and 44
    // tutorials, 73 in all. A stored key missing from this list escapes the comparison.
    static std::vector<std::string> allKeys() {
        std::vector<std::string> keys = {"SAVED_KEY_CURRENT_PLAYER_LV", "SAVED_KEY_CURRENT_MONEY",
                                         "SAVED_KEY_CURRENT_PURCHASE_ITEM", "SAVED_KEY_IS_EVOLVE_DONE",
                                         "SAVED_KEY_REVIEW_FLAG", "SAVED_KEY_TOTAL_MONEY", "SAVED_KEY_CHARA_STATE",
                                         "SAVED_KEY_CHARA_EVOLVE_HISTORY", "SAVED_KEY_BOOST_TIME",
                                         "SAVED_KEY_RECOMMEND_SHARE_TIME", "SAVED_KEY_LAST_PRODUCT_FEED_DATE",
                                         "SAVED_KEY_IS_BOOST_DONE", "SAVED_KEY_SOUND_STATE"};
        for (int i = 0; i < 8; ++i) keys.push_back("SAVED_KEY_LAST_HUNT_TARGET_BORN_DATES" + std::to_string(i));
        // Archives and stocks are numbered from 1, unlike the birth dates, which begin at 0.
        for (int t = 1; t <= 4; ++t) {
            keys.push_back("SAVED_KEY_ARCHIVE" + std::to_string(t));
            keys.push_back("SAVED_KEY_MATERIAL_STOCKS" + std::to_string(t));
        }
        for (int n = 1; n <= 44; ++n) keys.push_back("SAVED_KEY_TUTORIAL" + std::to_string(n));
        return keys;
    }
    static std::map<std::string, std::string> snapshot() {
        std::map<std::string, std::string> values;
        auto& store = engine::Platform::settings();
        for (auto& key : allKeys()) {
            // Absent keys are left out, so a key that only a second start adds also makes two
            // snapshots differ.
            if (!store.contains(key)) continue;
            // The unlikely default reveals a value that is not an integer, which is then read as
            // text. The letters keep the types apart: integer 0 becomes "I0" and text "0" becomes
            // "S0".
            std::int64_t i = store.getInt(key, -999999);
            // Appended piece by piece: GCC 12 warns (-Wrestrict) on "I" + std::to_string(...).
            values[key] = i != -999999 ? std::string("I").append(std::to_string(i))
                                       : std::string("S").append(store.getString(key, ""));
        }
        return values;
    }
    static int intValue(const char* key) { return PelkaUtil::getIntValueUserDefault(key); }
    static std::string text(const std::string& key) {
        return PelkaUtil::getValueFromUserDetaul(key, PelkaUtil::kValueKindString).asString();
    }
};

}  // namespace

TEST_F(StartSequenceTest, FreshInstallEndsWithTheFirstRunDefaults) {
    launch();
    const std::map<std::string, int> integers = {
        {"SAVED_KEY_CURRENT_PLAYER_LV", 0}, {"SAVED_KEY_CURRENT_MONEY", 2000}, {"SAVED_KEY_CURRENT_PURCHASE_ITEM", 10},
        {"SAVED_KEY_IS_EVOLVE_DONE", 0},    {"SAVED_KEY_REVIEW_FLAG", 0},      {"SAVED_KEY_TOTAL_MONEY", 0},
        {"SAVED_KEY_ARCHIVE1", 1},          {"SAVED_KEY_ARCHIVE2", 1},         {"SAVED_KEY_ARCHIVE3", 1},
        {"SAVED_KEY_ARCHIVE4", 1},          {"SAVED_KEY_MATERIAL_STOCKS1", 20}, {"SAVED_KEY_MATERIAL_STOCKS2", 20},
        {"SAVED_KEY_MATERIAL_STOCKS3", 20}, {"SAVED_KEY_MATERIAL_STOCKS4", 20},
    };
    for (auto& [key, value] : integers) {
        // Reading alone would not do: an absent integer can read as 0, which is also the expected
        // value of several keys.
        EXPECT_TRUE(engine::Platform::settings().contains(key)) << key;
        EXPECT_EQ(intValue(key.c_str()), value) << key;
    }
    Value chara = PelkaUtil::getValueFromUserDetaul("SAVED_KEY_CHARA_STATE", 3);
    EXPECT_EQ(chara.get("charaId"), Value(0));
    EXPECT_EQ(chara.get("rareLv"), Value(0));
    EXPECT_EQ(chara.get("exp"), Value(0));
    // The size shows that nothing was stored beyond the three fields.
    EXPECT_EQ(chara.size(), 3u);
    Value history = PelkaUtil::getValueFromUserDetaul("SAVED_KEY_CHARA_EVOLVE_HISTORY", 3);
    EXPECT_EQ(history.size(), 1u);
    // The first card is dated with the time of the start, kept as text.
    EXPECT_EQ(history.get("1_1"), Value("1700000000"));
    EXPECT_EQ(text("SAVED_KEY_BOOST_TIME"), "0");
    EXPECT_EQ(text("SAVED_KEY_RECOMMEND_SHARE_TIME"), "1700000000");
    // 600 seconds before the start at 1700000000, as are the eight birth dates below.
    EXPECT_EQ(text("SAVED_KEY_LAST_PRODUCT_FEED_DATE"), "1699999400");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(text("SAVED_KEY_LAST_HUNT_TARGET_BORN_DATES" + std::to_string(i)), "1699999400");

    // The start sequence starts no music on a first run (the first scene
    // plays its own track); the effects are loaded.
    EXPECT_EQ(std::count(audio_->musicStarts.begin(), audio_->musicStarts.end(), "Sounds/se_bgm.mp3"), 0);
    EXPECT_EQ(audio_->preloads.size(), 12u);
    EXPECT_FLOAT_EQ(director().contentScaleFactor(), 1);
    EXPECT_DOUBLE_EQ(director().animationInterval(), 1.0 / 60);
    ASSERT_NE(root(), nullptr);
    // The stored charaId is 0, so the root opens the card draw.
    EXPECT_EQ(root()->getCurrentSceneNumber(), 7);
}

TEST_F(StartSequenceTest, FirstRunAddsTheFirstCardToAnExistingHistory) {
    // A card history without a card state (the state alone was lost): the
    // cards already drawn stay in the history.
    Value earlier = Value::dictionary();
    earlier.set("3_2", "1690000000");
    earlier.set("1_1", "1680000000");
    // Only the history is written. The missing card state is what makes the launch below a first
    // run.
    PelkaUtil::setValueToUserDefault("SAVED_KEY_CHARA_EVOLVE_HISTORY", earlier, 3);
    launch();
    Value history = PelkaUtil::getValueFromUserDetaul("SAVED_KEY_CHARA_EVOLVE_HISTORY", 3);
    // Two and not three: "1_1" gets the new date in place of 1680000000, while "3_2" is left as it
    // was.
    EXPECT_EQ(history.size(), 2u);
    EXPECT_EQ(history.get("3_2"), Value("1690000000"));
    EXPECT_EQ(history.get("1_1"), Value("1700000000"));
    EXPECT_EQ(root()->getCurrentSceneNumber(), 7);
}

TEST_F(StartSequenceTest, SecondStartChangesNothingAndStartsTheMusic) {
    launch();
    auto first = snapshot();
    // The first start leaves at least 14 integers, the card state, its history, 3 times and 8
    // birth dates, which makes 27. This keeps the comparison from passing on two nearly empty
    // maps.
    EXPECT_GE(first.size(), 27u);
    // An hour later, any time stored anew would read 1700003600.
    restart(3600);
    launch();
    EXPECT_EQ(snapshot(), first);
    // The music starts at once, before any scene plays its own.
    ASSERT_FALSE(audio_->musicStarts.empty());
    // The first entry counts, since a scene may start its own track afterwards.
    EXPECT_EQ(audio_->musicStarts.front(), "Sounds/se_bgm.mp3");
}

TEST_F(StartSequenceTest, DamagedValuesAreResetAndGoodOnesKept) {
    auto& store = engine::Platform::settings();
    // Written straight to the store before the launch, so that the start sequence meets the values
    // as a damaged save would hold them.
    store.setInt("SAVED_KEY_CURRENT_MONEY", -5);
    store.setInt("SAVED_KEY_ARCHIVE2", 0);
    store.setInt("SAVED_KEY_ARCHIVE3", 7);
    store.setInt("SAVED_KEY_MATERIAL_STOCKS1", 0);
    // A dictionary in its stored form: each entry is a key, "==", a type letter with the value,
    // and "+". Here it is card 3, so this start is not a first run.
    store.setString("SAVED_KEY_CHARA_STATE", "charaId==I_3+rareLv==I_2+exp==I_40+");
    launch(720, 1280);
    EXPECT_EQ(intValue("SAVED_KEY_CURRENT_MONEY"), 2000);
    EXPECT_EQ(intValue("SAVED_KEY_ARCHIVE2"), 1);
    // Only values out of range are reset: 0 became 1 above, while 7 stays.
    EXPECT_EQ(intValue("SAVED_KEY_ARCHIVE3"), 7);
    EXPECT_EQ(intValue("SAVED_KEY_MATERIAL_STOCKS1"), 0);  // a real stock of 0 is kept
    // Not a first run: the card stays, no history is written, the music plays.
    EXPECT_FALSE(store.contains("SAVED_KEY_CHARA_EVOLVE_HISTORY"));
    EXPECT_EQ(audio_->musicStarts.size(), 1u);
    EXPECT_EQ(root()->getCurrentSceneNumber(), 0);
    EXPECT_FLOAT_EQ(director().contentScaleFactor(), 640.0f / 720);
}

TEST_F(StartSequenceTest, BackgroundAndForegroundReachTheRootSceneUnderADialog) {
    launch();
    // With a dialog lying over the root, the trip to the background must still reach the root
    // itself.
    root()->onDialogMsg(44);
    host_->calls.clear();
    ASSERT_FALSE(audio_->musicStarts.empty());
    // The last track started counts as the one playing, whichever scene began it.
    const std::string track = audio_->musicStarts.back();
    const size_t starts = audio_->musicStarts.size();

    AppDelegate::instance().applicationDidEnterBackground();
    EXPECT_FALSE(director().isAnimating());
    EXPECT_EQ(host_->calls, (std::vector<std::string>{"removeWebView 1"}));
    EXPECT_GE(audio_->musicStops, 1);

    AppDelegate::instance().applicationWillEnterForeground();
    EXPECT_TRUE(director().isAnimating());
    // The list was not cleared in between, so the first call is the removal from before and the
    // second is the new draw.
    ASSERT_EQ(host_->calls.size(), 2u);
    EXPECT_EQ(host_->calls[1].rfind("drawWebView", 0), 0u);
    // The track that played before starts again.
    EXPECT_EQ(audio_->musicStarts.size(), starts + 1);
    EXPECT_EQ(audio_->musicStarts.back(), track);

    // The start sequence runs once per process.
    AppDelegate::instance().applicationDidFinishLaunching();
    // Still 12 effects; a second run of the sequence would have loaded them again.
    EXPECT_EQ(audio_->preloads.size(), 12u);
}
