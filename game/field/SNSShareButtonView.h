#pragma once
// The share button of the shop and of the card detail: posting about the
// card starts the share boost; after a post the button waits an hour
// (counted from "SAVED_KEY_BOOST_TIME", so the wait survives restarts) and
// shows the time left as "MM : SS". Created with the record {"charaId",
// "rareLv", "buttonType"} and its owner, which receives "onTutorialEvent"
// with 24 while the share tutorial has not been seen (the owner calls
// onButton() again once that tutorial closes).
//
// Children: kButtonTag the button menu (top left at (50, 105)),
// kCountdownLabelTag the countdown label. Anchor (0, 1), 100 x 70.
#include <cstdint>
#include <string>

#include "engine/base/Value.h"
#include "ui/AlphaLayer.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class LabelBMFont;
class Menu;
}  // namespace engine

class SNSShareButtonView : public AlphaLayer {
public:
    static constexpr int kButtonTag = 10024;
    static constexpr int kCountdownLabelTag = 10025;
    static constexpr int kShareTutorial = 24;
    static constexpr std::uint32_t kWaitSeconds = 3600;
    static constexpr const char* kActiveImage = "Images/common/detail_tweet_button_active.png";
    static constexpr const char* kWaitImage = "Images/common/detail_tweet_button_wait.png";

    static engine::RefPtr<SNSShareButtonView> createWithParamParent(const engine::Value& record, PelkaCallBack* owner);

    // Active picture and no label once the hour since the last boost start
    // is over; otherwise the wait picture and the countdown.
    void initShareDrawInfo();
    // Shows the time left of the wait, `elapsed` seconds after its start.
    void reDrawShareDrawInfo(std::uint32_t elapsed);
    // Every frame: the countdown, and the share boost poll.
    void onFrameCallBack();
    void onButton();
    void enableShareButton(bool enabled);

    std::uint32_t getWaitStart() const { return waitStart_; }
    bool isBoostDetected() const { return boostDetected_ != 0; }
    int getCharaId() const { return charaId_; }
    int getRareLv() const { return rareLv_; }

protected:
    SNSShareButtonView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* owner);

private:
    engine::Menu* button() const;
    engine::LabelBMFont* countdownLabel() const;
    void showCountdownText(const std::string& text);

    int charaId_ = 0;
    int rareLv_ = 0;
    int buttonType_ = 0;
    PelkaCallBack* owner_ = nullptr;
    std::uint32_t waitStart_ = 0;
    int boostDetected_ = 0;
    bool showingWaitImage_ = false;
};
