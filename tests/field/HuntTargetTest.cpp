// Hunt targets: their pictures and places, the bobbing, picking by touch
// and swipe, and what a pick adds to the stock and takes from the list.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "ui/MaterialTypeIcon.h"
#include "FieldFixture.h"

namespace {

// Drives hunt targets on a running field with simulated touches and counted frames, then reads
// back their state, the material stock and the stored list. A list entry such as 2_3 becomes one
// target worth three units of material 2, and it has to run through its fade-in before it waits
// for a touch. A touch marks the target as picked at once, while the stock follows when later
// frames run. Frame counts are therefore part of each expectation: one extra frame before a check
// can already show the next state.
class HuntTargetTest : public fieldtest::FieldFixture {
protected:
    // Targets restored from the list, already waiting (past their fade-in).
    void launchWith(const std::vector<std::string>& entries) {
        // The list has to be stored before launch, because the field builds its targets from it
        // while starting.
        setHuntList(entries);
        launch();
        frames(HuntTargetView::kAppearFrames);
    }
    // Offsets count from the target's base position. By default the touch lands 25 units above
    // that point; the edge case passes 25 and 0 instead.
    void touchTarget(const HuntTargetView* t, float dx = 0, float dy = 25) {
        touchAt(t->getBasePos().x + dx, t->getBasePos().y + dy);
    }
};

TEST_F(HuntTargetTest, PicturesStandOnACircleAroundTheBottomCentre) {
    launchWith({"2_1", "2_3"});
    auto found = targets();
    ASSERT_EQ(found.size(), 2u);
    // The order of targets() is not relied on: index 0 belongs to the first entry, 2_1, so the
    // other view must be 2_3.
    HuntTargetView* one = found[0]->getTargetIndex() == 0 ? found[0] : found[1];
    HuntTargetView* three = one == found[0] ? found[1] : found[0];
    const float s = 2;  // 640-pixel window
    auto* only = one->getChildByTag(HuntTargetView::kFirstPictureTag);
    ASSERT_NE(only, nullptr);
    EXPECT_NEAR(only->getPosition().x, 25 * s, 1e-3);
    EXPECT_NEAR(only->getPosition().y, 10 * s, 1e-3);
    EXPECT_EQ(one->getChildByTag(HuntTargetView::kFirstPictureTag + 1), nullptr);
    // The circle has its centre at (25, 0) and a radius of 10. It starts at the top and turns to
    // the left, so 90 degrees gives x = 25 - 10 = 15 and y = 0, which the factor s turns into (30,
    // 0).
    const engine::Vec2 expected[3] = {{25, 10}, {15, 0}, {25, -10}};  // 0, 90 and 180 degrees
    for (int i = 0; i < 3; ++i) {
        auto* p = three->getChildByTag(HuntTargetView::kFirstPictureTag + i);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->getPosition().x, expected[i].x * s, 1e-3) << i;
        EXPECT_NEAR(p->getPosition().y, expected[i].y * s, 1e-3) << i;
        EXPECT_EQ(p->getOpacity(), 255) << "faded in";
    }
}

struct PlaceCase {
    const char* name;
    int charaId, rareLv;
    int imageSizeType;
    // Nominal base positions of slots 3 and 9. A real position may lie about nine units away on
    // each axis, so a portrait card's slot 3 may have an x from 21 to 39.
    engine::Vec2 slot3, slot9;
};

class HuntPlaceTest : public HuntTargetTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(HuntPlaceTest, TheCardShapeChoosesTheColumnsOrRows) {
    const PlaceCase& c = GetParam();
    setCard(c.charaId, c.rareLv, 0);
    // Ten entries fill slots 0 to 9, the shortest list that still includes slot 9.
    std::vector<std::string> list(10, "1_1");
    launchWith(list);
    ASSERT_EQ(field_->getCurrentImageSizeType(), c.imageSizeType);
    for (auto* t : targets()) {
        if (t->getTargetIndex() != 3 && t->getTargetIndex() != 9) continue;
        engine::Vec2 want = t->getTargetIndex() == 3 ? c.slot3 : c.slot9;
        EXPECT_LE(std::fabs(t->getBasePos().x - want.x), 9.0f) << t->getTargetIndex();
        EXPECT_LE(std::fabs(t->getBasePos().y - want.y), 9.01f) << t->getTargetIndex();
    }
    // Lower targets are drawn in front.
    for (auto* t : targets()) EXPECT_EQ(t->getZOrder(), int(-t->getBasePos().y));
}

INSTANTIATE_TEST_SUITE_P(Cases, HuntPlaceTest,
                         ::testing::Values(PlaceCase{"Portrait", 1, 1, 1, {30, 266}, {285, 195}},
                                           // The wide card stands above the live button, 4 % smaller:
                                           // its rows keep their place on its face (170, 120 as written).
                                           PlaceCase{"Landscape", 13, 2, 2, {196, 184.9f}, {164, 132.3f}},
                                           // A square card fills the width: two rows over its face.
                                           PlaceCase{"Square", 23, 3, 3, {160, 275}, {128, 232}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HuntTargetTest, WaitingTargetsBobAboutThreeUnitsAndReturn) {
    launchWith({"1_1"});
    HuntTargetView* t = targets().at(0);
    EXPECT_EQ(t->getHuntState(), HuntTargetView::kWaiting);
    // The frames add up to 60 + 60 + 11 = 131. The offset peaks at 3 after 60, is back near 0
    // after 120, and by 131 the counter has restarted with an offset of exactly 0.
    frames(60);
    EXPECT_NEAR(t->getBobOffset().y, 3.0f, 1e-3);
    frames(60);
    EXPECT_NEAR(t->getBobOffset().y, 0.0f, 1e-3);
    frames(11);
    EXPECT_EQ(t->getFrameCount(), 0);
    EXPECT_EQ(t->getBobOffset(), engine::Vec2(0, 0));
}

TEST_F(HuntTargetTest, ATouchPicksTheTargetAndItsUnitsCountOnceItRises) {
    // Slot 7 stands in the right column, away from the feed button.
    launchWith({"1_1", "1_1", "1_1", "1_1", "1_1", "1_1", "1_1", "2_3"});
    HuntTargetView* t = nullptr;
    for (auto* candidate : targets())
        if (candidate->getTargetIndex() == 7) t = candidate;
    ASSERT_NE(t, nullptr);
    // The index is copied now because the slot is looked up again at the end, after the target has
    // left the field.
    int slot = t->getTargetIndex();
    // The right edge of the rectangle counts.
    touchTarget(t, 25, 0);
    EXPECT_EQ(t->getHuntState(), HuntTargetView::kPicked);
    // The touch alone changes no stock. The three units of 2_3 arrive within the next two frames
    // and make 20 + 3 = 23.
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(2), 20);
    frames(2);
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(2), 23);
    EXPECT_EQ(huntList(), std::vector<std::string>(7, "1_1"));
    auto* icon = field_->getObjectAs<MaterialTypeIcon>("materialIcon2");
    auto* count = dynamic_cast<engine::LabelBMFont*>(icon->getChildByTag(MaterialTypeIcon::kCountLabelTag));
    EXPECT_EQ(count->getString(), "23");
    EXPECT_EQ(count->getColor(), engine::Color3B(255, 0, 0));
    // This wait runs as 13 frames and is part of the frame sum below, so a different duration
    // needs a different sum there.
    runFor(0.2f);
    EXPECT_EQ(count->getColor(), engine::Color3B::white());

    // A second touch on a target already picked does nothing.
    touchTarget(t);
    EXPECT_EQ(field_->huntSlot(slot), 1);
    // The frame after the touch starts the leaving state; its 51st frame (the
    // 52nd after the touch) frees the slot. 2 + 13 frames have run above.
    frames(52 - 15 - 1);
    // With 36 more frames, 51 have run since the touch. That is one short of the release, so all
    // eight targets are still present.
    EXPECT_EQ(t->getHuntState(), HuntTargetView::kLeaving);
    EXPECT_EQ(targets().size(), 8u);
    frames(1);
    EXPECT_EQ(targets().size(), 7u);
    EXPECT_EQ(field_->huntSlot(slot), 0);
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(2), 23);
}

TEST_F(HuntTargetTest, ASwipePicksEveryTargetItCrosses) {
    std::vector<std::string> list(14, "3_1");
    launchWith(list);
    auto& touches = director().touchDispatcher();
    // The left column of a portrait card: slots 0..6 at x = 30 +- 9.
    touches.touchBegan(1, pixelOf(30, 190));
    // Steps of 5 units from 190 to 360 give 35 moves, close enough together that the swipe does
    // not jump over a target.
    for (float y = 190; y <= 360; y += 5) touches.touchMoved(1, pixelOf(30, y));
    touches.touchEnded(1, pixelOf(30, 360));
    int picked = 0;
    for (auto* t : targets()) {
        // This has to be counted before any frame runs, since the next frame moves picked targets
        // on to the leaving state.
        if (t->getHuntState() == HuntTargetView::kPicked) {
            ++picked;
            EXPECT_LE(t->getTargetIndex(), 6);
        }
    }
    // Places vary by a few units, so only a lower bound is fixed and the later checks use the real
    // count: five picks would mean a stock of 25 and nine entries left.
    EXPECT_GE(picked, 4);
    frames(2);
    EXPECT_EQ(PelkaGlobalData::getMaterialStock(3), 20 + picked);
    EXPECT_EQ(huntList().size(), size_t(14 - picked));
}

TEST_F(HuntTargetTest, TouchesAreIgnoredWhileTheProductTableIsOpen) {
    // Slot 13 stands above the panel and below its close button.
    launchWith(std::vector<std::string>(14, "1_1"));
    field_->onFeedButton();
    runFor(0.3f);
    HuntTargetView* t = nullptr;
    for (auto* candidate : targets())
        if (candidate->getTargetIndex() == 13) t = candidate;
    ASSERT_NE(t, nullptr);
    int voices = int(audio_->effects.size());
    touchTarget(t);
    EXPECT_EQ(t->getHuntState(), HuntTargetView::kWaiting);
    EXPECT_EQ(int(audio_->effects.size()), voices) << "no voice either";
    field_->eventFromView("onCancelProductsSelect", engine::Value(0));
    // The same touch at the same place now works, which shows that the open table blocked the
    // first one and not a missed position.
    touchTarget(t);
    EXPECT_EQ(t->getHuntState(), HuntTargetView::kPicked);
}

TEST_F(HuntTargetTest, ATouchPlaysAVoiceAtMostEveryTenFrames) {
    launch();  // card 1 has two voices
    auto voices = [&] {
        int n = 0;
        for (auto& e : audio_->effects) n += e.path.find("Sounds/voice/") == 0;
        return n;
    };
    touchAt(160, 300);
    EXPECT_EQ(voices(), 0) << "the cool-down starts full: no voice before the first frame";
    frames(1);
    touchAt(160, 300);
    touchAt(160, 300);
    EXPECT_EQ(voices(), 1);
    frames(8);  // the cool-down still runs: no voice
    touchAt(160, 300);
    EXPECT_EQ(voices(), 1);
    frames(1);  // ten frames after the first voice
    touchAt(160, 300);
    EXPECT_EQ(voices(), 2);
    EXPECT_FALSE(audio_->stopped.empty()) << "the previous voice stops";
    EXPECT_TRUE(audio_->paused.empty()) << "a voice left paused would keep its channel for good";
}

TEST_F(HuntTargetTest, ADisappearWithAnIndexBeyondTheTableOnlyLogs) {
    launch();
    engine::Value record = engine::Value::dictionary();
    record.set("targetObjId", 1);
    // Slots run from 0 to 13, so 14 is the first index past the end.
    record.set("targetIndex", 14);
    record.set("createdAmount", 1);
    record.set("parent", engine::RefPtr<GameScene>(field_));
    auto odd = HuntTargetView::createWithParam(record);
    field_->getObject("huntBaseView")->addChild(odd);
    engine::LogCapture log;
    // The event is sent directly, without a pick or any frames, so the index reaches the handler
    // unchanged. The target must still be taken off its parent.
    field_->eventFromView("onHuntTargetDisappear", engine::Value(odd));
    EXPECT_TRUE(log.contains("suspect_overflow_2"));
    EXPECT_EQ(odd->getParent(), nullptr);
}

}  // namespace

TEST_F(HuntTargetTest, ATouchWherePictureIsDrawnPicksItOnTallScreensToo) {
    // The two windows differ in shape, with heights of about 1.78 and 2.17 times the width. The
    // touch point comes from the drawn picture and not from the base position, so drawing and
    // touch have to agree on the same mapping.
    for (engine::Size size : {engine::Size(720, 1280), engine::Size(1080, 2340)}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        forgetGame();
        useWindow(size.width, size.height);
        launchWith({"2_1"});
        ASSERT_EQ(targets().size(), 1u);
        HuntTargetView* target = targets().front();
        engine::Node* picture = target->getChildByTag(HuntTargetView::kFirstPictureTag);
        ASSERT_NE(picture, nullptr);
        engine::Size content = picture->getContentSize();
        // The finger goes where the player sees the picture, in window pixels.
        tapPixel(pixelOfPoint(picture->convertToWorldSpace({content.width / 2, content.height / 2})));
        EXPECT_EQ(target->getHuntState(), HuntTargetView::kPicked);
        // Each pass ends the director, so the next window size starts with a fresh launch.
        director().end();
    }
}
