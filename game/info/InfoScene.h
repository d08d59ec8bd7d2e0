#pragma once
// The info tab (scene 3): the card and product dictionaries with their
// detail views, the band's site and the maker's app list in the browser,
// the sound switch, the number of evolutions, and the clear prize: once
// every card is collected (and tutorial 33 was shown) a pass code fetched
// once from the event server ("pretag_create.php"), stored, shown in the
// code window and sent to the prize form ("?code=").
//
// Named objects: "infoButtons" (tag 10024), "clearPrizeButton",
// "soundButton", "clearCodeWindow", "clearCodeTitle", "clearCodeContent",
// and "bgMask" with "helpMsgLabel" while a code is being fetched. The card
// detail opened from the card dictionary has tag 10124.
#include <string>

#include "engine/base/Value.h"
#include "engine/services/HttpClient.h"
#include "ui/BaseScene.h"

namespace engine {
class LabelTTF;
}
class CharaDetailView;
class DictionaryListView;

class InfoScene : public BaseScene {
public:
    static constexpr int kSceneNumber = 3;
    static constexpr int kInfoButtonsTag = 10024;
    static constexpr int kCharaDetailTag = 10124;
    static constexpr int kClearTutorial = 33;
    static constexpr int kShareTutorial = 24;
    static constexpr int kClearCodeFailedMessage = 34;
    static constexpr int kClearCodeReceivedMessage = 35;
    static constexpr int kClearPrizeLockedMessage = 43;
    static constexpr int kFetchingSystemMessage = 19;
    static constexpr const char* kClearCodePage = "pretag_create.php";
    // This app's identifier in the maker's app list ("appli_name").
    static constexpr const char* kAppIdentifier = "velune_card";
    static constexpr const char* kSoundOffPicture = "Images/info/info_button_sound_off.png";
    static constexpr const char* kSoundOnPicture = "Images/info/info_button_sound_on.png";
    static constexpr engine::Color3B kLockedTint{100, 100, 100};

    static engine::RefPtr<InfoScene> createWithRoot(BaseScene* rootScene);
    bool initWithParent(BaseScene* rootScene) override;

    void enableButtonState(bool enabled);
    void onChangeSoundState();
    void onClearPrize();
    void getClearCode();
    void getClearCodeDone(const engine::HttpResponse& response);
    void reDrawClearCode();
    void onClearPrizeFinish();
    void jumpToClearForm();
    void onFullScreenEvent(bool fullScreen) override;
    void mainLoop(float dt);
    void eventFromView(const std::string& name, const engine::Value& object) override;

    bool isClearPrizeAvailable() const { return clearPrizeAvailable_; }
    bool isListOpen() const { return listOpen_; }
    bool isRequestPending() const { return requestPending_; }
    int getListKind() const { return listKind_; }
    DictionaryListView* getDictionaryList() const;
    CharaDetailView* getCharaDetail() const;

    // The stored clear code, empty when there is none.
    static std::string storedClearCode();
    // The prize form address of a code: the event server base, "?code=" and
    // the code escaped for the query.
    static std::string clearFormAddress(const std::string& code);
    // The maker's app list with this app's identifier.
    static std::string appListAddress();

protected:
    InfoScene() = default;

private:
    void addInfoButtons();
    void addClearCodeWindow();
    static void fitClearCode(engine::LabelTTF& content, const std::string& code);
    void addEvolutionCount();
    void onInfoButton(int number);
    void onDetailRequired(const engine::Value& object);
    void onCloseDictionaryList();
    void tellRoot(const std::string& name, const engine::Value& object = engine::Value());

    bool clearPrizeAvailable_ = false;
    int listKind_ = 0;
    bool listOpen_ = false;
    bool requestPending_ = false;
};
