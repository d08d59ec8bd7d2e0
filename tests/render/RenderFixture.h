#pragma once
// A clean engine with fresh drawing services (header-only decoder,
// estimating rasterizer, empty caches) and the drawing fixtures as the asset
// root; touches are given in engine points.
#include <string>

#include "engine/render/Graphics.h"
#include "engine/services/FolderAssetFiles.h"
#include "support/EngineFixture.h"

namespace testsupport {

class RenderFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Graphics::reset();
        engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>(fixtureDir()));
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::Graphics::reset();
    }

    static std::string fixtureDir() { return std::string(VELUNE_TEST_FIXTURE_DIR) + "/render"; }

    // Touches at engine points (origin bottom left).
    engine::Vec2 pixel(engine::Vec2 point) { return director().convertToUI(point); }
    void press(engine::Vec2 p, int id = 0) { director().touchDispatcher().touchBegan(id, pixel(p)); }
    void move(engine::Vec2 p, int id = 0) { director().touchDispatcher().touchMoved(id, pixel(p)); }
    void release(engine::Vec2 p, int id = 0) { director().touchDispatcher().touchEnded(id, pixel(p)); }
    void cancel(engine::Vec2 p, int id = 0) { director().touchDispatcher().touchCancelled(id, pixel(p)); }
    void tap(engine::Vec2 p) {
        press(p);
        release(p);
    }
};

}  // namespace testsupport
