/*
 * Follows one touch at a time from begin to end and maps it to the item under the finger.
 * onTouchBegan() starts tracking, moves change the selection, and the end, a cancel or a hand-over
 * to a scroll view all pass through stopTracking(). While tracking, the selected item may be null,
 * which means the finger is off the items. Registration with the dispatcher lasts from onEnter()
 * to onExit().
 */
#include "engine/nodes/Menu.h"

#include <cmath>

#include "engine/input/Touch.h"
#include "engine/nodes/ScrollView.h"
#include "engine/scene/Director.h"

namespace engine {

RefPtr<Menu> Menu::create() {
    RefPtr<Menu> menu(new Menu());
    return menu->init() ? menu : nullptr;
}

RefPtr<Menu> Menu::create(std::initializer_list<MenuItem*> items) {
    RefPtr<Menu> menu = create();
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

RefPtr<Menu> Menu::createFitted(MenuItem* item) {
    RefPtr<Menu> menu = create();
    if (!item) return menu;
    menu->ignoreAnchorPointForPosition(false);
    menu->setAnchorPoint({0.5f, 0.5f});
    item->setAnchorPoint({0.5f, 0.5f});
    menu->addChild(item);
    // Must be set before the size, because setContentSize() moves the item to (0, 0) only for a
    // fitted menu.
    menu->fitted_ = true;
    menu->setContentSize(item->getContentSize());
    return menu;
}

void Menu::setContentSize(Size size) {
    Layer::setContentSize(size);
    if (!fitted_) return;
    for (auto& child : getChildren())
        if (dynamic_cast<MenuItem*>(child.get())) child->setPosition(0, 0);
}

void Menu::setTouchPriority(int priority) {
    if (priority == priority_) return;
    priority_ = priority;
    // A menu that is not running just stores the priority; onEnter() registers with it later.
    if (isRunning()) {
        auto& dispatcher = Director::instance().touchDispatcher();
        dispatcher.removeDelegate(this);
        dispatcher.addTargetedDelegate(this, priority_, true);
    }
}

void Menu::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
    for (auto& child : getChildren())
        if (child->supportsOpacity()) child->setOpacity(opacity);
}

void Menu::setColor(Color3B color) {
    color_ = color;
    for (auto& child : getChildren())
        if (child->supportsColor()) child->setColor(color);
}

void Menu::onEnter() {
    Layer::onEnter();
    Director::instance().touchDispatcher().addTargetedDelegate(this, priority_, true);
}

void Menu::onExit() {
    // Unselects the item first, so that it does not keep its selected look when the menu leaves in
    // the middle of a touch.
    stopTracking();
    Director::instance().touchDispatcher().removeDelegate(this);
    Layer::onExit();
}

// Visibility is checked from the menu up to the root. Clipping is checked against every scroll
// view above it, so with nested views the point must lie inside each one that clips.
bool Menu::canBeTouchedAt(Vec2 world) const {
    if (!enabled_ || !isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    for (const Node* n = getParent(); n; n = n->getParent()) {
        auto* scroll = dynamic_cast<const ScrollView*>(n);
        if (scroll && scroll->isClippingToBounds() && !scroll->containsWorldPoint(world)) return false;
    }
    return true;
}

MenuItem* Menu::itemAt(Vec2 world) const {
    const auto& children = getChildren();
    // Searched from the last child back, so where items overlap the later one wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Moves within the same item stop here, so selected() is not repeated for each move.
    if (selectedItem_.get() == item) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (item) item->selected();
}

void Menu::stopTracking() {
    select(nullptr);
    tracking_ = false;
}

bool Menu::onTouchBegan(Touch& touch) {
    if (tracking_) return false;  // one finger at a time
    Vec2 world = touch.getLocation();
    if (!canBeTouchedAt(world)) return false;
    MenuItem* item = itemAt(world);
    if (!item) return false;
    tracking_ = true;
    touchId_ = touch.id;
    select(item);
    return true;
}

bool Menu::giveUpToScrollView(Touch& touch) {
    ScrollView* scroll = nullptr;
    // Only the nearest scroll view is considered; if its touches are disabled, the search does not
    // go on to an outer one.
    for (Node* n = getParent(); n && !scroll; n = n->getParent()) scroll = dynamic_cast<ScrollView*>(n);
    if (!scroll || !scroll->isTouchEnabled()) return false;
    Vec2 moved = touch.getLocation() - touch.getStartLocation();
    // Straight-line distance from the start: a move of (3, 4) counts as 5. A distance equal to the
    // slop still belongs to the button.
    if (std::hypot(moved.x, moved.y) <= ScrollView::tapSlop()) return false;
    // The view takes the touch as if it had begun where the finger went down.
    Touch start = touch;
    start.locationInView = start.previousLocationInView = touch.startLocationInView;
    RefPtr<Node> hold(scroll);
    // The view must accept the touch before the claim moves. If the dispatcher then refuses, the
    // view's touch is cancelled again and the menu goes on tracking.
    if (!scroll->onTouchBegan(start)) return false;
    if (!Director::instance().touchDispatcher().handOver(touch.id, this, scroll)) {
        scroll->onTouchCancelled(start);
        return false;
    }
    // The current move was delivered to the menu, so it is passed on by hand; otherwise the view
    // would miss the distance covered until the next move.
    stopTracking();
    scroll->onTouchMoved(touch);
    return true;
}

void Menu::onTouchMoved(Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    RefPtr<Menu> hold(this);
    if (giveUpToScrollView(touch)) return;
    // Off all items this selects null but tracking continues, so the finger can come back.
    select(itemAt(touch.getLocation()));
}

void Menu::onTouchEnded(Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    RefPtr<Menu> hold(this);  // activation may remove the menu
    RefPtr<MenuItem> item = itemAt(touch.getLocation());
    // The item under the lifted finger must already be the selected one, so lifting over another
    // item without a move onto it activates nothing. A menu disabled during the touch does not
    // activate either.
    bool activate = item && item.get() == selectedItem_.get() && enabled_;
    // Reset before the call-back runs, so it finds the menu idle; the local reference keeps the
    // item alive after the selection is dropped.
    stopTracking();
    if (activate) item->activate();
}

void Menu::onTouchCancelled(Touch& touch) {
    if (!tracking_ || touch.id != touchId_) return;
    stopTracking();
}

}  // namespace engine
