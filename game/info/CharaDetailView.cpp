/*
 * Shows one card in a modal view and plays its voices in turn. Initialisation looks up the card's
 * master row, counts its voices, builds the children from back to front and ends by playing the
 * first voice. Heights pass through screenHeight, so the layout follows the screen. The view
 * stands between the share button and its own listener: it is the button's owner, passes on
 * selected events, and hands outside notices down to the button.
 */
#include "info/CharaDetailView.h"

#include <algorithm>

#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "field/SNSShareButtonView.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {
// Positions in the card's master row; they must match the order of its columns.
constexpr size_t kNameColumn = 1;
constexpr size_t kVoiceColumn = 4;
constexpr size_t kDescriptionColumn = 6;
constexpr int kDescriptionSmallFromLines = 6;

float screenHeight(float y) { return PelkaUtil::convert480HeightToScreenHeight(y); }

// The voice numbers of column 4 ("1+2+5"); "0" means the card has none.
int countVoices(const Value& row) {
    // "1+2+5" counts as 3. The test for "0" has to come before the split, which would count that
    // single piece as one voice.
    const std::string& voices = row.at(kVoiceColumn).asString();
    if (voices == "0") return 0;
    return static_cast<int>(PelkaUtil::splitString(voices, "+").size());
}
}  // namespace

RefPtr<CharaDetailView> CharaDetailView::createWithParamParent(const Value& record, PelkaCallBack* listener) {
    RefPtr<CharaDetailView> view(new CharaDetailView());
    return keepIfInitialised(view, view->initWithParamParent(record, listener));
}

bool CharaDetailView::initWithParamParent(const Value& record, PelkaCallBack* listener) {
    // Claims the modal state before anything is built; on failure no child is added.
    if (!initModal()) return false;
    setAnchorPoint({0, 1});

    listener_ = listener;
    charaId_ = record.get("charaId").asInt(0);
    rareLv_ = record.get("rareLv").asInt(0);
    // A record without a draw type is treated as coming from the dictionary, which decides the
    // event sent on closing.
    drawType_ = record.get("drawType").asInt(kDrawTypeDictionary);
    nextVoice_ = 0;
    Value row = PelkaGlobalData::getCharaInfoFromIdAndRareLv(charaId_, rareLv_);
    // A missing card is only logged and building goes on, so the view still gets its close button.
    if (!row.isArray()) engine::log("CharaDetailView: no card %d of class %d in the master", charaId_, rareLv_);
    // Needed before the voice button is made and before the opening onVoice call, which both
    // depend on it.
    voiceCount_ = countVoices(row);

    if (auto paper = ViewHelper::createCommonBgPaper()) {
        // Up to the top of tall screens too, so nothing below shows through.
        float top = screenHeight(568);
        // The paper hangs from its top edge, so the extra 120 units reach below the bottom of the
        // screen.
        ViewHelper::setScale(paper, 384, top + 120);
        ViewHelper::setOrigin(paper, 0, top);
        addChild(paper);
    }

    float h300 = screenHeight(300);
    if (auto window = engine::Sprite::create("Images/util/obj_detail_window.png")) {
        // The window reaches under the banner (50 units high on every screen)
        // below the buttons and past the screen's top on tall screens, so no
        // black band of the backdrop shows above or below it.
        constexpr float kBelowBannerTop = 42;
        // The higher of two candidates wins. Where heights convert to themselves both come to 495,
        // which makes the window 453 high with its middle at 268.5.
        const float top = std::max(screenHeight(220) + 78 + (static_cast<float>(static_cast<int>(screenHeight(260))) + 134) / 2,
                                   screenHeight(480) + 15);
        ViewHelper::setScale(window, 400, top - kBelowBannerTop);
        ViewHelper::setCenterAsHalfAnchor(window, 160, (top + kBelowBannerTop) / 2);
        addChild(window, 0, kWindowTag);
    }

    // The children all share order 0, so the order of adding decides what covers what: the window
    // comes before the plate, and the plate before the name written on it.
    if (auto plate = engine::Sprite::create("Images/info/chara_name.png")) {
        ViewHelper::setScale(plate, 250, 85);
        ViewHelper::setCenterAsHalfAnchor(plate, 160, h300 + 144);
        addChild(plate, 0, kNamePlateTag);
    }
    if (auto name = ViewHelper::createTextLabel(row.at(kNameColumn).asString(), 1, engine::Color3B::black(), 16)) {
        ViewHelper::setCenterAsHalfAnchor(name, 160, h300 + 144);
        addChild(name, 0, kNameLabelTag);
    }

    addPicture(h300);
    addDescription(row, h300);

    // How far height 90 shifts on this screen, 0 where heights convert to themselves. All three
    // buttons add it, so they keep their places relative to each other.
    float b = screenHeight(90) - 90;
    if (auto voice = ViewHelper::createImageButtonAsSingle("Images/info/voice_button.png",
                                                           [this](engine::Node*) { onVoice(); })) {
        ViewHelper::setCenter(voice, 101.5f, b + 127);  // its picture on the screen's left edge
        // Without numbered voices the button is greyed out and dead, but the opening voice is
        // still played.
        if (voiceCount_ == 0) {
            voice->setEnabled(false);
            voice->setColor(kNoVoiceTint);
        }
        addChild(voice, 0, kVoiceButtonTag);
    }
    if (auto close = ViewHelper::createImageButtonAsSingle("Images/util/button_tape/tape_button_close.png",
                                                           [this](engine::Node*) { onCloseCharaDetailView(); })) {
        ViewHelper::setScale(close, 110, 55);
        // Between the voice and share buttons, on neither.
        ViewHelper::setCenter(close, 209, b + 115);
        addChild(close, 0, kCloseButtonTag);
    }

    Value shareRecord = Value::dictionary();
    shareRecord.set("charaId", charaId_);
    shareRecord.set("rareLv", rareLv_);
    shareRecord.set("buttonType", 1);
    // The view passes itself as the owner, so the button's events arrive in eventFromView and not
    // directly at the listener.
    if (auto share = SNSShareButtonView::createWithParamParent(shareRecord, this)) {
        ViewHelper::setOrigin(share, 215, b + 125);
        addChild(share, 0, kShareButtonTag);
    }

    // The card greets with a random voice as it opens.
    onVoice();
    return true;
}

void CharaDetailView::addPicture(float h300) {
    auto picture = engine::Sprite::create(PelkaGlobalData::createCharaImagePath(charaId_, rareLv_));
    // A card without an image opens without a picture; the rest of the view does not depend on it.
    if (!picture) return;
    // Both sizes have the same proportion of 0.768, once upright (138.24 : 180) and once lying
    // (168.96 : 220), so the size type chooses the card's orientation.
    if (PelkaGlobalData::calcCardSizeType(picture.get()) == 1)
        ViewHelper::setScale(picture, 138.24f, 180);
    else
        ViewHelper::setScale(picture, 220, 168.96f);
    ViewHelper::setCenterAsHalfAnchor(picture, 160, h300 + 26);
    addChild(picture, 0, kPictureTag);
}

void CharaDetailView::addDescription(const Value& row, float h300) {
    const std::string& text = row.at(kDescriptionColumn).asString();
    // "+" separates the lines of the description. Five lines are set at size 14; from six on the
    // text shrinks to 13.5. The count is taken first because the size is fixed when the label is
    // created.
    int lines = static_cast<int>(PelkaUtil::splitString(text, "+").size());
    float size = lines < kDescriptionSmallFromLines ? 14 : 13.5f;
    auto label = ViewHelper::createTextLabel(PelkaUtil::changeSeparatorToChLine(text, "+").asString(), 1,
                                             engine::Color3B::white(), size);
    if (!label) return;
    // The lines start at a common left edge, while the anchor set next is the middle of the whole
    // block.
    label->setHorizontalAlignment(engine::TextAlignment::Left);
    label->setAnchorPoint({0.5f, 0.5f});
    ViewHelper::setOriginWithOutAnchor(label, 160, h300 - 114);
    addChild(label, 0, kDescriptionTag);
}

engine::Menu* CharaDetailView::getVoiceButton() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kVoiceButtonTag));
}

engine::Menu* CharaDetailView::getCloseButton() const {
    return dynamic_cast<engine::Menu*>(getChildByTag(kCloseButtonTag));
}

// Null when the share button could not be created, which is why its users test the result.
SNSShareButtonView* CharaDetailView::getShareButton() const {
    return dynamic_cast<SNSShareButtonView*>(getChildByTag(kShareButtonTag));
}

// The number 0 is used once, by the call during initialisation; after that the count wraps to 1.
// With three voices the sequence is 0, 1, 2, 3, 1, and with none nextVoice_ stays at 1.
void CharaDetailView::onVoice() {
    PelkaSoundManager::playCharaVoice(charaId_, rareLv_, nextVoice_);
    ++nextVoice_;
    if (nextVoice_ > voiceCount_) nextVoice_ = 1;
}

void CharaDetailView::onCloseCharaDetailView() {
    // A second press while the view is going away must not notify the listener twice.
    if (isClosed()) return;
    PelkaSoundManager::playCommandButtonSound();
    closeModal(listener_, drawType_ == kDrawTypeNewCard ? "onCloseNewCharaDetailView" : "onCloseCharaDetailView");
}

// Takes the same path as a real press, so the tutorial state is checked again: it has to be marked
// as seen before this call, or the tutorial event is sent once more instead of the post.
void CharaDetailView::onFinishShareTutorial() {
    if (SNSShareButtonView* share = getShareButton()) share->onButton();
}

// Rereads the stored start at once, without waiting for the button's own poll.
void CharaDetailView::onDetectShareBoost() {
    if (SNSShareButtonView* share = getShareButton()) share->initShareDrawInfo();
}

// Only these two events pass, with name and object unchanged; others are dropped, as is everything
// when there is no listener.
void CharaDetailView::eventFromView(const std::string& name, const Value& object) {
    if (!listener_) return;
    if (name == "onTutorialEvent" || name == "onDialogMsg") listener_->eventFromView(name, object);
}
