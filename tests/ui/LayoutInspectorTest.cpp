// The layout check's judgement of texts and the pictures drawn over them,
// on small hand-built trees: a text with an opaque picture over its middle
// is hidden; one under a light picture, a layer that only groups others, or
// a dialog's dimmer is not.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/EngineFixture.h"
#include "ui/LayoutInspector.h"

namespace {

using engine::RefPtr;

// Checks when LayoutInspector calls a text hidden. The test puts a label in the middle of an empty
// scene, lets a case add its nodes on top, and compares whether any "text hidden" problem was
// found with what the case expects. The cases differ in how opaque the cover is, where it lies and
// whether it draws at all.
struct CoverCase {
    const char* name;
    // Adds what is drawn after the text, at (x, y) points over the text's middle.
    std::function<void(engine::Node& scene, engine::Vec2 textMiddle)> addOver;
    // True when some text must be reported: the label of the test or, as in the last case, one
    // that addOver brings itself.
    bool hidden;
};

// The layer is placed by its lower left corner, so half the side is taken off: a side of 20 around
// (320, 480) starts at (310, 470).
RefPtr<engine::LayerColor> square(std::uint8_t opacity, engine::Vec2 middle, float side) {
    auto layer = engine::LayerColor::create(engine::Color3B::black(), opacity, side, side);
    layer->setPosition(middle.x - side / 2, middle.y - side / 2);
    return layer;
}

class LayoutInspectorTest : public testsupport::EngineFixture, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(LayoutInspectorTest, TextUnderAPicture) {
    const CoverCase& c = GetParam();
    engine::Scene* scene = runScene();
    const engine::Size screen = director().winSize();
    auto label = engine::LabelTTF::create("ライブ", "fonts/body.ttf", 20);
    // With the anchor in its middle, the label's position is also the point that addOver aims at.
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(screen.width / 2, screen.height / 2);
    scene->addChild(label);
    // Must follow the label's addChild, because what is added later is drawn over it.
    c.addOver(*scene, {screen.width / 2, screen.height / 2});

    LayoutInspector inspector(scene);
    std::string found;
    for (const LayoutProblem& p : inspector.check(screen))
        if (p.kind == "text hidden") found += p.describe() + "\n";
    EXPECT_EQ(!found.empty(), c.hidden) << c.name << "\n" << found;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutInspectorTest,
    ::testing::Values(
        CoverCase{"opaque square over the middle",
                  [](engine::Node& s, engine::Vec2 m) { s.addChild(square(255, m, 20)); }, true},
        CoverCase{"light square over the middle",
                  [](engine::Node& s, engine::Vec2 m) { s.addChild(square(80, m, 20)); }, false},
        CoverCase{"opaque square beside the text",
                  [](engine::Node& s, engine::Vec2 m) { s.addChild(square(255, {m.x + 200, m.y}, 20)); }, false},
        CoverCase{"a group layer that draws nothing",
                  [](engine::Node& s, engine::Vec2) {
                      auto group = engine::Layer::create();
                      // As large as the scene, so its box does overlap the label; a check by boxes
                      // alone would call the text hidden.
                      group->setContentSize(s.getContentSize());
                      s.addChild(group);
                  },
                  false},
        CoverCase{"a dialog's dimmer over the whole screen, then its window elsewhere",
                  [](engine::Node& s, engine::Vec2 m) {
                      s.addChild(square(128, m, 4000));
                      // Reaches from 80 to 120 points below the middle and so misses the label,
                      // which lies under the half-transparent dimmer alone.
                      s.addChild(square(255, {m.x, m.y - 100}, 40));
                  },
                  false},
        CoverCase{"a dialog's dimmer, then a window over the dialog's own text",
                  [](engine::Node& s, engine::Vec2 m) {
                      s.addChild(square(128, m, 4000));
                      auto text = engine::LabelTTF::create("OK", "fonts/body.ttf", 20);
                      text->setAnchorPoint({0.5f, 0.5f});
                      text->setPosition(m.x, m.y - 100);
                      s.addChild(text);
                      // Covers the middle of "OK", so the text to be reported is this one and not
                      // the label under the dimmer.
                      s.addChild(square(255, {m.x, m.y - 100}, 40));
                  },
                  true}),
    [](const auto& info) {
        std::string name;
        // Test names may hold letters, digits and underscores, so "a dialog's" becomes
        // "a_dialog_s". The cast is needed because isalnum is undefined for negative char values.
        for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
