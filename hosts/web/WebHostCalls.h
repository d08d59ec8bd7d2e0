#pragma once
// The host app of the browser build: the desktop's stand-in answers the
// store (prices and purchases, a few frames later); the browser opens the
// outside addresses in a new tab, shows a web view as a link over its place
// on the canvas, and posts through the page's share sheet where the browser
// has one (the post completes when the player shares). Without one the
// stand-in's answer stands.
#include "hosts/desktop/DesktopHostCalls.h"

class WebHostCalls : public DesktopHostCalls {
public:
    bool execOpenURL(const std::string& url) override;
    std::optional<int> drawWebView(const std::string& url, int slot, int x, int yFromTop, int width,
                                   int height) override;
    bool hiddenWebView(int slot, int hidden) override;
    bool removeWebView(int slot) override;
    bool execOpenSpecialTweet(const std::string& text, const std::string& picturePath, const std::string& url,
                              int flags) override;

    // The share sheet's outcome (the page calls it).
    static void shareEnded(bool shared);
};
