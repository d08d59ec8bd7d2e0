// The layout check's judgement on small hand-built trees: a text with an
// opaque picture over its middle is hidden; one under a light picture, a
// layer that only groups others, or a dialog's dimmer is not. Then each rule
// at its edge: the banner, the tab bar, a label partly covered, a text
// showing through, a picture the player must see, what a backdrop hides.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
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

// A button whose picture (and touch area) is `box`, in window points.
RefPtr<engine::Menu> button(engine::Rect box) {
    auto picture = engine::LayerColor::create(engine::Color3B::white(), 255, box.size.width, box.size.height);
    auto item = engine::MenuItemSprite::create(picture, nullptr);
    item->setAnchorPoint({0, 0});
    item->setPosition(box.origin);
    auto menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->addChild(item);
    return menu;
}

RefPtr<engine::LayerColor> rect(engine::Rect box, std::uint8_t opacity = 255) {
    auto layer = engine::LayerColor::create(engine::Color3B::black(), opacity, box.size.width, box.size.height);
    layer->setPosition(box.origin);
    return layer;
}

// The text "ライブ" is drawn first, its middle at the screen's; `text` is its box.
struct RuleCase {
    const char* name;
    std::function<void(engine::Node& scene, engine::Size screen, engine::Rect text)> add;
    const char* kind;  // the problem the check reports, or "" for none
};

class LayoutRuleTest : public testsupport::EngineFixture, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(LayoutRuleTest, ReportsWhatThePlayerCannotSeeOrReach) {
    const RuleCase& c = GetParam();
    engine::Scene* scene = runScene();
    const engine::Size screen = director().winSize();
    auto label = engine::LabelTTF::create("ライブ", "fonts/body.ttf", 20);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(screen.width / 2, screen.height / 2);
    scene->addChild(label);
    c.add(*scene, screen, LayoutInspector::screenBox(label.get()));

    LayoutInspector inspector(scene);
    std::string found;
    for (const LayoutProblem& p : inspector.check(screen)) found += p.describe() + "\n";
    if (*c.kind)
        EXPECT_NE(found.find(std::string(c.kind) + ": "), std::string::npos) << c.name << "\n" << found;
    else
        EXPECT_EQ(found, "") << c.name;
}

engine::Node& banner(engine::Node& s, engine::Size screen) {
    auto cover = rect({0, 0, screen.width, 50});
    cover->setName(LayoutInspector::kHostCoverName);
    s.addChild(cover);
    return *cover;
}

void tabBar(engine::Node& s, engine::Rect tab) {
    auto bar = engine::Layer::create();
    bar->setName(LayoutInspector::kTabBarName);
    bar->addChild(button(tab));
    s.addChild(bar);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LayoutRuleTest,
    ::testing::Values(
        // The banner: a button with a 3-point sliver under it is reported, as
        // a tap there reaches the banner; one resting on its top is not.
        RuleCase{"a button 3 points into the banner",
                 [](engine::Node& s, engine::Size screen, engine::Rect) {
                     banner(s, screen);
                     s.addChild(button({10, 47, 60, 30}));
                 },
                 "under the banner"},
        RuleCase{"a button resting on the banner",
                 [](engine::Node& s, engine::Size screen, engine::Rect) {
                     banner(s, screen);
                     s.addChild(button({10, 51, 60, 30}));
                 },
                 ""},
        // The tab bar hides what is drawn before it under its buttons.
        RuleCase{"a text partly under a tab",
                 [](engine::Node& s, engine::Size, engine::Rect text) {
                     tabBar(s, {text.minX(), text.minY() - 40, 60, 45});
                 },
                 "under the tab bar"},
        RuleCase{"a button partly under a tab",
                 [](engine::Node& s, engine::Size, engine::Rect) {
                     s.addChild(button({10, 100, 60, 30}));
                     tabBar(s, {40, 60, 60, 45});
                 },
                 "under the tab bar"},
        RuleCase{"a tab below the text",
                 [](engine::Node& s, engine::Size, engine::Rect text) {
                     tabBar(s, {text.minX(), text.minY() - 50, 60, 45});
                 },
                 ""},
        // A label partly under a picture drawn after it (its middle free).
        RuleCase{"a picture over the label's right quarter",
                 [](engine::Node& s, engine::Size, engine::Rect text) {
                     s.addChild(rect({text.maxX() - text.size.width / 4, text.minY(), 40, text.size.height}));
                 },
                 "label covered"},
        RuleCase{"a picture over the label's last twentieth",
                 [](engine::Node& s, engine::Size, engine::Rect text) {
                     s.addChild(rect({text.maxX() - text.size.width / 20, text.minY(), 40, text.size.height}));
                 },
                 ""},
        // A translucent window (no dimmer) over the text lets it show.
        RuleCase{"a translucent window over the text",
                 [](engine::Node& s, engine::Size, engine::Rect text) {
                     s.addChild(rect({text.minX() - 10, text.minY() - 10, text.size.width + 20, 60}, 128));
                 },
                 "showing through"},
        RuleCase{"an opaque window over the text",
                 [](engine::Node& s, engine::Size, engine::Rect text) {
                     s.addChild(rect({text.minX() - 10, text.minY() - 10, text.size.width + 20, 60}, 255));
                 },
                 "text hidden"},
        // A picture the player must see, under a button or as its tap area.
        RuleCase{"a button over a corner of the card",
                 [](engine::Node& s, engine::Size, engine::Rect) {
                     auto card = rect({100, 100, 100, 130});
                     card->setName(LayoutInspector::kMustSeeName);
                     s.addChild(card);
                     s.addChild(button({80, 90, 40, 30}));
                 },
                 "picture covered"},
        RuleCase{"a button that is the card's own tap area",
                 [](engine::Node& s, engine::Size, engine::Rect) {
                     auto card = rect({100, 100, 100, 130});
                     card->setName(LayoutInspector::kMustSeeName);
                     s.addChild(card);
                     s.addChild(button({95, 95, 110, 140}));
                 },
                 ""},
        // What lies under a picture over three quarters of the screen or
        // more (a backdrop, a dimmer) is not what the player reads: an opaque
        // square over the text after a faint layer of 80 % of the screen is
        // not reported, after one of 70 % it is.
        RuleCase{"a faint layer over 80 % of the screen, then a square over the text",
                 [](engine::Node& s, engine::Size screen, engine::Rect text) {
                     s.addChild(rect({0, 0, screen.width, screen.height * 0.8f}, 20));
                     s.addChild(square(255, {text.minX() + text.size.width / 2, text.minY() + text.size.height / 2}, 10));
                 },
                 ""},
        RuleCase{"a faint layer over 70 % of the screen, then a square over the text",
                 [](engine::Node& s, engine::Size screen, engine::Rect text) {
                     s.addChild(rect({0, 0, screen.width, screen.height * 0.7f}, 20));
                     s.addChild(square(255, {text.minX() + text.size.width / 2, text.minY() + text.size.height / 2}, 10));
                 },
                 "text hidden"}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
