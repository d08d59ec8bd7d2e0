#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/render/Renderer.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// `Node* n = Node::create();` would free the node at the end of the line: a
// temporary RefPtr does not convert to a raw pointer, a held one does, and
// both still pass to the tree's functions.
static_assert(!std::is_convertible_v<RefPtr<Node>&&, Node*>);
static_assert(std::is_convertible_v<RefPtr<Node>&, Node*>);
static_assert(std::is_invocable_v<void (Node::*)(const RefPtr<Node>&), Node&, RefPtr<Node>&&>);

// Records the order in which nodes draw.
class DrawOrderRenderer : public NullRenderer {
public:
    bool draws() const override { return true; }
};

class Probe : public Node {
public:
    static RefPtr<Probe> make(std::string name, std::vector<std::string>* log) {
        RefPtr<Probe> p(new Probe());
        p->setName(std::move(name));
        p->log_ = log;
        return p;
    }
    void draw(Renderer&, const AffineTransform&) override { log_->push_back("draw " + getName()); }
    void onEnter() override {
        log_->push_back("enter " + getName());
        Node::onEnter();
    }
    void onExit() override {
        Node::onExit();
        log_->push_back("exit " + getName());
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

class NodeTreeTest : public testsupport::EngineFixture {};

std::vector<std::string> drawOrder(Node& root) {
    std::vector<std::string> names;
    for (auto& c : root.getChildren()) names.push_back(c->getName());
    return names;
}

}  // namespace

TEST_F(NodeTreeTest, EqualZKeepsArrivalAndResettingZMovesBehindEqualSiblings) {
    std::vector<std::string> log;
    auto root = Node::create();
    auto a = Probe::make("a", &log), b = Probe::make("b", &log), c = Probe::make("c", &log),
         back = Probe::make("back", &log);
    root->addChild(a);
    root->addChild(b);
    root->addChild(c);
    root->addChild(back, -1);
    EXPECT_EQ(drawOrder(*root), (std::vector<std::string>{"back", "a", "b", "c"}));
    a->setZOrder(0);  // same z again: now after b and c
    EXPECT_EQ(drawOrder(*root), (std::vector<std::string>{"back", "b", "c", "a"}));

    auto me = Probe::make("parent", &log);
    me->addChild(Probe::make("under", &log), -5);
    me->addChild(Probe::make("over", &log), 2);
    DrawOrderRenderer r;
    me->visit(r, AffineTransform::identity());
    EXPECT_EQ(log, (std::vector<std::string>{"draw under", "draw parent", "draw over"}));
}

TEST_F(NodeTreeTest, AnchorScaleAndRotationTransforms) {
    auto parent = Node::create();
    parent->setPosition(100, 50);
    auto child = Node::create();
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    parent->addChild(child);

    // Anchor counts: the centre lands on the position.
    Vec2 centre = child->convertToWorldSpace({20, 10});
    EXPECT_FLOAT_EQ(centre.x, 110);
    EXPECT_FLOAT_EQ(centre.y, 60);
    // Ignoring the anchor: the lower-left corner lands on the position.
    child->ignoreAnchorPointForPosition(true);
    Vec2 corner = child->convertToWorldSpace({0, 0});
    EXPECT_FLOAT_EQ(corner.x, 110);
    EXPECT_FLOAT_EQ(corner.y, 60);
    child->ignoreAnchorPointForPosition(false);

    // Clockwise rotation by 90 degrees about the anchor: local +x points down.
    child->setRotation(90);
    child->setScale(2);
    Vec2 right = child->convertToWorldSpace({30, 10});  // 10 right of the centre
    EXPECT_NEAR(right.x, 110, 1e-4);
    EXPECT_NEAR(right.y, 60 - 20, 1e-4);
    // The inverse takes it back.
    Vec2 back = child->convertToNodeSpace(right);
    EXPECT_NEAR(back.x, 30, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    Rect box = child->boundingBox();
    EXPECT_NEAR(box.size.width, 40, 1e-4);
    EXPECT_NEAR(box.size.height, 80, 1e-4);
}

TEST_F(NodeTreeTest, EnterAndExitFollowTheRunningScene) {
    std::vector<std::string> log;
    Scene* scene = runScene();
    auto view = Probe::make("view", &log);
    view->addChild(Probe::make("label", &log));
    scene->addChild(view);
    EXPECT_EQ(log, (std::vector<std::string>{"enter view", "enter label"}));
    EXPECT_TRUE(view->getChildren()[0]->isRunning());
    log.clear();
    view->removeFromParent();
    EXPECT_EQ(log, (std::vector<std::string>{"exit label", "exit view"}));
    EXPECT_FALSE(view->isRunning());
    EXPECT_EQ(view->getParent(), nullptr);
}

TEST_F(NodeTreeTest, ChildLookupAndRemovalByTag) {
    auto root = Node::create();
    auto n = Node::create();
    root->addChild(n, 0, 10008);
    root->addChild(Node::create(), 0, 10003);
    EXPECT_EQ(root->getChildByTag(10008), n.get());
    root->removeChildByTag(10008);
    EXPECT_EQ(root->getChildByTag(10008), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    root->removeChildByTag(4242);  // absent: nothing happens
    EXPECT_EQ(root->getChildrenCount(), 1u);
}

TEST_F(NodeTreeTest, RemovingItselfFromItsOwnCallbackIsSafe) {
    Scene* scene = runScene();
    int calls = 0;
    {
        auto n = Node::create();
        scene->addChild(n);
        Node* raw = n;
        n->schedule([raw, &calls](float) { ++calls; raw->removeFromParent(); }, 0, "tick");
    }
    frames(3);  // the node is freed inside its first call; no further calls
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_EQ(director().scheduler().entryCount(), 0u);
}
