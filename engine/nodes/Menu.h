#pragma once
// A layer of buttons (MenuItem children) that takes touches like a phone
// button: while in the running scene it is registered with the touch
// dispatcher at the default button priority (-128, settable), swallowing.
// It claims a touch that begins on an enabled, visible item when the menu
// and all its ancestors are visible and the point is not clipped away by a
// scroll view above it. The claimed item shows its selected image; the
// finger leaving it unselects it, coming back (or onto another item of the
// menu) selects again; lifting the finger on a selected item activates it.
// A cancelled touch activates nothing. Inside a scroll view, a finger that
// moves further than a tap gives the touch up to the nearest scroll view
// (unselecting the item), so a drag that starts on a button scrolls the list.
//
// Like every layer, a menu spans the window with its lower-left corner at
// its position, and items are placed in its space. createFitted() makes the
// menu of a single button: the menu is sized like the picture and its anchor
// counts for its position, and the picture is centred on the menu's
// lower-left corner (the point the game's button coordinates name).
#include <initializer_list>

#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/MenuItem.h"
#include "engine/scene/Scene.h"

namespace engine {

class Menu : public Layer, public TouchDelegate {
public:
    static RefPtr<Menu> create();
    static RefPtr<Menu> create(std::initializer_list<MenuItem*> items);
    // One item; the menu takes the item's size, its anchor (0.5, 0.5) counts
    // for the position, and the item is centred on the menu's lower-left
    // corner (also after a later setContentSize).
    static RefPtr<Menu> createFitted(MenuItem* item);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Registers again at the new priority when running.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return priority_; }
    // The item under a finger now (selected), if any.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    // Opacity and tint reach the items.
    bool supportsOpacity() const override { return true; }
    bool supportsColor() const override { return true; }
    void setOpacity(std::uint8_t opacity) override;
    void setColor(Color3B color) override;

    void setContentSize(Size size) override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(Touch& touch) override;
    void onTouchMoved(Touch& touch) override;
    void onTouchEnded(Touch& touch) override;
    void onTouchCancelled(Touch& touch) override;

protected:
    Menu() = default;

private:
    bool canBeTouchedAt(Vec2 world) const;
    // Hands the touch to the enclosing scroll view once it is a drag; true when it did.
    bool giveUpToScrollView(Touch& touch);
    MenuItem* itemAt(Vec2 world) const;
    void select(MenuItem* item);
    void stopTracking();

    int priority_ = TouchDispatcher::kDefaultButtonPriority;
    bool enabled_ = true;
    bool fitted_ = false;
    bool tracking_ = false;
    int touchId_ = 0;
    RefPtr<MenuItem> selectedItem_;
};

}  // namespace engine
