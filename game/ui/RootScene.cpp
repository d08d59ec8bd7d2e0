/*
 * Runs the game's top layer: one game scene at a time, with a tab bar, a banner and message
 * dialogs around it. Tab presses and dialog answers arrive by name in eventFromView and host
 * events in eventFromNative; they lead to a scene change, a dialog, or a call passed on to the
 * current scene or the store view. A task run each frame watches the settings store and feeds a
 * queue of messages. Since a handler may replace the scene or view it runs in, such calls go
 * through a local reference. The root registers for host events in init and unregisters when
 * destroyed.
 */
#include "ui/RootScene.h"

#include "bridge/InAppPurchase.h"
#include "core/StorePurchaseLedger.h"
#include "bridge/NativeCallBacker.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/TextNumber.h"
#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/render/Graphics.h"
#include "engine/base/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/services/Platform.h"
#include "ui/DialogTutorialView.h"
#include "ui/LayoutInspector.h"
#include "ui/OutsideAddresses.h"
#include "ui/PelkaButtonListView.h"
#include "ui/SceneFactory.h"
#include "ui/ScreenLayout.h"
#include "ui/TextTutorialView.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {
constexpr float kFadeTime = 0.2f;
// Dialogs and text bands go above the scene, the tab bar and the banner, which share z 0.
constexpr int kOverlayZ = 1;
}  // namespace

RefPtr<engine::Scene> RootScene::scene() {
    RefPtr<engine::Scene> scene = engine::Scene::create();
    // A root that fails to initialise still yields an engine scene, only an empty one.
    if (RefPtr<RootScene> root = create()) scene->addChild(root);
    engine::Clock& clock = engine::Clock::instance();
    clock.srand48(static_cast<long>(clock.now()));
    return scene;
}

RefPtr<RootScene> RootScene::create() {
    RefPtr<RootScene> root(new RootScene());
    return root->init() ? root : nullptr;
}

bool RootScene::init() {
    if (!BaseScene::initWithParent(this)) return false;
    // Registered before any scene or view is built, so code that runs during their creation can
    // already find the root.
    ScreenLayout::setRootScene(this);
    // Every view stands on the grid, which a screen wider than 2:3 shows in its middle.
    setPosition(ScreenLayout::gridLeftInPoints(), 0);
    // -1 matches no scene number, so the first changeScene below skips restoring the tab bar.
    currentSceneNumber_ = -1;
    currentScene_ = nullptr;

    Value chara = PelkaUtil::getValueFromUserDetaul("SAVED_KEY_CHARA_STATE", 3);
    if (!chara.isDict()) engine::log("SAVED_KEY_CHARA_STATE is missing; starting with the first card draw");
    // A missing or zero charaId starts the evolution scene, any other id the field. The tab bar
    // does not exist yet during this call; changeScene copes because it checks each child it looks
    // up.
    changeScene(chara.get("charaId").asInt(0) == 0 ? kEvolutionScene : kFieldScene);

    buildTabBar();

    purchaseEventChild_ = nullptr;
    purchaseEventChildHold_ = nullptr;
    // Must come before the item info request below, whose answer arrives through eventFromNative.
    NativeCallBacker::setCallBackObj(this);

    // The bar was built after the first changeScene, so it is hidden and locked here. Leaving the
    // evolution scene through changeScene brings it back.
    if (currentSceneNumber_ == kEvolutionScene) {
        if (PelkaButtonListView* bar = getTabBar()) {
            bar->changeTouchableState(false);
            bar->setVisible(false);
        }
    }

    isPurchaseInfoRequested_ = false;
    updatePurchaseItemInfo();
    drawBottomBanner();
    // The check comes before the queue, so a message found in this frame can open in the same
    // frame when no dialog is up.
    schedule(
        [this](float) {
            tellAboutTheSave();
            showQueuedDialog();
        },
        0, "tellAboutTheSave");
    return true;
}

void RootScene::tellAboutTheSave() {
    engine::SettingsStore& settings = engine::Platform::settings();
    // The last count told is remembered: a jump from 0 to 2 between two frames gives one message,
    // and later frames that still read 2 give none.
    if (int losses = settings.lossesToDamage(); losses > lossesToDamageTold_) {
        lossesToDamageTold_ = losses;
        engine::log("the save was damaged and lost progress; the player is told");
        queueSystemMessage(kProgressLostMessage);
    }
    const bool keeps = settings.keepsProgress();
    // Returns while the player already knows the state. At the start told is false, so keeps =
    // true is silent; keeps = false tells once and sets told; the next keeps = true tells again
    // and clears it.
    if (keeps == !progressNotKeptTold_) return;
    progressNotKeptTold_ = !keeps;
    engine::log(keeps ? "the save is written again; the player is told that progress is kept"
                      : "the save cannot be written; the player is told that progress is not kept");
    queueSystemMessage(keeps ? kProgressKeptAgainMessage : kProgressNotKeptMessage);
}

// The row is looked up now, not when it is shown; a number without a usable row is dropped with
// the log line of tutorialRow.
void RootScene::queueSystemMessage(int number) {
    Value row = tutorialRow(number);
    if (!row.isNull()) queuedDialogs_.push_back(row);
}

// Looks at direct children only, which is where showDialogRow and onTutorialEvent put their views.
bool RootScene::dialogOpen() const {
    for (const auto& child : getChildren())
        if (dynamic_cast<DialogTutorialView*>(child.get()) || dynamic_cast<TextTutorialView*>(child.get()))
            return true;
    return false;
}

// Opens at most one message per call. The dialog becomes a child of the root, so dialogOpen holds
// the next message back until it is gone.
void RootScene::showQueuedDialog() {
    if (queuedDialogs_.empty() || dialogOpen()) return;
    // Copied and taken off the queue before it is shown, so a row that cannot become a dialog does
    // not block those behind it.
    Value row = queuedDialogs_.front();
    queuedDialogs_.erase(queuedDialogs_.begin());
    showDialogRow(row);
}

RootScene::~RootScene() {
    // Host events must not reach this object once it is destroyed.
    NativeCallBacker::clearCallBackObj(this);
}

void RootScene::buildTabBar() {
    Value param = Value::dictionary();
    param.set("parent", RefPtr<engine::Ref>(this));
    // The name eventFromView compares for tab presses; the two must change together or the tabs do
    // nothing.
    param.set("callBackId", "bottomButtonPressed");
    // Four tabs of 80 units side by side, none off the screen's edges.
    param.set("basePos", "0_0");
    param.set("initButtonId", 1);
    param.set("posList", Value::array({"0_-20", "80_-15", "160_-15", "240_-20"}));
    // The banner hides the buttons' lower rows: they end at its top, so a
    // finger on the banner never reaches a tab.
    param.set("cutBelow", 0);
    // The order is tied to the four places in posList and to the scene numbers: eventFromView
    // opens scene button - 1, so func_shop, the third tab, is button 3 and scene 2.
    static const char* const kButtons[] = {"func_chara", "func_recipe", "func_shop", "func_info"};
    Value normal = Value::array(), active = Value::array();
    for (const char* name : kButtons) {
        std::string base = std::string("Images/common/bottom_buttons/") + name;
        normal.push(base + ".png");
        active.push(base + "_on.png");
    }
    param.set("imageNameList", normal);
    param.set("imageNameListActive", active);
    auto bar = PelkaButtonListView::createWithParamParent(param, this);
    // The game goes on without a bar: the code here that uses getTabBar checks for null.
    if (!bar) {
        engine::log("the tab bar could not be built");
        return;
    }
    bar->setName(LayoutInspector::kTabBarName);
    addChild(bar, 0, kTabBarTag);
    ViewHelper::setOrigin(bar, 0, 50);
}

PelkaButtonListView* RootScene::getTabBar() const {
    return dynamic_cast<PelkaButtonListView*>(getChildByTag(kTabBarTag));
}

// The old scene is prepared, taken off the stage, and released or parked before the new one is
// built. Handlers inside the old scene must use the default MayBeCalling, or they would go on
// running in a destroyed object.
void RootScene::changeScene(int sceneNumber, OldScene oldScene) {
    if (currentSceneNumber_ == kEvolutionScene) {
        if (PelkaButtonListView* bar = getTabBar()) {
            // The bar may be hidden, locked or in the middle of a fade; a running action would go
            // on changing it after the values set here.
            bar->stopAllActions();
            if (bar->getMenu()) bar->getMenu()->setEnabled(true);
            bar->setOpacity(255);
            bar->setVisible(true);
        }
    }
    // Set before the factory runs, so a scene that asks the root for the number while it is being
    // created gets its own.
    currentSceneNumber_ = sceneNumber;
    // Also false on the first call, when there is no old scene whose pictures must go first.
    const bool releaseNow = oldScene == OldScene::NotCalling && currentScene_;
    if (currentScene_) {
        // Moving the reference into a local lets the closing brace release the old scene, unless
        // retiredScenes_ takes a share. currentScene_ stays null until the new scene is made, so
        // code called meanwhile must check it.
        RefPtr<BaseScene> old = std::move(currentScene_);
        currentScene_ = nullptr;
        old->prepareForRelease();
        old->removeFromParent();
        if (!releaseNow) {
            // Several changes can fall into one frame; the scheduled task drops all the parked
            // scenes together.
            retiredScenes_.push_back(old);
            scheduleOnce(
                [this](float) {
                    retiredScenes_.clear();
                    // The pictures only the old scene drew go with it.
                    engine::Graphics::textureCache().removeUnused();
                },
                0, "releaseRetiredScenes");
        }
    }  // released here unless retired
    {
        // The new scene's pictures queue while it is built and decode once
        // the old scene's own pictures are gone (the ones both use stay).
        struct HeldDecodes {
            // Remembered so that the destructor releases only what the constructor held.
            bool held;
            explicit HeldDecodes(bool hold) : held(hold) {
                if (held) engine::Graphics::pictureDecodes().hold();
            }
            // Runs at the end of the block, after the new scene is built and added, so the
            // pictures it uses are not counted as unused. Releasing before removeUnused would
            // decode new pictures while the old ones still take memory.
            ~HeldDecodes() {
                if (!held) return;
                engine::Graphics::textureCache().removeUnused();
                engine::Graphics::pictureDecodes().release();
            }
        } decodes(releaseNow);
        currentScene_ = SceneFactory::create(sceneNumber, this);
        if (currentScene_) {
            addChild(currentScene_, 0);
            currentScene_->setPosition(0, 0);
        }
    }
    for (int tag : {kTabBarTag, kBannerPlaceholderTag})
        if (engine::Node* node = getChildByTag(tag)) node->setZOrder(0);
    // What the old scene wrote goes into the save's main file now.
    engine::Platform::settings().checkpointSoon();
}

Value RootScene::tutorialRow(int number) const {
    Value rows = PelkaUtil::loadSomeCSV(kTutorialMaster);
    // Two cells are needed because callers read cell 1, the kind of row. A text row needs four,
    // which TextTutorialView checks itself.
    Value row = PelkaUtil::getArrayFromMasteArrayById(number, rows);
    if (!row.isArray() || row.size() < 2) {
        engine::log("%s has no usable row %d", kTutorialMaster, number);
        return Value();
    }
    return row;
}

void RootScene::showDialogRow(const Value& row) {
    auto dialog = DialogTutorialView::createWithParamParent(row, this);
    if (!dialog) return;
    // Transparent before it joins the stage, so it does not flash at full strength ahead of the
    // fade-in.
    dialog->setOpacity(0);
    addChild(dialog, kOverlayZ);
    ViewHelper::viewFade(dialog, kFadeTime, true);
    ViewHelper::setOrigin(dialog, 0, 0);
    // The local reference keeps the scene alive even if its handler changes scenes.
    if (RefPtr<BaseScene> scene = currentScene_) scene->onFullScreenEvent(true);
}

void RootScene::onDialogMsg(int number) {
    Value row = tutorialRow(number);
    if (row.isNull()) return;
    // A nonzero cell 1 marks a text band, which onTutorialEvent shows; here such a row is ignored.
    if (TextNumber::toInt(row.at(1).asString()) != 0) return;
    showDialogRow(row);
}

void RootScene::onTutorialEvent(int number) {
    // A nonzero stored state means the tutorial was already shown, or answered if it is a
    // question.
    if (PelkaGlobalData::getTutorialState(number) != 0) return;
    // A question counts as seen once it is answered (below), so one that was
    // open when the app was killed is asked again; meanwhile it is asked once.
    const bool question = DialogTutorialView::isYesNoRow(number);
    if (question)
        for (auto& child : getChildren())
            if (auto* open = dynamic_cast<DialogTutorialView*>(child.get()); open && open->getRowNumber() == number)
                return;
    Value row = tutorialRow(number);
    if (row.isNull()) return;
    if (TextNumber::toInt(row.at(1).asString()) != 0) {
        auto text = TextTutorialView::createWithParamParent(row, this);
        // Returning here leaves the tutorial unmarked, so a later event can try it again.
        if (!text) return;
        text->setOpacity(0);
        // Starts 800 design units to the left and slides to 0 while it fades in, both over 0.2 s.
        text->setPosition(ViewHelper::getScalePos(-800, 0));
        addChild(text, kOverlayZ);
        text->runAction(engine::Spawn::create(
            {engine::FadeTo::create(kFadeTime, 255), engine::MoveTo::create(kFadeTime, engine::Vec2(0, 0))}));
    } else {
        showDialogRow(row);
    }
    if (number != 1 && !question) PelkaGlobalData::setTutorialState(number);
}

void RootScene::eventFromView(const std::string& name, const Value& object) {
    // Keeps the root alive until the method returns, whatever the handlers below let go of.
    RefPtr<RootScene> hold(this);
    if (name == "onTutorialEvent") {
        onTutorialEvent(object.asInt());
    } else if (name == "onDialogMsg") {
        onDialogMsg(object.asInt());
    } else if (name == "bottomButtonPressed") {
        int button = object.asInt();
        // Buttons count from 1 and scenes from 0: in scene 2, button 3 is the open tab and is
        // ignored.
        if (button == currentSceneNumber_ + 1) return;
        if (button < 1 || button > 4) {
            engine::log("bottomButtonPressed: no scene for button %d", button);
            return;
        }
        // Pausing comes first; the other way round, the tab's own sound would be paused too.
        PelkaSoundManager::sharedManager()->pauseAllSound();
        PelkaSoundManager::playCommandButtonSound();
        changeScene(button - 1, OldScene::NotCalling);  // the tab bar is the root's, not the old scene's
    } else if (name == "lockBottomTab") {
        if (PelkaButtonListView* bar = getTabBar()) bar->changeTouchableState(false);
    } else if (name == "unLockBottomTab") {
        if (PelkaButtonListView* bar = getTabBar()) bar->changeTouchableState(true);
    } else if (name == "onTutorialDialogDone" || name == "onTutorialDialogDoneWithYes") {
        if (RefPtr<BaseScene> scene = currentScene_) scene->eventFromView(name, Value(object.asInt()));
        // Stored after the scene has handled the answer (the review prompt's
        // yes stores its flag first), so a kill in between asks again.
        if (DialogTutorialView::isYesNoRow(object.asInt())) PelkaGlobalData::setTutorialState(object.asInt());
        // The scene may have changed meanwhile; the current one is told.
        if (RefPtr<BaseScene> scene = currentScene_) scene->onFullScreenEvent(name == "onTutorialDialogDoneWithYes");
    } else if (name == "onTextTutorialDone") {
    } else if (name == "updatePurchaseItemInfo") {
        updatePurchaseItemInfo();
    }
    // "lockScreenInput", "unLockScreenInput", "onPlaySound", "onPauseSound",
    // "onTextTutorialDonePrepare" and any other name: nothing to do.
}

void RootScene::eventFromNative(const std::string& name, const std::string& text, int value) {
    RefPtr<RootScene> hold(this);
    size_t sep = name.find('_');
    if (sep == std::string::npos) {
        engine::log("native event |%s| has no category; ignored", name.c_str());
        return;
    }
    // Only the first underscore splits: InAppPurchase_GetInfoSuccess gives the category
    // InAppPurchase and the event GetInfoSuccess. Later underscores stay in the event.
    std::string category = name.substr(0, sep);
    std::string event = name.substr(sep + 1);
    if (category != "InAppPurchase") {
        engine::log("native event of category |%s| ignored", category.c_str());
        return;
    }
    if (event == "GetInfoTimeOut" || event == "GetInfoIsInvalid" || event == "FailedGetInfo") {
        // Without this, a failed request would make updatePurchaseItemInfo return at once from
        // then on.
        isPurchaseInfoRequested_ = false;
    } else if (event == "GetInfoSuccess") {
        PelkaGlobalData::setPurchaseItemInfo(text);
        isPurchaseInfoRequested_ = false;
    } else if (event == "RecoverPurchase") {
        // A recovered purchase is settled here and returns early, so the store view does not hear
        // of it. A result of zero or less shows the player no message.
        if (StorePurchaseLedger::creditRecovered(text) <= 0) {
            engine::log("RecoverPurchase: unknown store product |%s|", text.c_str());
            return;
        }
        // Opened by the scheduler a moment later, outside the host's call.
        scheduleOnce([this](float) { onDrawPurchaseRecoverMessage(); }, 0.01f, "onDrawPurchaseRecoverMessage");
        return;
    }
    forwardToChild(name, event, text, value);
    // With a store view set, the outcome is left to that view; applying it here as well would
    // settle one purchase twice.
    if (!purchaseEventChild_ && isStoreOutcome(event)) settleStoreOutcome(event, text);
}

bool RootScene::isStoreOutcome(const std::string& event) {
    return event == "PurchaseSuccess" || event == "FailedPurchase" || event == "CancelPurchase" ||
           event == "PurchaseTimeOut";
}

void RootScene::settleStoreOutcome(const std::string& event, const std::string& productId) {
    // No dia store is open (it was closed, or the app restarted since the
    // purchase began): the same rule settles the purchase here.
    StorePurchaseLedger::Outcome outcome = StorePurchaseLedger::applyOutcome(event, productId);
    // Without a credit the player gets no message from here.
    if (outcome.creditedDia > 0)
        scheduleOnce([this](float) { onDialogMsg(kDiaBoughtMessage); }, 0.01f, "onDrawDiaBoughtMessage");
}

void RootScene::forwardToChild(const std::string& name, const std::string& event, const std::string& text,
                               int value) {
    engine::log("native_callback %s", (name + "_" + text + "_" + std::to_string(value)).c_str());
    if (!purchaseEventChild_) return;
    engine::log("call ChildCallBack => %s %s", event.c_str(), text.c_str());
    // The view may set another callback while it handles the event, which drops the member's
    // reference; this one keeps it alive until the call returns.
    RefPtr<engine::Ref> hold = purchaseEventChildHold_;
    // The view gets the event name without its category, the text as element 0 and the value as
    // element 1.
    purchaseEventChild_->eventFromView(event, Value::array({Value(text), Value(value)}));
}

void RootScene::updatePurchaseItemInfo() {
    if (isPurchaseInfoRequested_) return;
    // Set before the request goes out, so an answer that comes during the call is not overwritten
    // and later requests are not blocked.
    isPurchaseInfoRequested_ = true;
    InAppPurchase::getPurchaseItemInfoListAsync(PelkaGlobalData::getPurchaseItemIds(true).asString());
    engine::log("update PurchaseItemInfo...");
}

void RootScene::setPurchaseEventCallBackForChild(PelkaCallBack* callBack) {
    // The raw pointer changes first, so it no longer points at the old view when the next line
    // lets that go. A callback that is not an engine::Ref is not kept alive. Null hands store
    // outcomes back to the root.
    purchaseEventChild_ = callBack;
    purchaseEventChildHold_ = dynamic_cast<engine::Ref*>(callBack);
}

void RootScene::onDrawPurchaseRecoverMessage() { onDialogMsg(kPurchaseRecoverMessage); }

void RootScene::drawBottomBanner() {
    // Drawing again replaces the page, so two are not left on the screen.
    if (bannerWebView_) removeBottomBanner();
    float width = 320 * ScreenLayout::layoutScaleX();
    float height = 50 * ScreenLayout::layoutScaleY();
    float windowHeight = ScreenLayout::windowSizeInPoints().height;
    // The placeholder outlives removeBottomBanner, so it is made once and found by its tag after
    // each return to the app.
    if (!getChildByTag(kBannerPlaceholderTag)) {
        if (auto placeholder = engine::Sprite::create("Images/norte/norte_adarea.png")) {
            placeholder->setAnchorPoint({0, 1});
            ViewHelper::setScale(placeholder, 320, 50);
            // Anchored at its top-left corner, so a y equal to its height makes it fill the strip
            // from 0 up to that height.
            placeholder->setPosition(0, height);
            // The host's banner page is drawn over this place.
            placeholder->setName(LayoutInspector::kHostCoverName);
            addChild(placeholder, 0, kBannerPlaceholderTag);
        }
    }
    bannerWebView_ = PelkaWebView::create();
    // The page is placed in window coordinates with y from the top: a 480 point window and a 50
    // point banner give y 430. The grid offset is added here, while the placeholder gets it from
    // the root's own position.
    bannerWebView_->drawWebView(OutsideAddresses::eventServerPage("banner_android.php"), 1,
                                ScreenLayout::gridLeftInPoints(), windowHeight - height,
                                width, float(PelkaUtil::round05(height)));
}

void RootScene::removeBottomBanner() {
    if (!bannerWebView_) return;
    bannerWebView_->removeWebView();
    bannerWebView_ = nullptr;
}

void RootScene::prepareForRelease() {
    // Retired scenes are left out, as changeScene prepared them when it replaced them.
    if (RefPtr<BaseScene> scene = currentScene_) scene->prepareForRelease();
}

void RootScene::onGoToInActive() {
    // The page goes before the scene hears of the pause, and comes back after the scene hears of
    // the return; the placeholder stays throughout.
    removeBottomBanner();
    if (RefPtr<BaseScene> scene = currentScene_) scene->onGoToInActive();
}

void RootScene::onBackFromInActive() {
    if (RefPtr<BaseScene> scene = currentScene_) scene->onBackFromInActive();
    drawBottomBanner();
}
