#pragma once
// The one layer of the engine's running scene for the whole life of the
// app. It holds the current game scene (made by SceneFactory), the bottom
// tab bar (tag 10003), the banner placeholder (10006) and the screen lock
// (10008), shows numbered messages and tutorials over everything, and
// receives the host's events.
#include <string>
#include <vector>

#include "bridge/PelkaNativeCallBack.h"
#include "bridge/PelkaWebView.h"
#include "ui/BaseScene.h"

class PelkaButtonListView;

class RootScene : public BaseScene, public PelkaNativeCallBack {
public:
    static constexpr int kTabBarTag = 10003;
    static constexpr int kBannerPlaceholderTag = 10006;
    static constexpr int kScreenLockTag = 10008;
    static constexpr int kFieldScene = 0;
    static constexpr int kEvolutionScene = 7;
    static constexpr int kPurchaseRecoverMessage = 44;
    static constexpr int kDiaBoughtMessage = 31;
    // Shown when the save can no longer be written, when it can again, and
    // when a damaged save lost progress.
    static constexpr int kProgressNotKeptMessage = 46;
    static constexpr int kProgressKeptAgainMessage = 47;
    static constexpr int kProgressLostMessage = 48;
    static constexpr const char* kTutorialMaster = "csv/tutorial_master.csv";

    // The engine scene holding a new root scene; seeds the random generator
    // with the current time.
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<RootScene> create();
    bool init() override;

    // Replaces the current game scene with a new one of the number. The old
    // scene is released in the next frame, as the change may come from its own
    // handlers; a change that does not (the tab bar's) releases it, and the
    // pictures only it drew, before the new one's pictures decode, so the two
    // scenes never take memory together.
    enum class OldScene { MayBeCalling, NotCalling };
    void changeScene(int sceneNumber, OldScene oldScene = OldScene::MayBeCalling);
    // Dialog row n of the tutorial master, every time it is asked.
    void onDialogMsg(int number);
    // Row n once in the life of the saved game (tutorial 1 is marked shown
    // by the evolution scene).
    void onTutorialEvent(int number);

    void eventFromView(const std::string& name, const engine::Value& object) override;
    void eventFromNative(const std::string& name, const std::string& text, int value) override;

    void updatePurchaseItemInfo();
    // The open view that wants the store's purchase events (the dia store);
    // nothing clears it. The view is kept alive while it is set. While none
    // is set, the root settles store outcomes itself (StorePurchaseLedger).
    void setPurchaseEventCallBackForChild(PelkaCallBack* callBack);
    void onDrawPurchaseRecoverMessage();
    void drawBottomBanner();
    void removeBottomBanner();

    void prepareForRelease() override;
    void onGoToInActive() override;
    void onBackFromInActive() override;

    int getCurrentSceneNumber() const { return currentSceneNumber_; }
    BaseScene* getCurrentScene() const { return currentScene_.get(); }
    PelkaButtonListView* getTabBar() const;
    PelkaWebView* getBannerWebView() const { return bannerWebView_.get(); }
    PelkaCallBack* getPurchaseEventChild() const { return purchaseEventChild_; }
    bool isPurchaseInfoRequested() const { return isPurchaseInfoRequested_; }

protected:
    RootScene() = default;
    ~RootScene() override;

private:
    void buildTabBar();
    void showDialogRow(const engine::Value& row);
    // The row of the number, or nothing (with a log line).
    engine::Value tutorialRow(int number) const;
    static bool isStoreOutcome(const std::string& event);
    void settleStoreOutcome(const std::string& event, const std::string& productId);
    void forwardToChild(const std::string& name, const std::string& event, const std::string& text, int value);
    // Every frame: tells the player, once each, when the settings store no
    // longer keeps progress (play goes on; what follows is lost when the app
    // closes), when it keeps it again, and when damage lost some of it.
    void tellAboutTheSave();
    // The save's messages wait, one after the other, while any message or
    // tutorial dialog is open (never drawn over the welcome dialog).
    void queueSystemMessage(int number);
    bool dialogOpen() const;
    void showQueuedDialog();

    int currentSceneNumber_ = -1;
    engine::RefPtr<BaseScene> currentScene_;
    // Scenes just replaced, kept until the next frame: the code that asked
    // for the change may still be running inside one of them.
    std::vector<engine::RefPtr<BaseScene>> retiredScenes_;
    engine::RefPtr<PelkaWebView> bannerWebView_;
    PelkaCallBack* purchaseEventChild_ = nullptr;
    engine::RefPtr<engine::Ref> purchaseEventChildHold_;
    bool isPurchaseInfoRequested_ = false;
    bool progressNotKeptTold_ = false;
    int lossesToDamageTold_ = 0;
    std::vector<engine::Value> queuedDialogs_;
};
