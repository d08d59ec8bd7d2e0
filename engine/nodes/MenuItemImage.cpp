/*
 * Builds a menu item from asset paths by loading a Sprite for each slot; an empty selected or
 * disabled path leaves its slot without a node, while the normal path is loaded in any case.
 */
#include "engine/nodes/MenuItemImage.h"

#include "engine/nodes/Sprite.h"

namespace engine {

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalPath, const std::string& selectedPath,
                                            const std::string& disabledPath, Callback callback) {
    RefPtr<MenuItemImage> item(new MenuItemImage());
    if (!item->init()) return nullptr;
    item->setCallback(std::move(callback));
    item->setNormalImage(Sprite::create(normalPath));
    if (!selectedPath.empty()) item->setSelectedImage(Sprite::create(selectedPath));
    if (!disabledPath.empty()) item->setDisabledImage(Sprite::create(disabledPath));
    return item;
}

}  // namespace engine
