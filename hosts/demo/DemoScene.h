#pragma once
// A scene that shows what the engine draws: a tilted card sprite, Japanese
// TrueType labels, a bitmap-font number, a button that counts its presses,
// a draw node dimming the whole screen behind them, and a scrolling table
// of 50 rows drawn by a handful of reused cells. Its pictures and font are
// in its own asset folder (absolute paths, so any asset root works).
#include <string>

#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/nodes/TableView.h"
#include "engine/scene/Scene.h"

namespace demo {

class DemoScene : public engine::Scene, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kRows = 50;

    static engine::RefPtr<DemoScene> create(const std::string& assetDir = defaultAssetDir());
    static std::string defaultAssetDir();

    int presses() const { return presses_; }
    int cellsCreated() const { return cellsCreated_; }
    int lastTouchedRow() const { return lastTouchedRow_; }
    engine::MenuItemSprite* button() const { return button_.get(); }
    engine::TableView* table() const { return table_.get(); }

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::RefPtr<engine::TableViewCell> tableCellAtIndex(engine::TableView* table, int idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

private:
    DemoScene() = default;
    bool initDemo(const std::string& assetDir);
    void onPressed();
    void updateStatus();
    std::string asset(const std::string& name) const { return assetDir_ + "/" + name; }

    std::string assetDir_;
    float scale_ = 1;  // window width / 320
    int presses_ = 0;
    int cellsCreated_ = 0;
    int lastTouchedRow_ = -1;
    engine::RefPtr<engine::Sprite> card_;
    engine::RefPtr<engine::LabelBMFont> counter_;
    engine::RefPtr<engine::LabelTTF> status_;
    engine::RefPtr<engine::MenuItemSprite> button_;
    engine::RefPtr<engine::TableView> table_;
};

}  // namespace demo
