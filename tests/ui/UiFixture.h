#pragma once
// A clean game for every screen-framework test: the game fixture over the
// small assets of tests/fixtures/ui, and windows of other sizes.
#include <memory>
#include <string>

#include "ui/LayoutInspector.h"
#include "app/AppDelegate.h"
#include "bridge/HostCalls.h"
#include "bridge/RecordingHostCalls.h"
#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "engine/render/Graphics.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/RecordingAudioEngine.h"
#include "support/GameFixture.h"
#include "ui/OutsideAddresses.h"
#include "ui/SceneFactory.h"

namespace uitest {

class UiFixture : public testsupport::GameFixture {
protected:
    std::unique_ptr<engine::AssetFiles> assetFiles() const override {
        return std::make_unique<engine::FolderAssetFiles>(VELUNE_TEST_FIXTURE_DIR "/ui");
    }
};

}  // namespace uitest
