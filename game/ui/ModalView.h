#pragma once
// The base of every dialog that holds the whole screen: while it is open it
// claims every touch (swallowing), so nothing below it reacts. Its own
// buttons still work: menus register when they enter the stage, after the
// dialog, and the dispatcher asks the latest of equal priorities first.
//
// A dialog closes once, through closeModal(): it stops claiming touches,
// lets its listener know (the report it passes) and takes itself off its
// parent, held meanwhile so the listener may drop its last reference. Off
// the stage by any other way (a scene change) it stops claiming touches too.
// A dialog itself only says what it shows and what its buttons send.
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/input/TouchDelegate.h"
#include "ui/AlphaLayer.h"
#include "ui/PelkaCallBack.h"

class ModalView : public AlphaLayer, public engine::TouchDelegate {
public:
    static constexpr int kTouchPriority = -128;

    // Claims the touch; a dialog that reacts to taps anywhere overrides it.
    bool onTouchBegan(engine::Touch& touch) override;
    void onEnter() override;
    void onExit() override;

    // Stops claiming touches (closeModal does it too).
    void unregisterTouch();
    bool isTouchRegistered() const;
    bool isClosed() const { return closed_; }

protected:
    // When the claim starts: at the dialog's creation, or each time it
    // enters the stage (until it closes).
    enum class Claim { FromCreation, WhileOnStage };
    // Who takes the closed dialog off its parent: itself, or the listener
    // its report goes to.
    enum class Removal { Self, ByListener };

    ModalView() = default;
    // AlphaLayer set-up and the touch claim at `priority`.
    bool initModal(int priority = kTouchPriority, Claim claim = Claim::FromCreation);

    // Marks the dialog closed, stops claiming touches, runs `report` and
    // removes the dialog (unless the listener does). False, doing nothing,
    // when the dialog was closed already.
    bool closeModal(const std::function<void()>& report = nullptr, Removal removal = Removal::Self);
    // The same, the report being `event` with `object` to `listener` (if any).
    bool closeModal(PelkaCallBack* listener, const std::string& event, const engine::Value& object = engine::Value(),
                    Removal removal = Removal::Self);

    // The end of a dialog's create function: the view when its init
    // succeeded; else nothing, and the claim a half-done init took let go.
    template <class View>
    static engine::RefPtr<View> keepIfInitialised(engine::RefPtr<View> view, bool initialised) {
        if (initialised) return view;
        view->unregisterTouch();
        return nullptr;
    }

private:
    void registerTouch();

    int priority_ = kTouchPriority;
    Claim claim_ = Claim::FromCreation;
    bool closed_ = false;
};
