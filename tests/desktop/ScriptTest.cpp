/*
 * Checks how script text turns into commands and how wrong text is refused. Script::parse gives a
 * command for each line that is neither blank nor a comment, keeping the line's number, or an
 * error and no commands at all; Script::load reports an unreadable path through the same result.
 * HostAnswers::parse checks a topic and mode pair, and apply() stores the setting it yields.
 */
#include "hosts/desktop/Script.h"

#include <gtest/gtest.h>

namespace {

using Kind = ScriptCommand::Kind;

TEST(ScriptTest, ParsesEveryCommand) {
    const auto r = Script::parse(
        "# a comment\n"
        "\n"
        "\v\n"
        " \f \n"
        "tap 160 240\n"
        "swipe 10 20.5 300 -4\n"
        "swipe 0 0 1 1 3\n"
        "frames 30\n"
        "clock +600\n"
        "shot out/first.png\n"
        "host RecoverPurchase velune_dia_480\n"
        "host InAppPurchase_GetInfoSuccess velune_dia_480#x#480円@velune_dia_840#y#840円\n"
        "host Other_Event\n"
        "host answer purchase cancel\r\n"
        "  background  \n"
        "foreground\n"
        "quit\n");
    ASSERT_TRUE(r.ok()) << r.error;
    // Seventeen lines less one comment and three blank ones. An ASSERT, because the indexing below
    // would run past a shorter list.
    ASSERT_EQ(r.commands.size(), 13u);
    const auto& c = r.commands;

    EXPECT_EQ(c[0].kind, Kind::Tap);
    EXPECT_EQ(c[0].line, 5);  // lines of only blanks, a vertical tab or a form feed are blank
    EXPECT_FLOAT_EQ(c[0].x1, 160);
    EXPECT_FLOAT_EQ(c[0].y1, 240);

    EXPECT_EQ(c[1].kind, Kind::Swipe);
    EXPECT_FLOAT_EQ(c[1].y1, 20.5f);
    EXPECT_FLOAT_EQ(c[1].y2, -4);
    // No fifth number on that line, so the default frame count fills in.
    EXPECT_EQ(c[1].count, Script::kDefaultSwipeFrames);
    EXPECT_EQ(c[2].count, 3);

    EXPECT_EQ(c[3].kind, Kind::Frames);
    EXPECT_EQ(c[3].count, 30);
    EXPECT_EQ(c[4].kind, Kind::Clock);
    EXPECT_EQ(c[4].count, 600);
    EXPECT_EQ(c[5].path, "out/first.png");

    // The bare name RecoverPurchase gains the InAppPurchase_ prefix.
    EXPECT_EQ(c[6].event, "InAppPurchase_RecoverPurchase");
    EXPECT_EQ(c[6].text, "velune_dia_480");
    // A name with its category is sent as it is; the text keeps its "#" and "@".
    EXPECT_EQ(c[7].event, "InAppPurchase_GetInfoSuccess");
    EXPECT_EQ(c[7].text, "velune_dia_480#x#480円@velune_dia_840#y#840円");
    EXPECT_EQ(c[8].event, "Other_Event");
    // An event without text is valid and carries an empty string.
    EXPECT_EQ(c[8].text, "");

    EXPECT_EQ(c[9].kind, Kind::HostAnswer);
    EXPECT_EQ(c[9].answer.topic, HostAnswers::Setting::Topic::Purchase);
    // The mode is a plain int that means something only together with its topic, hence the cast
    // from that topic's own enum.
    EXPECT_EQ(c[9].answer.mode, static_cast<int>(HostAnswers::Purchase::Cancel));
    EXPECT_EQ(c[10].kind, Kind::Background);
    EXPECT_EQ(c[11].kind, Kind::Foreground);
    EXPECT_EQ(c[12].kind, Kind::Quit);
    EXPECT_EQ(c[12].line, 17);
}

TEST(ScriptTest, BadLineIsAnErrorNamingItsLine) {
    // Besides wrong word counts, these cover values a number parser may well accept: "nan", a
    // swipe of 0 frames, a negative wait. Both long clock steps fit in 64 bits and are still
    // refused, so the limit lies below 100000000001.
    const std::vector<std::string> bad = {
        "jump 1 2",
        "tap 1",
        "tap 1 2 3",
        "tap x 2",
        "tap nan 2",
        "swipe 1 2 3",
        "swipe 1 2 3 4 0",
        "swipe 1 2 3 4 many",
        "frames",
        "frames -2",
        "frames 2.5",
        "clock 600",
        "clock +",
        "clock -5",
        "clock +1.5",
        "clock +9223372036854775807",
        "clock +100000000001",
        "shot",
        "shot picture.jpg",
        "host",
        "host answer",
        "host answer purchase",
        "host answer purchase maybe",
        "host answer weather success",
        "background now",
        "quit please",
    };
    for (const auto& line : bad) {
        // The bad line comes third, after a good command and a comment: comments must count as
        // lines, and the command already read must be dropped.
        const auto r = Script::parse("frames 1\n# fine\n" + line + "\nframes 1\n");
        EXPECT_FALSE(r.ok()) << line;
        // rfind from position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(r.error.rfind("line 3: ", 0), 0u) << r.error;
        EXPECT_TRUE(r.commands.empty());
    }
}

TEST(ScriptTest, UnreadableFileIsAnError) {
    const auto r = Script::load("/nonexistent/velune/script.txt");
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("/nonexistent/velune/script.txt"), std::string::npos);
}

TEST(ScriptTest, HostAnswerTopicsAndModes) {
    std::string error;
    struct Case {
        const char* topic;
        const char* mode;
        bool valid;
    };
    // Modes belong to their topic: "cancel" is valid for post but not for prices, and "fail" for
    // purchase but not for post.
    for (const Case& c : {Case{"purchase", "success", true}, Case{"purchase", "fail", true},
                          Case{"purchase", "timeout", true}, Case{"prices", "invalid", true},
                          Case{"prices", "cancel", false}, Case{"post", "done", true}, Case{"post", "cancel", true},
                          Case{"post", "", false}, Case{"post", "fail", false}}) {
        EXPECT_EQ(HostAnswers::parse(c.topic, c.mode, error).has_value(), c.valid) << c.topic << " " << c.mode;
    }

    HostAnswers answers;
    answers.apply(*HostAnswers::parse("prices", "timeout", error));
    answers.apply(*HostAnswers::parse("post", "cancel", error));
    EXPECT_EQ(answers.prices(), HostAnswers::Prices::Timeout);
    EXPECT_EQ(answers.post(), HostAnswers::Post::Cancel);
    // No purchase setting was applied, so it keeps its default while the other two change.
    EXPECT_EQ(answers.purchase(), HostAnswers::Purchase::Success);
}

}  // namespace
