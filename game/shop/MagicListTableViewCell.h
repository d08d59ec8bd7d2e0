#pragma once
// One row of the score book: title, product picture, price (hearts, or dia
// for the all-scores row), the owned stamp or the purchase button, and the
// separator. Cells are reused for other rows, so reDrawCell sets every
// child again. A tap on the purchase button reports "onMagicPurchased" with
// the row's product id to the list.
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/nodes/TableViewCell.h"
#include "ui/PelkaCallBack.h"

class MagicListTableViewCell : public engine::TableViewCell, public PelkaCallBack {
public:
    static constexpr int kTitleTag = 10024;
    static constexpr int kPictureTag = 10025;
    static constexpr int kSeparatorTag = 10026;
    static constexpr int kHeartIconTag = 10027;
    static constexpr int kPriceTag = 10028;
    static constexpr int kDiaIconTag = 10029;
    static constexpr int kOwnedStampTag = 10030;
    static constexpr int kPurchaseButtonTag = 10031;
    static constexpr int kAllScoresId = 100;
    static constexpr const char* kOwnedStampImage = "Images/util/zumi_icon.png";

    static engine::RefPtr<MagicListTableViewCell> create();

    // Builds the children (once per cell object); the list receives the taps.
    void initCell(engine::Size size, PelkaCallBack* list);
    // Shows one product row in a slot of `size` design units.
    void reDrawCell(const engine::Value& row, engine::Size size, bool isFirst);
    void eventFromView(const std::string& name, const engine::Value& object) override;

    int getProductId() const { return productId_; }

protected:
    MagicListTableViewCell() = default;

private:
    PelkaCallBack* list_ = nullptr;
    int productId_ = 0;
};
