#pragma once
// A clean engine for every test: fresh director (null renderer, 640 x 960),
// doubles in every service slot, frozen clock.
#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/Platform.h"
#include "engine/services/RecordingAudioEngine.h"

namespace testsupport {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        engine::Graphics::reset();
        engine::Platform::reset();
        engine::Platform::setAudio(std::make_unique<engine::RecordingAudioEngine>());  // tests read what was played
        engine::Clock::instance().reset();
        engine::Clock::instance().setFixed(1700000000);
    }
    void TearDown() override {
        engine::Director::reset();
        engine::Graphics::reset();
        engine::Platform::reset();
        engine::Clock::instance().reset();
    }

    engine::Director& director() { return engine::Director::instance(); }

    // A running scene to attach nodes to.
    engine::Scene* runScene() {
        auto scene = engine::Scene::create();
        director().runWithScene(scene);
        return scene;
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) director().step();
    }
};

}  // namespace testsupport
