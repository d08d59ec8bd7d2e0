#pragma once
// Host double for tests: keeps every call as one line of text, and can be
// told to fail calls by method name.
#include <set>
#include <string>
#include <vector>

#include "bridge/HostCalls.h"

class RecordingHostCalls : public HostCalls {
public:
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

    // Calls like "execInAppPurchase velune_dia_480", arguments separated by spaces.
    std::vector<std::string> calls;
    std::set<std::string> failing;  // method names that fail
    std::int64_t lastCallbackAddress = 0;

    bool called(const std::string& prefix) const;

private:
    bool record(const std::string& method, const std::string& args);
};
