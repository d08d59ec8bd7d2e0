/*
 * Shows guidance text page by page on a band that takes over all touches. initWithRow parses the
 * row, builds band, cue and label, and calls onMessageFadeOutDone to show the first page. Each
 * accepted tap raises the page index and fades the text out; the end of that fade calls
 * onMessageFadeOutDone again, which shows the next page or closes the view and tells the listener.
 * isBusy_ blocks taps between the two.
 */
#include "ui/TextTutorialView.h"

#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/TextNumber.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/LabelTTF.h"
#include "ui/ViewHelper.h"
#include "ui/WhiteFrameWindowView.h"

using engine::RefPtr;
using engine::Value;

namespace {
constexpr float kFadeTime = 0.2f;
}

RefPtr<TextTutorialView> TextTutorialView::createWithParamParent(const Value& row, PelkaCallBack* listener) {
    RefPtr<TextTutorialView> view(new TextTutorialView());
    return keepIfInitialised(view, view->initWithRow(row, listener));
}

bool TextTutorialView::initWithRow(const Value& row, PelkaCallBack* listener) {
    if (!initModal(kTouchPriority)) return false;
    if (row.size() < 4) {
        engine::log("text tutorial row %s has %zu cells, needs 4", row.at(0).asString().c_str(), row.size());
        return false;
    }
    listener_ = listener;
    rowNumber_ = TextNumber::toInt(row.at(0).asString());
    Value position = PelkaUtil::splitString(row.at(2).asString(), "-");
    // Only the first number counts: a cell of "240-0" puts the band's top at 240.
    bandTop_ = TextNumber::toInt(position.at(0).asString());
    Value pages = PelkaUtil::splitString(row.at(3).asString(), "-");
    for (size_t i = 0; i < pages.size(); ++i) pages_.push_back(pages.at(i).asString());
    if (pages_.empty()) {
        engine::log("text tutorial row %d has no page", rowNumber_);
        return false;
    }
    pageIndex_ = 0;

    Value bandParam = Value::dictionary();
    // A top of 240 or more gives a band 100 units high, a lower one 160.
    bandParam.set("sizeY", bandTop_ > 239 ? 100 : 160);
    // Opaque: at 0.9 the texts and buttons under the band showed through it.
    bandParam.set("opacity", 1.0f);
    auto band = WhiteFrameWindowView::createWithParam(bandParam);
    band->setAnchorPoint({0.5f, 1});
    ViewHelper::setOriginWithOutAnchor(band, 160, float(bandTop_));
    addChild(band, 0, kBandTag);

    // The band waits for a tap: a small triangle pointing down blinks at its
    // lower right, above the band's lower line.
    {
        auto cue = engine::DrawNode::create();
        const float s = ViewHelper::layoutScale();
        // Repeats the band height chosen above, so both must change together. A top of 300 gives
        // 300 - 100 + 16 = 216.
        const float bottom = float(bandTop_ - (bandTop_ > 239 ? 100 : 160)) + 16;
        cue->drawPolygon({engine::Vec2(296 * s, (bottom + 7) * s), engine::Vec2(308 * s, (bottom + 7) * s),
                          engine::Vec2(302 * s, bottom * s)},
                         engine::Color4F{80 / 255.0f, 0, 0, 1});
        cue->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::FadeTo::create(0.5f, 60), engine::FadeTo::create(0.5f, 255)})));
        addChild(cue, 1, kTapCueTag);
    }

    auto label = ViewHelper::createTextLabel("", 1, engine::Color3B::black(), 16);
    label->setAnchorPoint({0, 1});
    label->setHorizontalAlignment(engine::TextAlignment::Left);
    label->setOpacity(0);
    addChild(label, 0, kTextTag);

    // No fade has run yet; the call fills in page 0, which exists because an empty list was
    // refused above.
    onMessageFadeOutDone();
    return true;
}

void TextTutorialView::onMessageFadeOutDone() {
    if (pageIndex_ >= getPageCount()) {
        onTextTutorialDone();
        return;
    }
    auto* label = dynamic_cast<engine::LabelTTF*>(getChildByTag(kTextTag));
    if (label) {
        // A plus sign in the page text becomes a line break: "a+b" is shown on two lines.
        Value lines = PelkaUtil::splitString(pages_[pageIndex_], "+");
        label->setString(PelkaUtil::joinArray(lines, "\n").asString());
        ViewHelper::setOriginWithOutAnchor(label, 15, float(bandTop_ - 10));
        label->setOpacity(0);
        ViewHelper::viewFade(label, kFadeTime, true);
    }
    // Taps count again as soon as the new page starts to fade in, not when it is fully visible.
    isBusy_ = false;
}

void TextTutorialView::onTextTutorialDone() {
    // The listener is a plain pointer that this view does not own, so it must still exist when the
    // closing callback runs.
    closeModal([this] {
        if (listener_) {
            listener_->eventFromView("onTextTutorialDonePrepare", Value());
            listener_->eventFromView("onTextTutorialDone", Value(rowNumber_));
        }
    });
}

bool TextTutorialView::onTouchBegan(engine::Touch&) {
    // An ignored tap is still claimed, so it does not reach what lies below.
    if (isBusy_ || isClosed()) return true;
    // Raised before the fade, so the listener hears the index of the coming page: 1 after the
    // first tap, and the page count after the last.
    pageIndex_ += 1;
    if (listener_) listener_->eventFromView("onTextTutorialPaged", Value(pageIndex_));
    PelkaSoundManager::playCommandButtonSound();
    isBusy_ = true;
    if (engine::Node* label = getChildByTag(kTextTag)) {
        // The fade-in may still be running; left alone, it would work against the fade-out on the
        // same opacity.
        label->stopAllActions();
        ViewHelper::viewFadeWithCallBack(label, kFadeTime, false, [this] { onMessageFadeOutDone(); });
    }
    // After the last page the band fades together with the text. The cue is hidden at once, as its
    // endless blinking keeps changing its opacity.
    if (pageIndex_ >= getPageCount()) {
        if (engine::Node* band = getChildByTag(kBandTag)) ViewHelper::viewFade(band, kFadeTime, false);
        if (engine::Node* cue = getChildByTag(kTapCueTag)) cue->setVisible(false);
    }
    return true;
}

void TextTutorialView::eventFromView(const std::string&, const Value&) {}
