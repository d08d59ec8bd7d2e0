#pragma once
// A menu item drawn by pictures: the normal image, the selected (pressed)
// image and the disabled image, each any drawing node (usually a Sprite).
// Only the image of the current state shows; without a selected or disabled
// image the normal one stands in. The content size is the normal image's.
//
// Tint and opacity reach the images: the item's colour multiplies each
// image's own colour as it was when the image was set (so a pressed image
// tinted (166, 166, 166) keeps its tint under an item tint), and the item's
// opacity becomes theirs. After giving an image another picture, set it
// again (setNormalImage with the same node) so the item takes its new size.
#include "engine/nodes/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
public:
    static RefPtr<MenuItemSprite> create(const RefPtr<Node>& normal, const RefPtr<Node>& selected, const RefPtr<Node>& disabled = nullptr,
                                         Callback callback = {});

    void setNormalImage(const RefPtr<Node>& image);
    void setSelectedImage(const RefPtr<Node>& image);
    void setDisabledImage(const RefPtr<Node>& image);
    Node* getNormalImage() const { return normal_.node.get(); }
    Node* getSelectedImage() const { return selected_.node.get(); }
    Node* getDisabledImage() const { return disabled_.node.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

    bool supportsOpacity() const override { return true; }
    bool supportsColor() const override { return true; }
    void setOpacity(std::uint8_t opacity) override;
    void setColor(Color3B color) override;

protected:
    MenuItemSprite() = default;

private:
    struct Slot {
        RefPtr<Node> node;
        Color3B ownColor;
    };
    void replace(Slot& slot, Node* image);
    void applyLook(Slot& slot);
    void updateVisibility();

    Slot normal_, selected_, disabled_;
};

}  // namespace engine
