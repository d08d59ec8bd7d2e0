#pragma once
// The score book: a table of the scores whose recipe hint has been found,
// either those not yet owned (mode 1, the mode on opening) or all of them
// (mode 2), largest id first, with the all-scores row (id 100, bought for
// dia) on top until every score is owned. It only shows rows and reports:
// "onPurchasedMagicBook" with the id of a tapped purchase button, and
// "onCloseMagicListView" when closed. The shop applies every purchase.
#include <string>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"
#include "engine/scene/Scene.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class Node;
class TableView;
}  // namespace engine

class MagicListTableView : public engine::Layer,
                           public PelkaCallBack,
                           public engine::TableViewDataSource,
                           public engine::TableViewDelegate {
public:
    static constexpr int kTableTag = 10024;
    static constexpr int kNothingToBuyTag = 10124;
    static constexpr int kUnownedSortTag = 10125;
    static constexpr int kAllSortTag = 10126;
    static constexpr int kCloseButtonTag = 10127;
    static constexpr int kModeUnowned = 1;
    static constexpr int kModeAll = 2;
    static constexpr int kAllScoresId = 100;
    // The buttons' own priority: the list's rows end above the sort buttons,
    // so these need not be asked before the rows' buttons, and a confirmation
    // opened over the book (registered later at the same priority) is asked
    // before them. At -129 they stayed tappable under that confirmation.
    static constexpr int kSortButtonPriority = engine::TouchDispatcher::kDefaultButtonPriority;
    static constexpr engine::Color3B kActiveSortTint{255, 200, 200};

    // `record` is not read and may be nothing.
    static engine::RefPtr<MagicListTableView> createWithParamParent(const engine::Value& record, PelkaCallBack* listener);
    // The synthetic row that buys every score at once (price 30 dia in column 5).
    static engine::Value allScoresRow();

    void calcData();
    void reloadTableData();
    // A sort button: its tag 0 is mode 1, 1 mode 2.
    void onSort(engine::Node* button);
    void onDrawIdSortListForcely();
    float getCellHightFromInfo(const engine::Value& row) const;
    void onCloseMagicListView();
    void eventFromView(const std::string& name, const engine::Value& object) override;

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, int idx) override;

    int getListMode() const { return listMode_; }
    const engine::Value& getRows() const { return rows_; }
    engine::TableView* getTableView() const;

protected:
    MagicListTableView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* listener);

private:
    void setMode(int mode);

    PelkaCallBack* listener_ = nullptr;
    float cellWidth_ = 0;
    float cellHeight_ = 0;
    int listMode_ = kModeUnowned;
    engine::Value rows_ = engine::Value::array();
    bool closed_ = false;
};
