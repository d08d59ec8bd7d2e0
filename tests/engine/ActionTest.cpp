/*
 * Runs actions on nodes of a live scene, steps the director by whole frames or by a chosen delta,
 * and then checks the nodes' properties and how often callbacks ran. Frames are 1/60 s, so
 * durations translate into exact frame counts. The tests cover end values, time carried from one
 * action to the next, callbacks that remove or stop their own node, and repeats. A node has to be
 * in the running scene for its actions to advance.
 */
#include <gtest/gtest.h>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
class ActionTest : public testsupport::EngineFixture {};

// A node that reports opacity support, used as the target of the fade and tint actions.
class Colored : public Node {
public:
    static RefPtr<Colored> make() { return RefPtr<Colored>(new Colored()); }
    bool supportsOpacity() const override { return true; }
};
}  // namespace

TEST_F(ActionTest, EveryKindEndsExactlyOnItsTarget) {
    Scene* scene = runScene();
    auto n = Colored::make();
    scene->addChild(n);
    n->setOpacity(10);
    n->setScale(1.5f);
    n->setRotation(350);
    // The five actions run side by side for 0.3 s, while m's sequence below takes three steps of
    // 0.1 s and so ends at the same time.
    n->runAction(Spawn::create({FadeTo::create(0.3, 200), TintTo::create(0.3, 166, 166, 166),
                                MoveTo::create(0.3, {33.3f, -7.1f}), ScaleBy::create(0.3, 2.0f),
                                RotateTo::create(0.3, 10)}));
    auto m = Colored::make();
    scene->addChild(m);
    m->setPosition(1, 1);
    m->runAction(Sequence::create({MoveBy::create(0.1, {0.1f, 0.2f}), RotateBy::create(0.1, 45), FadeOut::create(0.1)}));
    frames(17);
    EXPECT_NE(n->getOpacity(), 200);
    frames(1);  // 18 frames = 0.3 s
    EXPECT_EQ(n->getOpacity(), 200);
    EXPECT_EQ(n->getColor(), Color3B(166, 166, 166));
    EXPECT_EQ(n->getPosition(), Vec2(33.3f, -7.1f));
    // ScaleBy multiplies the starting scale: 1.5 * 2 = 3.
    EXPECT_FLOAT_EQ(n->getScaleX(), 3.0f);
    EXPECT_FLOAT_EQ(n->getRotation(), 370.0f);  // the short way: +20 degrees
    EXPECT_EQ(n->getNumberOfRunningActions(), 0);
    EXPECT_FLOAT_EQ(m->getPosition().x, 1.1f);
    EXPECT_FLOAT_EQ(m->getRotation(), 45.0f);
    EXPECT_EQ(m->getOpacity(), 0);
}

TEST_F(ActionTest, SequenceCarriesLeftoverTimeSoCallbacksRunInTheFrameTheDelayEnds) {
    Scene* scene = runScene();
    auto n = Node::create();
    scene->addChild(n);
    std::uint64_t calledAt = 0;
    // The delay is used up in frame 60 and the callback must run in that same frame, not in 61.
    n->runAction(Sequence::create({DelayTime::create(1.0), CallFunc::create([&] { calledAt = director().frameCount(); })}));
    // Ten frames more than needed, so a late callback would show as a wrong number.
    frames(70);
    EXPECT_EQ(calledAt, 60u);
}

TEST_F(ActionTest, CallbackMayRemoveItsNodeOrStopItsActions) {
    Scene* scene = runScene();
    bool second = false;
    {
        auto n = Node::create();
        scene->addChild(n);
        // The callback captures a raw pointer, because a RefPtr held by the node's own action
        // would keep the node alive. The block's end drops the local references and leaves the
        // scene holding the nodes.
        Node* raw = n;
        n->runAction(Sequence::create({DelayTime::create(0.1), CallFunc::create([raw] { raw->removeFromParent(); }),
                                       CallFunc::create([&] { second = true; })}));
        auto k = Node::create();
        scene->addChild(k);
        Node* rawK = k;
        // The stop comes before the move has started, so k must stay at 0,0.
        k->runAction(Sequence::create({CallFunc::create([rawK] { rawK->stopAllActions(); }), MoveTo::create(1, {5, 5})}));
    }
    frames(20);
    // Removal stops the rest of the sequence (cleanup) and frees the node.
    EXPECT_FALSE(second);
    // Asserted because the next line reads child 0, which is k.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_EQ(scene->getChildren()[0]->getPosition(), Vec2(0, 0));
    EXPECT_EQ(director().actionManager().actionCount(), 0u);
}

TEST_F(ActionTest, RepeatForeverRestartsAndActionsWaitOffStage) {
    Scene* scene = runScene();
    auto n = Node::create();
    // One cycle lasts 1 s: 10 to the right, then 10 back.
    n->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.5, {10, 0}), MoveBy::create(0.5, {-10, 0})})));
    frames(10);
    EXPECT_EQ(n->getPosition(), Vec2(0, 0));  // not running yet
    scene->addChild(n);
    frames(150);  // 2.5 cycles
    // Halfway through the third cycle the node is at its far point, x 10.
    EXPECT_NEAR(n->getPosition().x, 10, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1);
}

TEST_F(ActionTest, RepeatForeverMakesUpEveryRunALongFrameHolds) {
    Scene* scene = runScene();
    auto n = Node::create();
    scene->addChild(n);
    int runs = 0;
    // 1/64 is exact in binary, so a 1 s frame holds 64 runs with no rounding error.
    n->runAction(RepeatForever::create(Sequence::create({DelayTime::create(1.0 / 64), CallFunc::create([&] { ++runs; })})));
    director().stepWithDelta(1.0f);
    EXPECT_EQ(runs, 64);
    director().stepWithDelta(0.25f);
    // 0.25 s holds 16 more runs: 64 + 16 = 80.
    EXPECT_EQ(runs, 80);

    // An inner action that takes no time runs once a frame.
    int instant = 0;
    // Such an action uses up none of the frame's time, so repeating until the time is spent would
    // not end.
    n->runAction(RepeatForever::create(CallFunc::create([&] { ++instant; })));
    frames(3);
    EXPECT_EQ(instant, 3);
}
