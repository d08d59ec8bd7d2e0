#pragma once
// One card of the product strip: picture, experience, wrapped name, the
// materials the product needs ("x n" each) and a "not enough" mark when
// the stock does not cover them. Cells are reused: reDrawCell fills every
// child again. Design units from the cell's lower-left corner.
#include <array>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/nodes/TableViewCell.h"

class ProductsSideTableViewCell : public engine::TableViewCell {
public:
    static constexpr int kPictureTag = 10024;
    static constexpr int kNameTag = 10025;
    static constexpr int kNotEnoughTag = 10026;
    static constexpr int kExpTag = 10028;
    static constexpr int kFirstIconTag = 10030;   // + type - 1
    static constexpr int kFirstAmountTag = 10040;  // + type - 1

    static engine::RefPtr<ProductsSideTableViewCell> create();

    void initCell(engine::Size size);
    // `stocks` holds the stock of type k at index k (index 0 unused).
    void reDrawCell(const engine::Value& row, engine::Size size, const std::array<int, 5>& stocks);

protected:
    ProductsSideTableViewCell() = default;
};
