/*
 * Builds a short pop-up completely at creation and then lets actions run it. coinCounts turns the
 * price into coins, initWithParam scatters them over a 3 x 3 grid through addCoin, and the two
 * labels go on top. The end of the money label's sequence and a timer both lead to onMoneyAnimEnd;
 * the first to arrive removes the view.
 */
#include "field/ObtainedMoneyExpView.h"

#include <cstdio>
#include <string>

#include "core/PelkaUtil.h"
#include "engine/actions/Action.h"
#include "engine/base/Clock.h"
#include "engine/nodes/LabelBMFont.h"
#include "engine/nodes/Sprite.h"
#include "ui/ViewHelper.h"

using engine::RefPtr;

namespace {

constexpr const char* kFontFile = "app_fonts/score_font.fnt";

// lrand48 gives no negative numbers, so the result is 0 to n - 1; n must not be 0.
long randomBelow(long n) { return engine::Clock::instance().lrand48() % n; }

// The label's way: in, wait, out while rising 20 units, then out again.
RefPtr<engine::Action> labelAnimation() {
    // The rise and the inner fades both take 0.6 s. The last fade starts at opacity 0, so it shows
    // nothing and only stretches the whole to 0.8 s.
    return engine::Sequence::create(
        {engine::Spawn::create({engine::Sequence::create({engine::FadeTo::create(0.2, 255), engine::DelayTime::create(0.2),
                                                          engine::FadeTo::create(0.2, 0)}),
                                engine::MoveBy::create(0.6, ViewHelper::getScalePos(0, 20))}),
         engine::FadeTo::create(0.2, 0)});
}

}  // namespace

RefPtr<ObtainedMoneyExpView> ObtainedMoneyExpView::createWithParam(const engine::Value& record) {
    RefPtr<ObtainedMoneyExpView> view(new ObtainedMoneyExpView());
    return view->initWithParam(record) ? view : nullptr;
}

// The first bound that fits wins, so the tests must stay in rising order. The total is 1 to 5
// coins, and five for every amount from 50 up; zero or a negative amount still shows one coin.
std::array<int, 5> ObtainedMoneyExpView::coinCounts(int m) {
    if (m <= 10) return {1, 0, 0, 0, 0};
    // Whole division: 35 gives 3 small coins, 19 gives 1.
    if (m <= 50) return {m / 10, 0, 0, 0, 0};
    if (m <= 70) return {3, 2, 0, 0, 0};
    if (m <= 100) return {2, 3, 0, 0, 0};
    if (m <= 150) return {0, 5, 0, 0, 0};
    if (m <= 200) return {0, 3, 2, 0, 0};
    if (m <= 250) return {0, 2, 3, 0, 0};
    if (m <= 300) return {0, 0, 5, 0, 0};
    if (m <= 350) return {0, 0, 3, 2, 0};
    if (m <= 400) return {0, 0, 2, 3, 0};
    if (m <= 450) return {0, 0, 0, 5, 0};
    if (m <= 500) return {0, 0, 0, 3, 2};
    if (m <= 550) return {0, 0, 0, 2, 3};
    return {0, 0, 0, 0, 5};
}

bool ObtainedMoneyExpView::initWithParam(const engine::Value& record) {
    if (!AlphaLayer::init()) return false;
    price_ = record.get("price").asInt(0);
    exp_ = record.get("exp").asInt(0);
    ViewHelper::setContentSize(this, 200, 200);
    ViewHelper::setCenter(this, 160, PelkaUtil::convert480HeightToScreenHeight(320));

    std::array<int, 5> counts = coinCounts(price_);
    int total = 0;
    for (int c : counts) total += c;
    std::array<bool, 9> taken{};
    for (int kind = 1; kind <= 5; ++kind) {
        for (int n = 0; n < counts[size_t(kind - 1)]; ++n) {
            // A lone coin sits in the middle of the 200 x 200 content instead of in a random cell.
            if (total == 1 && kind == 1) {
                addCoin(kind, 100, 100);
                continue;
            }
            long cell = randomBelow(9);
            while (taken[size_t(cell)]) cell = randomBelow(9);
            taken[size_t(cell)] = true;
            // Cell 5 is column 2, row 1, which gives (150, 100).
            addCoin(kind, 50.0f + 50.0f * float(cell % 3), 50.0f + 50.0f * float(cell / 3));
        }
    }

    char text[48];
    std::snprintf(text, sizeof text, "♥ +%d", price_);
    auto money = ViewHelper::createBMLabel(text, kFontFile, {255, 0, 0}, 1.5f);
    std::snprintf(text, sizeof text, "%s +%d", "Exp", exp_);
    auto expLabel = ViewHelper::createBMLabel(text, kFontFile, engine::Color3B::white(), 1.5f);
    // Hidden at first, or the labels would show at full strength before their fade in.
    for (auto* label : {money.get(), expLabel.get()}) label->setOpacity(0);
    ViewHelper::setCenterAsHalfAnchor(money, 85, 90);
    ViewHelper::setCenterAsHalfAnchor(expLabel, 85, 70);
    addChild(money, 2, kMoneyLabelTag);
    addChild(expLabel, 2, kExpLabelTag);
    money->runAction(engine::Sequence::create({labelAnimation(), engine::CallFunc::create([this] { onMoneyAnimEnd(); })}));
    expLabel->runAction(labelAnimation());
    // Longer than the 0.8 s label sequence, so the timer normally gets cancelled before it fires.
    // Its key must match the one in onMoneyAnimEnd.
    scheduleOnce([this](float) { onMoneyAnimEnd(); }, 1.0f, "onMoneyAnimEnd");
    return true;
}

void ObtainedMoneyExpView::addCoin(int kind, float x, float y) {
    auto coin = engine::Sprite::create("Images/main/prize_money/prize_money" + std::to_string(kind) + ".png");
    ViewHelper::setScale(coin, 80, 80);
    float jitter = float(randomBelow(10));
    // Moves the coin up to 9 units left or right, so the middle column lies between 91 and 109.
    x += (randomBelow(2) != 0) ? jitter : -jitter;
    ViewHelper::setCenterAsHalfAnchor(coin, x, y);
    coin->setOpacity(0);
    float tilt = float(randomBelow(3));
    // 75 separates the left column (at most 59 after the jitter) from the middle one (at least
    // 91). Left coins lean and drift one way, the others the opposite way.
    coin->setRotation(x > 75 ? tilt : -tilt);
    float drift = float(randomBelow(10));
    if (x <= 75) drift = -drift;
    coin->runAction(engine::Spawn::create(
        {engine::Sequence::create({engine::FadeTo::create(0.2, 255), engine::FadeTo::create(0.2, 0)}),
         engine::ScaleBy::create(0.5, 1.6f), engine::MoveTo::create(0.6, ViewHelper::getScalePos(x + drift, y + 50))}));
    // With five coins at most, the tags end at 10028, well below the label tags.
    addChild(coin, 1, kFirstCoinTag + coinCount_);
    ++coinCount_;
}

void ObtainedMoneyExpView::onMoneyAnimEnd() {
    // Removal may release the last reference, and this runs from the view's own action or timer.
    RefPtr<ObtainedMoneyExpView> hold(this);
    unschedule("onMoneyAnimEnd");
    if (getParent()) removeFromParent();
}
