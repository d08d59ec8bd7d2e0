/*
 * Passes the game's requests for links, web views and sharing to the page through small JavaScript
 * functions. The web view calls go to the desktop class first and then to the page, so both follow
 * the same slot. Sharing runs in two stages: one call starts the page's share sheet, and the page
 * later reports the outcome through the exported C function, which is where a finished post gets
 * recorded.
 */
#include "hosts/web/WebHostCalls.h"

#include <emscripten.h>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/services/Platform.h"

namespace {

// The page (page.js) owns the tabs, links and share sheet: window.veluneHost.
EM_JS(void, velune_host_open, (const char* url), { window.veluneHost.open(UTF8ToString(url)); });

// The place as shares of the game frame's width and height, from its top left.
EM_JS(void, velune_host_web_view, (int slot, const char* url, double x, double y, double width, double height), {
    window.veluneHost.webView(slot, UTF8ToString(url), x, y, width, height);
});

// what: 0 shown, 1 hidden, 2 removed.
EM_JS(void, velune_host_web_view_state, (int slot, int what), { window.veluneHost.webViewState(slot, what); });

// 1 when the page has a share sheet and started it.
EM_JS(int, velune_host_share, (const char* text, const char* url), {
    return window.veluneHost.share(UTF8ToString(text), UTF8ToString(url)) ? 1 : 0;
});

}  // namespace

// C linkage gives the page a fixed name to call, and the keep-alive mark stops the linker from
// dropping a function that no C++ code calls.
extern "C" EMSCRIPTEN_KEEPALIVE void velune_share_ended(int shared) { WebHostCalls::shareEnded(shared != 0); }

bool WebHostCalls::execOpenURL(const std::string& url) {
    engine::log("host: execOpenURL %s (a new tab)", url.c_str());
    velune_host_open(url.c_str());
    return true;
}

std::optional<int> WebHostCalls::drawWebView(const std::string& url, int slot, int x, int yFromTop, int width,
                                             int height) {
    DesktopHostCalls::drawWebView(url, slot, x, yFromTop, width, height);
    const engine::Size frame = engine::Director::instance().winSizeInPixels();
    // The page gets shares, not pixels, so the place holds at whatever size the canvas is shown: x
    // 160 in a frame 640 wide becomes 0.25. A frame without a size would divide by zero, so the
    // page is then told nothing, though the slot is still returned.
    if (frame.width > 0 && frame.height > 0)
        velune_host_web_view(slot, url.c_str(), x / frame.width, yFromTop / frame.height, width / frame.width,
                             height / frame.height);
    return slot;
}

bool WebHostCalls::hiddenWebView(int slot, int hidden) {
    DesktopHostCalls::hiddenWebView(slot, hidden);
    velune_host_web_view_state(slot, hidden ? 1 : 0);
    return true;
}

bool WebHostCalls::removeWebView(int slot) {
    DesktopHostCalls::removeWebView(slot);
    velune_host_web_view_state(slot, 2);
    return true;
}

bool WebHostCalls::execOpenSpecialTweet(const std::string& text, const std::string& picturePath,
                                        const std::string& url, int flags) {
    // True here means only that the sheet opened; the post counts once shareEnded hears of it. The
    // picture is not handed to the page, only to the desktop class when there is no sheet.
    if (velune_host_share(text.c_str(), url.c_str())) {
        engine::log("host: execOpenSpecialTweet \"%s\" %s %d, through the share sheet", text.c_str(), url.c_str(),
                    flags);
        return true;
    }
    return DesktopHostCalls::execOpenSpecialTweet(text, picturePath, url, flags);
}

void WebHostCalls::shareEnded(bool shared) {
    // A cancelled share leaves the stored key as it was.
    if (!shared) {
        engine::log("host: the share was cancelled");
        return;
    }
    engine::log("host: post completed, %s = 1", kBoostDoneKey);
    engine::Platform::settings().setInt(kBoostDoneKey, 1);
}
