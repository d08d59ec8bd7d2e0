/*
 * Switches a share button between an active and a waiting state, worked out from a start time kept
 * in the user defaults. initShareDrawInfo reads that time and sets waitStart_, where 0 means
 * active; the frame callback counts down from it and calls initShareDrawInfo again when the wait
 * ends or the poll reports a boost. A press posts only in the active state, and only once the
 * tutorial has been seen.
 */
#include "field/SNSShareButtonView.h"

#include <cstdio>

#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Menu.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {

// The middle of the wait picture's empty well, below its icon and caption:
// the countdown covers neither.
constexpr float kCountdownX = 50, kCountdownY = 20;

std::uint32_t nowSeconds() { return static_cast<std::uint32_t>(engine::Clock::instance().now()); }

// Read from the user defaults on each call, so a start stored elsewhere in the meantime is picked
// up.
std::uint32_t lastBoostStart() {
    Value stored = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kBoostTime, PelkaUtil::kValueKindString);
    return TextNumber::toUnsigned(stored.asString());
}

}  // namespace

RefPtr<SNSShareButtonView> SNSShareButtonView::createWithParamParent(const Value& record, PelkaCallBack* owner) {
    RefPtr<SNSShareButtonView> view(new SNSShareButtonView());
    return view->initWithParamParent(record, owner) ? view : nullptr;
}

bool SNSShareButtonView::initWithParamParent(const Value& record, PelkaCallBack* owner) {
    if (!AlphaLayer::init()) return false;
    // A plain pointer without ownership: the owner must stay alive as long as the button can be
    // pressed.
    owner_ = owner;
    charaId_ = record.get("charaId").asInt(0);
    rareLv_ = record.get("rareLv").asInt(0);
    buttonType_ = record.get("buttonType").asInt(0);
    ViewHelper::setContentSize(this, 100, 70);

    RefPtr<engine::Menu> menu = ViewHelper::createImageButtonAsSingle(kActiveImage, [this](engine::Node*) { onButton(); });
    ViewHelper::setOrigin(menu, 50, 105);
    addChild(menu, 0, kButtonTag);

    RefPtr<engine::LabelBMFont> label =
        ViewHelper::createBMLabel("", "app_fonts/score_font.fnt", engine::Color3B::white(), 1.3f);
    ViewHelper::setCenterAsHalfAnchor(label, kCountdownX, kCountdownY);
    addChild(label, 1, kCountdownLabelTag);

    // Comes after both children are added, because it finds them by tag.
    initShareDrawInfo();
    // An interval of 0 runs the callback every frame.
    schedule([this](float) { onFrameCallBack(); }, 0, "onFrameCallBack");
    return true;
}

engine::Menu* SNSShareButtonView::button() const { return dynamic_cast<engine::Menu*>(getChildByTag(kButtonTag)); }

engine::LabelBMFont* SNSShareButtonView::countdownLabel() const {
    return dynamic_cast<engine::LabelBMFont*>(getChildByTag(kCountdownLabelTag));
}

void SNSShareButtonView::showCountdownText(const std::string& text) {
    engine::LabelBMFont* label = countdownLabel();
    if (label && label->getString() != text) label->setString(text);
}

void SNSShareButtonView::initShareDrawInfo() {
    std::uint32_t start = lastBoostStart();
    // The difference is unsigned: with a start at 1000, second 4599 still waits and 4600 does not.
    // A start later than now wraps to a huge number and counts as over.
    bool waiting = !(nowSeconds() - start > kWaitSeconds - 1);
    if (waiting != showingWaitImage_ || !button()) {
        ViewHelper::changeSingleMenuButtonImage(button(), waiting ? kWaitImage : kActiveImage);
        showingWaitImage_ = waiting;
    }
    showCountdownText("");
    if (engine::LabelBMFont* label = countdownLabel()) label->setVisible(waiting);
    // This value switches both the countdown in onFrameCallBack and the posting in onButton.
    waitStart_ = waiting ? start : 0;
}

void SNSShareButtonView::reDrawShareDrawInfo(std::uint32_t elapsed) {
    // The end of the wait goes through the stored start again, so a newer one begins a new
    // countdown instead of the active state.
    if (elapsed > kWaitSeconds - 1) {
        initShareDrawInfo();
        return;
    }
    // Between 1 and 3600 here, so "00 : 00" is not shown. An elapsed 0 gives "60 : 00", 125 gives
    // "57 : 55" and 3599 gives "00 : 01".
    std::uint32_t remaining = kWaitSeconds - elapsed;
    char text[32];
    std::snprintf(text, sizeof text, "%02u : %02u", remaining / 60, remaining % 60);
    showCountdownText(text);
    if (engine::LabelBMFont* label = countdownLabel()) ViewHelper::setCenterAsHalfAnchor(label, kCountdownX, kCountdownY);
}

// The countdown runs first; a boost found by the poll then rereads the stored start and replaces
// what was just drawn. boostDetected_ stays 1 from then on.
void SNSShareButtonView::onFrameCallBack() {
    if (waitStart_ != 0) reDrawShareDrawInfo(nowSeconds() - waitStart_);
    if (PelkaGlobalData::pollingShareBoost()) {
        boostDetected_ = 1;
        initShareDrawInfo();
    }
}

void SNSShareButtonView::onButton() {
    PelkaSoundManager::playGlobalSoundDirectly("Sounds/se_button.mp3");
    // Until the tutorial has been seen, a press only notifies the owner and posts nothing, so the
    // button has to be pressed again afterwards. This check comes before the wait check and
    // applies during a wait too.
    if (PelkaGlobalData::getTutorialState(kShareTutorial) == 0) {
        if (owner_) owner_->eventFromView("onTutorialEvent", Value(kShareTutorial));
        return;
    }
    if (waitStart_ == 0) PelkaGlobalData::execSpecialTweet(charaId_, rareLv_);
}

// Switches only the menu's touch handling; the wait state and the countdown go on unchanged.
void SNSShareButtonView::enableShareButton(bool enabled) {
    if (engine::Menu* menu = button()) menu->setEnabled(enabled);
}
