/*
 * Builds the parts that the shop's dialogs are laid out from. Each builder creates a node, sizes
 * and places it, adds it as a child and returns a plain pointer for further set-up. The view's
 * child list keeps the node alive once the local reference ends, so a returned pointer is good
 * only while the node stays in the tree.
 */
#include "shop/ShopModalView.h"

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;

engine::Sprite* ShopModalView::addWindow(float w, float h, float x, float y) {
    RefPtr<engine::Sprite> window = engine::Sprite::create(kWindowImage);
    ViewHelper::setScale(window, w, h);
    ViewHelper::setCenterAsHalfAnchor(window, x, y);
    addChild(window);
    return window;
}

engine::Sprite* ShopModalView::addPicture(const std::string& path, float w, float h, float x, float y, int tag) {
    RefPtr<engine::Sprite> picture = engine::Sprite::create(path);
    ViewHelper::setScale(picture, w, h);
    ViewHelper::setOrigin(picture, x, y);
    addChild(picture, 0, tag);
    return picture;
}

engine::Menu* ShopModalView::addButton(const std::string& path, std::function<void()> onTap, float x, float y,
                                       bool centred, float w, float h, int itemTag) {
    // The tapped node is dropped, so a handler that needs its button has to find it another way,
    // such as by tag.
    RefPtr<engine::Menu> button =
        ViewHelper::createImageButtonAsSingle(path, [onTap = std::move(onTap)](engine::Node*) { onTap(); });
    if (!button) return nullptr;
    // The tag goes to the item inside the menu, not to the menu returned; callers tag that
    // themselves. -1 leaves the item untagged.
    if (itemTag != -1 && !button->getChildren().empty()) button->getChildren().front()->setTag(itemTag);
    // Both sizes must be positive: a width of 100 with a height of 0 leaves the picture unscaled.
    if (w > 0 && h > 0) ViewHelper::setScale(button, w, h);
    if (centred)
        ViewHelper::setCenter(button, x, y);
    else
        ViewHelper::setOrigin(button, x, y);
    addChild(button);
    return button;
}

engine::LabelBMFont* ShopModalView::addBMLabel(const std::string& text, engine::Color3B colour, float scale, float x,
                                               float y, const std::string& font) {
    RefPtr<engine::LabelBMFont> label = ViewHelper::createBMLabel(text, font, colour, scale);
    // Null tells the caller that no label was added, so results are tested before use. Dialogs
    // that centre a label pass 0, 0 and place it again afterwards.
    if (!label) return nullptr;
    ViewHelper::setOrigin(label, x, y);
    addChild(label);
    return label;
}

engine::LabelTTF* ShopModalView::addTextLabel(const std::string& text, int fontIndex, engine::Color3B colour,
                                              float size, float x, float y) {
    RefPtr<engine::LabelTTF> label = ViewHelper::createTextLabel(text, fontIndex, colour, size);
    if (!label) return nullptr;
    ViewHelper::setCenterAsHalfAnchor(label, x, y);
    addChild(label);
    return label;
}
