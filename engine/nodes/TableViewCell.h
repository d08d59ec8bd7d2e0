#pragma once
// One row (or column) of a TableView. The table places the cell so that the
// cell's own (0, 0) is the lower-left corner of its slot, whatever its anchor
// and content size; the cell's children are laid out from there. Cells are
// reused for other indexes: a cell the data source gets from dequeueCell()
// must be redrawn completely.
#include "engine/scene/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static constexpr int kNoIndex = -1;

    static RefPtr<TableViewCell> create();

    // The index the cell shows now, kNoIndex while waiting for reuse.
    int getIdx() const { return idx_; }
    void setIdx(int idx) { idx_ = idx; }
    void reset() { idx_ = kNoIndex; }

protected:
    TableViewCell() = default;

private:
    int idx_ = kNoIndex;
};

}  // namespace engine
