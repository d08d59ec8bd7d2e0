/*
 * Builds the controls for choosing four material levels, turns the levels into a text key and
 * plays out what a press of create yields. Plus and minus presses and events of child views come
 * in through eventFromView; messages and lock requests go out to the root scene through report. An
 * attempt is settled first, in onCreateButton, and the animations then show it:
 * startCreationAnimation, onCreateReady, the detail page or the failure picture, and at last
 * onCreateingMoveFinish, which undoes the locks. materialLevels_, createdProductId_ and
 * attemptRunning_ carry the attempt across these callbacks, and widgets are found again by the
 * names given to addObject.
 */
#include "creation/RecipeScene.h"

#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "creation/ProductDetailView.h"
#include "creation/RecipeHintTableView.h"
#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Director.h"
#include "ui/MaterialTypeIcon.h"
#include "ui/CurrentMoneyView.h"
#include "ui/RectPolygon.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {

constexpr const char* kFontFile = "app_fonts/score_font.fnt";
constexpr const char* kCancelSound = "Sounds/se_cancel.mp3";
constexpr const char* kCheerSound = "Sounds/se_cheer.mp3";
constexpr const char* kNewProductSound = "Sounds/se_evolution_new.mp3";
constexpr const char* kFailSound = "Sounds/se_fail.mp3";
constexpr float kRowStep = 62;

// Joins name and number, so ("levelText", 2) gives "levelText2". Registration and lookup both go
// through here and must use the same base name.
std::string numberedName(const char* name, int type) { return name + TextNumber::fromInt(type); }

// A product counts as found as soon as its key holds a value; the number stored there is not
// looked at. The kind must match the one onCreateButton writes with.
bool isProductFound(int id) {
    return !PelkaUtil::getValueFromUserDetaul(SettingsKeys::numbered(SettingsKeys::kFoundProductList, id),
                                              PelkaUtil::kValueKindInteger)
                .isNull();
}

// Ownership is the mere presence of the entry. onPurchasedMagicBook writes a time as text, hence
// the string kind here.
bool isScoreOwned(int id) {
    return !PelkaUtil::getValueFromUserDetaul(SettingsKeys::numbered(SettingsKeys::kPurchasedRecipeHintList, id),
                                              PelkaUtil::kValueKindString)
                .isNull();
}

void playSound(const char* path) { PelkaSoundManager::sharedManager()->playSound(path); }

}  // namespace

RefPtr<RecipeScene> RecipeScene::createWithRoot(BaseScene* rootScene) {
    RefPtr<RecipeScene> scene(new RecipeScene());
    return scene->initWithParent(rootScene) ? scene : nullptr;
}

bool RecipeScene::initWithParent(BaseScene* rootScene) {
    if (!BaseScene::initWithParent(rootScene)) return false;
    materialLevels_.fill(0);
    shownLevels_.fill(0);
    createdProductId_ = 0;
    // The caps are read once, when the scene is built, so a cap that rises later is not seen by
    // this instance. Types run from 1, array slots from 0.
    for (int type = 1; type <= kMaterialTypeCount; ++type) materialLevelCaps_[type - 1] = PelkaGlobalData::checkArchive(type);

    const float screenHeight = PelkaUtil::convert480HeightToScreenHeight(480);
    // Half of the height beyond 480 is added to 480 and the fraction dropped: 568 gives 524, and
    // 480 stays 480.
    const float w = static_cast<float>(static_cast<int>((screenHeight - 480) * 0.5f + 480));

    createScreenBackdrop("Images/main/main_recording_bg.jpg", true);
    createSimpleImage("Images/recipe/recipe_window.png", {20, w}, {280, 290}, true);
    createSimpleImage("Images/util/common_separete_line_h.png", {200, w - 20}, {10, 250}, true);

    // The rows go downwards in steps of 62. With w = 480 their y values are 455, 393, 331 and 269.
    float y = w - 25;
    for (int type = 1; type <= kMaterialTypeCount; ++type, y -= kRowStep) buildMaterialRow(type, y);

    if (RefPtr<engine::Menu> create = ViewHelper::createImageButtonAsSingle(
            "Images/recipe/exec_cooking_button.png", [this](engine::Node*) { onCreateButton(); })) {
        ViewHelper::setScale(create, 150, 70);
        ViewHelper::setOrigin(create, 160, 235);
        addChild(create);
        addObject("createButton", create);
    }
    if (RefPtr<engine::Menu> hint = ViewHelper::createImageButtonAsSingle(
            "Images/recipe/score_button.png", [this](engine::Node*) { onHintButton(); })) {
        ViewHelper::setScale(hint, 70, 70);
        ViewHelper::setOrigin(hint, 280, 240);
        addChild(hint);
        addObject("hintButton", hint);
    }
    // Stays hidden until updateLevelBar finds that the chosen levels match a product already
    // created.
    if (RefPtr<engine::Sprite> done = createSimpleImage("Images/util/zumi_icon.png", {80, 180}, {100, 29}, true)) {
        done->setVisible(false);
        addObject("doneInfoImage", done);
    }

    report("onTutorialEvent", Value(kTutorialScene));
    return true;
}

// Builds one row: icon, level label, minus and plus button. Each button carries the type as its
// tag, and the callback hands that tag to eventFromView, so one pair of handlers serves all four
// rows.
void RecipeScene::buildMaterialRow(int type, float y) {
    if (RefPtr<MaterialTypeIcon> icon = MaterialTypeIcon::create(type, MaterialTypeIcon::kIconTypeCreation)) {
        ViewHelper::setOrigin(icon, 102, y);
        addChild(icon);
        addObject(numberedName("materialIcon", type), icon);
    }
    // The starting text "0" must agree with the zeros in shownLevels_, because updateLevelBar
    // leaves the text alone while the two numbers are equal.
    if (RefPtr<engine::LabelBMFont> level = ViewHelper::createBMLabel("0", kFontFile, engine::Color3B::white(), 1.5f)) {
        ViewHelper::setCenterAsHalfAnchor(level, 235, y - 27);
        level->setVisible(false);
        addChild(level);
        addObject(numberedName("levelText", type), level);
    }
    if (RefPtr<engine::Menu> dec = ViewHelper::createImageButtonAsSingleWithTag(
            "Images/recipe/dec_button.png",
            [this](engine::Node* sender) { eventFromView("onDecMaterial", Value(sender->getTag())); }, type)) {
        ViewHelper::setOrigin(dec, 80, y + 10);
        addChild(dec);
        addObject(numberedName("decButton", type), dec);
    }
    if (RefPtr<engine::Menu> inc = ViewHelper::createImageButtonAsSingleWithTag(
            "Images/recipe/inc_button.png",
            [this](engine::Node* sender) { eventFromView("onIncMaterial", Value(sender->getTag())); }, type)) {
        ViewHelper::setOrigin(inc, 180, y + 10);
        addChild(inc);
        addObject(numberedName("incButton", type), inc);
    }
}

void RecipeScene::onEnter() {
    BaseScene::onEnter();
    engine::Director::instance().touchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
}

void RecipeScene::onExit() {
    // Pairs with the registration in onEnter, so the dispatcher does not keep a pointer to a scene
    // that has left the stage.
    engine::Director::instance().touchDispatcher().removeDelegate(this);
    BaseScene::onExit();
}

bool RecipeScene::onTouchBegan(engine::Touch&) { return true; }

void RecipeScene::report(const std::string& name, const Value& object) {
    if (BaseScene* root = getRootScene()) root->eventFromView(name, object);
}

void RecipeScene::eventFromView(const std::string& name, const Value& object) {
    // A handler may report to the root scene, which could let go of this one; the extra reference
    // keeps the object alive until the call returns.
    RefPtr<RecipeScene> hold(this);
    if (name == "onIncMaterial" || name == "onDecMaterial") {
        int type = object.asInt(0);
        // onIncMaterial and onDecMaterial index the arrays with type - 1 and do no check of their
        // own, so bad types have to stop here. The fallback 0 is refused as well.
        if (!validType(type)) {
            engine::log("RecipeScene %s: material type %d is not one of 1 to 4", name.c_str(), type);
            return;
        }
        if (name == "onIncMaterial") {
            onIncMaterial(type);
        } else {
            onDecMaterial(type);
        }
    } else if (name == "onCloseHintView") {
        onCloseHintView();
    } else if (name == ProductDetailView::kCloseEvent) {
        onCloseProductDetailView();
    } else if (name == "onPurchasedMagicBook") {
        onPurchasedMagicBook(object.asInt(0));
    }
}

int RecipeScene::getMaterialLevel(int type) const { return validType(type) ? materialLevels_[type - 1] : 0; }

int RecipeScene::getMaterialLevelCap(int type) const { return validType(type) ? materialLevelCaps_[type - 1] : 0; }

// Raises the level first and takes it back if it passes a limit. The stock is tested before the
// cap, so with level, stock and cap all at 3 the player is told about the stock. On either refusal
// updateLevelBar is not called, and no tutorial event goes out.
void RecipeScene::onIncMaterial(int type) {
    PelkaSoundManager::playCommandButtonSound();
    std::int32_t& level = materialLevels_[type - 1];
    const int stock = PelkaGlobalData::getMaterialStock(type);
    const int cap = materialLevelCaps_[type - 1];
    ++level;
    if (level > stock) {
        level = stock;
        report("onDialogMsg", Value(kMsgOverStock));
        playSound(kCancelSound);
        return;
    }
    if (level > cap) {
        level = cap;
        report("onDialogMsg", Value(cap >= 10 ? kMsgOverCapHigh : kMsgOverCapLow));
        return;
    }
    updateLevelBar(type);
}

void RecipeScene::onDecMaterial(int type) {
    PelkaSoundManager::playCommandButtonSound();
    std::int32_t& level = materialLevels_[type - 1];
    // A level of 0 stays 0, so the recipe key never gets a minus sign from here.
    if (level > 0) --level;
    updateLevelBar(type);
}

engine::LabelBMFont* RecipeScene::levelLabel(int type) const {
    return getObjectAs<engine::LabelBMFont>(numberedName("levelText", type));
}

// Brings the label and the "already created" mark in line with the stored level; call it after
// changing materialLevels_. Every call with a valid type also reports the level tutorial, so the
// reset after an attempt sends that event four times.
void RecipeScene::updateLevelBar(int type) {
    if (!validType(type)) return;
    report("onTutorialEvent", Value(kTutorialLevel));
    const int level = materialLevels_[type - 1];
    if (engine::LabelBMFont* label = levelLabel(type)) {
        if (shownLevels_[type - 1] != level) {
            shownLevels_[type - 1] = level;
            label->setString(TextNumber::fromInt(level));
        }
        // Level 0 is shown as no label at all.
        label->setVisible(level != 0);
    }
    if (engine::Node* done = getObject("doneInfoImage")) {
        // The key depends on all four levels, so a change in one row can turn the mark on or off
        // and the lookup is repeated each time.
        int id = checkIsExistRecipe();
        done->setVisible(id != 0 && isProductFound(id));
    }
}

// Levels 1, 0, 2, 0 give "1+0+2+0". Zeros are written out, so the key has four parts in every
// case.
std::string RecipeScene::recipeKey() const {
    std::string key;
    for (int i = 0; i < kMaterialTypeCount; ++i) {
        if (i > 0) key += "+";
        key += TextNumber::fromInt(materialLevels_[i]);
    }
    return key;
}

int RecipeScene::checkIsExistRecipe() const {
    const std::string key = recipeKey();
    const Value& rows = PelkaGlobalData::getProductInfoArray();
    for (size_t i = 0; i < rows.size(); ++i) {
        const Value& row = rows.at(i);
        // Column 7 holds the recipe and is compared as text, so a table entry must be spelled
        // exactly as recipeKey writes it, without spaces or leading zeros.
        if (row.at(7).asString() != key) continue;
        int id = TextNumber::toInt(row.at(0).asString());
        // The first matching row decides. If its score is not owned the answer is 0, and later
        // rows with the same recipe are not tried.
        return isScoreOwned(id) ? id : 0;
    }
    return 0;
}

// Despite the name, true switches the buttons on and false switches them off.
void RecipeScene::lockInputButtons(bool enable) {
    enableObject("createButton", enable);
    enableObject("hintButton", enable);
    for (int type = 1; type <= kMaterialTypeCount; ++type) {
        enableObject(numberedName("decButton", type), enable);
        enableObject(numberedName("incButton", type), enable);
    }
}

// Refuses or settles an attempt. Both refusals come before anything is stored or spent. After them
// the outcome is fixed: the product is marked found, the materials are taken, and the animation
// starts.
void RecipeScene::onCreateButton() {
    // Set below and cleared in onCreateingMoveFinish, this flag keeps a second press from spending
    // the materials twice while the first attempt is still being shown.
    if (attemptRunning_) return;
    bool anyLevel = false;
    for (int level : materialLevels_) anyLevel = anyLevel || level != 0;
    if (!anyLevel) {
        report("onDialogMsg", Value(kMsgNoMaterial));
        PelkaSoundManager::playCancelButtonSound();
        return;
    }
    int id = checkIsExistRecipe();
    if (id != 0 && isProductFound(id)) {
        report("onDialogMsg", Value(kMsgAlreadyCreated));
        PelkaSoundManager::playCancelButtonSound();
        return;
    }
    attemptRunning_ = true;
    // Remembered for onCreateReady, which runs after the animation and picks the success or
    // failure branch by it; 0 means failure.
    createdProductId_ = id;
    if (id != 0)
        PelkaUtil::setValueToUserDefault(SettingsKeys::numbered(SettingsKeys::kFoundProductList, id), Value(1),
                                         PelkaUtil::kValueKindInteger);
    // A level of 3 takes 3 from the stock of that type, and the icon is redrawn after the change.
    // The levels themselves stay until onCreateingMoveFinish clears them.
    for (int type = 1; type <= kMaterialTypeCount; ++type) {
        int level = materialLevels_[type - 1];
        if (level <= 0) continue;
        PelkaGlobalData::addMaterialStock(type, -level);
        if (auto* icon = getObjectAs<MaterialTypeIcon>(numberedName("materialIcon", type))) icon->reDraw();
    }
    startCreationAnimation();
}

// Takes two locks, the screen and the bottom tab, which onCreateingMoveFinish releases. Every path
// from here must end there, or the player stays locked out.
void RecipeScene::startCreationAnimation() {
    PelkaUtil::lockScreen();
    RefPtr<RectPolygon> mask = RectPolygon::create();
    mask->drawFullRect(0.8f, engine::Color3B::black());
    addChild(mask);
    addObject("maskPoly", mask);
    report("lockBottomTab");
    PelkaSoundManager::playCommandButtonSound();

    RefPtr<engine::Sprite> icon = engine::Sprite::create("Images/common/creation_anim_icon.png");
    ViewHelper::setScale(icon, 180, 140);
    ViewHelper::setCenterAsHalfAnchor(icon, 160, PelkaUtil::convert480HeightToScreenHeight(260));
    icon->setOpacity(0);
    mask->addChild(icon, 0, kAnimIconTag);
    // Growing takes 0.4 s and the two fades 0.2 + 0.4 s side by side with it, so onCreateReady
    // runs after 0.6 s, when the icon has faded out.
    icon->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::ScaleBy::create(0.4, 4),
                                engine::Sequence::create({engine::FadeTo::create(0.2, 255), engine::FadeTo::create(0.4, 0)})}),
         engine::CallFunc::create([this] { onCreateReady(); })}));

    playSound(kCheerSound);
}

// Clears the icon off the mask and branches on the outcome. The mask itself stays, as a dark
// background for the result, until the attempt ends.
void RecipeScene::onCreateReady() {
    RefPtr<RecipeScene> hold(this);
    if (engine::Node* mask = getObject("maskPoly")) mask->removeChildByTag(kAnimIconTag);
    if (createdProductId_ != 0) {
        showProductDetail();
    } else {
        showFailedImage();
    }
}

void RecipeScene::showProductDetail() {
    Value param = Value::dictionary();
    param.set("objId", createdProductId_);
    param.set("drawType", 0);
    RefPtr<ProductDetailView> detail = ProductDetailView::createWithParamParent(param, this);
    if (!detail) {
        // Without the page nothing would end the attempt.
        engine::log("RecipeScene: no detail view for product %d", createdProductId_);
        // The product is already stored as found and the materials are spent, so the player loses
        // just the page, while the locks are still released.
        onCreateingMoveFinish();
        return;
    }
    detail->setOpacity(0);
    // Starts at y 1000 and moves to the origin within 0.2 s while fading in. The attempt stays
    // open until the view sends its close event.
    ViewHelper::setOrigin(detail, 0, 1000);
    addChild(detail);
    addObject("productDetailView", detail);
    detail->runAction(engine::Spawn::create(
        {engine::MoveTo::create(0.2, ViewHelper::getScalePos(0, 0)), engine::FadeTo::create(0.2, 255)}));

    // Reported while the stored state of this tutorial is still 0.
    if (PelkaGlobalData::getTutorialState(kTutorialCreated) == 0) report("onTutorialEvent", Value(kTutorialCreated));
    playSound(kNewProductSound);
    // onCreateButton stored the new product before the animation, so the last missing one is
    // already counted here.
    if (allProductsFound()) report("onDialogMsg", Value(kMsgAllCreated));
}

bool RecipeScene::allProductsFound() const {
    const Value& rows = PelkaGlobalData::getProductInfoArray();
    size_t found = 0;
    for (size_t i = 0; i < rows.size(); ++i)
        if (isProductFound(TextNumber::toInt(rows.at(i).at(0).asString()))) ++found;
    // An empty table would otherwise compare 0 with 0 and announce that everything was created.
    return rows.size() > 0 && found == rows.size();
}

void RecipeScene::showFailedImage() {
    playSound(kFailSound);
    RefPtr<engine::Sprite> failed = engine::Sprite::create("Images/recipe/creation_failed_image.png");
    ViewHelper::setOrigin(failed, 0, PelkaUtil::convert480HeightToScreenHeight(450));
    failed->setOpacity(0);
    addChild(failed);
    addObject("failedImage", failed);
    // The picture is visible for about 1.7 s (0.2 in, 1.3 held, 0.2 out) before the attempt is
    // closed.
    failed->runAction(engine::Sequence::create({engine::FadeTo::create(0.2, 255), engine::DelayTime::create(1.3),
                                                engine::FadeTo::create(0.2, 0),
                                                engine::CallFunc::create([this] { onCreateFailedAnimDone(); })}));
}

void RecipeScene::onCreateFailedAnimDone() {
    RefPtr<RecipeScene> hold(this);
    removeObject("failedImage");
    onCreateingMoveFinish();
}

void RecipeScene::onCloseProductDetailView() {
    removeObject("productDetailView");
    onCreateingMoveFinish();
}

// The common end of an attempt, reached after the failure picture, after the detail page closes,
// or when no page could be made. It releases what startCreationAnimation locked and prepares the
// next attempt.
void RecipeScene::onCreateingMoveFinish() {
    removeObject("maskPoly");
    report("unLockBottomTab");
    PelkaUtil::unLockScreen();
    materialLevels_.fill(0);
    // Must follow the clearing of the levels: it hides the labels and works out the mark for the
    // new key.
    for (int type = 1; type <= kMaterialTypeCount; ++type) updateLevelBar(type);
    createdProductId_ = 0;
    attemptRunning_ = false;
}

// Opens the score list with the money view. The tab and the buttons stay locked until the list
// sends "onCloseHintView".
void RecipeScene::onHintButton() {
    PelkaSoundManager::playCommandButtonSound();
    report("lockBottomTab");
    lockInputButtons(false);
    if (RefPtr<RecipeHintTableView> hints = RecipeHintTableView::createWithParamParent(Value(), this)) {
        ViewHelper::setOrigin(hints, 0, PelkaUtil::convert480HeightToScreenHeight(480));
        addChild(hints);
    }
    if (RefPtr<CurrentMoneyView> money = CurrentMoneyView::create()) {
        ViewHelper::setOrigin(money, 0, PelkaUtil::convert480HeightToScreenHeight(475));
        addChild(money);
        // The name lets onPurchasedMagicBook find the view to show a payment, and lets
        // onCloseHintView remove it.
        addObject("currentMoney", money);
    }
}

void RecipeScene::onCloseHintView() {
    report("unLockBottomTab");
    lockInputButtons(true);
    removeObject("currentMoney");
}

// Sells the score of one product: looks up the row, checks the money, stores the ownership and
// takes the price. An unknown id or too little money ends it with nothing changed.
void RecipeScene::onPurchasedMagicBook(int productId) {
    Value row = PelkaGlobalData::getProductInfoFromId(productId);
    if (!row.isArray()) {
        engine::log("RecipeScene: no score to buy for product %d", productId);
        return;
    }
    int price = TextNumber::toInt(row.at(5).asString());
    // A negative price would pass the money check and then, negated below, add money instead of
    // taking it.
    if (price < 0) {
        engine::log("RecipeScene: product %d has the price %d; taken as 0", productId, price);
        price = 0;
    }
    // Having exactly the price is enough: 30 hearts buy a score that costs 30.
    if (PelkaGlobalData::getCurrentMoney() < price) {
        report("onDialogMsg", Value(kMsgTooFewHearts));
        return;
    }
    // From here on isScoreOwned is true for the product, so checkIsExistRecipe can return it.
    PelkaUtil::setValueToUserDefault(SettingsKeys::numbered(SettingsKeys::kPurchasedRecipeHintList, productId),
                                     Value(TextNumber::fromUnsigned(static_cast<std::uint32_t>(engine::Clock::instance().now()))),
                                     PelkaUtil::kValueKindString);
    // With the money view open the payment goes through it, otherwise straight to the stored
    // amount; one of the two runs, never both.
    if (auto* money = getObjectAs<CurrentMoneyView>("currentMoney")) {
        money->addPrice(-price);
    } else {
        PelkaGlobalData::addCurrentMoney(-price);
    }
    playSound(kCheerSound);
    report("onDialogMsg", Value(kMsgScoreBought));
}
