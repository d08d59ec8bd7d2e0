#pragma once
// The list of scores (recipe hints) the player has found, opened from the
// creation scene's score button. Mode 1 lists the scores whose product is
// not yet created, highest id first; mode 2 every found score, earliest
// found first. A score is revealed (its materials shown) when it is owned or
// its product has been created; otherwise its row shows the price and a buy
// button, and buying is the listener's decision ("onPurchasedMagicBook"
// with the product id). Closing reports "onCloseHintView" and removes the
// view.
#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"
#include "engine/scene/Scene.h"
#include "ui/PelkaCallBack.h"

namespace engine {
class TableView;
}

class RecipeHintTableView : public engine::Layer,
                            public PelkaCallBack,
                            public engine::TableViewDataSource,
                            public engine::TableViewDelegate {
public:
    static constexpr int kTableTag = 10024;
    static constexpr int kSortUnknownTag = 10124;
    static constexpr int kSortObtainTag = 10125;
    static constexpr int kCloseButtonTag = 10126;
    static constexpr int kFrameTag = 10127;
    static constexpr int kSortModeNotCreated = 1;
    static constexpr int kSortModeFound = 2;
    // Column appended to each listed row: its sort key.
    static constexpr int kSortKeyColumn = 5;

    // `param` is not read and may be nothing.
    static engine::RefPtr<RecipeHintTableView> createWithParamParent(const engine::Value& param,
                                                                     PelkaCallBack* listener);

    // Recomputes the listed rows for the sort mode.
    void calcData();
    // Sort button value 0 selects mode 1, value 1 mode 2.
    void onSort(int value);
    void onCloseHintView();
    // Design height of a row's cell (before the first-cell factor).
    static int getCellHightFromInfo(const engine::Value& row);
    // A score is revealed when owned or when its product has been created.
    static bool isHintRevealed(int productId);

    void eventFromView(const std::string& name, const engine::Value& object) override;

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, int idx) override;

    int getSortMode() const { return sortMode_; }
    const engine::Value& getHintRows() const { return hintRows_; }
    engine::TableView* getTable() const;

protected:
    RecipeHintTableView() = default;
    bool initWithParamParent(const engine::Value& param, PelkaCallBack* listener);

private:
    // Design height of the cell at idx, the first-cell factor applied.
    int cellHeightAt(int idx) const;
    void addSortButton(const char* path, int value, int tag, float x, float y);
    void tintSortButtons();

    PelkaCallBack* listener_ = nullptr;
    std::int32_t sortMode_ = kSortModeNotCreated;
    engine::Value hintRows_ = engine::Value::array();
    engine::Size defaultCellSize_;
    bool closed_ = false;
};
