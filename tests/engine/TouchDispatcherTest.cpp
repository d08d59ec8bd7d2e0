/*
 * Sends touches to the director's TouchDispatcher and compares the log its handlers write with the
 * expected order of delivery. Handlers register with a priority and a swallow flag, and the bool
 * returned from onTouchBegan decides whether a handler claims the touch. Claimers then get that
 * touch's moves and end, while the others hear no more of it. Touches go in as window pixels with
 * y downward and reach the handlers in engine coordinates with y upward.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class Handler : public Node, public TouchDelegate {
public:
    // The log is kept as a raw pointer, so it must outlive the events sent to the handler. Claims
    // defaults to true; passing false makes a handler that hears the begin and lets the touch go
    // on.
    static RefPtr<Handler> make(std::string name, std::vector<std::string>* log, bool claims = true) {
        RefPtr<Handler> h(new Handler());
        h->setName(std::move(name));
        h->log_ = log;
        h->claims_ = claims;
        return h;
    }
    bool onTouchBegan(Touch&) override {
        log_->push_back(getName() + " began");
        // Runs in the middle of the dispatch, after logging and before the claim is returned, so a
        // test can change registrations at that point.
        if (onBegan) onBegan();
        return claims_;
    }
    void onTouchMoved(Touch& t) override {
        // The cast drops the fraction, so whole numbers appear in the log.
        log_->push_back(getName() + " moved " + std::to_string(int(t.getLocation().y)));
    }
    void onTouchEnded(Touch&) override { log_->push_back(getName() + " ended"); }
    std::function<void()> onBegan;

private:
    std::vector<std::string>* log_;
    bool claims_;
};

class TouchDispatcherTest : public testsupport::EngineFixture {
protected:
    TouchDispatcher& touches() { return director().touchDispatcher(); }
    // One complete touch with id 0 that moves up by 10 pixels before it ends.
    void tap() {
        touches().touchBegan(0, {10, 900});
        touches().touchMoved(0, {10, 890});
        touches().touchEnded(0, {10, 890});
    }
};

}  // namespace

TEST_F(TouchDispatcherTest, LowerPriorityFirstAndLastRegisteredFirstAmongEquals) {
    std::vector<std::string> log;
    // None of the four claims the touch, so it passes through the whole list and shows the
    // complete order.
    auto layer = Handler::make("layer", &log, false), lock = Handler::make("lock", &log, false),
         dialog = Handler::make("dialog", &log, false), tutorial = Handler::make("tutorial", &log, false);
    touches().addTargetedDelegate(layer, 0, true);
    touches().addTargetedDelegate(lock, -128, true);
    touches().addTargetedDelegate(tutorial, -129, true);
    touches().addTargetedDelegate(dialog, -128, true);
    touches().touchBegan(0, {1, 1});
    // -129 comes first, then the two at -128 with the later registered dialog ahead of lock, and 0
    // last.
    EXPECT_EQ(log, (std::vector<std::string>{"tutorial began", "dialog began", "lock began", "layer began"}));
}

TEST_F(TouchDispatcherTest, SwallowingClaimerGetsMovesAndEndAlone) {
    std::vector<std::string> log;
    auto below = Handler::make("below", &log), shared = Handler::make("shared", &log), top = Handler::make("top", &log);
    touches().addTargetedDelegate(below, 0, true);
    // Because top doesn't swallow, the touch goes on to shared; shared claims and swallows it, so
    // below hears nothing even though it would claim.
    touches().addTargetedDelegate(top, -10, false);  // claims without swallowing
    touches().addTargetedDelegate(shared, -5, true);
    tap();
    // y in engine coordinates: 960 - 890 = 70.
    EXPECT_EQ(log, (std::vector<std::string>{"top began", "shared began", "top moved 70", "shared moved 70",
                                             "top ended", "shared ended"}));
}

TEST_F(TouchDispatcherTest, RegistrationChangesDuringDispatchApplyToTheNextTouch) {
    std::vector<std::string> log;
    auto first = Handler::make("first", &log, false), second = Handler::make("second", &log);
    auto late = Handler::make("late", &log);
    touches().addTargetedDelegate(first, -10, true);
    touches().addTargetedDelegate(second, 0, true);
    // The removal counts at once, so second misses even the current touch. The addition waits:
    // late has the lowest priority number but isn't called until the next touch.
    first->onBegan = [&] {
        touches().removeDelegate(second);
        touches().addTargetedDelegate(late, -200, true);
    };
    touches().touchBegan(0, {1, 1});
    // Nobody claimed the touch, so its end is delivered to no one and adds no log line.
    touches().touchEnded(0, {1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"first began"}));
    log.clear();
    // Cleared so that first couldn't change the registrations again if it were called.
    first->onBegan = nullptr;
    touches().touchBegan(0, {1, 1});
    // late now comes first at -200 and swallows the touch, so first isn't asked.
    EXPECT_EQ(log, (std::vector<std::string>{"late began"}));
    EXPECT_FALSE(touches().isRegistered(second));
}

TEST_F(TouchDispatcherTest, HandlerIsHeldWhileRegisteredAndStrayEventsAreIgnored) {
    std::vector<std::string> log;
    {
        // The local reference ends with the block; from there on the registration keeps the
        // handler alive.
        auto h = Handler::make("h", &log);
        touches().addTargetedDelegate(h, 0, true);
        touches().addTargetedDelegate(h, 0, true);  // twice: still one registration
    }
    EXPECT_EQ(touches().delegateCount(), 1);
    touches().touchMoved(7, {1, 1});  // no begin: ignored
    touches().touchEnded(7, {1, 1});
    touches().touchBegan(1, {1, 1});
    // The claimer sees a cancelled touch as ended, so the log closes with "h ended" although no
    // touchEnded was sent for id 1.
    touches().cancelAllTouches();
    EXPECT_EQ(log, (std::vector<std::string>{"h began", "h ended"}));
    touches().removeAllDelegates();
    EXPECT_EQ(touches().delegateCount(), 0);
}
