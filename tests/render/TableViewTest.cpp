// Table views: only the cells in view exist and are reused while a thousand
// rows pass, cells sit in their slots (index 0 at the top or left), a tap
// reports its cell and a drag does not, reload keeps the scroll position,
// drawing is clipped to the view.
#include <gtest/gtest.h>

#include <set>

#include "engine/nodes/LayerColor.h"
#include "engine/nodes/TableView.h"
#include "engine/render/RecordingRenderer.h"
#include "render/RenderFixture.h"

using namespace engine;

namespace {

// Plays both data source and delegate, so one object feeds the table and hears what it reports.
// Tests change the public fields and then call reloadData() so that the table asks again. The
// counters tell how it was used: created counts the cells built here, shown holds the rows asked
// for, events keeps the delegate calls in order.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    int count = 1000;
    // When true, a new cell is built just when dequeueCell() has nothing to give.
    bool reuse = true;  // false: a data source that makes a fresh cell every time
    float length = 40;
    int created = 0;
    std::set<int> shown;
    std::vector<std::string> events;

    int numberOfCellsInTableView(TableView*) override { return count; }
    Size tableCellSizeForIndex(TableView* t, int) override {
        // length runs along the scroll direction, the other side fills the view. At 40, a thousand
        // rows make 40000 points of content and a view of 400 shows ten of them.
        return t->getDirection() == ScrollDirection::Horizontal ? Size(length, 100) : Size(200, length);
    }
    RefPtr<TableViewCell> tableCellAtIndex(TableView* table, int idx) override {
        RefPtr<TableViewCell> cell = reuse ? table->dequeueCell() : nullptr;
        if (!cell) {
            ++created;
            cell = TableViewCell::create();
            cell->addChild(LayerColor::create({255, 255, 255}, 255, 10, 10));
        }
        EXPECT_EQ(cell->getIdx(), TableViewCell::kNoIndex);  // a reused cell is reset
        // A set, so a row asked for twice counts once and a size of 1000 proves that no row was
        // skipped.
        shown.insert(idx);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override {
        events.push_back("touched " + std::to_string(cell->getIdx()));
    }
    void tableCellHighlight(TableView*, TableViewCell* cell) override {
        events.push_back("highlight " + std::to_string(cell->getIdx()));
    }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override {
        events.push_back("unhighlight " + std::to_string(cell->getIdx()));
    }
};

class TableViewTest : public testsupport::RenderFixture {
protected:
    // The view's lower left corner is at (20, 100), so the default one covers x 20 to 220 and y
    // 100 to 500. With the list at its top, row i spans y 460 - 40 * i to 500 - 40 * i; the touch
    // points in the tests are worked out from this.
    RefPtr<TableView> makeTable(ScrollDirection direction, Size view = {200, 400}) {
        auto table = TableView::create(&rows_, view, direction);
        table->setDelegate(&rows_);
        table->setPosition(20, 100);
        scene_->addChild(table);
        table->reloadData();
        return table;
    }
    // cellAtIndex() gives null for a row that has no cell at the moment, so asking for each index
    // in turn leaves just the live ones.
    std::set<int> liveIndexes(const TableView& table) {
        std::set<int> out;
        for (int i = 0; i < table.numberOfCells(); ++i)
            if (table.cellAtIndex(i)) out.insert(i);
        return out;
    }
    void drag(Vec2 from, Vec2 by, int steps = 10) {
        press(from);
        // Each point is worked out from the start, not added to the last one, so the final move
        // lands on from + by, where the finger is then lifted. Fewer steps over the same way make
        // a faster finger.
        for (int i = 1; i <= steps; ++i) move(from + by * (float(i) / float(steps)));
        release(from + by);
    }
    void SetUp() override {
        RenderFixture::SetUp();
        scene_ = runScene();
    }

    Scene* scene_ = nullptr;
    Rows rows_;
};

}  // namespace

TEST_F(TableViewTest, AThousandRowsScrollPastAHandfulOfCells) {
    auto table = makeTable(ScrollDirection::Vertical);  // 10 rows fit
    EXPECT_EQ(liveIndexes(*table), (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    Vec2 top = table->getContentOffset();
    // The offset climbs from 400 - 40000 = -39600 (row 0 at the top) to 0 (row 999 at the bottom).
    // A step of 7 is shorter than a row, so no row can pass unseen. The last step stops at -1,
    // hence the separate move to 0 below.
    for (float y = top.y; y <= 0; y += 7) {
        table->setContentOffset({0, y});
        // Off a row boundary the view touches eleven rows: 7 points down, row 0 still shows 33
        // points, rows 1 to 9 are whole and row 10 shows 7.
        ASSERT_LE(table->liveCellCount(), 11);
    }
    table->setContentOffset({0, 0});  // the bottom
    EXPECT_EQ(liveIndexes(*table), (std::set<int>{990, 991, 992, 993, 994, 995, 996, 997, 998, 999}));
    EXPECT_EQ(rows_.shown.size(), 1000u);
    EXPECT_LE(rows_.created, 12);
    // A cell is either on show or waiting in the queue; a smaller sum would mean that one was
    // lost.
    EXPECT_EQ(table->liveCellCount() + table->queuedCellCount(), rows_.created);
}

TEST_F(TableViewTest, CellsOfADataSourceThatNeverReusesDoNotPileUpInTheQueue) {
    rows_.reuse = false;
    auto table = makeTable(ScrollDirection::Vertical);
    for (float y = table->getContentOffset().y; y <= 0; y += 7) table->setContentOffset({0, y});
    // Exactly one cell for each row: a row is asked for as it comes into view and not again while
    // it stays there.
    EXPECT_EQ(rows_.created, 1000);
    EXPECT_LE(table->queuedCellCount(), 12) << "at most one more than the view showed at once";
    table->reloadData();
    EXPECT_LE(table->queuedCellCount(), 12);
}

TEST_F(TableViewTest, DraggingAHorizontalStripReusesCells) {
    auto table = makeTable(ScrollDirection::Horizontal, {400, 100});
    // The way is 39600 points and a drag covers 350, so 114 drags reach the end. The limit of 200
    // only keeps a table that does not move from looping forever.
    for (int i = 0; i < 200 && table->getContentOffset().x > table->minContainerOffset().x; ++i) {
        // The finger goes from x 400 to 50, inside the strip all the way. Its drift of 5 upwards
        // must leave no trace, as the comparison after the loop includes y.
        drag({400, 150}, {-350, 5});
        // Lifting the finger can leave the strip gliding; stopping it makes each pass move by its
        // drag alone.
        table->stopGliding();
    }
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    EXPECT_TRUE(table->cellAtIndex(999));
    EXPECT_EQ(rows_.shown.size(), 1000u);
    EXPECT_LE(rows_.created, 12);
    // rfind with position 0 matches only at the start, so this asks whether the event begins with
    // "touched". Highlights are allowed here, since a press may light a cell before the drag is
    // known.
    for (auto& e : rows_.events) EXPECT_NE(e.rfind("touched", 0), 0u) << "a drag reported " << e;
}

TEST_F(TableViewTest, CellsSitInTheirSlotsWhateverTheirAnchor) {
    auto table = makeTable(ScrollDirection::Vertical);
    TableViewCell* first = table->cellAtIndex(0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->convertToWorldSpace({0, 0}), Vec2(20, 460));  // top row: 500 - 40
    // Puts the anchor at the top left. A cell placed at its slot's lower left corner without
    // allowing for that would hang 40 points too low, at 380 instead of 420.
    table->cellAtIndex(1)->setAnchorPoint({0, 1});
    table->cellAtIndex(1)->setContentSize({200, 40});
    table->updateCellAtIndex(1);
    EXPECT_EQ(table->cellAtIndex(1)->convertToWorldSpace({0, 0}), Vec2(20, 420));

    auto strip = makeTable(ScrollDirection::Horizontal, {400, 100});
    // Horizontal slots run from the left edge, so cell 2 starts at 20 + 2 * 40 = 100.
    EXPECT_EQ(strip->cellAtIndex(0)->convertToWorldSpace({0, 0}), Vec2(20, 100));
    EXPECT_EQ(strip->cellAtIndex(2)->convertToWorldSpace({0, 0}), Vec2(100, 100));
}

TEST_F(TableViewTest, ATapReportsItsCellADragDoesNot) {
    auto table = makeTable(ScrollDirection::Vertical);
    tap({100, 450});  // second row from the top: 420..460
    // The order is part of the contract: the highlight is gone before the touch is reported.
    EXPECT_EQ(rows_.events, (std::vector<std::string>{"highlight 1", "unhighlight 1", "touched 1"}));
    rows_.events.clear();

    press({100, 450});
    move({100, 450 + ScrollView::tapSlop() * 0.5f});  // a little jitter is still a tap
    release({100, 450 + ScrollView::tapSlop() * 0.5f});
    EXPECT_EQ(rows_.events.back(), "touched 1");
    rows_.events.clear();

    Vec2 before = table->getContentOffset();
    // y 300 is the edge shared by rows 4 and 5, as (500 - 300) / 40 is exactly 5. It counts as the
    // top of row 5, which is the row highlighted below.
    drag({100, 300}, {0, 120});
    EXPECT_EQ(rows_.events, (std::vector<std::string>{"highlight 5", "unhighlight 5"}));
    // All 120 points arrive: the distance needed to tell a drag from a tap is not taken off the
    // scroll.
    EXPECT_EQ(table->getContentOffset().y, before.y + 120);
    rows_.events.clear();

    tap({300, 450});  // beside the view: not the table's
    EXPECT_TRUE(rows_.events.empty());
}

TEST_F(TableViewTest, ContentGlidesAfterAFlickAndStops) {
    auto table = makeTable(ScrollDirection::Vertical);
    drag({100, 200}, {0, 200}, 4);  // 50 points a move
    float released = table->getContentOffset().y;
    EXPECT_TRUE(table->isGliding());
    frames(1);
    // The glide goes on in the finger's direction; a growing offset moves towards later rows.
    EXPECT_GT(table->getContentOffset().y, released);
    frames(200);
    EXPECT_FALSE(table->isGliding());
    float stopped = table->getContentOffset().y;
    frames(5);
    // Compared exactly, so even a tiny drift after the stop would show.
    EXPECT_EQ(table->getContentOffset().y, stopped);
}

TEST_F(TableViewTest, AFlickGlidesAsFarAtAnyTouchRate) {
    // The same finger, 600 points a second upwards for half a second, reported
    // 60, 120 or 240 times a second (the screen's steps stay at 60).
    auto glideAfterFlick = [&](int touchesPerSecond) {
        auto table = makeTable(ScrollDirection::Vertical);
        // 60, 120 and 240 touches a second give 1, 2 and 4 moves a frame, of 10, 5 and 2.5 points.
        // The finger covers 10 points a frame in each case and 300 in all.
        const int perStep = touchesPerSecond / 60;
        const float step = 600.0f / float(touchesPerSecond);
        Vec2 finger{100, 200};
        press(finger);
        for (int frame = 0; frame < 30; ++frame) {
            // The moves of one frame come before the clock advances, so several fall into the same
            // step. A speed taken from the last move alone would come out at a half or a quarter.
            for (int i = 0; i < perStep; ++i) move(finger = finger + Vec2(0, step));
            frames(1);
        }
        release(finger);
        const float released = table->getContentOffset().y;
        frames(300);
        EXPECT_FALSE(table->isGliding());
        const float glide = table->getContentOffset().y - released;
        // The tables share one scene and one place; this one has to go before the next run so that
        // it does not get that run's touches.
        table->removeFromParent();
        return glide;
    };
    const float at60 = glideAfterFlick(60);
    // Without this, three tables that do not glide at all would agree with each other and pass.
    EXPECT_GT(at60, 50.0f);
    EXPECT_NEAR(glideAfterFlick(120), at60, at60 * 0.02f);
    EXPECT_NEAR(glideAfterFlick(240), at60, at60 * 0.02f);
}

TEST_F(TableViewTest, AFingerThatRestsBeforeLiftingDoesNotGlide) {
    auto table = makeTable(ScrollDirection::Vertical);
    // The control case: a flick over the same way does glide, so the rest before lifting is what
    // makes the difference below.
    drag({100, 200}, {0, 200}, 4);
    EXPECT_TRUE(table->isGliding());
    table->stopGliding();
    press({100, 200});
    for (int i = 1; i <= 10; ++i) move({100, 200.0f + 20.0f * float(i)});
    frames(12);  // a fifth of a second still
    release({100, 400});
    EXPECT_FALSE(table->isGliding());
}

TEST_F(TableViewTest, OffsetStaysWithinTheContent) {
    auto table = makeTable(ScrollDirection::Vertical);
    // Content is placed by its lower edge, so the range is view minus content, -39600 with row 0
    // at the top, up to 0 with the last row at the bottom.
    EXPECT_EQ(table->minContainerOffset(), Vec2(0, 400 - 40000));
    EXPECT_EQ(table->maxContainerOffset(), Vec2(0, 0));
    // Both coordinates are held in range: the 50 sideways is dropped as well, since a vertical
    // table has no room in x.
    table->setContentOffset({50, 500});
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    table->setContentOffset({0, -1e9f});
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
    drag({100, 300}, {0, -300});  // past the top: stays at the top
    EXPECT_EQ(table->getContentOffset(), table->minContainerOffset());
}

TEST_F(TableViewTest, ReloadKeepsThePositionFromTheTop) {
    auto table = makeTable(ScrollDirection::Vertical);
    table->setContentOffset(table->getContentOffset() + Vec2(0, 20 * 40));  // row 20 at the top
    ASSERT_EQ(*liveIndexes(*table).begin(), 20);
    rows_.count = 500;
    // Row 20 was at the top with offset -39600 + 800 = -38800. With 500 rows the content is 20000
    // long, and the same place is -19600 + 800 = -18800. Keeping the old number would clamp it to
    // -19600 and jump to row 0, so the distance from the top is what has to be kept.
    table->reloadData();
    EXPECT_EQ(*liveIndexes(*table).begin(), 20);
    EXPECT_EQ(table->numberOfCells(), 500);

    rows_.count = 5;  // shorter than the view: at the top
    table->reloadData();
    EXPECT_EQ(liveIndexes(*table), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace({0, 0}), Vec2(20, 460));
    // Five rows take 200 of the 400 points, so there is nothing to scroll and the drag must not
    // pull them off the top.
    drag({100, 450}, {0, -100});
    EXPECT_EQ(table->cellAtIndex(0)->convertToWorldSpace({0, 0}), Vec2(20, 460));

    rows_.count = 0;
    table->reloadData();
    EXPECT_EQ(table->liveCellCount(), 0);
    rows_.events.clear();
    tap({100, 450});
    EXPECT_EQ(rows_.events.size(), 0u);
}

TEST_F(TableViewTest, DrawingIsClippedToTheView) {
    auto r = std::make_unique<RecordingRenderer>();
    // Taken before the move, because r is empty once the director owns the renderer.
    RecordingRenderer* recorder = r.get();
    director().setRenderer(std::move(r));
    auto table = makeTable(ScrollDirection::Vertical);
    frames(1);
    // Ten rows in view with one LayerColor each; the cells themselves draw nothing.
    ASSERT_EQ(recorder->recorded().size(), 10u);
    for (auto& d : recorder->recorded()) EXPECT_EQ(d.clip, Rect(20, 100, 200, 400));
    // Zero after the frame means that each clip set was also taken back, so none leaks into what
    // is drawn next.
    EXPECT_EQ(recorder->clipDepth(), 0);

    table->setClippingToBounds(false);
    frames(1);
    // This holds only because recorded() starts anew with each frame; the clipped draws of the
    // first frame would fail it.
    for (auto& d : recorder->recorded()) EXPECT_FALSE(d.clip);
}
