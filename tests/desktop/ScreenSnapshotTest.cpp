// What the automatic player reads off the drawn tree: boxes in window points,
// the reachable part of a control, hidden and clipped things left out, and a
// tap point that no button drawn above covers.
#include <gtest/gtest.h>

#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/ScrollView.h"
#include "engine/nodes/Sprite.h"
#include "hosts/desktop/autoplay/PlayJournal.h"
#include "hosts/desktop/autoplay/ScreenSnapshot.h"
#include "support/EngineFixture.h"

namespace {

using engine::Rect;
using engine::Vec2;
using Kind = ScreenItem::Kind;

engine::RefPtr<engine::Sprite> picture(const std::string& name, float w, float h, Vec2 bottomLeft) {
    auto texture = engine::Texture::create(engine::Image::blank(static_cast<int>(w), static_cast<int>(h)), name);
    auto sprite = engine::Sprite::createWithTexture(texture);
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(bottomLeft);
    return sprite;
}

class ScreenSnapshotTest : public testsupport::EngineFixture {};

TEST_F(ScreenSnapshotTest, ControlsHalfOffTheScreenAreTappedInTheirVisiblePart) {
    engine::Scene* scene = runScene();
    // A button whose left half lies off the 640-point-wide window.
    auto button = engine::MenuItemSprite::create(picture("Images/ok.png", 200, 100, {0, 0}), nullptr, nullptr);
    button->setAnchorPoint({0, 0});
    button->setPosition(-100, 300);
    scene->addChild(button);
    scene->addChild(picture("Images/hidden.png", 50, 50, {10, 10}));
    scene->getChildren().back()->setVisible(false);

    const ScreenSnapshot screen = ScreenSnapshot::take();
    const ScreenItem* ok = screen.button("ok.png");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->box, Rect(-100, 300, 200, 100));
    EXPECT_EQ(ok->reachable, Rect(0, 300, 100, 100));
    EXPECT_EQ(ok->tapPoint(), Vec2(50, 350));
    EXPECT_FALSE(screen.has(Kind::Picture, "hidden.png"));

    button->setEnabled(false);
    EXPECT_EQ(ScreenSnapshot::take().button("ok.png"), nullptr) << "a disabled button is no button to press";
}

TEST_F(ScreenSnapshotTest, AFreePointAvoidsButtonsDrawnAboveAndClippedCellsAreOutOfReach) {
    engine::Scene* scene = runScene();
    scene->addChild(picture("Images/target.png", 100, 100, {100, 100}));
    // A button drawn later covers the target's left 70 points.
    auto cover = engine::MenuItemSprite::create(picture("Images/cover.png", 170, 300, {0, 0}), nullptr, nullptr);
    cover->setAnchorPoint({0, 0});
    cover->setPosition(0, 0);
    scene->addChild(cover);
    // A table cell scrolled below its clipping view.
    auto scroll = engine::ScrollView::create({200, 100});
    scroll->setPosition(400, 600);
    scroll->getContainer()->addChild(picture("Images/cell.png", 200, 100, {0, -400}));
    scene->addChild(scroll);

    ScreenSnapshot screen = ScreenSnapshot::take();
    const ScreenItem* target = screen.first(Kind::Picture, "target.png");
    ASSERT_TRUE(target);
    const auto free = screen.freePoint(*target);
    ASSERT_TRUE(free);
    EXPECT_GT(free->x, 170) << "right of the covering button";
    EXPECT_TRUE(target->box.containsPoint(*free));

    cover->setContentSize({300, 300});
    screen = ScreenSnapshot::take();
    EXPECT_FALSE(screen.freePoint(*screen.first(Kind::Picture, "target.png"))) << "wholly covered";
    EXPECT_FALSE(screen.has(Kind::Picture, "cell.png")) << "scrolled out of its view";
}

TEST(PlayJournalTest, CountersReadOffTheScreenSplitIntoEarnedAndSpent) {
    PlayJournal journal;
    for (std::int64_t hearts : {2000, 2040, 1940, 1940, 2100}) journal.seeHearts(hearts);
    journal.seeHearts(-1);  // not on screen: no change
    EXPECT_EQ(journal.now().heartsEarned, 200);
    EXPECT_EQ(journal.now().heartsSpent, 100);
    EXPECT_EQ(journal.now().hearts, 2100);

    journal.setCardsOwned(2);
    journal.reachLevel(1);
    journal.setCardsOwned(3);  // counted later at the same level: that level's row
    journal.reachLevel(2);
    journal.setCardsOwned(5);
    ASSERT_EQ(journal.levels().size(), 2u);
    EXPECT_EQ(journal.levels()[0].cardsOwned, 3);
    EXPECT_EQ(journal.levels()[1].cardsOwned, 5);
}

}  // namespace
