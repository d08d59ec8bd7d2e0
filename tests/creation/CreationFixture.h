/*
 * Prepares stored settings and drives a RecipeScene without a real root scene. A test first writes
 * its stock, caps, money and marks through the static setters, then calls startScene, which fills
 * root_ and scene_. From there inc, dec and chooseLevels send the scene its events, and
 * screenLocks, played and the root's record show what came of them. The helpers that use root_ or
 * scene_ dereference them directly, so startScene must come first.
 */
#pragma once
// A clean game for the creation tests: the game fixture with the master
// rows of tests/fixtures/creation over the shipped content, and a recording
// root scene that the creation scene reports to (and that holds the screen
// locks).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ui/LayoutInspector.h"
#include "app/AppDelegate.h"
#include "bridge/HostCalls.h"
#include "bridge/RecordingHostCalls.h"
#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "creation/RecipeScene.h"
#include "engine/input/Touch.h"
#include "engine/render/Graphics.h"
#include "engine/services/RecordingAudioEngine.h"
#include "support/GameFixture.h"
#include "support/LayeredAssetFiles.h"
#include "support/RecordingRoot.h"
#include "ui/BaseScene.h"
#include "ui/OutsideAddresses.h"
#include "ui/SceneFactory.h"
#include "ui/ScreenLayout.h"
#include "ui/ScreenLockLayer.h"

namespace creationtest {

using testsupport::LayeredAssetFiles;
using testsupport::RecordingRoot;

class CreationFixture : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        for (int type = 1; type <= 4; ++type) {
            // Stock is twice the cap, so with the defaults the cap of 10 is what stops the plus
            // button, not the stock.
            setStock(type, 20);
            setCap(type, 10);
        }
        setMoney(2000);
    }

    void TearDown() override {
        // The fixture lets go of its nodes before the base class takes the game down.
        scene_ = nullptr;
        root_ = nullptr;
        GameFixture::TearDown();
    }

    std::unique_ptr<engine::AssetFiles> assetFiles() const override {
        return std::make_unique<LayeredAssetFiles>(VELUNE_TEST_FIXTURE_DIR "/creation", VELUNE_TEST_ASSET_DIR);
    }

    // --- stored state
    static void setInt(const std::string& key, int value) {
        PelkaUtil::setValueToUserDefault(key, engine::Value(value), PelkaUtil::kValueKindInteger);
    }
    static void setText(const std::string& key, const std::string& value) {
        PelkaUtil::setValueToUserDefault(key, engine::Value(value), PelkaUtil::kValueKindString);
    }
    static void setStock(int type, int n) { setInt(SettingsKeys::numbered(SettingsKeys::kMaterialStocks, type), n); }
    static void setCap(int type, int n) { setInt(SettingsKeys::numbered(SettingsKeys::kArchive, type), n); }
    static void setMoney(int n) { setInt(SettingsKeys::kCurrentMoney, n); }
    // Owning a score means that its numbered key exists; the id is appended to the key name, and
    // isOwned never looks at the text stored there.
    static void ownScore(int id) { setText(SettingsKeys::numbered(SettingsKeys::kPurchasedRecipeHintList, id), "1"); }
    static void markCreated(int id) { setInt(SettingsKeys::numbered(SettingsKeys::kFoundProductList, id), 1); }
    // The found time is kept as decimal text, not as an integer.
    static void findHint(int id, unsigned when) {
        setText(SettingsKeys::numbered(SettingsKeys::kFoundRecipeHintList, id), std::to_string(when));
    }
    // Tests for the key alone, so a mark stored with the wrong kind counts here even though the
    // scene ignores it.
    static bool isCreated(int id) {
        return engine::Platform::settings().contains(SettingsKeys::numbered(SettingsKeys::kFoundProductList, id));
    }
    static bool isOwned(int id) {
        return engine::Platform::settings().contains(SettingsKeys::numbered(SettingsKeys::kPurchasedRecipeHintList, id));
    }

    // --- the scene under a recording root, in a running scene
    RecipeScene* startScene() {
        // The root is in the running scene and known to ScreenLayout before the RecipeScene is
        // built under it. The returned pointer is borrowed; scene_ holds the reference.
        engine::Scene* running = runScene();
        root_ = RecordingRoot::create();
        running->addChild(root_);
        ScreenLayout::setRootScene(root_);
        scene_ = RecipeScene::createWithRoot(root_);
        root_->addChild(scene_);
        return scene_.get();
    }
    void inc(int type, int times = 1) {
        // Sends the event straight to the scene, with no touch involved. A count of 0 sends
        // nothing, which chooseLevels relies on for unused types.
        for (int i = 0; i < times; ++i) scene_->eventFromView("onIncMaterial", engine::Value(type));
    }
    void dec(int type, int times = 1) {
        for (int i = 0; i < times; ++i) scene_->eventFromView("onDecMaterial", engine::Value(type));
    }
    // Sets the four levels through the plus button.
    void chooseLevels(int a, int b, int c, int d) {
        // The presses add to the present levels, so this sets them only when they start at 0. A
        // number above stock or cap ends at that limit.
        int levels[] = {a, b, c, d};
        for (int type = 1; type <= 4; ++type) inc(type, levels[type - 1]);
    }
    int screenLocks() const {
        int n = 0;
        // Looks at direct children of the root; each comparison adds 0 or 1.
        for (auto& child : root_->getChildren()) n += child->getTag() == ScreenLockLayer::kTag;
        return n;
    }
    // Counts over the whole recording, so repeated checks in one test expect a running total.
    int played(const std::string& path) const {
        return int(std::count_if(audio_->effects.begin(), audio_->effects.end(),
                                 [&](auto& e) { return e.path == path; }));
    }
    // Returns the first direct child of type T, or nullptr; deeper descendants are not searched.
    template <class T>
    T* findChild(engine::Node* parent) const {
        for (auto& child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }

    engine::RefPtr<RecordingRoot> root_;
    engine::RefPtr<RecipeScene> scene_;
};

}  // namespace creationtest
