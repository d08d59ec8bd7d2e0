#pragma once
// A menu item of pictures named by asset paths (normal, selected, disabled).
// An empty path leaves that image out (the normal one stands in).
#include <string>

#include "engine/nodes/MenuItemSprite.h"

namespace engine {

class MenuItemImage : public MenuItemSprite {
public:
    static RefPtr<MenuItemImage> create(const std::string& normalPath, const std::string& selectedPath,
                                        const std::string& disabledPath, Callback callback);
    static RefPtr<MenuItemImage> create(const std::string& normalPath, const std::string& selectedPath,
                                        Callback callback) {
        return create(normalPath, selectedPath, "", std::move(callback));
    }

protected:
    MenuItemImage() = default;
};

}  // namespace engine
