// One card of the draw on its own: the deal timings, the shuffle's phases,
// picks only while rising, and the gacha glow.
#include <gtest/gtest.h>

#include <vector>

#include "engine/nodes/Menu.h"
#include "EvolutionFixture.h"

using engine::RefPtr;
using engine::Value;

namespace {

// Drives cards by hand without the evolution scene, so that phases can be counted to the frame.
class EvolveEventCardViewTest : public evolutiontest::EvolutionFixture {
protected:
    EvolveEventCardView* makeCard(int k) {
        if (!stage_) stage_ = runScene();
        Value record = Value::dictionary();
        record.set("indexNumber", k);
        RefPtr<EvolveEventCardView> card = EvolveEventCardView::createWithParam(record);
        stage_->addChild(card, 1);
        return card.get();
    }
    // One frame as the scene runs it: the card's step, then the engine's.
    void frame(EvolveEventCardView* card) {
        // The counts in the tests below rest on exactly one onFrame for each engine step, in this
        // order.
        card->onFrame();
        director().step();
    }
    // Returns how many frames were run, which is 0 when the card is already in the phase. The
    // limit ends the loop if the phase does not come, and the caller then sees a wrong count
    // instead of a hang.
    int framesUntilPhase(EvolveEventCardView* card, int phase, int limit = 1000) {
        int n = 0;
        while (card->getCardPhase() != phase && n < limit) {
            frame(card);
            ++n;
        }
        return n;
    }
    engine::Node* stage_ = nullptr;
};

TEST_F(EvolveEventCardViewTest, CardsAreDealtInReverseOrderByTheirSequences) {
    EvolveEventCardView* first = makeCard(1);
    EvolveEventCardView* third = makeCard(3);
    EvolveEventCardView* last = makeCard(8);
    const float s = ViewHelper::layoutScale();
    auto runTo = [&](float seconds) {
        // The time is absolute, counted from the director's first frame and not from the call:
        // runTo(1.0) after runTo(0.45) goes on to frame 60.
        while (director().frameCount() < std::uint64_t(seconds * 60)) {
            first->onFrame();
            third->onFrame();
            last->onFrame();
            director().step();
        }
    };
    // Card 3: 0.5 s wait, 0.3 s move down to baseY + 9, 2.5 s wait.
    runTo(0.45f);
    // Still in its first wait, so the card stands at its start height above the stage.
    EXPECT_FLOAT_EQ(third->getPosition().y, s * (1000 + 9));
    runTo(1.0f);
    EXPECT_FLOAT_EQ(third->getPosition().y, s * (third->getBaseY() + 9));
    EXPECT_FLOAT_EQ(third->getPosition().x, s * 160);
    // Card 8 arrives first (2.3 s), card 1 last (3.7 s).
    runTo(2.25f);
    EXPECT_FALSE(last->isDealt());
    runTo(2.35f);
    EXPECT_TRUE(last->isDealt());
    // 0.5 + 0.3 + 2.5 = 3.3 s, so card 3 is looked at three frames before and three frames after
    // it is due.
    runTo(3.25f);
    EXPECT_FALSE(third->isDealt());
    runTo(3.35f);
    EXPECT_TRUE(third->isDealt());
    EXPECT_FALSE(first->isDealt());
    runTo(3.75f);
    EXPECT_TRUE(first->isDealt());
}

TEST_F(EvolveEventCardViewTest, TheShuffleSpreadsSlidesBackRisesAndFalls) {
    // Card 8 is the first to be dealt, which keeps the wait for the shuffle short.
    EvolveEventCardView* card = makeCard(8);
    framesUntilPhase(card, EvolveEventCardView::kSpread);
    EXPECT_FLOAT_EQ(card->getCardPos().x, 160);

    // From x 160 to 400 in 24 frames is 10 units a frame.
    EXPECT_EQ(framesUntilPhase(card, EvolveEventCardView::kSlideBack), 24);
    EXPECT_FLOAT_EQ(card->getCardPos().x, 400);
    EXPECT_FLOAT_EQ(card->getCardPos().y, card->getBaseY() - 20);
    EXPECT_EQ(card->getZOrder(), 1);

    // The way back from 400 to -40 is 440 units, again 10 a frame. At its end the card comes to
    // the front for the rise.
    EXPECT_EQ(framesUntilPhase(card, EvolveEventCardView::kRise), 44);
    EXPECT_FLOAT_EQ(card->getCardPos().x, -40);
    EXPECT_EQ(card->getZOrder(), 2);

    EXPECT_EQ(framesUntilPhase(card, EvolveEventCardView::kFall), 19);  // -40 to 150, rising 1 a frame
    // The rise starts at baseY - 20 and gains 19 units in 19 frames.
    EXPECT_FLOAT_EQ(card->getCardPos().y, card->getBaseY() - 1);
    // At 10 units a frame from x 150 the card stands at 400 after 25 frames, and the 26th takes it
    // beyond. The phases then repeat from the slide back, without a second spread.
    EXPECT_EQ(framesUntilPhase(card, EvolveEventCardView::kSlideBack), 26);  // past 400
    EXPECT_FLOAT_EQ(card->getCardPos().y, card->getBaseY() - 20);

    const float s = ViewHelper::layoutScale();
    // The card's own position is in layout units; the node gets it multiplied by the layout scale.
    EXPECT_FLOAT_EQ(card->getPosition().x, s * card->getCardPos().x);
    EXPECT_FLOAT_EQ(card->getPosition().y, s * card->getCardPos().y);
}

TEST_F(EvolveEventCardViewTest, APickIsTakenOnlyWhileTheCardRises) {
    EvolveEventCardView* card = makeCard(8);
    framesUntilPhase(card, EvolveEventCardView::kSlideBack);
    // A refused pick leaves the card in the shuffle, so the same card can still be picked in the
    // next phase.
    EXPECT_FALSE(card->onPicked(1));
    framesUntilPhase(card, EvolveEventCardView::kRise);
    ASSERT_TRUE(card->onPicked(3));
    EXPECT_EQ(card->getCardPhase(), EvolveEventCardView::kMovingToPick);
    EXPECT_EQ(card->getPickNumber(), 3);
    EXPECT_FLOAT_EQ(card->getCardPos().x, 266);
    EXPECT_FALSE(card->onPicked(1)) << "a picked card takes no second pick";
    // An unpicked card fades out; a picked one stays.
    EvolveEventCardView* other = makeCard(2);
    other->onDisappear();
    // Both cards get the same call; it is the pick taken above that makes this one ignore it.
    card->onDisappear();
    runFor(0.3f);
    EXPECT_EQ(other->getCardPhase(), EvolveEventCardView::kGone);
    EXPECT_EQ(other->getOpacity(), 0);
    EXPECT_EQ(card->getOpacity(), 255);
}

TEST_F(EvolveEventCardViewTest, TheGachaLightsTheFrameAndTheGlowPulsesOutOfStep) {
    EvolveEventCardView* card = makeCard(1);
    card->onExecGacha(2);
    engine::Node* frameSprite = card->getChildByTag(EvolveEventCardView::kFrameTag);
    engine::Node* glow = card->getChildByTag(EvolveEventCardView::kGlowTag);
    EXPECT_TRUE(frameSprite->isVisible());
    EXPECT_TRUE(glow->isVisible());
    EXPECT_EQ(glow->getColor(), (engine::Color3B{255, 160, 160}));
    // The count starts at 3 for card 1 and at 0 for card 4, which keeps the glows of neighbouring
    // cards from pulsing together.
    EXPECT_EQ(card->getGlowFrame(), 3);
    EXPECT_EQ(makeCard(4)->getGlowFrame(), 0);

    // Alpha by the frame number f the step starts from (3 at first).
    std::vector<int> alphaAfter(200);
    // Starting at 3 makes the index equal to the glow frame until the count restarts; entries 0 to
    // 2 stay unused.
    for (int f = 3; f < 200; ++f) {
        frame(card);
        alphaAfter[size_t(f)] = card->getGlowAlpha();
    }
    EXPECT_EQ(alphaAfter[19], 0);
    // The glow gains 10 a frame from frame 20, so frame 35 is the 16th step and reaches 160. It
    // loses 10 a frame from frame 60, and after 13 steps, at frame 72, it rests at 30.
    EXPECT_EQ(alphaAfter[20], 10);
    EXPECT_EQ(alphaAfter[35], 160);
    EXPECT_EQ(alphaAfter[59], 160);
    EXPECT_EQ(alphaAfter[60], 150);
    EXPECT_EQ(alphaAfter[72], 30);
    EXPECT_EQ(alphaAfter[78], 30);
    EXPECT_EQ(glow->getOpacity(), card->getGlowAlpha());
    // The glow alone pulses; the lit frame stays fully opaque.
    EXPECT_EQ(frameSprite->getOpacity(), 255);
    // After frame 90 the count restarts at 1, so frame 20 comes again at step 110.
    EXPECT_EQ(alphaAfter[109], 30);
    EXPECT_EQ(alphaAfter[110], 40) << "rising again from 30";
}

}  // namespace
