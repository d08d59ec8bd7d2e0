/*
 * Turns host calls into lines of text through record(), whose result becomes the answer. A method
 * named in the failing set is still recorded, but reports failure. The list only grows here, so
 * lines from earlier calls stay until the owner clears it.
 */
#include "bridge/RecordingHostCalls.h"

bool RecordingHostCalls::record(const std::string& method, const std::string& args) {
    // Without arguments there is no trailing space: an empty product id leaves just
    // "execInAppPurchase".
    calls.push_back(args.empty() ? method : method + " " + args);
    return failing.count(method) == 0;
}

// Compares from the start of a line only. The prefix "removeWebView 1" also matches a recorded
// "removeWebView 12", and an empty prefix matches as soon as one call was recorded.
bool RecordingHostCalls::called(const std::string& prefix) const {
    for (auto& c : calls)
        if (c.rfind(prefix, 0) == 0) return true;
    return false;
}

bool RecordingHostCalls::execInAppPurchase(const std::string& id) { return record("execInAppPurchase", id); }

bool RecordingHostCalls::getPurchaseItemInfoListAsync(const std::string& ids) {
    return record("getPurchaseItemInfoListAsync", ids);
}

bool RecordingHostCalls::setCallBackObj(std::int64_t address) {
    // Updated even when the call is set to fail.
    lastCallbackAddress = address;
    return record("setCallBackObj", std::to_string(address));
}

bool RecordingHostCalls::execOpenURL(const std::string& url) { return record("execOpenURL", url); }

std::optional<int> RecordingHostCalls::drawWebView(const std::string& url, int slot, int x, int y, int w, int h) {
    bool ok = record("drawWebView", url + " " + std::to_string(slot) + " " + std::to_string(x) + " " +
                                        std::to_string(y) + " " + std::to_string(w) + " " + std::to_string(h));
    if (!ok) return std::nullopt;
    return slot;
}

bool RecordingHostCalls::hiddenWebView(int slot, int hidden) {
    return record("hiddenWebView", std::to_string(slot) + " " + std::to_string(hidden));
}

bool RecordingHostCalls::removeWebView(int slot) { return record("removeWebView", std::to_string(slot)); }

bool RecordingHostCalls::execOpenSpecialTweet(const std::string& text, const std::string& picture,
                                              const std::string& url, int flags) {
    return record("execOpenSpecialTweet", text + " " + picture + " " + url + " " + std::to_string(flags));
}
