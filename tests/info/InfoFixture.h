#pragma once
// A clean game for the info scene and its views: the screen framework's
// fixture with the small master tables of tests/fixtures/info (20 cards over
// the four rarity classes, 4 products) in front of the game's real assets,
// a root that records what it is told, and helpers to store collection state.
#include <memory>
#include <string>
#include <vector>

#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "engine/base/Value.h"
#include "support/LayeredAssetFiles.h"
#include "support/RecordingRoot.h"
#include "ui/BaseScene.h"
#include "ui/ScreenLayout.h"
#include "ui/UiFixture.h"

namespace infotest {

using testsupport::LayeredAssetFiles;
using testsupport::RecordingRoot;

class InfoFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        root_ = RecordingRoot::create();
        runScene()->addChild(root_);
        ScreenLayout::setRootScene(root_);
    }
    void TearDown() override {
        root_ = nullptr;
        UiFixture::TearDown();
    }
    // The test's own tables first, the game's assets (pictures, fonts, the
    // tutorial master) behind them.
    std::unique_ptr<engine::AssetFiles> assetFiles() const override {
        return std::make_unique<LayeredAssetFiles>(VELUNE_TEST_FIXTURE_DIR "/info", VELUNE_TEST_ASSET_DIR);
    }

    static void collectCard(int id, int rareLv) {
        engine::Value history = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kCharaEvolveHistory, 3);
        if (!history.isDict()) history = engine::Value::dictionary();
        history.set(std::to_string(id) + "_" + std::to_string(rareLv), "1");
        PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaEvolveHistory, history, 3);
    }
    static void collectAllCards() {
        const int counts[] = {9, 6, 3, 2};
        for (int rareLv = 1; rareLv <= 4; ++rareLv)
            for (int id = 1; id <= counts[rareLv - 1]; ++id) collectCard(id, rareLv);
    }
    static void findProduct(int id) {
        PelkaUtil::setValueToUserDefault(SettingsKeys::numbered(SettingsKeys::kFoundProductList, id), engine::Value(1), 0);
    }
    static void storeText(const std::string& key, const std::string& text) {
        PelkaUtil::setValueToUserDefault(key, engine::Value(text), 1);
    }

    // Effects played, by path.
    std::vector<std::string> playedPaths() const {
        std::vector<std::string> paths;
        for (const auto& e : audio_->effects) paths.push_back(e.path);
        return paths;
    }

    engine::RefPtr<RecordingRoot> root_;
};

}  // namespace infotest
