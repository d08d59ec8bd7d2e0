#pragma once
// A web view the host shows over the game, by slot number. Remembers its
// slot and its last hidden state (both -1 until set).
#include <string>

#include "engine/base/Ref.h"

class PelkaWebView : public engine::Ref {
public:
    static engine::RefPtr<PelkaWebView> create();

    // Opens the browser of the host.
    static void execOpenURL(const std::string& url);

    // Position in points with y counted from the top; sizes truncated.
    void drawWebView(const std::string& url, int slot, float x, float yFromTop, float width, float height);
    // 1 hides, 0 shows.
    void hiddenWebView(int hidden);
    void removeWebView();

    int getSlot() const { return slot_; }
    int getHidden() const { return hidden_; }

private:
    PelkaWebView() = default;
    int slot_ = -1;
    int hidden_ = -1;
};
