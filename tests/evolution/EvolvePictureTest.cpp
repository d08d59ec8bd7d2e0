// The card draw drawn for real (SDL, offscreen) with the shipped content on
// screens of every shape: the keep confirmation shades the whole screen and
// its buttons stand on its window's lower edge, where a finger taps them.
// The frames are also written as PNG files for a look.
#include <gtest/gtest.h>

#include <string>

#include "engine/nodes/Menu.h"
#include "evolution/EvolveCharaConfirmView.h"
#include "ui/LayoutInspector.h"
#include "EvolutionFixture.h"
#include "support/PictureFixture.h"

namespace {

class EvolvePictureTest : public testsupport::PictureFixture<evolutiontest::EvolutionFixture> {};

TEST_F(EvolvePictureTest, APickedCardTurnsOverAboutItsUprightAxisInPerspective) {
    useFrame(640, 960);
    storeLaterRun(5, 20000, 0);
    openRoot();
    ASSERT_TRUE(runUntilChoosing());
    tapNode(scene()->getObject("execButton"));
    ASSERT_TRUE(runUntil([&] { return pickedCard(1) && pickedCard(1)->getCardPhase() == EvolveEventCardView::kShown; }));
    EvolveEventCardView* card = pickedCard(1);
    engine::Node* back = card->getChildByTag(EvolveEventCardView::kBackTag);
    engine::Node* face = card->getChildByTag(EvolveEventCardView::kFaceTag);
    ASSERT_NE(face, nullptr);
    const bool portrait = card->getDrawnSizeType() == 1;
    const float flatScale = back->getScaleX();
    // Half way through the back's turn (0.2 s): turned, not squeezed.
    frame_.run(6);
    frame_.shot("evolution_card_turning.png");
    EXPECT_FLOAT_EQ(back->getScaleX(), flatScale);
    if (portrait) {
        EXPECT_FLOAT_EQ(back->getRotationX(), 0);
        EXPECT_GT(back->getRotationY(), -80);
        EXPECT_LT(back->getRotationY(), -10);
    } else {
        EXPECT_LT(back->getRotationX(), -5);
        EXPECT_GT(back->getRotationY(), 5);
    }
    EXPECT_FALSE(face->isVisible());
    // Then the face turns up from where the back ended, and lies flat.
    frame_.run(9);
    EXPECT_FALSE(back->isVisible());
    EXPECT_TRUE(face->isVisible());
    frame_.run(15);
    EXPECT_FLOAT_EQ(face->getRotationX(), 0);
    EXPECT_FLOAT_EQ(face->getRotationY(), 0);
    frame_.shot("evolution_card_turned.png");
}

TEST_F(EvolvePictureTest, TheKeepConfirmationShadesTheWholeScreenAndItsButtonsStandOnItsWindow) {
    const engine::Size screens[] = {{640, 960}, {720, 1280}, {1080, 2340}};
    for (engine::Size screen : screens) {
        const int width = int(screen.width), height = int(screen.height);
        const std::string name = std::to_string(width) + "x" + std::to_string(height);
        SCOPED_TRACE(name);
        forgetGame();
        EvolveScene::resetRunState();
        useFrame(width, height);
        storeLaterRun(5, 20000, 0);
        openRoot();
        ASSERT_TRUE(runUntilChoosing());
        ASSERT_TRUE(pickThreeCards());
        frame_.run(1);
        const int topBand = height / 20;  // the rows a grid of 568 units high leaves free on 1080 x 2340
        const double topBefore = frame_.brightness(0, topBand);
        ASSERT_GT(topBefore, 10);

        EvolveEventCardView* chosen = pickedCard(2);
        tapNode(chosen->getSelectButton());
        frame_.run(1);
        auto* confirm = findChild<EvolveCharaConfirmView>(scene());
        ASSERT_NE(confirm, nullptr);
        frame_.shot("evolution_keep_confirm_" + name + ".png");
        // The shade (black at half opacity) darkens the top of the screen too.
        EXPECT_LT(frame_.brightness(0, topBand), 0.6 * topBefore);

        // Each button straddles the window's lower edge, inside its width.
        const engine::Rect window = LayoutInspector::screenBox(confirm->getChildByTag(EvolveCharaConfirmView::kWindowTag));
        for (engine::Menu* button : {confirm->getNoButton(), confirm->getOkButton()}) {
            const engine::Rect box = LayoutInspector::drawnBox(button);
            EXPECT_LT(box.minY(), window.minY()) << LayoutInspector::pathOf(button);
            EXPECT_GT(box.maxY(), window.minY()) << LayoutInspector::pathOf(button);
            EXPECT_GE(box.minX(), window.minX()) << LayoutInspector::pathOf(button);
            EXPECT_LE(box.maxX(), window.maxX()) << LayoutInspector::pathOf(button);
        }
        frame_.expectControlsShowWhereTapped("keep confirmation " + name);

        // OK where it is drawn keeps the chosen card.
        tapNode(confirm->getOkButton());
        EXPECT_EQ(storedRecord("SAVED_KEY_CHARA_STATE").get("charaId").asInt(), chosen->getDrawnCharaId());
        EXPECT_EQ(storedRecord("SAVED_KEY_CHARA_STATE").get("rareLv").asInt(), chosen->getDrawnRareLv());
        director().end();
    }
}

}  // namespace
