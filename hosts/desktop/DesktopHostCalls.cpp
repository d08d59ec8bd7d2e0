/*
 * Plays the host's side of the game's calls: the calls are logged, and those with an outcome put
 * an Answer in a queue instead of giving it at once. deliverDue counts that queue down once per
 * frame, then sets the boost key in the settings or passes an event through sendEvent to the
 * registered callback address. The outcome is picked from answers_ when the call is made, so
 * changing a setting later leaves queued answers as they are.
 */
#include "hosts/desktop/DesktopHostCalls.h"

#include <cctype>

#include "bridge/NativeCallBacker.h"
#include "engine/base/Log.h"
#include "engine/services/Platform.h"

namespace {

// Empty pieces are dropped: "a@@b@" gives "a" and "b".
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // With a separator at the very end, start equals the size here; substr then gives an empty
    // piece, and the loop ends.
    while (start <= text.size()) {
        const auto end = text.find(separator, start);
        const auto piece = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!piece.empty()) out.push_back(piece);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// The digits at the end of a store product id ("velune_dia_480" -> "480").
std::string trailingDigits(const std::string& id) {
    // Walks back from the end, so an id that doesn't end in a digit gives an empty string, which
    // priceReport takes as having no price.
    std::size_t start = id.size();
    while (start > 0 && std::isdigit(static_cast<unsigned char>(id[start - 1]))) --start;
    return id.substr(start);
}

}  // namespace

// "velune_dia_480@gift" gives "velune_dia_480#ダイヤ#480円": the second id has no digits, so it is
// logged and left out.
std::string DesktopHostCalls::priceReport(const std::string& productIdsJoinedByAt) {
    std::string report;
    for (const auto& id : splitAt(productIdsJoinedByAt, '@')) {
        const std::string yen = trailingDigits(id);
        if (yen.empty()) {
            engine::log("host: no price for the product id '%s'", id.c_str());
            continue;
        }
        // Testing the report rather than the position keeps a skipped first id from leaving a
        // leading "@".
        if (!report.empty()) report += "@";
        report += id + "#ダイヤ#" + yen + "円";
    }
    return report;
}

void DesktopHostCalls::later(Answer answer) { pending_.push_back(std::move(answer)); }

void DesktopHostCalls::deliverDue() {
    if (pending_.empty()) return;
    // An answer may make the game call the host again, which adds to the
    // queue: take the due answers out first.
    std::vector<Answer> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Counted down before the test, so an answer queued with 2 goes out on the second
        // deliverDue after the call.
        if (--it->framesLeft <= 0) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    // Answers go out in the order they were queued; those added meanwhile start their countdown at
    // the next call.
    for (const auto& answer : due) {
        if (answer.completesPost) {
            engine::log("host: post completed, %s = 1", kBoostDoneKey);
            // A finished post sends no event, so it needs no callback address.
            engine::Platform::settings().setInt(kBoostDoneKey, 1);
        } else {
            sendEvent(answer.name, answer.text, 0);
        }
    }
}

// The address is looked up at sending time, so an answer queued before the game registered can
// still arrive.
void DesktopHostCalls::sendEvent(const std::string& name, const std::string& text, int value) {
    if (!callbackAddress_) {
        engine::log("host: %s not sent, the game has registered no callback", name.c_str());
        return;
    }
    engine::log("host: sends %s \"%s\" %d", name.c_str(), text.c_str(), value);
    NativeCallBacker::deliver(*callbackAddress_, name, text, value);
}

// One outcome event per purchase, its text the product id asked for
// (docs/store-purchases.md).
bool DesktopHostCalls::execInAppPurchase(const std::string& storeProductId) {
    const char* event = "InAppPurchase_PurchaseSuccess";
    switch (answers_.purchase()) {
        case HostAnswers::Purchase::Success: break;
        case HostAnswers::Purchase::Fail: event = "InAppPurchase_FailedPurchase"; break;
        case HostAnswers::Purchase::Cancel: event = "InAppPurchase_CancelPurchase"; break;
        case HostAnswers::Purchase::Timeout: event = "InAppPurchase_PurchaseTimeOut"; break;
    }
    engine::log("host: execInAppPurchase %s, the store will answer %s", storeProductId.c_str(), event);
    // The true below means only that the request was taken; the outcome comes with this answer.
    later({kAnswerDelayFrames, false, event, storeProductId});
    return true;
}

bool DesktopHostCalls::getPurchaseItemInfoListAsync(const std::string& productIdsJoinedByAt) {
    engine::log("host: getPurchaseItemInfoListAsync %s", productIdsJoinedByAt.c_str());
    switch (answers_.prices()) {
        case HostAnswers::Prices::Success:
            // The report is built now, not at delivery; if no id has a price, the success event
            // carries an empty text.
            later({kAnswerDelayFrames, false, "InAppPurchase_GetInfoSuccess", priceReport(productIdsJoinedByAt)});
            break;
        case HostAnswers::Prices::Fail: later({kAnswerDelayFrames, false, "InAppPurchase_FailedGetInfo", ""}); break;
        case HostAnswers::Prices::Timeout:
            later({kAnswerDelayFrames, false, "InAppPurchase_GetInfoTimeOut", ""});
            break;
        case HostAnswers::Prices::Invalid:
            later({kAnswerDelayFrames, false, "InAppPurchase_GetInfoIsInvalid", ""});
            break;
    }
    return true;
}

bool DesktopHostCalls::setCallBackObj(std::int64_t callbackAddress) {
    engine::log("host: setCallBackObj %lld", static_cast<long long>(callbackAddress));
    // A new address replaces the old one, also for answers already queued.
    callbackAddress_ = callbackAddress;
    return true;
}

bool DesktopHostCalls::execOpenURL(const std::string& url) {
    engine::log("host: execOpenURL %s", url.c_str());
    return true;
}

std::optional<int> DesktopHostCalls::drawWebView(const std::string& url, int slot, int x, int yFromTop, int width,
                                                 int height) {
    engine::log("host: drawWebView slot %d %s at %d,%d size %dx%d", slot, url.c_str(), x, yFromTop, width, height);
    // Nothing is drawn; the caller gets its own slot number back.
    return slot;
}

bool DesktopHostCalls::hiddenWebView(int slot, int hidden) {
    engine::log("host: hiddenWebView slot %d %s", slot, hidden ? "hidden" : "shown");
    return true;
}

bool DesktopHostCalls::removeWebView(int slot) {
    engine::log("host: removeWebView slot %d", slot);
    return true;
}

bool DesktopHostCalls::execOpenSpecialTweet(const std::string& text, const std::string& picturePath,
                                            const std::string& url, int flags) {
    const bool completes = answers_.post() == HostAnswers::Post::Done;
    engine::log("host: execOpenSpecialTweet \"%s\" %s %s %d, %s", text.c_str(), picturePath.c_str(), url.c_str(),
                flags, completes ? "the post will complete" : "the post is cancelled");
    // A cancelled post queues nothing, yet the call still returns true. Name and text stay empty
    // because deliverDue doesn't read them for a post.
    if (completes) later({kAnswerDelayFrames, true, "", ""});
    return true;
}
