#pragma once
// A clean process for every core test: the engine fixture (fresh director,
// service doubles, clock frozen at 1700000000) and no game singleton left
// from an earlier test.
#include <memory>
#include <string>

#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/MemorySettingsStore.h"
#include "engine/services/Platform.h"
#include "engine/services/RecordingAudioEngine.h"
#include "support/EngineFixture.h"

namespace coretest {

// The small master files of these tests (3 + 1 + 1 + 1 cards, products 1 to 38).
inline std::string fixtureContentDir() { return std::string(VELUNE_TEST_FIXTURE_DIR) + "/core/content"; }

class CoreFixture : public testsupport::EngineFixture {
protected:
    static constexpr std::time_t kNow = 1700000000;

    void SetUp() override {
        testsupport::EngineFixture::SetUp();
        resetSingletons();
        useAssets(fixtureContentDir());
    }
    void TearDown() override {
        resetSingletons();
        testsupport::EngineFixture::TearDown();
    }

    static void resetSingletons() {
        PelkaGlobalData::reset();
        PelkaSoundManager::reset();
        ExternalShareManager::reset();
    }
    static void useAssets(const std::string& dir) {
        engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>(dir));
    }
    static engine::MemorySettingsStore& store() {
        return dynamic_cast<engine::MemorySettingsStore&>(engine::Platform::settings());
    }
    static engine::RecordingAudioEngine& audio() {
        return dynamic_cast<engine::RecordingAudioEngine&>(engine::Platform::audio());
    }
};

}  // namespace coretest
