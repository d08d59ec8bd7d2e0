#pragma once
// The field's product strip: a panel with a horizontal table of the
// products the player has made, three sort buttons (experience, id, name
// reading), a close button and a refill-the-plates button. Touching a card
// whose materials are in stock reports "onProductsSideTableViewCellSelected"
// with the product's row (the owner feeds it at once) and leaves the panel
// open; otherwise the owner gets "onDialogMsg" with 14. Closing reports
// "onCancelProductsSelect" (0); the refill button "onRecoverPlate".
//
// Created with the record {"viewType": 0} and its owner. The table view is
// the child kTableTag.
#include <array>

#include "engine/base/Geometry.h"
#include "engine/base/Value.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewDataSource.h"
#include "engine/nodes/TableViewDelegate.h"
#include "engine/scene/Scene.h"
#include "ui/PelkaCallBack.h"

class ProductsSideTableView : public engine::Layer,
                              public engine::TableViewDataSource,
                              public engine::TableViewDelegate,
                              public PelkaCallBack {
public:
    static constexpr int kTableTag = 10024;
    static constexpr int kSortByExp = 1;
    static constexpr int kSortById = 2;
    static constexpr int kSortByReading = 3;
    static constexpr int kCloseButtonTag = 10025;
    static constexpr int kRecoverButtonTag = 10026;
    static constexpr int kFirstSortButtonTag = 10027;  // the menus of the sort buttons 0..2

    static engine::RefPtr<ProductsSideTableView> createWithParamParent(const engine::Value& record,
                                                                       PelkaCallBack* callBack);

    // The sort buttons' handler; the sender's tag 0, 1, 2 picks the mode.
    void onSort(engine::Node* button);
    void calcData();
    void reloadTableData();
    // Redraws the cells keeping the scroll position.
    void shouldReloadData();
    void setCurrentMaterialStocks();
    // Every amount of the recipe text ("1+0+2+0") within the copied stocks.
    bool checkIsEnoughMaterialFromRecipeIds(const std::string& recipe) const;
    void onCancelProductsSelect();
    void onUseDiaForRecover();
    // Picks the cell of the index as a touch would.
    void selectCell(int index);

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, int idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    void eventFromView(const std::string&, const engine::Value&) override {}

    int getSortMode() const { return sortMode_; }
    const engine::Value& getRows() const { return rows_; }
    engine::TableView* getTableView() const;
    int getMaterialStock(int type) const { return materialStocks_[size_t(type)]; }

protected:
    ProductsSideTableView() = default;
    bool initWithParamParent(const engine::Value& record, PelkaCallBack* callBack);

private:
    PelkaCallBack* callBack_ = nullptr;
    int sortMode_ = kSortByExp;
    engine::Value rows_ = engine::Value::array();
    std::array<int, 5> materialStocks_{};  // index = material type
    engine::Size cellSize_;
    bool closed_ = false;
};
