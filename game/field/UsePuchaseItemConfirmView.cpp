/*
 * Asks the player to confirm spending dia and reports the answer to the owner. The confirm type
 * picks the message, font size and cost from one small table, and the same type goes back with the
 * answer so the owner knows which question was meant. While the window is open, the OK button
 * follows the player's balance. Both answers close the window through finish, and nothing is
 * deducted in this code.
 */
#include "field/UsePuchaseItemConfirmView.h"

#include <cmath>
#include <string>

#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "ui/CurrencyWatch.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {

// One row for each confirm type. In types 2 and 3 the argument repeats the cost (30 and 80), so
// changing one number alone makes the message and the price differ.
struct ConfirmText {
    int message;   // system message number, 0 for none
    int argument;  // its %d, or -1 for none
    float fontSize;
    int cost;
};

ConfirmText confirmTextOf(int confirmType) {
    switch (confirmType) {
        case 1: return {23, -1, 16, 1};
        case 2: return {24, 30, 16, 30};
        case 3: return {25, 80, 15, 80};
        // An unknown type gets an empty message and a cost of 0.
        default: return {0, -1, 16, 0};
    }
}

}  // namespace

// Gives the price without building the window, from the same table that fills cost_, so the two
// agree.
int UsePuchaseItemConfirmView::costOf(int confirmType) { return confirmTextOf(confirmType).cost; }

RefPtr<UsePuchaseItemConfirmView> UsePuchaseItemConfirmView::createWithParamParent(const Value& record,
                                                                                   PelkaCallBack* callBack) {
    RefPtr<UsePuchaseItemConfirmView> view(new UsePuchaseItemConfirmView());
    return view->initWithParamParent(record, callBack) ? view : nullptr;
}

bool UsePuchaseItemConfirmView::initWithParamParent(const Value& record, PelkaCallBack* callBack) {
    if (!initModal(kTouchPriority, Claim::WhileOnStage)) return false;
    callBack_ = callBack;
    confirmType_ = record.get("confirmType").asInt(0);
    ConfirmText text = confirmTextOf(confirmType_);
    cost_ = text.cost;
    // The window, the message, the icons and the buttons are all placed relative to y, so they
    // move together. The fraction is cut off to start from a whole unit, for example 280.6 becomes
    // 280.
    const float y = std::trunc(PelkaUtil::convert480HeightToScreenHeight(280));

    // The background paper is optional; without it the window is still built.
    if (RefPtr<engine::Sprite> paper = ViewHelper::createCommonBgPaper()) addChild(paper);
    RefPtr<engine::Sprite> window = engine::Sprite::create("Images/util/cocos_dialog.png");
    // As tall as the shop's confirmation, so the buttons stand on its lower
    // edge (Y - 75) clear of the dia icon above them.
    ViewHelper::setScale(window, 320, 150);
    ViewHelper::setCenterAsHalfAnchor(window, 160, y);
    addChild(window);

    std::string message;
    if (text.message != 0) {
        // Type 2 passes a list holding 30 for the message's number, while type 1 has no argument
        // and passes an empty value.
        Value args = text.argument >= 0 ? Value::array({Value(text.argument)}) : Value();
        message = ExternalShareManager::sharedManager()->getSystemMessageText(text.message, args).asString();
    }
    RefPtr<engine::LabelTTF> label = ViewHelper::createTextLabel(message, 1, engine::Color3B::white(), text.fontSize);
    ViewHelper::setCenterAsHalfAnchor(label, 160, y + 20);
    addChild(label, 1, kMessageTag);

    RefPtr<engine::Sprite> diaIcon = engine::Sprite::create("Images/common/common_purchase_icon.png");
    ViewHelper::setScale(diaIcon, 30, 30);
    ViewHelper::setOrigin(diaIcon, 115, y - 7);
    addChild(diaIcon);
    // Type 2 reads "30個消費" here.
    RefPtr<engine::LabelBMFont> costLabel = ViewHelper::createBMLabel(
        std::to_string(cost_) + "個消費", "app_fonts/score_font.fnt", engine::Color3B::white(), 1.2f);
    ViewHelper::setOrigin(costLabel, 145, y - 14);
    addChild(costLabel);

    RefPtr<engine::Menu> cancel = ViewHelper::createImageButtonAsSingle("Images/util/button_tape/tape_button_no.png",
                                                                        [this](engine::Node*) { onCancel(); });
    ViewHelper::setScale(cancel, 100, 50);
    ViewHelper::setCenter(cancel, 140, y - 50);
    // The tags on both buttons are what the getters search by; drawPayState reaches the OK button
    // in this way.
    addChild(cancel, 2, kCancelButtonTag);
    RefPtr<engine::Menu> ok = ViewHelper::createImageButtonAsSingle("Images/util/button_tape/tape_button_ok.png",
                                                                    [this](engine::Node*) { onUsePurchaseItem(); });
    ViewHelper::setScale(ok, 100, 50);
    ViewHelper::setCenter(ok, 310, y - 50);
    addChild(ok, 2, kOkButtonTag);
    RefPtr<engine::Sprite> notEnough = engine::Sprite::create("Images/evolve/evolve_gacha_button_not_enough.png");
    ViewHelper::setScale(notEnough, 100, 50);
    ViewHelper::setOrigin(notEnough, 200, y - 43);
    // Order 3 puts the mark in front of the OK button, which has 2. It is always created, and
    // drawPayState only switches its visibility.
    addChild(notEnough, 3, kNotEnoughTag);
    // Has to come after the OK button and the mark are added, because it finds them by tag and
    // would otherwise change nothing.
    drawPayState();
    // Dia may arrive while the question is open (a purchase the root scene
    // settled): OK follows them.
    CurrencyWatch::follow(this, [this] { drawPayState(); });

    // Starts fully transparent, so that the fade has something to bring in.
    setOpacity(0);
    ViewHelper::viewFade(this, 0.2f, true);
    PelkaSoundManager::playGlobalSoundDirectly("Sounds/se_button.mp3");
    return true;
}

void UsePuchaseItemConfirmView::drawPayState() {
    // An exact balance is enough: at a cost of 30, a player with 30 can confirm and one with 29
    // cannot.
    const bool enough = PelkaGlobalData::getCurrentPurchaseItemValue() >= cost_;
    if (engine::Menu* ok = getOkButton()) {
        // Disabling is what blocks the touch; the grey colour only shows it. Both are set on every
        // call, so the button also recovers when dia arrive.
        ok->setEnabled(enough);
        ok->setColor(enough ? engine::Color3B::white() : engine::Color3B{100, 100, 100});
    }
    if (engine::Node* notEnough = getChildByTag(kNotEnoughTag)) notEnough->setVisible(!enough);
}

engine::Menu* UsePuchaseItemConfirmView::getOkButton() const {
    // Gives null when the child is absent or is not a menu, which is why drawPayState tests the
    // result.
    return dynamic_cast<engine::Menu*>(getChildByTag(kOkButtonTag));
}

engine::Menu* UsePuchaseItemConfirmView::getCancelButton() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kCancelButtonTag));
}

// The single way out for both answers; the event name alone tells them apart, as the value is the
// confirm type in either case.
void UsePuchaseItemConfirmView::finish(const char* event) {
    closeModal(callBack_, event, Value(confirmType_));
}

void UsePuchaseItemConfirmView::onCancel() {
    // Once an answer has closed the window, further touches neither play a sound nor send a second
    // event. The OK handler has the same guard.
    if (isClosed()) return;
    PelkaSoundManager::playCancelButtonSound();
    finish("onCancelUsePuchaseItemConfirmView");
}

// The balance is not compared again here: the method relies on drawPayState having disabled the
// button when the dia do not cover the cost.
void UsePuchaseItemConfirmView::onUsePurchaseItem() {
    if (isClosed()) return;
    PelkaSoundManager::playGlobalSoundDirectly("Sounds/se_cheer.mp3");
    finish("onExecUsePuchaseItemConfirmView");
}
