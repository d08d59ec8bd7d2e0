// One full director frame drawn offscreen at 640 x 960 by the SDL software
// renderer: a colour ground, 300 card sprites (80 x 112 points each, a tenth
// of them turned, some tinted and faded) and 50 Japanese TrueType labels,
// flushed into the frame surface. Pictures and label textures are uploaded
// in the warm-up frame, so the figure is the steady cost of drawing.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "backends/sdl/SdlHost.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

void buildScene(Scene* scene, int sprites, int labels, bool turned) {
    std::string card = std::string(VELUNE_DEMO_ASSET_DIR) + "/demo_card.png";  // 240 x 336
    scene->addChild(LayerColor::create({30, 40, 90}, 255));
    for (int i = 0; i < sprites; ++i) {
        auto sprite = Sprite::create(card);
        sprite->setScale(1.0f / 3);
        sprite->setPosition(float(40 + (i * 37) % 560), float(56 + (i * 53) % 850));
        if (turned && i % 10 == 0) sprite->setRotation(float(i % 40) - 20);
        if (i % 7 == 0) sprite->setColor({166, 166, 166});
        if (i % 11 == 0) sprite->setOpacity(160);
        scene->addChild(sprite);
    }
    for (int i = 0; i < labels; ++i) {
        char text[64];
        std::snprintf(text, sizeof text, "ハート x %d", i * 37);
        auto label = LabelTTF::create(text, i % 2 ? "Helvetica-Bold" : "Helvetica", 20 + float(i % 3) * 4);
        label->setPosition(float(100 + (i * 91) % 440), float(30 + (i * 19) % 900));
        scene->addChild(label, 1);
    }
}

void runFrames(benchmark::State& state, bool turned) {
    Director::reset();
    SdlHost host({640, 960, true, "bench", true});
    if (!host.open()) {
        state.SkipWithError("no offscreen canvas");
        return;
    }
    Director::instance().setContentScaleFactor(1);
    auto scene = Scene::create();
    Director::instance().runWithScene(scene);
    buildScene(scene, 300, 50, turned);
    Director::instance().step();  // warm-up: decode, lay out, upload
    for (auto _ : state) Director::instance().step();
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    Director::reset();
}

void BM_Frame640x960_300Sprites50Labels(benchmark::State& state) { runFrames(state, true); }
BENCHMARK(BM_Frame640x960_300Sprites50Labels)->Unit(benchmark::kMillisecond);

void BM_Frame640x960_300UprightSprites50Labels(benchmark::State& state) { runFrames(state, false); }
BENCHMARK(BM_Frame640x960_300UprightSprites50Labels)->Unit(benchmark::kMillisecond);

}  // namespace
