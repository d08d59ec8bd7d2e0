/*
 * Holds up to three image nodes as children of the item and makes one of them visible. The image
 * setters swap nodes through replace(), and the state changes call the base class first, because
 * updateVisibility() reads the state back from it. Colour and opacity are stored on the item and
 * passed to the filled slots by applyLook().
 */
#include "engine/nodes/MenuItemSprite.h"

namespace engine {

RefPtr<MenuItemSprite> MenuItemSprite::create(const RefPtr<Node>& normal, const RefPtr<Node>& selected, const RefPtr<Node>& disabled,
                                              Callback callback) {
    RefPtr<MenuItemSprite> item(new MenuItemSprite());
    if (!item->init()) return nullptr;
    item->setCallback(std::move(callback));
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    return item;
}

void MenuItemSprite::replace(Slot& slot, Node* image) {
    // Setting the same node again must not read its colour anew: it already carries the item's
    // tint, which would then be multiplied in twice.
    if (slot.node == image) return;
    if (slot.node) removeChild(slot.node, true);
    slot.node = image;
    if (!image) return;
    if (image->getParent()) image->removeFromParentAndCleanup(false);
    slot.ownColor = image->getColor();
    image->setAnchorPoint({0, 0});
    image->setPosition(0, 0);
    addChild(image);
    applyLook(slot);
}

void MenuItemSprite::applyLook(Slot& slot) {
    if (!slot.node) return;
    Color3B c = color_;
    Color3B own = slot.ownColor;
    // An own channel of 166 under an item channel of 128 gives 166 * 128 / 255 = 83; an item
    // channel of 255 leaves the own value unchanged.
    slot.node->setColor({std::uint8_t(own.r * c.r / 255), std::uint8_t(own.g * c.g / 255),
                         std::uint8_t(own.b * c.b / 255)});
    slot.node->setOpacity(opacity_);
}

void MenuItemSprite::setNormalImage(const RefPtr<Node>& image) {
    replace(normal_, image);
    // A null image leaves the content size as it was.
    if (image) setContentSize(image->getContentSize());
    updateVisibility();
}

void MenuItemSprite::setSelectedImage(const RefPtr<Node>& image) {
    replace(selected_, image);
    updateVisibility();
}

void MenuItemSprite::setDisabledImage(const RefPtr<Node>& image) {
    replace(disabled_, image);
    updateVisibility();
}

void MenuItemSprite::updateVisibility() {
    Node* shown = normal_.node.get();
    // A disabled item without a disabled image shows the normal one even while selected, since the
    // second branch asks for an enabled item.
    if (!isEnabled() && disabled_.node)
        shown = disabled_.node.get();
    else if (isEnabled() && isSelected() && selected_.node)
        shown = selected_.node.get();
    for (Node* n : {normal_.node.get(), selected_.node.get(), disabled_.node.get()})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateVisibility();
}

void MenuItemSprite::setOpacity(std::uint8_t opacity) {
    opacity_ = opacity;
    for (Slot* slot : {&normal_, &selected_, &disabled_}) applyLook(*slot);
}

void MenuItemSprite::setColor(Color3B color) {
    color_ = color;
    for (Slot* slot : {&normal_, &selected_, &disabled_}) applyLook(*slot);
}

}  // namespace engine
