#pragma once
// A clean game for the evolution tests: the screen framework fixture on the
// shipped content (the real card table and pictures), a save as the start
// sequence leaves it or as a later run leaves it, and helpers that open the
// evolution scene under a real root scene and drive the card draw.
#include <algorithm>
#include <memory>
#include <string>

#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/nodes/Menu.h"
#include "engine/services/MemorySettingsStore.h"
#include "evolution/EvolveEventCardView.h"
#include "evolution/EvolveScene.h"
#include "ui/DialogTutorialView.h"
#include "ui/RootScene.h"
#include "ui/SceneFactory.h"
#include "support/GameFixture.h"
#include "ui/ViewHelper.h"

namespace evolutiontest {

constexpr std::time_t kNow = 1700000000;

class EvolutionFixture : public testsupport::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        EvolveScene::resetRunState();
    }
    void TearDown() override {
        EvolveScene::resetRunState();
        GameFixture::TearDown();
    }

    static void registerEvolveScene() {
        SceneFactory::registerScene(7, [](BaseScene* root) -> engine::RefPtr<BaseScene> {
            return EvolveScene::createWithRoot(root);
        });
    }

    static void storeInt(const std::string& key, int value) {
        PelkaUtil::setValueToUserDefault(key, engine::Value(value), PelkaUtil::kValueKindInteger);
    }
    static int storedInt(const std::string& key) { return PelkaUtil::getIntValueUserDefault(key); }
    static engine::Value storedRecord(const std::string& key) {
        return PelkaUtil::getValueFromUserDetaul(key, PelkaUtil::kValueKindRecord);
    }
    static std::string storedText(const std::string& key) {
        return engine::Platform::settings().getString(key, "<absent>");
    }
    static void storeChara(int id, int rareLv) {
        engine::Value chara = engine::Value::dictionary();
        chara.set("charaId", id);
        chara.set("rareLv", rareLv);
        chara.set("exp", 120);
        PelkaUtil::setValueToUserDefault("SAVED_KEY_CHARA_STATE", chara, PelkaUtil::kValueKindRecord);
    }
    // History fields "id_class" = the time, for every card row matching.
    template <class Pred>
    static void storeHistoryWhere(Pred pred) {
        engine::Value history = engine::Value::dictionary();
        const engine::Value& rows = PelkaGlobalData::getCharaInfoArray();
        for (size_t i = 0; i < rows.size(); ++i) {
            int id = std::atoi(rows.at(i).at(0).asString().c_str());
            int lv = std::atoi(rows.at(i).at(7).asString().c_str());
            if (pred(id, lv)) history.set(std::to_string(id) + "_" + std::to_string(lv), engine::Value("1699990000"));
        }
        PelkaUtil::setValueToUserDefault("SAVED_KEY_CHARA_EVOLVE_HISTORY", history, PelkaUtil::kValueKindRecord);
    }
    // A later run: a card, player level L, tutorials of this scene seen.
    void storeLaterRun(int playerLv, int money, int dia) {
        storeChara(3, 1);
        storeHistoryWhere([](int id, int lv) { return lv == 1 && id <= 3; });
        storeInt("SAVED_KEY_CURRENT_PLAYER_LV", playerLv);
        storeInt("SAVED_KEY_CURRENT_MONEY", money);
        storeInt("SAVED_KEY_CURRENT_PURCHASE_ITEM", dia);
        for (int t : {1, 10, 11, 39}) storeInt("SAVED_KEY_TUTORIAL" + std::to_string(t), 1);
    }

    // The root scene over the stored state, opening scene 7 when asked.
    void openRoot() {
        registerEvolveScene();
        auto scene = RootScene::scene();
        director().runWithScene(scene);
        root_ = dynamic_cast<RootScene*>(scene->getChildren().back().get());
        ASSERT_NE(root_, nullptr);
        if (root_->getCurrentSceneNumber() != 7) root_->changeScene(7);
        frames(1);
    }
    EvolveScene* scene() const { return root_ ? dynamic_cast<EvolveScene*>(root_->getCurrentScene()) : nullptr; }
    EvolveEventCardView* card(int index) const { return scene()->getCardView(index); }

    template <class T>
    T* findChild(engine::Node* parent) const {
        for (auto& child : parent->getChildren())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }
    DialogTutorialView* tutorialDialog() const { return findChild<DialogTutorialView>(root_); }

    // Steps frames until the condition holds; false after `limit` frames.
    template <class Cond>
    bool runUntil(Cond cond, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (cond()) return true;
            director().step();
        }
        return cond();
    }
    // Until the gacha buttons and the decide button are up.
    bool runUntilChoosing() {
        if (!runUntil([&] { return scene()->getObject("execButton")->isVisible(); })) return false;
        runFor(0.3f);  // the buttons fade in
        return true;
    }
    // Decide, then until the three picked cards show their select buttons.
    bool pickThreeCards() {
        tapNode(scene()->getObject("execButton"));
        if (!runUntil([&] { return pickedCard(3) && pickedCard(3)->getSelectButton()->isVisible(); })) return false;
        runFor(0.5f);  // the select buttons fade in
        return true;
    }
    EvolveEventCardView* pickedCard(int pick) const {
        for (int i = 0; i < 8; ++i)
            if (card(i)->getPickNumber() == pick) return card(i);
        return nullptr;
    }

    RootScene* root_ = nullptr;
};

}  // namespace evolutiontest
