// Cost of one director frame over a 2,000-node tree with 500 running
// actions: scheduler, actions, and the transform walk of drawing (with a
// renderer that accepts every draw and does nothing).
#include <benchmark/benchmark.h>

#include "engine/actions/Action.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {
class WalkOnlyRenderer : public NullRenderer {
public:
    bool draws() const override { return true; }
};

void buildTree(Scene* scene, int nodes, int actions) {
    int made = 0, acting = 0;
    while (made < nodes) {
        auto group = Node::create();
        scene->addChild(group, made % 3);
        ++made;
        for (int i = 0; i < 9 && made < nodes; ++i, ++made) {
            auto leaf = Node::create();
            leaf->setContentSize({20, 20});
            leaf->setPosition(float(i * 7), float(made % 50));
            group->addChild(leaf, i % 2);
            if (acting < actions) {
                ++acting;
                leaf->runAction(RepeatForever::create(
                    Sequence::create({MoveBy::create(0.5, {3, 0}), MoveBy::create(0.5, {-3, 0})})));
            }
        }
    }
}

void BM_Frame2000Nodes500Actions(benchmark::State& state) {
    Director::reset();
    Director& d = Director::instance();
    d.setRenderer(std::make_unique<WalkOnlyRenderer>());
    auto scene = Scene::create();
    d.runWithScene(scene);
    buildTree(scene, 2000, 500);
    for (auto _ : state) d.step();
    state.counters["actions"] = double(d.actionManager().actionCount());
    Director::reset();
}
BENCHMARK(BM_Frame2000Nodes500Actions)->Unit(benchmark::kMicrosecond);
}  // namespace
