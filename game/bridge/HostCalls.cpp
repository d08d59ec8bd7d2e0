/*
 * Holds the one installed host and hands it out through current(). The slot is filled on demand:
 * while it is empty, the next current() creates a silent host, so callers need no null check.
 */
#include "bridge/HostCalls.h"

namespace {

// Accepts every call and does nothing: the state before a host is installed.
class SilentHostCalls : public HostCalls {
public:
    bool execInAppPurchase(const std::string&) override { return true; }
    bool getPurchaseItemInfoListAsync(const std::string&) override { return true; }
    bool setCallBackObj(std::int64_t) override { return true; }
    bool execOpenURL(const std::string&) override { return true; }
    // Answers with the slot asked for, because an empty optional would count as a failed call.
    std::optional<int> drawWebView(const std::string&, int slot, int, int, int, int) override { return slot; }
    bool hiddenWebView(int, int) override { return true; }
    bool removeWebView(int) override { return true; }
    bool execOpenSpecialTweet(const std::string&, const std::string&, const std::string&, int) override {
        return true;
    }
};

std::unique_ptr<HostCalls>& slot() {
    static std::unique_ptr<HostCalls> host;
    return host;
}

}  // namespace

HostCalls& HostCalls::current() {
    auto& h = slot();
    if (!h) h = std::make_unique<SilentHostCalls>();
    return *h;
}

// Destroys the previous host, so a reference kept from current() must not be used afterwards.
void HostCalls::install(std::unique_ptr<HostCalls> host) { slot() = std::move(host); }

void HostCalls::reset() { slot().reset(); }
