#pragma once
// The calls the game makes into its host app (the Android activity, or a
// stand-in on desktop and in tests). Each returns false when the host could
// not take the call (a missing method, an exception on the host side); the
// bridge classes log the failure and carry on.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class HostCalls {
public:
    virtual ~HostCalls() = default;

    virtual bool execInAppPurchase(const std::string& storeProductId) = 0;
    virtual bool getPurchaseItemInfoListAsync(const std::string& productIdsJoinedByAt) = 0;
    virtual bool setCallBackObj(std::int64_t callbackAddress) = 0;
    virtual bool execOpenURL(const std::string& url) = 0;
    // The host's answer, or nothing when the call failed.
    virtual std::optional<int> drawWebView(const std::string& url, int slot, int x, int yFromTop, int width,
                                           int height) = 0;
    virtual bool hiddenWebView(int slot, int hidden) = 0;
    virtual bool removeWebView(int slot) = 0;
    virtual bool execOpenSpecialTweet(const std::string& text, const std::string& picturePath,
                                      const std::string& url, int flags) = 0;

    // The installed host; a silent one that accepts every call until a host
    // installs its own.
    static HostCalls& current();
    static void install(std::unique_ptr<HostCalls> host);
    static void reset();
};
