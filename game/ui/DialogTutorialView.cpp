/*
 * Builds a message box from one row of texts and reveals it in stages. initWithRow creates every
 * part at once, with the band squashed flat and the texts and buttons invisible. Chained actions
 * then open the band, fade in the buttons and finally the texts. The tags given to the children
 * are the link between these stages, since the later ones find buttons and labels by tag alone.
 * Both button handlers end in close, which reports the row number to the listener.
 */
#include "ui/DialogTutorialView.h"

#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/TextNumber.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "ui/RectPolygon.h"
#include "ui/ViewHelper.h"
#include "ui/WhiteFrameWindowView.h"

using engine::RefPtr;
using engine::Value;

namespace {
constexpr float kFadeTime = 0.2f;
constexpr float kBandCentreY = 280;
const engine::Color3B kHeadingColour{80, 0, 0};
}  // namespace

RefPtr<DialogTutorialView> DialogTutorialView::createWithParamParent(const Value& row, PelkaCallBack* listener) {
    RefPtr<DialogTutorialView> view(new DialogTutorialView());
    return keepIfInitialised(view, view->initWithRow(row, listener));
}

bool DialogTutorialView::initWithRow(const Value& row, PelkaCallBack* listener) {
    if (!initModal(kTouchPriority)) return false;
    // Cells 0, 2 and 3 are read below, so a shorter row is refused before any child is built.
    if (row.size() < 4) {
        engine::log("dialog row %s has %zu cells, needs 4", row.at(0).asString().c_str(), row.size());
        return false;
    }
    setAnchorPoint({0, 1});
    // Kept as a plain pointer and not owned: the listener has to stay alive until the dialog
    // closes.
    listener_ = listener;
    rowNumber_ = TextNumber::toInt(row.at(0).asString());
    Value lines = PelkaUtil::splitString(row.at(3).asString(), "+");
    int m = static_cast<int>(lines.size());
    labelCount_ = m + 1;
    // Up to two body lines fit the base height of 150; each further one adds 20, so four lines
    // give 190.
    sizeY_ = (m + 1 <= 3) ? 150 : 150 + 20 * (m - 2);

    auto dimmer = RectPolygon::create();
    dimmer->drawFullRect(0.4f, engine::Color3B::black());
    addChild(dimmer);

    Value bandParam = Value::dictionary();
    bandParam.set("sizeY", sizeY_);
    // Opaque: at 0.9 the texts and buttons under the band showed through it.
    bandParam.set("opacity", 1.0f);
    auto band = WhiteFrameWindowView::createWithParam(bandParam);
    band->setAnchorPoint({0.5f, 0.5f});
    ViewHelper::setOriginWithOutAnchor(band, 160, kBandCentreY);
    addChild(band, 0, kBandTag);
    // Read before the scale is set to 0, because the opening action needs it as its target.
    float formerScaleY = band->getScaleY();
    band->setScaleY(0);
    band->runAction(engine::ScaleTo::create(kFadeTime, band->getScaleX(), formerScaleY));

    // The heading sits 25 below the band's top edge: a height of 150 gives 75 + 280 - 25 = 330,
    // with the first body line at 300.
    int y0 = static_cast<int>(sizeY_ * 0.5 + kBandCentreY - 25);
    if (auto heading = ViewHelper::createTextLabel(row.at(2).asString(), 1, kHeadingColour, 18)) {
        heading->setAnchorPoint({0.5f, 0.5f});
        ViewHelper::setOriginWithOutAnchor(heading, 160, float(y0));
        heading->setVisible(false);
        addChild(heading, 0, kHeadingTag);
    }
    for (int i = 0; i < m; ++i) {
        auto line = ViewHelper::createTextLabel(lines.at(i).asString(), 1, engine::Color3B::black(), 16);
        // A line without a label still uses up its tag and its 25 units of height, so the lines
        // after it keep their places.
        if (!line) continue;
        line->setAnchorPoint({0.5f, 1});
        ViewHelper::setOriginWithOutAnchor(line, 160, float(y0 - 30 - 25 * i));
        line->setVisible(false);
        addChild(line, 0, kFirstBodyLineTag + i);
    }

    float buttonY = kBandCentreY - sizeY_ / 2;
    if (isYesNoRow(rowNumber_)) {
        addButton("Images/util/button_tape/tape_button_no.png", 130, buttonY, kFirstButtonTag,
                  &DialogTutorialView::onCloseDialogTutorialView);
        addButton("Images/util/button_tape/tape_button_ok.png", 300, buttonY, kSecondButtonTag,
                  &DialogTutorialView::onYesDialogTutorialView);
    } else {
        addButton("Images/util/button_tape/tape_button_ok.png", 230, 290 - sizeY_ / 2, kFirstButtonTag,
                  &DialogTutorialView::onCloseDialogTutorialView);
    }

    setOpacity(0);
    runAction(engine::Sequence::create(
        {engine::FadeTo::create(kFadeTime, 255), engine::CallFunc::create([this] { onDialogFadeDone(); })}));
    return true;
}

RefPtr<engine::Menu> DialogTutorialView::addButton(const std::string& path, float x, float y, int tag,
                                                   void (DialogTutorialView::*handler)()) {
    auto button = ViewHelper::createImageButtonAsSingle(path, [this, handler](engine::Node*) { (this->*handler)(); });
    if (!button) return nullptr;
    // Same priority as the dialog, which claims every touch; a button asked after it would not be
    // reached.
    button->setTouchPriority(kTouchPriority);
    ViewHelper::setCenter(button, x, y);
    button->setVisible(false);
    addChild(button, 0, tag);
    return button;
}

void DialogTutorialView::onDialogFadeDone() {
    for (int tag : {kFirstButtonTag, kSecondButtonTag}) {
        if (engine::Node* button = getChildByTag(tag)) {
            button->setVisible(true);
            button->setOpacity(0);
            ViewHelper::viewFade(button, kFadeTime, true);
        }
    }
    // The texts start once the buttons' fade is over, about 0.4 seconds after the dialog was
    // created.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kFadeTime), engine::CallFunc::create([this] { showLabels(); })}));
}

void DialogTutorialView::showLabels() {
    // Heading and body tags are consecutive, and labelCount_ counts both: two body lines give 3,
    // so the loop runs from 10027 to 10029. Tags without a label are skipped.
    for (int tag = kHeadingTag; tag < kFirstBodyLineTag + labelCount_ - 1; ++tag) {
        if (engine::Node* label = getChildByTag(tag)) {
            label->setVisible(true);
            label->setOpacity(0);
            ViewHelper::viewFade(label, kFadeTime, true);
        }
    }
}

void DialogTutorialView::onCloseDialogTutorialView() { close("onTutorialDialogDone"); }

void DialogTutorialView::onYesDialogTutorialView() { close("onTutorialDialogDoneWithYes"); }

void DialogTutorialView::close(const char* eventName) {
    // A second tap after closing is ignored, so the listener isn't told twice.
    if (isClosed()) return;
    PelkaSoundManager::playCommandButtonSound();
    closeModal(listener_, eventName, Value(rowNumber_));
}
