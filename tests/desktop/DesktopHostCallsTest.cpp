/*
 * Drives the desktop host the way a game would: a test requests prices, a purchase or a post, then
 * steps frames until the queued answer falls due. Answers for the store come back as events
 * through NativeCallBacker to whichever receiver is registered, while a finished post shows up as
 * a key in the platform settings. Scripted modes choose how each request ends. The fixture
 * installs a new host for every test and resets the host and the platform afterwards.
 */
#include "hosts/desktop/DesktopHostCalls.h"

#include <gtest/gtest.h>

#include "bridge/NativeCallBacker.h"
#include "bridge/PelkaNativeCallBack.h"
#include "engine/base/Log.h"
#include "engine/services/Platform.h"

namespace {

// Keeps its own copy of every event, so a test can check names, texts and order after the frames
// have run.
class RecordingReceiver : public PelkaNativeCallBack {
public:
    struct Event {
        std::string name, text;
        int value;
    };
    std::vector<Event> events;
    void eventFromNative(const std::string& name, const std::string& text, int value) override {
        events.push_back({name, text, value});
    }
};

class DesktopHostCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Platform::reset();
        auto owned = std::make_unique<DesktopHostCalls>();
        // The pointer is taken before the move, since `owned` is null afterwards. HostCalls then
        // owns the object, and `host` is only borrowed until HostCalls::reset() in TearDown.
        host = owned.get();
        HostCalls::install(std::move(owned));
    }
    void TearDown() override {
        // The receiver is a member of the fixture, so its address is withdrawn before the fixture
        // is destroyed. This also runs for tests that never registered it.
        NativeCallBacker::clearCallBackObj(&receiver);
        HostCalls::reset();
        engine::Platform::reset();
    }
    void frames(int n) {
        // One deliverDue() call stands for one frame.
        for (int i = 0; i < n; ++i) host->deliverDue();
    }
    // Topic and mode must be a pair that HostAnswers::parse accepts, because the result is
    // dereferenced at once. A mode stays in force for later requests, as the retry test below
    // relies on.
    void answer(const char* topic, const char* mode) {
        std::string error;
        host->answers().apply(*HostAnswers::parse(topic, mode, error));
    }

    DesktopHostCalls* host = nullptr;
    RecordingReceiver receiver;
};

TEST_F(DesktopHostCallsTest, PriceRequestIsAnsweredOnALaterFrameWithAReport) {
    NativeCallBacker::setCallBackObj(&receiver);
    ASSERT_EQ(host->callbackAddress(), NativeCallBacker::addressOf(&receiver));

    EXPECT_TRUE(host->getPurchaseItemInfoListAsync("velune_dia_480@velune_dia_840@"));
    EXPECT_TRUE(receiver.events.empty());  // never inside the call
    // Stops one frame short of the delay, so the next single frame pins the exact moment of
    // delivery.
    frames(DesktopHostCalls::kAnswerDelayFrames - 1);
    EXPECT_TRUE(receiver.events.empty());
    frames(1);
    ASSERT_EQ(receiver.events.size(), 1u);
    EXPECT_EQ(receiver.events[0].name, "InAppPurchase_GetInfoSuccess");
    // Entries are joined by '@' and their fields by '#'. The request ends in '@', yet the report
    // has no empty third entry.
    EXPECT_EQ(receiver.events[0].text, "velune_dia_480#ダイヤ#480円@velune_dia_840#ダイヤ#840円");
    EXPECT_EQ(receiver.events[0].value, 0);
    EXPECT_FALSE(host->hasPendingAnswers());
}

TEST_F(DesktopHostCallsTest, AnswersFollowTheScriptedModes) {
    NativeCallBacker::setCallBackObj(&receiver);
    struct Case {
        const char* topic;
        const char* mode;
        const char* event;
    };
    const Case cases[] = {
        {"purchase", "success", "InAppPurchase_PurchaseSuccess"},
        {"purchase", "fail", "InAppPurchase_FailedPurchase"},
        {"purchase", "cancel", "InAppPurchase_CancelPurchase"},
        {"purchase", "timeout", "InAppPurchase_PurchaseTimeOut"},
        {"prices", "fail", "InAppPurchase_FailedGetInfo"},
        {"prices", "timeout", "InAppPurchase_GetInfoTimeOut"},
        {"prices", "invalid", "InAppPurchase_GetInfoIsInvalid"},
    };
    for (const auto& c : cases) {
        // Events from the previous case are dropped so that the count of one below belongs to this
        // case alone.
        receiver.events.clear();
        answer(c.topic, c.mode);
        if (std::string(c.topic) == "purchase") {
            host->execInAppPurchase("velune_dia_1800");
        } else {
            host->getPurchaseItemInfoListAsync("velune_dia_480");
        }
        frames(DesktopHostCalls::kAnswerDelayFrames);
        ASSERT_EQ(receiver.events.size(), 1u) << c.mode;
        EXPECT_EQ(receiver.events[0].name, c.event);
        if (std::string(c.topic) == "purchase") {
            EXPECT_EQ(receiver.events[0].text, "velune_dia_1800");
        }
    }
}

TEST_F(DesktopHostCallsTest, PostCompletesBySettingTheBoostKeyUnlessCancelled) {
    auto& store = engine::Platform::settings();
    // The cancelled post comes first because it must leave the key absent; after a completed post
    // the key would already be there.
    answer("post", "cancel");
    host->execOpenSpecialTweet("text", "Images/characters/n/character_n_01.png", "http://example.invalid/", 0);
    frames(DesktopHostCalls::kAnswerDelayFrames);
    EXPECT_FALSE(store.contains(DesktopHostCalls::kBoostDoneKey));

    answer("post", "done");
    host->execOpenSpecialTweet("text", "picture.png", "http://example.invalid/", 0);
    EXPECT_FALSE(store.contains(DesktopHostCalls::kBoostDoneKey));
    frames(DesktopHostCalls::kAnswerDelayFrames);
    // The default of -1 tells a missing key apart from the stored 1.
    EXPECT_EQ(store.getInt(DesktopHostCalls::kBoostDoneKey, -1), 1);
}

TEST_F(DesktopHostCallsTest, EventsWaitForNoOneBeforeTheGameRegistered) {
    engine::LogCapture log;
    host->sendEvent("InAppPurchase_RecoverPurchase", "velune_dia_480", 0);
    EXPECT_TRUE(log.contains("registered no callback"));

    // Registered and then gone: the bridge refuses the stale address.
    NativeCallBacker::setCallBackObj(&receiver);
    NativeCallBacker::clearCallBackObj(&receiver);
    host->sendEvent("InAppPurchase_RecoverPurchase", "velune_dia_480", 0);
    EXPECT_TRUE(receiver.events.empty());
}

TEST_F(DesktopHostCallsTest, AnswerThatCallsTheHostAgainIsQueuedForLater) {
    // A receiver that asks for prices again whenever a request fails.
    class Retrying : public PelkaNativeCallBack {
    public:
        int failures = 0;
        void eventFromNative(const std::string& name, const std::string&, int) override {
            // The name is tested first, so only failures are counted. Failures 1 and 2 each ask
            // again and the third does not, which ends the chain at 3.
            if (name == "InAppPurchase_FailedGetInfo" && ++failures < 3) {
                HostCalls::current().getPurchaseItemInfoListAsync("velune_dia_480");
            }
        }
    } retrying;
    NativeCallBacker::setCallBackObj(&retrying);
    answer("prices", "fail");
    host->getPurchaseItemInfoListAsync("velune_dia_480");
    frames(DesktopHostCalls::kAnswerDelayFrames);
    EXPECT_EQ(retrying.failures, 1);
    EXPECT_TRUE(host->hasPendingAnswers());
    // Two more round trips are needed to get from one failure to three; four delays leave room for
    // both.
    frames(4 * DesktopHostCalls::kAnswerDelayFrames);
    EXPECT_EQ(retrying.failures, 3);
    EXPECT_FALSE(host->hasPendingAnswers());
    // `retrying` is local to this test and TearDown withdraws only the fixture's receiver, so it
    // has to be unregistered here.
    NativeCallBacker::clearCallBackObj(&retrying);
}

TEST(PriceReportTest, ReadsThePriceFromTheIdAndSkipsIdsWithout) {
    EXPECT_EQ(DesktopHostCalls::priceReport("velune_dia_9800"), "velune_dia_9800#ダイヤ#9800円");
    // The id without a price and the empty piece between the two '@' are both dropped, leaving no
    // stray separator.
    EXPECT_EQ(DesktopHostCalls::priceReport("bogus@@velune_dia_5800"), "velune_dia_5800#ダイヤ#5800円");
    EXPECT_EQ(DesktopHostCalls::priceReport(""), "");
}

}  // namespace
