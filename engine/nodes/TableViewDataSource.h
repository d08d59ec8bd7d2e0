#pragma once
// What a TableView shows: how many cells, how big each is, and the cell for
// an index (reused through TableView::dequeueCell() or made anew).
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfCellsInTableView(TableView* table) = 0;
    virtual Size tableCellSizeForIndex(TableView* table, int idx) = 0;
    virtual RefPtr<TableViewCell> tableCellAtIndex(TableView* table, int idx) = 0;
};

}  // namespace engine
