/*
 * Runs the purchase, web view, callback and tweet bridge classes against a recording host, so no
 * platform code is needed. The fixture installs that host in HostCalls before each test and keeps
 * a raw pointer to it, through which a test chooses which calls fail and reads what was sent.
 * Events in the other direction go through NativeCallBacker, which knows a receiver by its address
 * as a number. The installed host, the registered receiver and the outside addresses are shared by
 * the whole process, so the fixture resets the host and the addresses after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "bridge/InAppPurchase.h"
#include "bridge/NativeCallBacker.h"
#include "bridge/PelkaNativeCallBack.h"
#include "bridge/PelkaTweet.h"
#include "bridge/PelkaWebView.h"
#include "bridge/RecordingHostCalls.h"
#include "core/CoreFixture.h"
#include "engine/base/Log.h"
#include "ui/OutsideAddresses.h"

namespace {

class HostBridgeTest : public coretest::CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        auto host = std::make_unique<RecordingHostCalls>();
        // Taken before the move below, which leaves `host` empty. HostCalls owns the object from
        // then on, so host_ is for use only until TearDown resets it.
        host_ = host.get();
        HostCalls::install(std::move(host));
    }
    void TearDown() override {
        HostCalls::reset();
        OutsideAddresses::reset();
        CoreFixture::TearDown();
    }
    RecordingHostCalls* host_ = nullptr;
};

// Flattens each event to "name|text|value", so a test can compare the whole history with one
// vector of strings.
struct Receiver : PelkaNativeCallBack {
    void eventFromNative(const std::string& name, const std::string& text, int value) override {
        events.push_back(name + "|" + text + "|" + std::to_string(value));
    }
    std::vector<std::string> events;
};

}  // namespace

TEST_F(HostBridgeTest, EachCallLogsItsSuccessOrItsFailureLine) {
    struct Case {
        const char* method;
        std::function<void()> call;
        const char* successLine;  // nullptr: the call logs nothing on success
        const char* failureLine;  // nullptr: the call logs nothing on failure
    };
    // One view serves all the cases, so their order matters: the "Slot 2" in removeWebView's
    // success line comes from the drawWebView case before it.
    auto view = PelkaWebView::create();
    const Case cases[] = {
        {"execInAppPurchase", [] { InAppPurchase::execInAppPurchase("velune_dia_480"); }, "InAppPurchase",
         "execInAppPurchase_fail"},
        {"getPurchaseItemInfoListAsync", [] { InAppPurchase::getPurchaseItemInfoListAsync("a@b"); },
         "getPurchaseItemInfoListAsync", "getPurchaseItemInfoList_fail"},
        {"drawWebView", [&] { view->drawWebView("http://x/", 2, 0, 10.9f, 320.7f, 50.2f); }, "Draw WebView as Slot 2",
         "drawWebView_fail"},
        {"hiddenWebView", [&] { view->hiddenWebView(1); }, nullptr, "hiddenWebView_fail"},
        {"removeWebView", [&] { view->removeWebView(); }, "Remove WebView as Slot 2", "failed to call removeWebView"},
        {"setCallBackObj", [] { NativeCallBacker::setCallBackObj(nullptr); }, nullptr, "setCallBackObj_fail"},
    };
    for (const Case& c : cases) {
        for (bool fail : {false, true}) {
            // The set outlives each pass; without clearing it, the failure planted for one method
            // would still be there for the next.
            host_->failing.clear();
            if (fail) host_->failing.insert(c.method);
            engine::LogCapture log;
            c.call();
            SCOPED_TRACE(std::string(c.method) + (fail ? " failing" : " working"));
            const char* expected = fail ? c.failureLine : c.successLine;
            // The opposite line must be absent, which catches a call that logs both outcomes.
            const char* other = fail ? c.successLine : c.failureLine;
            auto logged = [&](const char* line) {
                return std::find(log.lines().begin(), log.lines().end(), line) != log.lines().end();
            };
            if (expected) {
                EXPECT_TRUE(logged(expected));
            }
            if (other) {
                EXPECT_FALSE(logged(other));
            }
        }
    }
    // The fractions are cut off, not rounded: 10.9 is sent as 10 and 320.7 as 320. The slot and
    // the hidden flag are still readable after removeWebView.
    EXPECT_TRUE(host_->called("drawWebView http://x/ 2 0 10 320 50"));
    EXPECT_EQ(view->getSlot(), 2);
    EXPECT_EQ(view->getHidden(), 1);
}

TEST_F(HostBridgeTest, EventsReachOnlyTheRegisteredReceiver) {
    Receiver receiver, other;
    NativeCallBacker::setCallBackObj(&receiver);
    std::int64_t address = host_->lastCallbackAddress;
    EXPECT_EQ(address, NativeCallBacker::addressOf(&receiver));

    NativeCallBacker::deliver(address, "InAppPurchase_PurchaseSuccess", "velune_dia_480", 1);
    {
        engine::LogCapture log;
        // Three addresses that must be refused: a live object that was never registered, the
        // registered address moved by 16, and zero. Each leaves one log line, hence the 3 below.
        NativeCallBacker::deliver(NativeCallBacker::addressOf(&other), "InAppPurchase_X", "", 0);
        NativeCallBacker::deliver(address + 16, "InAppPurchase_X", "", 0);
        NativeCallBacker::deliver(0, "InAppPurchase_X", "", 0);
        EXPECT_EQ(log.lines().size(), 3u);
    }
    NativeCallBacker::clearCallBackObj(&receiver);
    // The receiver is still alive here, so its unchanged event list shows that unregistering alone
    // stops delivery.
    NativeCallBacker::deliver(address, "InAppPurchase_Late", "", 0);  // gone: ignored
    EXPECT_EQ(receiver.events, (std::vector<std::string>{"InAppPurchase_PurchaseSuccess|velune_dia_480|1"}));
    EXPECT_TRUE(other.events.empty());
}

TEST_F(HostBridgeTest, SpecialTweetPostsTheCardsTextPictureAndTheBandSite) {
    OutsideAddresses::setBandSiteUrl("https://band.example/");
    PelkaGlobalData::sharedManager();
    PelkaGlobalData::execSpecialTweet(1, 1);
    ASSERT_EQ(host_->calls.size(), 1u);
    EXPECT_EQ(host_->calls[0], "execOpenSpecialTweet ミロのカードを手に入れた！ " +
                                   PelkaGlobalData::createCharaImagePath(1, 1) + " https://band.example/ 0");
    engine::LogCapture log;
    // The call count stays at 1 from the first tweet, so the unknown card sent nothing to the
    // host.
    PelkaGlobalData::execSpecialTweet(99, 1);  // no such card: nothing posted
    EXPECT_EQ(host_->calls.size(), 1u);
    EXPECT_TRUE(log.contains("execSpecialTweet"));
}
