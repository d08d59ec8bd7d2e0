#include "app/AppDelegate.h"

#include <cstdint>
#include <string>

#include "app/GameSceneRegistry.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/NotificationCenter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Platform.h"
#include "ui/PelkaButtonListView.h"
#include "ui/RootScene.h"

using engine::Value;

namespace {

// Returns a reference to the pointer itself, so instance() can fill it and reset() can clear it.
AppDelegate*& slot() {
    static AppDelegate* app = nullptr;
    return app;
}

std::string nowText() { return TextNumber::fromUnsigned(static_cast<std::uint32_t>(engine::Clock::instance().now())); }

// Writes only where the key reads as null, so a later launch keeps what the player already has.
void writeIntegerDefault(std::string_view key, int value) {
    if (PelkaUtil::getValueFromUserDetaul(key, PelkaUtil::kValueKindInteger).isNull())
        PelkaUtil::setValueToUserDefault(key, Value(value), PelkaUtil::kValueKindInteger);
}

void writeStringDefault(std::string_view key, const std::string& value) {
    if (PelkaUtil::getValueFromUserDetaul(key, PelkaUtil::kValueKindString).isNull())
        PelkaUtil::setValueToUserDefault(key, Value(value), PelkaUtil::kValueKindString);
}

// The first card record and the history with the card 1_1 obtained now.
void writeFirstRunCard() {
    Value chara = Value::dictionary();
    chara.set("charaId", 0);
    chara.set("rareLv", 0);
    chara.set("exp", 0);
    PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaState, chara, PelkaUtil::kValueKindRecord);

    // Adds to a history that is already there; anything other than a dictionary is replaced by an
    // empty one first.
    Value history = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kCharaEvolveHistory, PelkaUtil::kValueKindRecord);
    if (!history.isDict()) history = Value::dictionary();
    history.set("1_1", nowText());
    PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaEvolveHistory, history, PelkaUtil::kValueKindRecord);
}

// The root scene is looked for as the last child of the running scene. The result is null with no
// scene, no children or a last child of another type, and callers then skip their call.
RootScene* rootSceneOfRunningScene() {
    engine::Scene* running = engine::Director::instance().runningScene();
    if (!running || running->getChildren().empty()) return nullptr;
    return dynamic_cast<RootScene*>(running->getChildren().back().get());
}

}  // namespace

AppDelegate& AppDelegate::instance() {
    AppDelegate*& app = slot();
    if (!app) app = new AppDelegate();
    return *app;
}

void AppDelegate::reset() {
    delete slot();
    slot() = nullptr;
}

void AppDelegate::onSurfaceCreated(int widthPixels, int heightPixels) {
    if (launched_) {
        onSurfaceRecreated();
        return;
    }
    // Set before the start sequence, which derives the content scale from the window width.
    engine::Director::instance().setWinSizeInPixels(
        {static_cast<float>(widthPixels), static_cast<float>(heightPixels)});
    applicationDidFinishLaunching();
}

void AppDelegate::onSurfaceRecreated() {
    // The host's drawing has rebuilt its graphics state in the new context
    // (shaders, textures); the game state stays untouched.
    engine::log("event_come_to_foreground");
    engine::NotificationCenter::instance().post("event_come_to_foreground");
}

void AppDelegate::onSurfaceChanged(int widthPixels, int heightPixels) {
    engine::Director& director = engine::Director::instance();
    const engine::Size pixels{static_cast<float>(widthPixels), static_cast<float>(heightPixels)};
    const engine::Size before = director.winSizeInPixels();
    if (pixels.width == before.width && pixels.height == before.height) return;
    director.setWinSizeInPixels(pixels);
    if (!launched_) return;  // the start lays the screen out at this size
    engine::log("surface changed from %.0fx%.0f to %dx%d; the screen is laid out again", before.width, before.height,
                widthPixels, heightPixels);
    layOutForWindow();
    // Every scene reads the layout when it is built: the root scene is built
    // again, as at the start, and shows the tab that was open.
    RootScene* old = rootSceneOfRunningScene();
    const int tab = old ? old->getCurrentSceneNumber() : -1;
    director.replaceScene(RootScene::scene());
    RootScene* root = rootSceneOfRunningScene();
    constexpr int kTabCount = 4;  // scenes 0 to 3 are the tab bar's
    if (root && tab > 0 && tab < kTabCount && root->getCurrentSceneNumber() == RootScene::kFieldScene) {
        root->changeScene(tab, RootScene::OldScene::NotCalling);
        if (PelkaButtonListView* bar = root->getTabBar()) bar->setActiveButton(tab + 1);
    }
}

void AppDelegate::layOutForWindow() {
    const float width = PelkaGlobalData::getWinSize().width;
    engine::Director::instance().setContentScaleFactor(width > 0 ? 640.0f / width : 1.0f);
    PelkaGlobalData::windowChanged();
}

void AppDelegate::applicationDidFinishLaunching() {
    if (launched_) {
        engine::log("the start sequence runs once per process");
        return;
    }
    launched_ = true;
    engine::Director& director = engine::Director::instance();

    layOutForWindow();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);

    writeIntegerDefault(SettingsKeys::kCurrentPlayerLv, 0);
    writeIntegerDefault(SettingsKeys::kCurrentMoney, 2000);
    writeIntegerDefault(SettingsKeys::kCurrentPurchaseItem, 10);
    writeIntegerDefault(SettingsKeys::kIsEvolveDone, 0);
    writeIntegerDefault(SettingsKeys::kReviewFlag, 0);
    writeIntegerDefault(SettingsKeys::kTotalMoney, 0);

    bool firstRun = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kCharaState, PelkaUtil::kValueKindRecord).isNull();
    if (firstRun) writeFirstRunCard();

    writeStringDefault(SettingsKeys::kBoostTime, "0");
    writeStringDefault(SettingsKeys::kRecommendShareTime, nowText());

    PelkaGlobalData::sharedManager();

    // Each type appears twice; the second pass finds the level set.
    static const int kArchiveDefaults[8] = {1, 2, 3, 4, 1, 2, 3, 4};
    for (int type : kArchiveDefaults)
        if (PelkaGlobalData::checkArchive(type) == 0) PelkaGlobalData::setArchive(type, 1);

    for (int type = 1; type <= 4; ++type) writeIntegerDefault(SettingsKeys::numbered(SettingsKeys::kMaterialStocks, type), 20);

    PelkaSoundManager::sharedManager()->preloadGlobalSounds();
    // On the first run the evolution scene starts its own track.
    if (!firstRun) PelkaSoundManager::sharedManager()->playBackGroundMusic();

    GameSceneRegistry::registerAll();
    director.runWithScene(RootScene::scene());
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director& director = engine::Director::instance();
    director.stopAnimation();
    // A finger down when the app left would otherwise never be lifted.
    director.touchDispatcher().cancelAllTouches();
    if (RootScene* root = rootSceneOfRunningScene()) root->onGoToInActive();
    PelkaSoundManager::stopBackGroundMusic();
    // The app may be killed in the background without a word: the save's main
    // file takes what was written, off the game thread.
    engine::Platform::settings().checkpointSoon();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::instance().startAnimation();
    if (RootScene* root = rootSceneOfRunningScene()) root->onBackFromInActive();
    PelkaSoundManager::sharedManager()->playBackGroundMusic();
}
