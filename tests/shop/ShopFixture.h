#pragma once
// A running root scene showing the shop, over the game's real assets, with
// recording doubles for the host and the audio engine. The shop is a thin
// subclass that notes its full-screen events, so tests can tell whether a
// closing dialog shows the web views again.
#include <memory>
#include <string>
#include <vector>

#include "ui/LayoutInspector.h"
#include "app/AppDelegate.h"
#include "bridge/HostCalls.h"
#include "bridge/NativeCallBacker.h"
#include "bridge/RecordingHostCalls.h"
#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "engine/nodes/Menu.h"
#include "engine/render/Graphics.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/RecordingAudioEngine.h"
#include "shop/ShoppingScene.h"
#include "support/GameFixture.h"
#include "ui/DialogTutorialView.h"
#include "ui/OutsideAddresses.h"
#include "ui/PelkaButtonListView.h"
#include "ui/RootScene.h"
#include "ui/SceneFactory.h"

namespace shoptest {

class RecordingShop : public ShoppingScene {
public:
    static engine::RefPtr<RecordingShop> createWithRoot(BaseScene* root) {
        engine::RefPtr<RecordingShop> scene(new RecordingShop());
        return scene->initWithParent(root) ? scene : nullptr;
    }
    void onFullScreenEvent(bool fullScreen) override {
        fullScreenEvents.push_back(fullScreen);
        ShoppingScene::onFullScreenEvent(fullScreen);
    }
    std::vector<bool> fullScreenEvents;
};

class ShopFixture : public testsupport::GameFixture {
protected:
    static constexpr std::uint32_t kNow = 1700000000;
    // The store's prices of every dia product, as the host reports them.
    static constexpr const char* kFullPriceReport =
        "velune_dia_480#a#¥480@velune_dia_840#a#¥840@velune_dia_1800#a#¥1,800@velune_dia_3800#a#¥3,800@"
        "velune_dia_5800#a#¥5,800@velune_dia_9800#a#¥9,800";

    void SetUp() override {
        GameFixture::SetUp();
        SceneFactory::registerScene(ShoppingScene::kSceneNumber, [](BaseScene* root) -> engine::RefPtr<BaseScene> {
            return RecordingShop::createWithRoot(root);
        });
        // A saved game with a card, past the shop's tutorials.
        engine::Value chara = engine::Value::dictionary();
        chara.set("charaId", 1);
        chara.set("rareLv", 1);
        chara.set("exp", 0);
        PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaState, chara, PelkaUtil::kValueKindRecord);
        for (int tutorial : {11, 12, 24, 27}) PelkaGlobalData::setTutorialState(tutorial);
    }

    void setInt(const std::string& key, int value) {
        PelkaUtil::setValueToUserDefault(key, engine::Value(value), PelkaUtil::kValueKindInteger);
    }
    void setText(const std::string& key, const std::string& value) {
        PelkaUtil::setValueToUserDefault(key, engine::Value(value), PelkaUtil::kValueKindString);
    }
    int intOf(const std::string& key) { return PelkaUtil::getIntValueUserDefault(key); }
    std::string textOf(const std::string& key) {
        return PelkaUtil::getValueFromUserDetaul(key, PelkaUtil::kValueKindString).asString();
    }
    static std::string key(const char* base, int n) { return SettingsKeys::numbered(base, n); }
    void setCurrencies(int hearts, int dia) {
        setInt(SettingsKeys::kCurrentMoney, hearts);
        setInt(SettingsKeys::kCurrentPurchaseItem, dia);
    }

    // Starts the root scene and switches to the shop.
    void openShop() {
        auto scene = RootScene::scene();
        director().runWithScene(scene);
        root_ = dynamic_cast<RootScene*>(scene->getChildren().back().get());
        ASSERT_NE(root_, nullptr);
        root_->changeScene(ShoppingScene::kSceneNumber);
        frames(2);
        shop_ = dynamic_cast<RecordingShop*>(root_->getCurrentScene());
        ASSERT_NE(shop_, nullptr);
    }

    template <class T>
    T* childOf(engine::Node* parent) const {
        if (!parent) return nullptr;
        for (auto& child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }
    template <class T>
    T* openView() const { return childOf<T>(shop_); }

    // The dialog messages on screen now, by row number, oldest first.
    std::vector<int> messages() const {
        std::vector<int> rows;
        for (auto& child : root_->getChildren())
            if (auto* d = dynamic_cast<DialogTutorialView*>(child.get())) rows.push_back(d->getRowNumber());
        return rows;
    }
    // Taps OK on every message on screen, newest first, as the player would.
    void closeMessages() {
        for (;;) {
            DialogTutorialView* newest = nullptr;
            for (auto& child : root_->getChildren())
                if (auto* d = dynamic_cast<DialogTutorialView*>(child.get())) newest = d;
            if (!newest) return;
            frames(30);  // its fade-in
            tapTag(newest, DialogTutorialView::kFirstButtonTag);
            frames(30);  // its fade-out
        }
    }
    bool tabBarTouchable() { return root_->getTabBar()->getMenu()->isEnabled(); }

    int soundCount(const std::string& path) const {
        int n = 0;
        for (auto& e : audio_->effects) n += e.path == path;
        return n;
    }

    // Taps the middle of a node where it is drawn (a button's picture), then runs a frame.
    void tapNode(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        GameFixture::tapNode(node);
        frames(1);
    }
    void tapTag(engine::Node* parent, int tag) {
        ASSERT_NE(parent, nullptr);
        tapNode(parent->getChildByTag(tag));
    }
    void native(const std::string& name, const std::string& text = "", int value = 0) {
        NativeCallBacker::deliver(NativeCallBacker::addressOf(root_), name, text, value);
    }

    RootScene* root_ = nullptr;
    RecordingShop* shop_ = nullptr;
};

}  // namespace shoptest
