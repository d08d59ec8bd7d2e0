#pragma once
// A material's picture with its stock (and, in the creation scene, its
// level), in one of the sizes of the views that show materials: the field,
// the creation scene, the product detail, the product table cells, the
// shop and the material purchase dialog. Created with create(material
// type, icon type), or with the parameter record {"materialType": 1..4,
// "iconType": one of the kIconType values}.
//
// Children by tag: kPictureTag the picture (S x S design units),
// kLevelLabelTag the level "LV%d", kCountLabelTag the stock; the icon types
// without labels have no such children. Anchor (0, 1), content S x S.
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "ui/AlphaLayer.h"

namespace engine {
class LabelBMFont;
class Sprite;
}  // namespace engine

class MaterialTypeIcon : public AlphaLayer {
public:
    static constexpr int kPictureTag = 10024;
    static constexpr int kLevelLabelTag = 10025;
    static constexpr int kCountLabelTag = 10026;

    static constexpr int kIconTypeField = 0;           // S 30, count label
    static constexpr int kIconTypeCreation = 1;        // S 50, level and count labels
    static constexpr int kIconTypeProductDetail = 3;   // S 30, no label
    static constexpr int kIconTypeProductCell = 4;     // S 27, no label
    static constexpr int kIconTypeShop = 6;            // S 20, count label
    static constexpr int kIconTypePurchase = 7;        // S 50, no label

    static constexpr float kFlashSeconds = 0.2f;
    static constexpr const char* kFontFile = "app_fonts/score_font.fnt";

    // Nothing for a material type outside 1..4 (one log line); an unknown
    // icon type draws like the field's icon without its label.
    static engine::RefPtr<MaterialTypeIcon> create(int materialType, int iconType);
    static engine::RefPtr<MaterialTypeIcon> createWithParam(const engine::Value& record);

    // The count label, if any, shows the stored stock of the type.
    void reDraw();
    // The level label, if any, shows "LV%d" of the current level.
    void reDrawLv();
    // Picture and count label red, white again 0.2 s later.
    void flashEffect();
    void onFlashFinish();
    // Tints the picture.
    void setIconColor(engine::Color3B colour);

    int getMaterialType() const { return materialType_; }
    int getIconType() const { return iconType_; }
    // The icon's side in design units.
    float getIconSize() const { return iconSize_; }

protected:
    MaterialTypeIcon() = default;
    bool initWithParam(const engine::Value& record);

private:
    engine::Sprite* picture() const;
    engine::LabelBMFont* countLabel() const;
    engine::LabelBMFont* levelLabel() const;
    void addCountLabel(float scale, float x, float y);

    int materialType_ = 0;
    int iconType_ = 0;
    float iconSize_ = 30;
    int shownCount_ = -1;  // what the count label shows, so reDraw only relays out on change
    int shownLevel_ = -1;
};
