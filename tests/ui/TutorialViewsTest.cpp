// The message dialog and the paged text tutorial built from rows of the
// tutorial master: layout, fades, buttons, paging and touch swallowing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PelkaUtil.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "ui/DialogTutorialView.h"
#include "ui/TextTutorialView.h"
#include "ui/ViewHelper.h"
#include "ui/WhiteFrameWindowView.h"
#include "UiFixture.h"
#include "support/RecordingListener.h"

using engine::RefPtr;
using engine::Value;
using engine::Vec2;

namespace {

using testsupport::RecordingListener;

// Opens dialogs and paged texts from tutorial rows on a running scene, then drives them with taps
// and timed frames. The views report to listener_, whose list of event strings is the main
// evidence of what a tap did. The open helpers return a counted reference, so a view that has
// closed itself can still be examined after leaving the scene. Positions are compared in design
// units, half the pixel values that the nodes hold.
class TutorialViewsTest : public uitest::UiFixture {
protected:
    // The base fixture sets up the game first, since runScene() needs a working director.
    void SetUp() override {
        UiFixture::SetUp();
        scene_ = runScene();
    }
    // The master table is loaded again on each call and searched by the row's number, so tests
    // share no row state.
    Value row(int number) {
        return PelkaUtil::getArrayFromMasteArrayById(number, PelkaUtil::loadSomeCSV("csv/tutorial_master.csv"));
    }
    RefPtr<DialogTutorialView> openDialog(int number) { return openDialog(row(number)); }
    // The row is passed in directly, which also allows rows that the master file cannot hold. The
    // origin is put at (0, 0), so child positions inside the dialog match those on the stage.
    RefPtr<DialogTutorialView> openDialog(const Value& row) {
        auto dialog = DialogTutorialView::createWithParamParent(row, &listener_);
        scene_->addChild(dialog, 1);
        ViewHelper::setOrigin(dialog, 0, 0);
        return dialog;
    }
    RefPtr<TextTutorialView> openText(int number) {
        auto text = TextTutorialView::createWithParamParent(row(number), &listener_);
        scene_->addChild(text, 1);
        return text;
    }
    // Design position of a child as placed (position / s).
    static Vec2 designPos(const engine::Node* node) { return node->getPosition() * 0.5f; }
    // Goes through world coordinates from the middle of the content box, so the result does not
    // depend on the node's anchor or on how deep it is nested.
    static Vec2 designCentre(const engine::Node* node) {
        engine::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2}) * 0.5f;
    }
    // Counts just the button effect, so other sounds in the log do not disturb the number.
    int buttonSounds() const {
        int n = 0;
        for (auto& e : audio_->effects) n += e.path == "Sounds/se_button.mp3";
        return n;
    }

    engine::Scene* scene_ = nullptr;
    RecordingListener listener_;
};

// One dialog row with the geometry it must produce. lineYs has one entry for each body line, so
// its length is also the expected number of lines.
struct DialogLayoutCase {
    Value row;
    int bandHeight;
    int headingY;
    std::vector<float> lineYs;
    Vec2 okCentre;
};

}  // namespace

// Up to two body lines fit the band of 150. From the third line on, each line adds 20 to the
// height, raises the heading by 10 and lowers the button by 10. With three lines that gives 170,
// 340 and 205. The first line lies 30 under the heading and the others follow 25 apart.
TEST_F(TutorialViewsTest, DialogLayoutFollowsTheNumberOfLines) {
    const DialogLayoutCase cases[] = {
        // The master file drops an empty last cell, so a row without body lines is built here.
        {Value::array({"7", "0", "見出しだけ", ""}), 150, 330, {}, {230, 215}},
        {row(1), 150, 330, {300}, {230, 215}},
        {row(2), 150, 330, {300, 275}, {230, 215}},
        {row(8), 170, 340, {310, 285, 260}, {230, 205}},
        {row(4), 190, 350, {320, 295, 270, 245}, {230, 195}},
        {row(9), 210, 360, {330, 305, 280, 255, 230}, {230, 185}},
        {row(14), 150, 330, {300, 275}, {230, 215}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row.at(0).asString());
        auto dialog = openDialog(c.row);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getBandHeight(), c.bandHeight);
        // The heading is counted as a label too, hence one more than the body lines.
        EXPECT_EQ(dialog->getLabelCount(), int(c.lineYs.size()) + 1);
        auto* band = dynamic_cast<WhiteFrameWindowView*>(dialog->getChildByTag(DialogTutorialView::kBandTag));
        ASSERT_NE(band, nullptr);
        EXPECT_EQ(band->getSizeY(), c.bandHeight);
        EXPECT_EQ(designPos(band), Vec2(160, 280));
        EXPECT_EQ(designPos(dialog->getChildByTag(DialogTutorialView::kHeadingTag)), Vec2(160, float(c.headingY)));
        for (size_t i = 0; i < c.lineYs.size(); ++i) {
            // Body lines carry consecutive tags from kFirstBodyLineTag, so the index gives the
            // tag.
            auto* line = dialog->getChildByTag(DialogTutorialView::kFirstBodyLineTag + int(i));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(designPos(line), Vec2(160, c.lineYs[i]));
            // With the anchor at the top centre, the expected y is the top of the line.
            EXPECT_EQ(line->getAnchorPoint(), Vec2(0.5f, 1));
        }
        // The tag after the last expected line must be free, which catches a surplus line.
        EXPECT_EQ(dialog->getChildByTag(DialogTutorialView::kFirstBodyLineTag + int(c.lineYs.size())), nullptr);
        EXPECT_EQ(designCentre(dialog->getChildByTag(DialogTutorialView::kFirstButtonTag)), c.okCentre);
        EXPECT_EQ(dialog->getChildByTag(DialogTutorialView::kSecondButtonTag), nullptr);
        // Taken off before the next case, so that dialogs do not pile up on the scene.
        dialog->removeFromParent();
    }
}

// The parts appear one after another: after 0.2 s the layer is opaque and the band at full height,
// after 0.4 s the button is opaque, and after 0.6 s the heading is. Each check also looks at the
// part that comes next, so a changed order shows.
TEST_F(TutorialViewsTest, DialogAppearsInStepsAndClosesWithOk) {
    auto dialog = openDialog(2);
    auto* band = dialog->getChildByTag(DialogTutorialView::kBandTag);
    auto* ok = dialog->getChildByTag(DialogTutorialView::kFirstButtonTag);
    auto* heading = dialog->getChildByTag(DialogTutorialView::kHeadingTag);
    EXPECT_EQ(dialog->getOpacity(), 0);
    EXPECT_EQ(band->getScaleY(), 0);
    EXPECT_FALSE(ok->isVisible());

    tapNode(ok);  // still hidden: the dialog takes the touch, nothing closes
    EXPECT_TRUE(listener_.events.empty());

    runFor(0.2f);
    EXPECT_EQ(dialog->getOpacity(), 255);
    EXPECT_FLOAT_EQ(band->getScaleY(), 1);
    EXPECT_TRUE(ok->isVisible());
    EXPECT_FALSE(heading->isVisible());
    runFor(0.2f);
    EXPECT_EQ(ok->getOpacity(), 255);
    EXPECT_TRUE(heading->isVisible());
    runFor(0.2f);
    EXPECT_EQ(heading->getOpacity(), 255);

    tapNode(ok);
    EXPECT_EQ(listener_.events, (std::vector<std::string>{"onTutorialDialogDone 2"}));
    EXPECT_EQ(dialog->getParent(), nullptr);
    // The dialog is off the scene by now, and the local reference keeps the pointer valid for this
    // query.
    EXPECT_FALSE(director().touchDispatcher().isRegistered(dialog.get()));
    // One sound for two taps: the tap on the hidden button made none.
    EXPECT_EQ(buttonSounds(), 1);
}

// The first button is the No on the left and reports the same event as a plain OK. The second is
// the Yes on the right and has an event of its own, so a listener can tell the answers apart by
// name.
TEST_F(TutorialViewsTest, YesNoRowsAnswerWithTheirOwnEvents) {
    for (bool yes : {true, false}) {
        auto dialog = openDialog(25);
        // By 0.4 s the buttons are visible and can take the tap.
        runFor(0.4f);
        auto* no = dialog->getChildByTag(DialogTutorialView::kFirstButtonTag);
        auto* ok = dialog->getChildByTag(DialogTutorialView::kSecondButtonTag);
        // The second button is missing in one-button dialogs, so its pointer is checked before
        // use.
        ASSERT_NE(ok, nullptr);
        EXPECT_EQ(designCentre(no), Vec2(130, 205));
        EXPECT_EQ(designCentre(ok), Vec2(300, 205));
        listener_.events.clear();
        tapNode(yes ? ok : no);
        EXPECT_EQ(listener_.events, (std::vector<std::string>{yes ? "onTutorialDialogDoneWithYes 25"
                                                                   : "onTutorialDialogDone 25"}));
    }
}

TEST_F(TutorialViewsTest, DialogsSwallowTouchesAndTheNewestIsAskedFirst) {
    int below = 0;
    auto button = ViewHelper::createImageButtonAsSingle("Images/util/button_tape/tape_button_ok.png",
                                                        [&](engine::Node*) { ++below; });
    ViewHelper::setCenter(button, 60, 60);
    scene_->addChild(button);
    tapNode(button);
    // Proves that the button works without a dialog; otherwise the unchanged count further down
    // would mean nothing.
    ASSERT_EQ(below, 1);

    // Rows 14 and 2 both have two body lines, which puts both OK buttons at (230, 215).
    auto first = openDialog(14);
    auto second = openDialog(2);
    runFor(0.4f);
    tapNode(button);  // away from the dialogs' buttons: claimed by the top dialog
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(listener_.events.empty());

    // Both OK buttons lie on one spot; the newer dialog's is asked first.
    auto* ok = second->getChildByTag(DialogTutorialView::kFirstButtonTag);
    tapNode(ok);
    EXPECT_EQ(listener_.events, (std::vector<std::string>{"onTutorialDialogDone 2"}));
    EXPECT_NE(first->getParent(), nullptr);
    // The second dialog is closed, but its reference keeps the button alive as a target. The tap
    // lands on the same spot and now reaches the older dialog.
    tapNode(ok);
    EXPECT_EQ(listener_.events, (std::vector<std::string>{"onTutorialDialogDone 2", "onTutorialDialogDone 14"}));
    // With both dialogs gone the touch gets through to the scene again.
    tapNode(button);
    EXPECT_EQ(below, 2);
}

// The rows fail in different ways: an empty Value, a dialog row with three cells and a text row
// whose text cell is empty. Creation must then return null.
TEST_F(TutorialViewsTest, UnusableRowsMakeNoView) {
    EXPECT_EQ(DialogTutorialView::createWithParamParent(Value(), &listener_), nullptr);
    EXPECT_EQ(DialogTutorialView::createWithParamParent(Value::array({"9", "0", "見出し"}), &listener_), nullptr);
    EXPECT_EQ(TextTutorialView::createWithParamParent(Value::array({"9", "1", "230", ""}), &listener_), nullptr);
    // A rejected view must not stay registered, or it could go on taking touches without being on
    // the scene.
    EXPECT_EQ(director().touchDispatcher().delegateCount(), 0);
}

TEST_F(TutorialViewsTest, TextBandHeightDependsOnItsTop) {
    auto high = openText(3);
    auto* band = dynamic_cast<WhiteFrameWindowView*>(high->getChildByTag(TextTutorialView::kBandTag));
    EXPECT_EQ(band->getSizeY(), 100);
    EXPECT_EQ(band->getAnchorPoint(), Vec2(0.5f, 1));
    // The anchor is the top centre, so this y is the band's top edge. The label starts 10 below
    // it, at 290.
    EXPECT_EQ(designPos(band), Vec2(160, 300));
    auto* label = dynamic_cast<engine::LabelTTF*>(high->getChildByTag(TextTutorialView::kTextTag));
    EXPECT_EQ(label->getString(), "一ページ目\n二行目");
    EXPECT_EQ(designPos(label), Vec2(15, 290));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextAlignment::Left);

    // Tops above 239 get the short band; 239 itself still gets the tall one.
    const struct {
        int row;
        float top;
        int bandHeight;
    } bands[] = {{5, 200, 160}, {11, 239, 160}, {12, 240, 100}};
    // The texts stay on the scene together, which does no harm here because each band is looked up
    // through its own view.
    for (const auto& c : bands) {
        SCOPED_TRACE(c.row);
        auto text = openText(c.row);
        band = dynamic_cast<WhiteFrameWindowView*>(text->getChildByTag(TextTutorialView::kBandTag));
        EXPECT_EQ(band->getSizeY(), c.bandHeight);
        EXPECT_EQ(designPos(band), Vec2(160, c.top));
    }
}

// Of the five taps, three turn a page and two fall into a fade-out and are dropped. The last page
// has no successor, so its tap fades the whole view and removes it.
TEST_F(TutorialViewsTest, TextPagesTurnOnTapsAndTheLastTapCloses) {
    auto text = openText(3);
    auto* label = dynamic_cast<engine::LabelTTF*>(text->getChildByTag(TextTutorialView::kTextTag));
    runFor(0.2f);
    EXPECT_EQ(label->getOpacity(), 255);

    tap(10, 10);
    EXPECT_TRUE(text->isBusy());
    tap(10, 10);  // while the page fades out: ignored
    // Long enough to finish the fade-out and put in the new text, after which taps count again.
    runFor(0.2f);
    EXPECT_FALSE(text->isBusy());
    EXPECT_EQ(label->getString(), "二ページ目");
    tap(10, 10);
    // Just 0.05 s into the fade-out, so the next tap must still be ignored.
    runFor(0.05f);
    tap(10, 10);
    // The page event is already there while the old page is fading, and the dropped taps left no
    // entry.
    EXPECT_EQ(listener_.events, (std::vector<std::string>{"onTextTutorialPaged 1", "onTextTutorialPaged 2"}));
    runFor(0.2f);
    EXPECT_EQ(label->getString(), "三ページ目");
    // A tap during the fade-in already turns the last page.
    tap(10, 10);
    // The view stays on the scene until its fade has ended, so the closing events come in two
    // stages.
    EXPECT_EQ(text->getParent(), scene_);
    runFor(0.2f);
    // The order matters to listeners: the third page turn, then the notice that closing begins,
    // then the end itself.
    EXPECT_EQ(listener_.events,
              (std::vector<std::string>{"onTextTutorialPaged 1", "onTextTutorialPaged 2", "onTextTutorialPaged 3",
                                        "onTextTutorialDonePrepare", "onTextTutorialDone 3"}));
    EXPECT_EQ(text->getParent(), nullptr);
    EXPECT_EQ(director().touchDispatcher().delegateCount(), 0);
    // Three sounds for five taps: a dropped tap is silent as well.
    EXPECT_EQ(buttonSounds(), 3);
}
