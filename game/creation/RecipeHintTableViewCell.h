#pragma once
// One row of the score list: "No.%d", the done mark when the product has
// been created, and either the materials the recipe needs (a revealed
// score) or the price with a buy button (a hidden one). Built once by
// initCell, filled for a row by reDrawCell on every reuse.
#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/nodes/TableViewCell.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class LabelBMFont;
}

class RecipeHintTableViewCell : public engine::TableViewCell, public PelkaCallBack {
public:
    static constexpr int kNumberTag = 10024;
    static constexpr int kSeparatorTag = 10025;
    static constexpr int kDoneMarkTag = 10026;
    static constexpr int kPriceTag = 10027;
    static constexpr int kBuyButtonTag = 10028;
    static constexpr int kMaterialIconTagBase = 10029;    // + material type 1..4
    static constexpr int kMaterialAmountTagBase = 10044;  // + material type 1..4

    static engine::RefPtr<RecipeHintTableViewCell> create();

    // Builds the children; `tableView` receives "onMagicPurchased".
    void initCell(engine::Size size, PelkaCallBack* tableView);
    // Fills the children for a hint row; size is (320, h) in design units.
    void reDrawCell(const engine::Value& row, engine::Size size, bool isFirst);

    // "onCellButton" from the buy button: "onMagicPurchased" with its product id.
    void eventFromView(const std::string& name, const engine::Value& object) override;

protected:
    RecipeHintTableViewCell() = default;

private:
    static void setText(engine::LabelBMFont* label, const std::string& text);

    PelkaCallBack* tableView_ = nullptr;
};
