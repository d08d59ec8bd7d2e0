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
#include "engine/services/FolderAssetFiles.h"
#include "ui/BaseScene.h"
#include "ui/ScreenLayout.h"
#include "ui/UiFixture.h"

namespace infotest {

// The test's own tables first, the game's assets (pictures, fonts, the
// tutorial master) behind them.
class LayeredAssetFiles : public engine::AssetFiles {
public:
    LayeredAssetFiles() : front_(VELUNE_TEST_FIXTURE_DIR "/info"), back_(VELUNE_TEST_ASSET_DIR) {}
    std::string readText(std::string_view path) override { return pick(path).readText(path); }
    std::vector<std::uint8_t> readBytes(std::string_view path) override { return pick(path).readBytes(path); }
    bool exists(std::string_view path) override { return front_.exists(path) || back_.exists(path); }
    std::string fullPath(std::string_view path) override { return pick(path).fullPath(path); }

private:
    engine::FolderAssetFiles& pick(std::string_view path) { return front_.exists(path) ? front_ : back_; }
    engine::FolderAssetFiles front_, back_;
};

// Stands in for the root scene: keeps every event as "name value".
class RecordingRoot : public BaseScene {
public:
    static engine::RefPtr<RecordingRoot> create() {
        engine::RefPtr<RecordingRoot> root(new RecordingRoot());
        return root->initWithParent(root.get()) ? root : nullptr;
    }
    void eventFromView(const std::string& name, const engine::Value& object) override {
        events.push_back(object.isInt() ? name + " " + std::to_string(object.asInt()) : name);
    }
    bool told(const std::string& event) const {
        for (const auto& e : events)
            if (e == event) return true;
        return false;
    }
    std::vector<std::string> events;

protected:
    RecordingRoot() = default;
};

class InfoFixture : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        engine::Platform::setFiles(std::make_unique<LayeredAssetFiles>());
        root_ = RecordingRoot::create();
        runScene()->addChild(root_);
        ScreenLayout::setRootScene(root_);
    }
    void TearDown() override {
        root_ = nullptr;
        UiFixture::TearDown();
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
