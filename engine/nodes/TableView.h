#pragma once
// A scroll view of cells in one row (horizontal: index 0 at the left) or one
// column (vertical: index 0 at the top), sized by the data source. Only the
// cells in view exist; a cell scrolled out waits in a queue for
// dequeueCell(), which keeps at most one more cell than the view has shown
// at once (the rest are released). reloadData() asks the data source again and keeps the
// scroll position (from the left, or from the top), within the new limits;
// the first load shows the start. A tap reports the cell under the finger to
// the delegate. Direction Both is taken as Vertical. The data source and
// the delegate must outlive the table's time on the stage (the table calls
// them from reloadData, scrolling and touches only).
#include <map>
#include <vector>

#include "engine/nodes/ScrollView.h"
#include "engine/nodes/TableViewCell.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"

namespace engine {

class TableView : public ScrollView {
public:
    static RefPtr<TableView> create(TableViewDataSource* dataSource, Size viewSize,
                                    ScrollDirection direction = ScrollDirection::Vertical);

    void setDataSource(TableViewDataSource* dataSource) { dataSource_ = dataSource; }
    TableViewDataSource* getDataSource() const { return dataSource_; }
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return delegate_; }

    void reloadData();
    // A cell that left the view, to be redrawn for another index; null when none waits.
    RefPtr<TableViewCell> dequeueCell();
    // The live cell of an index (null when out of view).
    TableViewCell* cellAtIndex(int idx) const;
    // Asks the data source for the cell of idx again, if it is in view.
    void updateCellAtIndex(int idx);

    int numberOfCells() const { return int(starts_.empty() ? 0 : starts_.size() - 1); }
    int liveCellCount() const { return int(live_.size()); }
    int queuedCellCount() const { return int(queue_.size()); }
    // The lower-left corner of a cell's slot in the container.
    Vec2 offsetFromIndex(int idx) const;
    // The index whose slot holds a container point, or TableViewCell::kNoIndex.
    int indexFromOffset(Vec2 containerPoint) const;

protected:
    TableView() = default;
    void onScrolled() override;
    void onPressed(Vec2 containerPoint) override;
    void onReleased() override;
    void onTapped(Vec2 containerPoint) override;

private:
    bool isVertical() const { return getDirection() != ScrollDirection::Horizontal; }
    void layoutCells();
    void recycle(int idx);
    size_t maxQueuedCells() const;
    void placeCell(TableViewCell* cell, int idx);
    // The first and last index whose slot meets the view; false when none.
    bool visibleRange(int& first, int& last) const;

    TableViewDataSource* dataSource_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    std::vector<float> starts_;  // slot start along the axis for each index, then the total
    std::map<int, RefPtr<TableViewCell>> live_;
    std::vector<RefPtr<TableViewCell>> queue_;
    RefPtr<TableViewCell> pressed_;
    size_t mostLiveCells_ = 0;
    bool loaded_ = false;
    bool laying_ = false;
};

}  // namespace engine
