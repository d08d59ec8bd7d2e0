/*
 * Builds an icon from a small parameter record and keeps its labels in step with the stored stock
 * and level. Both create functions end in initWithParam, which checks the record, fixes the side
 * length, then adds the picture and the labels the icon type calls for. Later calls find these
 * children again by tag, so an icon without a label skips that label's work. The redraw methods
 * compare the stored value with the one last shown and touch the label only on a difference.
 */
#include "ui/MaterialTypeIcon.h"

#include <string>

#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;
using engine::Value;

namespace {

constexpr engine::Color3B kFlashColour{255, 0, 0};
constexpr engine::Color3B kNoLevelColour{255, 128, 128};

// The field type has no case of its own: it takes the default of 30, as does an unknown type.
float iconSizeOf(int iconType) {
    switch (iconType) {
        case MaterialTypeIcon::kIconTypeCreation: return 50;
        case MaterialTypeIcon::kIconTypeProductDetail: return 30;
        case MaterialTypeIcon::kIconTypeProductCell: return 27;
        case MaterialTypeIcon::kIconTypeShop: return 20;
        case MaterialTypeIcon::kIconTypePurchase: return 50;
        default: return 30;
    }
}

}  // namespace

// Packs both numbers into a record so that this way and createWithParam share one set of checks.
RefPtr<MaterialTypeIcon> MaterialTypeIcon::create(int materialType, int iconType) {
    Value record = Value::dictionary();
    record.set("materialType", materialType);
    record.set("iconType", iconType);
    return createWithParam(record);
}

RefPtr<MaterialTypeIcon> MaterialTypeIcon::createWithParam(const Value& record) {
    RefPtr<MaterialTypeIcon> icon(new MaterialTypeIcon());
    return icon->initWithParam(record) ? icon : nullptr;
}

bool MaterialTypeIcon::initWithParam(const Value& record) {
    if (!AlphaLayer::init()) return false;
    materialType_ = record.get("materialType").asInt(0);
    iconType_ = record.get("iconType").asInt(0);
    // A record without "materialType" reads as 0 and is refused here, before any child is made;
    // createWithParam then returns null. A missing "iconType" also reads as 0, but that is the
    // field type, so such an icon gets a count label.
    if (materialType_ < 1 || materialType_ > PelkaGlobalData::kMaterialTypeCount) {
        engine::log("MaterialTypeIcon: material type %d is not one of 1 to 4", materialType_);
        return false;
    }
    iconSize_ = iconSizeOf(iconType_);
    const float s = iconSize_;
    ViewHelper::setContentSize(this, s, s);

    RefPtr<engine::Sprite> image = engine::Sprite::create(PelkaGlobalData::getMaterialTypeImageName(materialType_));
    ViewHelper::setScale(image, s, s);
    // With s = 50 the creation picture's origin is (0, 45); with s = 30 the product detail's is
    // (2, 30). The other types keep the position the picture already has.
    if (iconType_ == kIconTypeCreation) {
        ViewHelper::setOrigin(image, 0, s - 5);
    } else if (iconType_ == kIconTypeProductDetail) {
        ViewHelper::setOrigin(image, 2, s);
    }
    addChild(image, 0, kPictureTag);

    switch (iconType_) {
        case kIconTypeField: addCountLabel(1.0f, 10, -5); break;
        case kIconTypeShop: addCountLabel(0.7f, 10, -5); break;
        case kIconTypeCreation: {
            // Level 0 is drawn in the pale red, any other level in white. With s = 50 the level
            // label is centred at (15, 35) and the count label at (40, 10).
            int level = PelkaGlobalData::checkArchive(materialType_);
            engine::Color3B colour = level == 0 ? kNoLevelColour : engine::Color3B::white();
            RefPtr<engine::LabelBMFont> lv = ViewHelper::createBMLabel("LV" + std::to_string(level), kFontFile, colour, 0.9f);
            ViewHelper::setCenterAsHalfAnchor(lv, 15, s - 15);
            addChild(lv, 1, kLevelLabelTag);
            // Remembering the level here lets the first reDrawLv return early if nothing has
            // changed.
            shownLevel_ = level;
            addCountLabel(0.9f, s / 2 + 15, s - 40);
            break;
        }
        default: break;
    }
    return true;
}

void MaterialTypeIcon::addCountLabel(float scale, float x, float y) {
    RefPtr<engine::LabelBMFont> count = ViewHelper::createBMLabel("残", kFontFile, engine::Color3B::white(), scale);
    ViewHelper::setCenterAsHalfAnchor(count, x, y);
    // The label must be a child before reDraw runs, since reDraw looks it up by tag. shownCount_
    // starts at -1, so even a stock of 0 counts as a change and replaces the starting text.
    addChild(count, 1, kCountLabelTag);
    reDraw();
}

// Null when there is no such child or it is of another class; callers test for it.
engine::Sprite* MaterialTypeIcon::picture() const { return dynamic_cast<engine::Sprite*>(getChildByTag(kPictureTag)); }

engine::LabelBMFont* MaterialTypeIcon::countLabel() const {
    return dynamic_cast<engine::LabelBMFont*>(getChildByTag(kCountLabelTag));
}

engine::LabelBMFont* MaterialTypeIcon::levelLabel() const {
    return dynamic_cast<engine::LabelBMFont*>(getChildByTag(kLevelLabelTag));
}

void MaterialTypeIcon::reDraw() {
    engine::LabelBMFont* label = countLabel();
    if (!label) return;
    int stock = PelkaUtil::getIntValueUserDefault(SettingsKeys::numbered(SettingsKeys::kMaterialStocks, materialType_));
    if (stock == shownCount_) return;
    shownCount_ = stock;
    label->setString(std::to_string(stock));
}

void MaterialTypeIcon::reDrawLv() {
    engine::LabelBMFont* label = levelLabel();
    if (!label) return;
    int level = PelkaGlobalData::checkArchive(materialType_);
    if (level == shownLevel_) return;
    shownLevel_ = level;
    label->setString("LV" + std::to_string(level));
    // The colour is set along with the text, as a move from level 0 to 1 must also turn the label
    // white.
    label->setColor(level == 0 ? kNoLevelColour : engine::Color3B::white());
}

void MaterialTypeIcon::flashEffect() {
    if (engine::Sprite* image = picture()) image->setColor(kFlashColour);
    if (engine::LabelBMFont* label = countLabel()) label->setColor(kFlashColour);
    // A second flash before the first ends restarts the 0.2 s.
    scheduleOnce([this](float) { onFlashFinish(); }, kFlashSeconds, "onFlashFinish");
}

// Restores plain white, not the colour from before the flash, so a tint from setIconColor has to
// be set again afterwards. The level label takes no part in the flash.
void MaterialTypeIcon::onFlashFinish() {
    if (engine::Sprite* image = picture()) image->setColor(engine::Color3B::white());
    if (engine::LabelBMFont* label = countLabel()) label->setColor(engine::Color3B::white());
}

void MaterialTypeIcon::setIconColor(engine::Color3B colour) {
    if (engine::Sprite* image = picture()) image->setColor(colour);
}
