/*
 * Makes cells on the heap and hands out only those whose init() succeeded.
 */
#include "engine/nodes/TableViewCell.h"

namespace engine {

RefPtr<TableViewCell> TableViewCell::create() {
    RefPtr<TableViewCell> cell(new TableViewCell());
    return cell->init() ? cell : nullptr;
}

}  // namespace engine
