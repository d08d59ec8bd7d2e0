// The drawing demo runs without a window: its button counts presses and its
// table shows 50 rows with a handful of cells.
#include <gtest/gtest.h>

#include "hosts/demo/DemoScene.h"
#include "render/RenderFixture.h"

using namespace engine;

namespace {
class DemoSceneTest : public testsupport::RenderFixture {};
}  // namespace

TEST_F(DemoSceneTest, ButtonCountsAndTheTableReusesItsCells) {
    auto scene = demo::DemoScene::create();
    ASSERT_TRUE(scene);
    director().runWithScene(scene);
    frames(1);

    Vec2 button = scene->button()->convertToWorldSpace({10, 10});
    tap(button);
    tap(button);
    EXPECT_EQ(scene->presses(), 2);

    TableView* table = scene->table();
    Vec2 middle = table->convertToWorldSpace({table->getViewSize().width / 2, table->getViewSize().height / 2});
    for (int i = 0; i < 20; ++i) {
        press(middle);
        for (int step = 1; step <= 5; ++step) move(middle + Vec2(0, 40.0f * float(step)));
        release(middle + Vec2(0, 200));
        frames(30);
    }
    EXPECT_EQ(table->getContentOffset(), table->maxContainerOffset());  // scrolled to the last row
    EXPECT_TRUE(table->cellAtIndex(demo::DemoScene::kRows - 1));
    EXPECT_LE(scene->cellsCreated(), 12);

    tap(middle);
    EXPECT_GE(scene->lastTouchedRow(), demo::DemoScene::kRows - 10);
}
