/*
 * Lays out a modal question about one card and turns the player's answer into a single event for
 * the listener. The record is read once into plain fields, which choose the picture, decide
 * whether the note appears and travel back with an "ok". Title, picture, note and buttons are all
 * placed from the window's centre, so they shift together with the screen height. Both button
 * handlers stop when the view is already closed and otherwise end in closeModal.
 */
#include "evolution/EvolveCharaConfirmView.h"

#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "ui/ViewHelper.h"

using engine::Node;
using engine::RefPtr;
using engine::Value;

namespace {

constexpr const char* kScoreFont = "app_fonts/score_font.fnt";
constexpr const char* kWindowPicture = "Images/util/obj_detail_window.png";
constexpr const char* kNoPicture = "Images/util/button_tape/tape_button_no.png";
constexpr const char* kOkPicture = "Images/util/button_tape/tape_button_ok.png";
constexpr const char* kCancelSound = "Sounds/se_cancel.mp3";
constexpr int kTitleMessage = 17;

}  // namespace

RefPtr<EvolveCharaConfirmView> EvolveCharaConfirmView::createWithParamParent(const Value& record,
                                                                            PelkaCallBack* listener) {
    RefPtr<EvolveCharaConfirmView> view(new EvolveCharaConfirmView());
    return view->initWithParamParent(record, listener) ? view : nullptr;
}

bool EvolveCharaConfirmView::initWithParamParent(const Value& record, PelkaCallBack* listener) {
    if (!initModal()) return false;
    listener_ = listener;
    charaId_ = record.get("charaId").asInt(0);
    rareLv_ = record.get("rareLv").asInt(0);
    pickedIndex_ = record.get("pickedIndexNumber").asInt(0);

    // Cut to a whole number. y starts from the same value but moves with the picture below, while
    // windowY stays put for the buttons.
    const float windowY = float(int(PelkaUtil::convert480HeightToScreenHeight(300)));
    float y = windowY;

    if (RefPtr<engine::Sprite> shade = ViewHelper::createScreenShade(128)) addChild(shade);

    RefPtr<engine::Sprite> window = engine::Sprite::create(kWindowPicture);
    // Opaque: at 200 the scene's title under the window showed through it.
    window->setOpacity(255);
    ViewHelper::setScale(window, 400, 270);
    ViewHelper::setCenterAsHalfAnchor(window, 160, windowY);
    addChild(window, 0, kWindowTag);

    Value message = ExternalShareManager::sharedManager()->getSystemMessageText(kTitleMessage, Value::array());
    RefPtr<engine::LabelBMFont> title =
        ViewHelper::createBMLabel(message.asString(), kScoreFont, engine::Color3B::white(), 1.4f);
    ViewHelper::setCenterAsHalfAnchor(title, 160, y + 100);
    addChild(title);

    RefPtr<engine::Sprite> picture = engine::Sprite::create(PelkaGlobalData::createCharaImagePath(charaId_, rareLv_));
    // Type 1 is laid out upright, the rest lying. For type 1, y becomes windowY + 10 and the
    // picture's centre windowY - 10, so its lower edge is 90 further down, at windowY - 100.
    int sizeType = PelkaGlobalData::calcCardSizeType(picture.get());
    if (sizeType == 1) {
        ViewHelper::setScale(picture, 138.24f, 180);
        y += 10;
    } else {
        ViewHelper::setScale(picture, 200, 153.6f);
        y += 15;
    }
    ViewHelper::setCenterAsHalfAnchor(picture, 160, y - 20);
    addChild(picture, 0, kPictureTag);

    // With y already moved, the note lands at windowY - 110 for type 1 (10 under the picture, 20
    // above the button line), at windowY - 95 for type 2 and at windowY - 97 otherwise.
    if (!PelkaGlobalData::isCharacterInHistory(charaId_, rareLv_)) {
        RefPtr<engine::LabelBMFont> note =
            ViewHelper::createBMLabel(kNotRegisteredText, kScoreFont, engine::Color3B{255, 255, 200}, 0.9f);
        // Below the card's lower edge (a portrait card reaches y - 110 here).
        ViewHelper::setCenterAsHalfAnchor(note, 160, y - (sizeType == 1 ? 120 : sizeType == 2 ? 110 : 112));
        addChild(note, 0, kNotRegisteredTag);
    }

    // The buttons sit on the window's lower edge (135 below its centre) wherever the window stands.
    const float buttonY = windowY - 130;
    // The callback keeps a bare this, so the button must not outlive the view that holds it as a
    // child.
    RefPtr<engine::Menu> no = ViewHelper::createImageButtonAsSingle(kNoPicture, [this](Node*) { onCancel(); });
    ViewHelper::setCenter(no, 145, buttonY);
    addChild(no, 0, kNoButtonTag);
    RefPtr<engine::Menu> ok = ViewHelper::createImageButtonAsSingle(kOkPicture, [this](Node*) { onOk(); });
    ViewHelper::setCenter(ok, 310, buttonY);
    addChild(ok, 0, kOkButtonTag);
    return true;
}

// Null when the tagged child is not a Menu.
engine::Menu* EvolveCharaConfirmView::getOkButton() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kOkButtonTag));
}
engine::Menu* EvolveCharaConfirmView::getNoButton() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kNoButtonTag));
}

// The guard drops a press that comes after an answer, so the listener does not get a second event.
void EvolveCharaConfirmView::onOk() {
    if (isClosed()) return;
    // The listener reads these by position, so the order is part of the event.
    close("onFixEvolveChara", Value::array({Value(charaId_), Value(rareLv_), Value(pickedIndex_)}));
}

void EvolveCharaConfirmView::onCancel() {
    if (isClosed()) return;
    PelkaSoundManager::sharedManager()->playSound(kCancelSound);
    close("onCancelEvolveCharaConfirm", Value());
}

void EvolveCharaConfirmView::close(const std::string& event, const Value& object) {
    closeModal(listener_, event, object);
}
