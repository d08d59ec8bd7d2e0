#pragma once
// One card shown large: picture, name, description, its voices and the share
// button. The info scene opens it from the card dictionary (draw type 1);
// the evolution scene opens it to present a newly drawn card (draw type 0).
// Created with the record {"charaId", "rareLv", "drawType"} and a listener,
// which may be nothing. A modal view: from its creation until it closes it
// claims every touch (priority -128, swallowing); its own buttons, which
// register later, are asked first.
//
// On closing it tells the listener "onCloseCharaDetailView" (draw type not
// 0) or "onCloseNewCharaDetailView" (draw type 0) and removes itself.
#include "engine/base/Value.h"
#include "ui/ModalView.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class Menu;
}
class SNSShareButtonView;

class CharaDetailView : public ModalView, public PelkaCallBack {
public:
    static constexpr int kDrawTypeNewCard = 0;
    static constexpr int kDrawTypeDictionary = 1;

    // Children by tag.
    static constexpr int kWindowTag = 10024;
    static constexpr int kShareButtonTag = 10025;
    static constexpr int kVoiceButtonTag = 10026;
    static constexpr int kCloseButtonTag = 10027;
    static constexpr int kPictureTag = 10028;
    static constexpr int kNamePlateTag = 10029;
    static constexpr int kNameLabelTag = 10030;
    static constexpr int kDescriptionTag = 10031;

    static constexpr engine::Color3B kNoVoiceTint{100, 100, 100};

    // Always gives a view: a card missing from the master opens with empty
    // texts and no voices (one log line), so its owner can still close it.
    static engine::RefPtr<CharaDetailView> createWithParamParent(const engine::Value& record, PelkaCallBack* listener);

    // Plays the next voice: a random one first, then 1, 2, ..., the last, 1, ...
    void onVoice();
    void onCloseCharaDetailView();
    // Presses the share button (the share tutorial has just closed).
    void onFinishShareTutorial();
    // The share button rereads its wait state (a share has just completed).
    void onDetectShareBoost();

    // "onTutorialEvent" and "onDialogMsg" of the share button go to the listener.
    void eventFromView(const std::string& name, const engine::Value& object) override;

    int getCharaId() const { return charaId_; }
    int getRareLv() const { return rareLv_; }
    int getDrawType() const { return drawType_; }
    int getVoiceCount() const { return voiceCount_; }
    int getNextVoice() const { return nextVoice_; }
    engine::Menu* getVoiceButton() const;
    engine::Menu* getCloseButton() const;
    SNSShareButtonView* getShareButton() const;

protected:
    CharaDetailView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* listener);

private:
    void addPicture(float h300);
    void addDescription(const engine::Value& row, float h300);

    PelkaCallBack* listener_ = nullptr;
    int charaId_ = 0;
    int rareLv_ = 0;
    int drawType_ = kDrawTypeDictionary;
    int voiceCount_ = 0;
    int nextVoice_ = 0;
};
