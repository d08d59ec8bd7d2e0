#pragma once
// The desktop stand-in of the host app: it logs every call the game makes
// and answers like a phone's store and posting would, a few frames later.
// Answers and scripted host events reach the game through
// NativeCallBacker::deliver, on the game thread, between frames, with the
// callback address the game registered (as the real host does).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bridge/HostCalls.h"
#include "hosts/desktop/HostAnswers.h"

class DesktopHostCalls : public HostCalls {
public:
    // Frames between a call and its answer.
    static constexpr int kAnswerDelayFrames = 2;
    static constexpr const char* kBoostDoneKey = "SAVED_KEY_IS_BOOST_DONE";

    HostAnswers& answers() { return answers_; }

    // Once per frame, between frames: sends the answers that are due.
    void deliverDue();
    bool hasPendingAnswers() const { return !pending_.empty(); }
    // An event from the host right now (script `host` lines).
    void sendEvent(const std::string& name, const std::string& text, int value);
    // The address the game registered, or nothing before it did.
    std::optional<std::int64_t> callbackAddress() const { return callbackAddress_; }

    // The price report for product ids joined by "@": items
    // "id#title#price" joined by "@", the price in yen read from the id.
    static std::string priceReport(const std::string& productIdsJoinedByAt);

    bool execInAppPurchase(const std::string& storeProductId) override;
    bool getPurchaseItemInfoListAsync(const std::string& productIdsJoinedByAt) override;
    bool setCallBackObj(std::int64_t callbackAddress) override;
    bool execOpenURL(const std::string& url) override;
    std::optional<int> drawWebView(const std::string& url, int slot, int x, int yFromTop, int width,
                                   int height) override;
    bool hiddenWebView(int slot, int hidden) override;
    bool removeWebView(int slot) override;
    bool execOpenSpecialTweet(const std::string& text, const std::string& picturePath, const std::string& url,
                              int flags) override;

private:
    struct Answer {
        int framesLeft = kAnswerDelayFrames;
        bool completesPost = false;  // sets the boost key instead of sending an event
        std::string name;
        std::string text;
    };

    void later(Answer answer);

    HostAnswers answers_;
    std::vector<Answer> pending_;
    std::optional<std::int64_t> callbackAddress_;
};
