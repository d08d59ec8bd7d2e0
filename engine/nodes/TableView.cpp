/*
 * Keeps cells alive just for the slots that meet the view. reloadData() has to run first: it turns
 * the data source's sizes into running totals in starts_. After that, each scroll leads to
 * layoutCells(), which recycles the cells that left the view and asks the data source for those
 * that came in. Shown cells sit in live_ by index; recycled ones wait in queue_ for the data
 * source to take and fill again. Presses and taps are mapped from container points to indices and
 * passed to the delegate.
 */
#include "engine/nodes/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"

namespace engine {

RefPtr<TableView> TableView::create(TableViewDataSource* dataSource, Size viewSize, ScrollDirection direction) {
    RefPtr<TableView> table(new TableView());
    if (!table->initScrollView(viewSize, direction == ScrollDirection::Both ? ScrollDirection::Vertical : direction))
        return nullptr;
    table->dataSource_ = dataSource;
    return table;
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    // Two pointers are kept: this one for cell events, the base class's for scroll reports.
    delegate_ = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::reloadData() {
    RefPtr<Node> hold(this);
    // Comes before the recycling, which would clear pressed_ without an unhighlight for the
    // delegate.
    onReleased();
    while (!live_.empty()) recycle(live_.begin()->first);

    int count = dataSource_ ? dataSource_->numberOfCellsInTableView(this) : 0;
    if (count < 0) {
        log("table view: the data source gave %d cells; showing none", count);
        count = 0;
    }
    // Sizes 40, 60 and 50 give 0, 40, 100, 150: cell i spans starts_[i] to starts_[i + 1].
    starts_.assign(1, 0.0f);
    starts_.reserve(size_t(count) + 1);
    for (int i = 0; i < count; ++i) {
        Size s = dataSource_->tableCellSizeForIndex(this, i);
        float along = isVertical() ? s.height : s.width;
        // Written as a negation so that NaN is caught too. Unusable sizes count as zero, so
        // starts_ never decreases, as the binary searches need.
        if (!(along >= 0) || !std::isfinite(along)) along = 0;
        starts_.push_back(starts_.back() + along);
    }
    float total = starts_.back();
    Size view = getViewSize();
    // Set before setContainerSize(), whose onScrolled() call already lays out cells.
    loaded_ = true;
    // Keeps the distance from the top (vertical) or the left edge, and lays the cells out.
    setContainerSize(isVertical() ? Size(view.width, total) : Size(total, view.height));
    layoutCells();
}

RefPtr<TableViewCell> TableView::dequeueCell() {
    if (queue_.empty()) return nullptr;
    RefPtr<TableViewCell> cell = queue_.front();
    queue_.erase(queue_.begin());
    return cell;
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = live_.find(idx);
    return it == live_.end() ? nullptr : it->second.get();
}

void TableView::updateCellAtIndex(int idx) {
    if (idx < 0 || idx >= numberOfCells()) return;
    // The recycled cell may be waiting in the queue when layoutCells() asks for the index again,
    // so the data source can get the same one back.
    if (live_.count(idx)) recycle(idx);
    layoutCells();
}

Vec2 TableView::offsetFromIndex(int idx) const {
    if (idx < 0 || idx >= numberOfCells()) return {};
    if (!isVertical()) return {starts_[size_t(idx)], 0};
    // The container's y axis points up while index 0 is at the top: with sizes 40, 60 and 50,
    // index 0 sits at 150 - 40 = 110 and index 2 at 0.
    return {0, starts_.back() - starts_[size_t(idx) + 1]};
}

int TableView::indexFromOffset(Vec2 p) const {
    int n = numberOfCells();
    if (n == 0) return TableViewCell::kNoIndex;
    float d = isVertical() ? starts_.back() - p.y : p.x;
    if (d < 0 || d >= starts_.back()) return TableViewCell::kNoIndex;
    // Finds the last start not beyond d. A point on a border belongs to the later cell, and a slot
    // of size zero is never hit.
    auto it = std::upper_bound(starts_.begin(), starts_.end(), d);
    int idx = int(it - starts_.begin()) - 1;
    return idx >= 0 && idx < n ? idx : TableViewCell::kNoIndex;
}

bool TableView::visibleRange(int& first, int& last) const {
    int n = numberOfCells();
    if (n == 0) return false;
    Vec2 offset = getContentOffset();
    Size view = getViewSize();
    float a0, a1;  // the visible stretch along the axis, from the start edge
    if (isVertical()) {
        a0 = starts_.back() + offset.y - view.height;
        a1 = starts_.back() + offset.y;
    } else {
        a0 = -offset.x;
        a1 = a0 + view.width;
    }
    // The first cell ending after a0 and the last one starting before a1; cells that merely touch
    // an edge are left out. With sizes 40, 60 and 50, a view 70 high and offset -30, the stretch
    // is 50 to 120, which gives cells 1 to 2.
    first = int(std::upper_bound(starts_.begin() + 1, starts_.end(), a0) - (starts_.begin() + 1));
    last = int(std::lower_bound(starts_.begin(), starts_.end() - 1, a1) - starts_.begin()) - 1;
    first = std::max(first, 0);
    last = std::min(last, n - 1);
    return first <= last;
}

void TableView::recycle(int idx) {
    auto it = live_.find(idx);
    if (it == live_.end()) return;
    // Keeps the cell alive once live_ lets go of it; the delegate hears of it before it leaves the
    // container and is reset.
    RefPtr<TableViewCell> cell = it->second;
    live_.erase(it);
    if (pressed_.get() == cell.get()) pressed_ = nullptr;
    if (delegate_) delegate_->tableCellWillRecycle(this, cell);
    cell->removeFromParentAndCleanup(true);
    cell->reset();
    // The queue holds no more cells than the view has shown at once (and one
    // more), so a data source that makes fresh cells cannot grow it.
    if (queue_.size() < maxQueuedCells()) queue_.push_back(cell);
}

size_t TableView::maxQueuedCells() const { return std::max<size_t>(mostLiveCells_, 1) + 1; }

void TableView::placeCell(TableViewCell* cell, int idx) {
    cell->setIdx(idx);
    Vec2 origin = offsetFromIndex(idx);
    // Moves the position by the anchor, so that the cell's lower-left corner lands on the slot's.
    if (!cell->isIgnoreAnchorPointForPosition()) origin = origin + cell->getAnchorPointInPoints();
    cell->setPosition(origin);
    // A data source may return a cell it kept itself instead of dequeuing it; left in the queue,
    // it would be shown and waiting at once.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](auto& c) { return c.get() == cell; }),
                 queue_.end());
    if (cell->getParent() != getContainer()) {
        if (cell->getParent()) cell->removeFromParentAndCleanup(false);
        getContainer()->addChild(cell);
    }
    live_[idx] = cell;
    mostLiveCells_ = std::max(mostLiveCells_, live_.size());
}

void TableView::layoutCells() {
    // The calls below may scroll the table, and a nested layout then returns here.
    if (laying_ || !loaded_) return;
    laying_ = true;
    RefPtr<Node> hold(this);
    int first = 0, last = -1;
    bool any = visibleRange(first, last);
    // Collected first, because recycle() erases from live_ and would break the loop over it.
    std::vector<int> gone;
    for (auto& [idx, cell] : live_)
        if (!any || idx < first || idx > last) gone.push_back(idx);
    for (int idx : gone) recycle(idx);
    // The count is read again each round, as a reload from within tableCellAtIndex() can shrink
    // it.
    for (int idx = first; any && idx <= last && idx < numberOfCells(); ++idx) {
        if (live_.count(idx) || !dataSource_) continue;
        RefPtr<TableViewCell> cell = dataSource_->tableCellAtIndex(this, idx);
        if (!cell) {
            log("table view: no cell for index %d", idx);
            continue;
        }
        // One node cannot fill two slots, so a cell that is still live elsewhere is turned down.
        if (cell->getIdx() != TableViewCell::kNoIndex && cellAtIndex(cell->getIdx()) == cell.get()) {
            log("table view: the cell of index %d is already shown for index %d", idx, cell->getIdx());
            continue;
        }
        placeCell(cell, idx);
    }
    laying_ = false;
}

void TableView::onScrolled() {
    // Done first, so the delegate finds the cells of the new offset in place.
    layoutCells();
    ScrollView::onScrolled();
}

void TableView::onPressed(Vec2 containerPoint) {
    TableViewCell* cell = cellAtIndex(indexFromOffset(containerPoint));
    if (!cell) return;
    pressed_ = cell;
    if (delegate_) delegate_->tableCellHighlight(this, cell);
}

void TableView::onReleased() {
    if (!pressed_) return;
    RefPtr<TableViewCell> cell = std::move(pressed_);
    // Cleared before the delegate runs, so a reloadData() from the callback does not unhighlight
    // again.
    pressed_ = nullptr;
    if (delegate_) delegate_->tableCellUnhighlight(this, cell);
}

void TableView::onTapped(Vec2 containerPoint) {
    // Looked up from the point, since pressed_ was already cleared by the release that precedes a
    // tap.
    RefPtr<TableViewCell> cell = cellAtIndex(indexFromOffset(containerPoint));
    if (cell && delegate_) delegate_->tableCellTouched(this, cell);
}

}  // namespace engine
