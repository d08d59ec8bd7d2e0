/*
 * Builds the whole scene once in initDemo and afterwards changes it from two inputs, a button
 * press and a touched table row. The scene is its own table data source and delegate: the table
 * asks it for cells, and tableCellAtIndex fills a reused or new one. Positions and sizes are
 * written for a window 320 units wide and multiplied by scale_. The status line draws on kRows,
 * cellsCreated_ and lastTouchedRow_, so updateStatus follows a change of either counter.
 */
#include "hosts/demo/DemoScene.h"

#include <cstdio>

#include "engine/actions/Action.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/scene/Director.h"

namespace demo {
using namespace engine;

namespace {

// The children of a reused cell are found again by these tags, and the casts in tableCellAtIndex
// trust each tag to stand for one node type.
constexpr int kCellLabelTag = 1;
constexpr int kCellNumberTag = 2;
constexpr int kCellBackgroundTag = 3;

// `fmt` must hold exactly one int conversion; a result longer than 127 bytes is cut.
std::string format(const char* fmt, int value) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, fmt, value);
    return buffer;
}

}  // namespace

std::string DemoScene::defaultAssetDir() { return VELUNE_DEMO_ASSET_DIR; }

RefPtr<DemoScene> DemoScene::create(const std::string& assetDir) {
    RefPtr<DemoScene> scene(new DemoScene());
    // A failed init gives null, and the half-built scene is released with its RefPtr.
    return scene->initDemo(assetDir) ? scene : nullptr;
}

bool DemoScene::initDemo(const std::string& assetDir) {
    if (!Scene::init()) return false;
    assetDir_ = assetDir;
    Size win = Director::instance().winSize();
    // A window 640 wide gives 2, so a margin of 12 becomes 24.
    float s = scale_ = win.width / 320.0f;

    // Bright bands under a dimming draw node, so the dimming shows.
    addChild(LayerColor::create({30, 40, 90}, 255), 0);
    const Color3B bands[] = {{250, 200, 60}, {80, 200, 160}, {240, 110, 140}, {110, 150, 250}};
    for (int i = 0; i < 8; ++i) {
        // Bands are half as wide as their spacing: at width 640 they are 40 wide and start at 0,
        // 80, 160 and so on to 560. The four colours come round twice.
        auto band = LayerColor::create(bands[i % 4], 255, win.width / 16, win.height);
        band->setPosition(win.width / 8 * float(i), 0);
        addChild(band, 0);
    }
    auto dimmer = DrawNode::create();
    dimmer->drawRect(Rect(0, 0, win.width, win.height), {0, 0, 0, 0.6f});
    addChild(dimmer, 1);

    // Font sizes are cut to whole numbers; with a scale of 1.25, 18 gives 22.
    auto title = LabelTTF::create("描画デモ：ベルーン・カード", "Helvetica-Bold", float(int(18 * s)));
    title->setAnchorPoint({0.5f, 1});
    title->setPosition(win.width / 2, win.height - 12 * s);
    addChild(title, 2);

    auto note = LabelTTF::create("日本語の TrueType ラベル\n二行目は左寄せです", "HiraKakuProN-W3", float(int(12 * s)),
                                 Size(), TextAlignment::Left);
    note->setAnchorPoint({0, 1});
    note->setPosition(12 * s, win.height - 44 * s);
    note->setColor({255, 230, 180});
    addChild(note, 2);

    card_ = Sprite::create(asset("demo_card.png"));
    card_->setPosition(80 * s, win.height * 0.5f + 40 * s);
    card_->setRotation(-8);
    addChild(card_, 2);

    counter_ = LabelBMFont::create("x0", asset("demo_number.fnt"));
    counter_->setPosition(80 * s, win.height * 0.5f - 70 * s);
    addChild(counter_, 2);

    auto normal = Sprite::create(asset("demo_button.png"));
    auto pressed = Sprite::create(asset("demo_button.png"));
    pressed->setColor({166, 166, 166});
    // Captures a plain `this`; the scene itself holds the button in button_.
    button_ = MenuItemSprite::create(normal, pressed, nullptr, [this](Node*) { onPressed(); });
    auto menu = Menu::createFitted(button_);
    menu->setPosition(80 * s, win.height * 0.5f - 110 * s);
    addChild(menu, 2);

    Size view(150 * s, win.height * 0.5f + 60 * s);
    Vec2 tableOrigin(162 * s, win.height * 0.5f - 150 * s);
    // Two scaled units larger than the table on each side, which shows as a border.
    auto frame = LayerColor::create({0, 0, 0}, 140, view.width + 4 * s, view.height + 4 * s);
    frame->setPosition(tableOrigin.x - 2 * s, tableOrigin.y - 2 * s);
    addChild(frame, 2);
    table_ = TableView::create(this, view, ScrollDirection::Vertical);
    table_->setDelegate(this);
    table_->setPosition(tableOrigin);
    addChild(table_, 3);
    // Runs before status_ exists, which is why tableCellAtIndex tests it. The updateStatus call
    // below then shows any cells counted by now.
    table_->reloadData();

    status_ = LabelTTF::create("", "Helvetica", float(int(11 * s)), Size(), TextAlignment::Left);
    status_->setAnchorPoint({0, 0});
    status_->setPosition(12 * s, 12 * s);
    addChild(status_, 2);
    updateStatus();
    return true;
}

void DemoScene::onPressed() {
    ++presses_;
    counter_->setString(format("x%d", presses_));
    // Grows the card to 1.1 and back to its normal size, 0.2 seconds in all.
    card_->runAction(Sequence::create({ScaleTo::create(0.08, 1.1f), ScaleTo::create(0.12, 1.0f)}));
}

void DemoScene::updateStatus() {
    std::string text = format("%d 行を", kRows) + format(" %d 個のセルで表示", cellsCreated_);
    // Rows count from 0 inside and from 1 on screen; -1 means that none was touched yet.
    if (lastTouchedRow_ >= 0) text += format("、選んだ行: %d", lastTouchedRow_ + 1);
    status_->setString(text);
}

int DemoScene::numberOfCellsInTableView(TableView*) { return kRows; }

// The cell is 36 high and its background 34, set 1 up, which leaves a gap of 2 between rows.
Size DemoScene::tableCellSizeForIndex(TableView*, int) { return {150 * scale_, 36 * scale_}; }

RefPtr<TableViewCell> DemoScene::tableCellAtIndex(TableView* table, int idx) {
    float s = scale_;
    RefPtr<TableViewCell> cell = table->dequeueCell();
    // Only a cell that could not be reused is built and counted; position, font and tags are set
    // once here.
    if (!cell) {
        cell = TableViewCell::create();
        auto background = LayerColor::create({255, 255, 255}, 40, 150 * s, 34 * s);
        background->setPosition(0, 1 * s);
        cell->addChild(background, 0, kCellBackgroundTag);
        auto label = LabelTTF::create("", "Helvetica-Bold", float(int(13 * s)));
        label->setAnchorPoint({0, 0.5f});
        label->setPosition(10 * s, 18 * s);
        cell->addChild(label, 1, kCellLabelTag);
        auto number = LabelBMFont::create("", asset("demo_number.fnt"));
        number->setAnchorPoint({1, 0.5f});
        number->setScale(0.5f);
        number->setPosition(142 * s, 18 * s);
        cell->addChild(number, 1, kCellNumberTag);
        ++cellsCreated_;
        if (status_) updateStatus();
    }
    // Everything that depends on the row is set on each request, as a reused cell still shows its
    // former row. Index 4 gives row 5, the number 35 and, unless it is the touched row, opacity
    // 80.
    static_cast<LabelTTF*>(cell->getChildByTag(kCellLabelTag))->setString(format("行 %d", idx + 1));
    static_cast<LabelBMFont*>(cell->getChildByTag(kCellNumberTag))->setString(format("%d", (idx + 1) * 7));
    auto* background = static_cast<LayerColor*>(cell->getChildByTag(kCellBackgroundTag));
    background->setOpacity(idx == lastTouchedRow_ ? 150 : (idx % 2 ? 40 : 80));
    return cell;
}

void DemoScene::tableCellTouched(TableView* table, TableViewCell* cell) {
    int previous = lastTouchedRow_;
    // Changed before the two updates, because tableCellAtIndex reads it to choose the opacity: the
    // old row must lose its highlight and the new one gain it.
    lastTouchedRow_ = cell->getIdx();
    table->updateCellAtIndex(previous);
    table->updateCellAtIndex(lastTouchedRow_);
    updateStatus();
}

}  // namespace demo
