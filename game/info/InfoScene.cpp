/*
 * Runs the info screen: four buttons open the card list, the product list or an outside page, and
 * further controls switch the sound and fetch the clear code. Child views report by event name to
 * eventFromView, which handles the event or hands it to the root scene. Dialogs are shown through
 * the root as message numbers, and their closing comes back as "onTutorialDialogDone" with the
 * same number; that is where the waiting state of a clear code request ends. Opening a list or
 * starting a request disables the scene's buttons and locks the bottom tab, and each has its own
 * closing step that releases both.
 */
#include "info/InfoScene.h"

#include <algorithm>
#include <cstdio>

#include "bridge/PelkaWebView.h"
#include "core/ExternalShareManager.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "creation/ProductDetailView.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Platform.h"
#include "info/CharaDetailView.h"
#include "info/ClearCodeAnswer.h"
#include "info/DictionaryListView.h"
#include "info/UrlQueryText.h"
#include "ui/OutsideAddresses.h"
#include "ui/PelkaButtonListView.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {
constexpr float kFadeTime = 0.2f;
// Stands in the hidden label until fitClearCode writes the real code, just before the label is
// shown.
constexpr const char* kPlaceholderCode = "----------";

float screenHeight(float y) { return PelkaUtil::convert480HeightToScreenHeight(y); }
}  // namespace

RefPtr<InfoScene> InfoScene::createWithRoot(BaseScene* rootScene) {
    RefPtr<InfoScene> scene(new InfoScene());
    return scene->initWithParent(rootScene) ? scene : nullptr;
}

bool InfoScene::initWithParent(BaseScene* rootScene) {
    if (!BaseScene::initWithParent(rootScene)) return false;
    listOpen_ = false;
    clearPrizeAvailable_ = false;

    // Its views stand from the top (stretched heights), and so does the night sky.
    createScreenBackdrop("Images/info/info_bg.jpg", true, true);
    if (auto title = engine::Sprite::create("Images/info/info_title.png")) {
        ViewHelper::setScale(title, 260, 67);
        ViewHelper::setCenterAsHalfAnchor(title, 160, screenHeight(440));
        addChild(title);
    }

    // Decided once, when the scene is created. Both conditions must hold: a nonzero state for the
    // clear tutorial, and isCompCard(0).
    clearPrizeAvailable_ = PelkaGlobalData::getTutorialState(kClearTutorial) != 0 && PelkaGlobalData::isCompCard(0);

    addInfoButtons();

    if (auto clear = ViewHelper::createImageButtonAsSingle("Images/info/info_button_clear.png",
                                                           [this](engine::Node*) { onClearPrize(); })) {
        // Right of the evolution count, not over it.
        ViewHelper::setOrigin(clear, 290, screenHeight(300) + 150);
        // Only tinted, not disabled, so that a tap can still bring up the message that the prize
        // is locked.
        if (!clearPrizeAvailable_) clear->setColor(kLockedTint);
        addChild(clear);
        addObject("clearPrizeButton", clear);
    }

    // The picture shows what a tap will do, not the current state: while sound is on, the "off"
    // picture is up.
    bool soundOn = PelkaSoundManager::sharedManager()->isSoundEnabled();
    if (auto sound = ViewHelper::createImageButtonAsSingle(soundOn ? kSoundOffPicture : kSoundOnPicture,
                                                           [this](engine::Node*) { onChangeSoundState(); })) {
        // Under the title, left of the evolution count: wholly on the screen
        // and clear of the info buttons and the clear code window.
        ViewHelper::setOrigin(sound, 60, screenHeight(420));
        addChild(sound);
        addObject("soundButton", sound);
    }

    // The window has to exist first, since reDrawClearCode looks its parts up by name and shows
    // them at once if a code is already stored.
    addClearCodeWindow();
    reDrawClearCode();
    addEvolutionCount();

    schedule([this](float dt) { mainLoop(dt); }, 0, "mainLoop");
    return true;
}

void InfoScene::addInfoButtons() {
    Value param = Value::dictionary();
    param.set("parent", RefPtr<engine::Ref>(this));
    param.set("callBackId", "onInfoButton");
    // Positions are passed as text, x and y joined by an underscore; the stretched height is cut
    // to a whole number to fit that form.
    char basePos[32];
    std::snprintf(basePos, sizeof basePos, "5_%d", static_cast<int>(screenHeight(300)));
    param.set("basePos", basePos);
    param.set("posList", Value::array({"0_0", "105_-25", "40_-100", "170_-100"}));
    Value pictures = Value::array({"Images/info/info_button_chara.png", "Images/info/info_button_product.png",
                                   "Images/info/info_button_latest_velune.png", "Images/info/info_button_app.png"});
    param.set("imageNameList", pictures);
    // The active pictures equal the normal ones, so a tapped button does not change its look.
    param.set("imageNameListActive", pictures.clone());
    auto buttons = PelkaButtonListView::createWithParamParent(param, this);
    // The scene goes on without the row; later users of "infoButtons" test for its absence.
    if (!buttons) {
        engine::log("InfoScene: the info buttons could not be built");
        return;
    }
    // The button row ignores a second tap on its active button; every tap
    // counts here, so each button reports straight to the scene.
    for (int tag = 1; tag <= 4; ++tag) {
        // Going through eventFromView, not straight to onInfoButton, gives the tap the reference
        // that keeps the scene alive while it is handled.
        if (engine::MenuItemSprite* item = buttons->getButton(tag))
            item->setCallback([this, tag](engine::Node*) { eventFromView("onInfoButton", Value(tag)); });
    }
    addChild(buttons, 0, kInfoButtonsTag);
    addObject("infoButtons", buttons);
}

void InfoScene::addClearCodeWindow() {
    if (auto window = engine::Sprite::create("Images/util/common_window.png")) {
        // Wide enough for a long code, wholly on the screen; 10 units lower
        // than the middle of the free band, so it stays off the lower edge of
        // 最新情報 and アプリ一覧 on 2:3 screens.
        ViewHelper::setScale(window, 296, 60);
        ViewHelper::setCenterAsHalfAnchor(window, 160, 170);
        // Window, title and content start hidden; reDrawClearCode shows the three together once
        // there is a code.
        window->setVisible(false);
        addChild(window);
        addObject("clearCodeWindow", window);
    }
    if (auto title = ViewHelper::createTextLabel("クリアコード", 1, engine::Color3B::white(), 13)) {
        ViewHelper::setCenterAsHalfAnchor(title, 160, 180);
        title->setVisible(false);
        addChild(title);
        addObject("clearCodeTitle", title);
    }
    if (auto content = ViewHelper::createTextLabel(kPlaceholderCode, 1, engine::Color3B::white(), 14)) {
        ViewHelper::setCenterAsHalfAnchor(content, 160, 157);
        content->setVisible(false);
        addChild(content);
        addObject("clearCodeContent", content);
    }
}

void InfoScene::addEvolutionCount() {
    char text[64];
    // The count shown is the stored player level, read once when the scene is built.
    std::snprintf(text, sizeof text, "進化した回数 %d", PelkaUtil::getIntValueUserDefault(SettingsKeys::kCurrentPlayerLv));
    if (auto label = ViewHelper::createTextLabel(text, 1, engine::Color3B::white(), 13)) {
        ViewHelper::setOrigin(label, 120, screenHeight(400));  // left of the night sky's moon
        addChild(label);
    }
}

void InfoScene::tellRoot(const std::string& name, const Value& object) {
    // Without a root scene the event is dropped.
    if (BaseScene* root = getRootScene()) root->eventFromView(name, object);
}

DictionaryListView* InfoScene::getDictionaryList() const {
    // The list is added without a tag, so it is found by its type; the card detail has a tag of
    // its own.
    for (const auto& child : getChildren())
        if (auto* list = dynamic_cast<DictionaryListView*>(child.get())) return list;
    return nullptr;
}

CharaDetailView* InfoScene::getCharaDetail() const {
    return dynamic_cast<CharaDetailView*>(getChildByTag(kCharaDetailTag));
}

// Covers the info buttons, the sound button and the prize button. Callers lock the bottom tab
// separately, through the root.
void InfoScene::enableButtonState(bool enabled) {
    if (auto* buttons = getObjectAs<PelkaButtonListView>("infoButtons"))
        if (engine::Menu* menu = buttons->getMenu()) menu->setEnabled(enabled);
    enableObject("soundButton", enabled);
    enableObject("clearPrizeButton", enabled);
}

void InfoScene::onChangeSoundState() {
    auto* menu = getObjectAs<engine::Menu>("soundButton");
    // The state is read before it is changed, and the new picture is again the one for the next
    // tap.
    if (PelkaSoundManager::sharedManager()->isSoundEnabled()) {
        ViewHelper::changeSingleMenuButtonImage(menu, kSoundOnPicture);
        PelkaSoundManager::disableSound();
    } else {
        ViewHelper::changeSingleMenuButtonImage(menu, kSoundOffPicture);
        PelkaSoundManager::enableSound();
        // Switching the sound on also starts the background music again.
        PelkaSoundManager::sharedManager()->playBackGroundMusic();
    }
}

std::string InfoScene::storedClearCode() {
    return PelkaUtil::getValueFromUserDetaul(SettingsKeys::kClearCode, PelkaUtil::kValueKindString).asString();
}

std::string InfoScene::clearFormAddress(const std::string& code) {
    return UrlQueryText::withParameter(OutsideAddresses::eventServerBase(), "code", code);
}

std::string InfoScene::appListAddress() {
    return UrlQueryText::withParameter(OutsideAddresses::makerAppListUrl(), "appli_name", kAppIdentifier);
}

void InfoScene::onClearPrize() {
    // The order of the checks matters: a locked prize gives only a message, a stored code opens
    // the form without asking the server again, and only then can a request start.
    if (!clearPrizeAvailable_) {
        tellRoot("onDialogMsg", Value(kClearPrizeLockedMessage));
        return;
    }
    if (!storedClearCode().empty()) {
        jumpToClearForm();
        return;
    }
    if (requestPending_) {
        engine::log("InfoScene: a clear code request is already on its way");
        return;
    }
    // From here until onClearPrizeFinish the buttons stay disabled, whether the request succeeds
    // or fails.
    enableButtonState(false);
    if (auto mask = ViewHelper::createCommonBgPaper()) {
        // Starts invisible and fades in. It is registered by name so that onClearPrizeFinish can
        // remove it.
        mask->setOpacity(0);
        addChild(mask);
        ViewHelper::viewFade(mask, kFadeTime, true);
        addObject("bgMask", mask);
    }
    Value message = ExternalShareManager::sharedManager()->getSystemMessageText(kFetchingSystemMessage, Value());
    if (auto label = ViewHelper::createTextLabel(message.asString(), 1, engine::Color3B::white(), 15)) {
        ViewHelper::setCenterAsHalfAnchor(label, 160, screenHeight(300));
        addChild(label);
        addObject("helpMsgLabel", label);
    }
    tellRoot("lockBottomTab");
    // Started last, so that the answer finds the wait text and the locks already in place.
    getClearCode();
}

void InfoScene::getClearCode() {
    engine::HttpRequest request;
    request.url = OutsideAddresses::eventServerPage(kClearCodePage);
    // The same limit that ClearCodeAnswer checks, so the request and the reader agree on the
    // longest body.
    request.maxBodyBytes = ClearCodeAnswer::kMaxBodyBytes;
    // The request keeps the scene alive until its answer has been handled.
    request.owner = RefPtr<engine::Ref>(this);
    request.onResponse = [this](const engine::HttpResponse& response) { getClearCodeDone(response); };
    // Set before the request goes out; if the answer came during the call, setting it afterwards
    // would leave the flag on for good.
    requestPending_ = true;
    engine::Platform::http().get(std::move(request));
}

void InfoScene::getClearCodeDone(const engine::HttpResponse& response) {
    // Cleared before anything can return, so that a failed or unseen answer does not block the
    // next request.
    requestPending_ = false;
    ClearCodeAnswer answer = ClearCodeAnswer::read(response);
    engine::log("clearCode => |%s|", answer.firstLine().c_str());
    if (answer.hasCode())
        PelkaUtil::setValueToUserDefault(SettingsKeys::kClearCode, Value(answer.code()), PelkaUtil::kValueKindString);
    else
        engine::log("clear code request failed: %s", answer.failure().c_str());

    // Off the stage the scene has nobody to show a result to; a code stays stored.
    if (!isRunning()) return;
    // The wait is over: its text would show through the result message.
    if (engine::Node* wait = getObject("helpMsgLabel")) wait->setVisible(false);
    // The code has to be in the settings by now, because reDrawClearCode reads it from there.
    // Either message number returns through "onTutorialDialogDone" and releases the buttons.
    if (answer.hasCode()) {
        reDrawClearCode();
        tellRoot("onDialogMsg", Value(kClearCodeReceivedMessage));
    } else {
        tellRoot("onDialogMsg", Value(kClearCodeFailedMessage));
    }
}

void InfoScene::fitClearCode(engine::LabelTTF& content, const std::string& code) {
    // The window holds the longest code the answer may give (64 bytes): a
    // code wider than the window goes on two lines, broken between
    // characters, and the text shrinks until both fit under the title.
    constexpr float kMaxWidth = 280, kMaxHeight = 30;
    // The limits are in design units, while the label's content size is compared in units
    // multiplied by this scale.
    const float s = ViewHelper::layoutScale();
    // Resets any earlier shrink, so the text is fitted from full size each time.
    content.setScale(1);
    content.setString(code);
    if (content.getContentSize().width > kMaxWidth * s) {
        // Starts at the middle byte and steps back over UTF-8 continuation bytes (binary 10xxxxxx)
        // to the start of a character. For "クリア", 9 bytes, the middle is 4, inside the second
        // character; it moves to 3 and the lines become "ク" and "リア".
        size_t middle = code.size() / 2;
        while (middle > 0 && (static_cast<unsigned char>(code[middle]) & 0xC0) == 0x80) --middle;
        content.setString(code.substr(0, middle) + "\n" + code.substr(middle));
    }
    // Measured again, because the line break has changed both width and height.
    const engine::Size size = content.getContentSize();
    // Avoids dividing by zero; the label then stays at scale 1.
    if (size.width <= 0 || size.height <= 0) return;
    // The tighter limit wins and 1 keeps short codes from growing. With s = 1, a text of 350 x 34
    // gives 280 / 350 = 0.8 and 30 / 34 = 0.88, so the scale is 0.8.
    content.setScale(std::min({1.0f, kMaxWidth * s / size.width, kMaxHeight * s / size.height}));
}

void InfoScene::reDrawClearCode() {
    // Called both at creation and after a code arrives. A stored code stays hidden while the prize
    // is locked.
    if (!clearPrizeAvailable_) return;
    std::string code = storedClearCode();
    if (code.empty()) return;
    engine::Node* window = getObject("clearCodeWindow");
    // A window already on show is left alone, so it does not fade in a second time.
    if (!window || window->isVisible()) return;
    if (auto* content = getObjectAs<engine::LabelTTF>("clearCodeContent")) fitClearCode(*content, code);
    for (const char* name : {"clearCodeWindow", "clearCodeTitle", "clearCodeContent"}) {
        engine::Node* node = getObject(name);
        if (!node) continue;
        node->setVisible(true);
        // Made visible at zero opacity first, so the fade starts from nothing instead of flashing
        // the full picture.
        node->setOpacity(0);
        ViewHelper::viewFade(node, kFadeTime, true);
    }
}

// Undoes what onClearPrize set up: buttons, mask, wait text and bottom tab.
void InfoScene::onClearPrizeFinish() {
    enableButtonState(true);
    removeObject("bgMask");
    removeObject("helpMsgLabel");
    tellRoot("unLockBottomTab");
}

void InfoScene::jumpToClearForm() {
    std::string code = storedClearCode();
    // The stored code is read again here, so the form is never opened with an empty code.
    if (code.empty()) {
        engine::log("InfoScene: no clear code stored; the prize form stays closed");
        return;
    }
    PelkaWebView::execOpenURL(clearFormAddress(code));
}

void InfoScene::onFullScreenEvent(bool fullScreen) {
    // While a list is open, full-screen events do not reach the base scene. The opening and
    // closing steps therefore send their own event while listOpen_ is false.
    if (listOpen_) return;
    BaseScene::onFullScreenEvent(fullScreen);
}

void InfoScene::mainLoop(float) {
    // Only a positive poll goes further, and only an open card detail has a share button to
    // refresh.
    if (!PelkaGlobalData::pollingShareBoost()) return;
    if (CharaDetailView* detail = getCharaDetail()) detail->onDetectShareBoost();
}

void InfoScene::onInfoButton(int number) {
    // Buttons 1 and 2 have the same numbers as the list's draw types, so the number is passed on
    // unchanged as "drawType".
    bool dictionary = number == DictionaryListView::kDrawTypeCards || number == DictionaryListView::kDrawTypeProducts;
    if (dictionary && listOpen_) {
        engine::log("InfoScene: a dictionary list is open already");
        return;
    }
    PelkaSoundManager::playCommandButtonSound();
    // Remembered for onDetailRequired, which gets only an id and a class and must know which list
    // they came from. A refused second list returns above and leaves it as it was.
    listKind_ = number;
    if (dictionary) {
        Value record = Value::dictionary();
        record.set("drawType", number);
        auto list = DictionaryListView::createWithParamParent(record, this);
        if (!list) return;
        addChild(list);
        list->drawDictionary();
        enableButtonState(false);
        tellRoot("lockBottomTab");
        // Must come before listOpen_ is set, or onFullScreenEvent would swallow it.
        onFullScreenEvent(true);
        listOpen_ = true;
    } else if (number == 3) {
        PelkaWebView::execOpenURL(OutsideAddresses::bandSiteUrl());
    } else if (number == 4) {
        PelkaWebView::execOpenURL(appListAddress());
    }
}

void InfoScene::onDetailRequired(const Value& object) {
    // Checks the shape the list sends, an array of two integers; anything else is logged and opens
    // nothing.
    if (!object.isArray() || object.size() < 2 || !object.at(0).isInt() || !object.at(1).isInt()) {
        engine::log("InfoScene: onDetailRequired needs [id, class]");
        return;
    }
    int id = object.at(0).asInt();
    int second = object.at(1).asInt();
    if (listKind_ == DictionaryListView::kDrawTypeCards) {
        // One card detail at a time: a second request is ignored while the first is open.
        if (getCharaDetail()) return;
        Value record = Value::dictionary();
        record.set("charaId", id);
        record.set("rareLv", second);
        record.set("drawType", CharaDetailView::kDrawTypeDictionary);
        // The scene is the listener, so that tutorial and dialog events of the share button reach
        // the root. The tag is what getCharaDetail searches for.
        if (auto detail = CharaDetailView::createWithParamParent(record, this)) addChild(detail, 0, kCharaDetailTag);
    } else if (listKind_ == DictionaryListView::kDrawTypeProducts) {
        Value record = Value::dictionary();
        record.set("objId", id);
        record.set("drawType", 1);
        // The product detail has no listener, so it reports nothing back here; the class in
        // `second` is not used for products.
        if (auto detail = ProductDetailView::createWithParamParent(record, nullptr)) addChild(detail);
    }
}

// Runs while the list is still a child of the scene; the list removes itself afterwards.
void InfoScene::onCloseDictionaryList() {
    if (auto* buttons = getObjectAs<PelkaButtonListView>("infoButtons"))
        if (engine::Menu* menu = buttons->getMenu()) menu->setEnabled(true);
    tellRoot("unLockBottomTab");
    enableButtonState(true);
    // Cleared before the event below, which onFullScreenEvent would otherwise ignore, leaving the
    // screen in its full-screen state.
    listOpen_ = false;
    onFullScreenEvent(false);
}

void InfoScene::eventFromView(const std::string& name, const Value& object) {
    // Handling an event may make the root drop this scene; the reference keeps it valid until the
    // method returns.
    RefPtr<InfoScene> hold(this);
    // Names without a branch here are ignored. That includes the card detail's closing event,
    // which needs no answer because the view removes itself.
    if (name == "onInfoButton") {
        onInfoButton(object.asInt());
    } else if (name == "onDetailRequired") {
        onDetailRequired(object);
    } else if (name == "onCloseDictionaryList") {
        onCloseDictionaryList();
    } else if (name == "onDialogMsg" || name == "onTutorialEvent") {
        tellRoot(name, object);
    } else if (name == "onTutorialDialogDone") {
        // The number of the dialog that has just closed. The locked-prize message has no branch,
        // since nothing was disabled for it.
        int row = object.asInt();
        if (row == kShareTutorial) {
            if (CharaDetailView* detail = getCharaDetail()) detail->onFinishShareTutorial();
        } else if (row == kClearCodeFailedMessage) {
            // After a failure only the locks are released; with no code stored, the next tap on
            // the prize button sends a new request.
            onClearPrizeFinish();
        } else if (row == kClearCodeReceivedMessage) {
            // The scene is made usable again before the form opens, so it is ready when the player
            // comes back.
            onClearPrizeFinish();
            jumpToClearForm();
        }
    }
}
