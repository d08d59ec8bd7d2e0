#pragma once
// Told about taps on a TableView's cells (a touch that did not drag), the
// press and release of a cell, and cells leaving the view for reuse.
#include "engine/nodes/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellHighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellUnhighlight(TableView* /*table*/, TableViewCell* /*cell*/) {}
    virtual void tableCellWillRecycle(TableView* /*table*/, TableViewCell* /*cell*/) {}
};

}  // namespace engine
