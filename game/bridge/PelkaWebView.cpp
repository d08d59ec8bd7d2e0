/*
 * Drives one host web view, remembering the slot given to drawWebView() so that later hide and
 * remove calls name the same view. Before the first draw those calls go out with slot -1.
 */
#include "bridge/PelkaWebView.h"

#include "bridge/HostCalls.h"
#include "engine/base/Log.h"

engine::RefPtr<PelkaWebView> PelkaWebView::create() { return engine::RefPtr<PelkaWebView>(new PelkaWebView()); }

void PelkaWebView::execOpenURL(const std::string& url) { HostCalls::current().execOpenURL(url); }

void PelkaWebView::drawWebView(const std::string& url, int slot, float x, float yFromTop, float width, float height) {
    // Set before the host answers, so after a failed call it still holds the slot last asked for.
    slot_ = slot;
    auto answer = HostCalls::current().drawWebView(url, slot, static_cast<int>(x), static_cast<int>(yFromTop),
                                                   static_cast<int>(width), static_cast<int>(height));
    if (!answer) {
        engine::log("drawWebView_fail");
        return;
    }
    engine::log("Draw WebView as Slot %d", slot);
}

void PelkaWebView::hiddenWebView(int hidden) {
    hidden_ = hidden;
    if (!HostCalls::current().hiddenWebView(slot_, hidden)) engine::log("hiddenWebView_fail");
}

// The slot number stays remembered after the removal.
void PelkaWebView::removeWebView() {
    if (!HostCalls::current().removeWebView(slot_)) {
        engine::log("failed to call removeWebView");
        return;
    }
    engine::log("Remove WebView as Slot %d", slot_);
}
