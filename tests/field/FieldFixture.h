#pragma once
// A clean game with the real content, a card on the field and every
// tutorial already seen (their dialogs would claim the touches), the root
// scene running the field; helpers to reach the field's views and to write
// a save before the start.
#include <string>
#include <vector>

#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "engine/base/Log.h"
#include "engine/services/FolderAssetFiles.h"
#include "field/GameScene.h"
#include "field/HuntTargetView.h"
#include "field/MainCharacterView.h"
#include "ui/DialogTutorialView.h"
#include "ui/RootScene.h"
#include "ui/SceneFactory.h"
#include "support/GameFixture.h"

namespace fieldtest {

constexpr std::uint32_t kNow = 1700000000;

class FieldFixture : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        setCard(1, 1, 0);
        setInt(SettingsKeys::kCurrentPlayerLv, 1);
        for (int n = 1; n <= 44; ++n) setInt(SettingsKeys::numbered(SettingsKeys::kTutorial, n), 1);
        // Every timer just restarted: nothing is due at the start.
        setTime(SettingsKeys::kLastProductFeedDate, kNow);
        for (int n = 0; n < 8; ++n) setTime(SettingsKeys::numbered(SettingsKeys::kLastHuntTargetBornDates, n), kNow);
    }

    static void setInt(const std::string& key, int value) {
        PelkaUtil::setValueToUserDefault(key, engine::Value(value), PelkaUtil::kValueKindInteger);
    }
    static void setText(const std::string& key, const std::string& value) {
        PelkaUtil::setValueToUserDefault(key, engine::Value(value), PelkaUtil::kValueKindString);
    }
    static void setTime(const std::string& key, std::uint32_t t) { setText(key, TextNumber::fromUnsigned(t)); }
    static int getInt(const std::string& key) { return PelkaUtil::getIntValueUserDefault(key); }
    static std::string getText(const std::string& key) {
        return PelkaUtil::getValueFromUserDetaul(key, PelkaUtil::kValueKindString).asString();
    }
    static void setCard(int id, int rareLv, int exp) {
        engine::Value chara = engine::Value::dictionary();
        chara.set("charaId", id);
        chara.set("rareLv", rareLv);
        chara.set("exp", exp);
        PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaState, chara, PelkaUtil::kValueKindRecord);
    }
    static void setHuntList(const std::vector<std::string>& entries) {
        engine::Value list = engine::Value::array();
        for (auto& e : entries) list.push(e);
        PelkaUtil::setValueToUserDefault(SettingsKeys::kActiveHuntTargetList, list, PelkaUtil::kValueKindList);
    }
    static std::vector<std::string> huntList() {
        engine::Value list = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kActiveHuntTargetList, PelkaUtil::kValueKindList);
        std::vector<std::string> out;
        for (size_t i = 0; i < list.size(); ++i) out.push_back(list.at(i).asString());
        return out;
    }

    // The start sequence with the field registered; the field is the first scene.
    void launch() {
        SceneFactory::registerScene(0, [](BaseScene* root) -> engine::RefPtr<BaseScene> {
            return GameScene::createWithRoot(root);
        });
        AppDelegate::instance().applicationDidFinishLaunching();
        SceneFactory::registerScene(7, [](BaseScene* root) { return BaseScene::createWithParent(root); });
        auto* scene = director().runningScene();
        ASSERT_NE(scene, nullptr);
        root_ = dynamic_cast<RootScene*>(scene->getChildren().back().get());
        ASSERT_NE(root_, nullptr);
        field_ = dynamic_cast<GameScene*>(root_->getCurrentScene());
        ASSERT_NE(field_, nullptr);
    }

    std::vector<HuntTargetView*> targets() const {
        std::vector<HuntTargetView*> out;
        for (auto& child : field_->getObject("huntBaseView")->getChildren())
            if (auto* t = dynamic_cast<HuntTargetView*>(child.get())) out.push_back(t);
        return out;
    }
    size_t plateCount() const { return field_->getObject("charaFeedBaseView")->getChildrenCount(); }
    MainCharacterView* chara() const { return field_->getCharaView(); }
    // Row numbers of the dialogs the root scene shows.
    std::vector<int> dialogRows() const {
        std::vector<int> rows;
        for (auto& child : root_->getChildren())
            if (auto* d = dynamic_cast<DialogTutorialView*>(child.get())) rows.push_back(d->getRowNumber());
        return rows;
    }
    void advance(int seconds) { engine::Clock::instance().advance(seconds); }
    // A touch at a design point of the field (origin bottom left).
    void touchAt(float x, float y) { tap(x, y); }

    RootScene* root_ = nullptr;
    GameScene* field_ = nullptr;
};

}  // namespace fieldtest
