// The typed layer over the settings store: the four kinds, their stored
// texts, absent values, and the record and list primitives.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "CoreFixture.h"
#include "ValuePrinter.h"
#include "core/PelkaUtil.h"
#include "engine/base/Log.h"

using coretest::record;
using coretest::texts;
using engine::Value;

namespace {

// Values are written through setValueToUserDefault, looked at as raw text or integer in store(),
// and read back through getValueFromUserDetaul with the same kind. The store does not record the
// kind for the caller, so writer and reader must agree on it. The later tests take the text format
// apart: records parsed field by field, then the split and join of lists.
class PelkaUtilSettingsTest : public coretest::CoreFixture {};

// One round trip. readBack differs from written where the encoding or the reader loses something,
// as with -1, the empty string and record fields that cannot be stored.
struct KindCase {
    const char* name;
    // 0 is an integer, 1 a string, 2 a list and 3 a record.
    int kind;
    Value written;
    const char* storedText;  // nullptr for an integer kind
    Value readBack;
};

TEST_F(PelkaUtilSettingsTest, EachKindIsStoredInItsEncodingAndReadBack) {
    // A list writes "@" after every element, not between them. That is how no elements (empty
    // text) and one empty element ("@") stay apart. A record writes each field as name, "==", a
    // tag S_ or I_, the value and "+".
    const KindCase cases[] = {
        {"integer zero is a value", 0, Value(0), nullptr, Value(0)},
        {"negative integer reads as absent", 0, Value(-1), nullptr, Value()},
        {"string", 1, Value("abc"), "abc", Value("abc")},
        {"empty string reads as absent", 1, Value(""), "", Value()},
        {"list", 2, texts({"a", "b", "c"}), "a@b@c@", texts({"a", "b", "c"})},
        {"empty list reads as an empty array", 2, texts({}), "", texts({})},
        {"list of one empty element", 2, texts({""}), "@", texts({""})},
        {"record", 3, record({{"name", Value("abc")}, {"exp", Value(12)}}), "name==S_abc+exp==I_12+",
         record({{"name", Value("abc")}, {"exp", Value(12)}})},
        {"record keeps only string and integer fields", 3,
         record({{"list", texts({"x"})}, {"lv", Value(-3)}, {"f", Value(1.5f)}}), "lv==I_-3+",
         record({{"lv", Value(-3)}})},
        {"record without a storable field reads as absent", 3, record({{"list", texts({"x"})}}), "", Value()},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The count runs on over all cases, so each case compares it with its own starting value.
        int flushesBefore = store().flushCount();
        // All cases share one key, so a write must also replace a value of another type, as when
        // the third case puts a string where an integer was.
        PelkaUtil::setValueToUserDefault("KEY", c.written, c.kind);
        EXPECT_EQ(store().flushCount(), flushesBefore + 1);
        if (c.storedText)
            EXPECT_EQ(store().getString("KEY", "<none>"), c.storedText);
        else
            EXPECT_EQ(store().getInt("KEY", 99), c.written.asInt());
        EXPECT_EQ(PelkaUtil::getValueFromUserDetaul("KEY", c.kind), c.readBack);
    }
}

TEST_F(PelkaUtilSettingsTest, AbsentValuesReadAsTheirDefaults) {
    EXPECT_EQ(PelkaUtil::getValueFromUserDetaul("MISSING", 0), Value());
    EXPECT_EQ(PelkaUtil::getValueFromUserDetaul("MISSING", 1), Value());
    // A list is the one kind whose absence gives an empty array. The others give null, and so does
    // kind 4, which does not exist.
    EXPECT_EQ(PelkaUtil::getValueFromUserDetaul("MISSING", 2), texts({}));
    EXPECT_EQ(PelkaUtil::getValueFromUserDetaul("MISSING", 3), Value());
    EXPECT_EQ(PelkaUtil::getValueFromUserDetaul("MISSING", 4), Value());
    // Returns a plain 0 where the typed read gives null, so its caller cannot tell an absent value
    // from a stored zero.
    EXPECT_EQ(PelkaUtil::getIntValueUserDefault("MISSING"), 0);

    store().setInt("NEGATIVE", -5);
    EXPECT_EQ(PelkaUtil::getIntValueUserDefault("NEGATIVE"), 0);
    // A key that holds a text is not an integer, and the other way round.
    store().setString("TEXT", "12");
    // The text "12" is not parsed as a number. A key has to be read with the type it was written
    // in.
    EXPECT_EQ(PelkaUtil::getValueFromUserDetaul("TEXT", 0), Value());
    store().setInt("NUMBER", 12);
    EXPECT_EQ(PelkaUtil::getValueFromUserDetaul("NUMBER", 1), Value());
}

TEST_F(PelkaUtilSettingsTest, AnIntegerBeyond32BitsReadsAsTheLargestValue) {
    engine::LogCapture log;
    // 5000000000 does not fit 32 bits. Simply cut down it would read as 705032704, so the read
    // stops at 2147483647 and logs the key.
    store().setInt("BIG", 5000000000LL);
    EXPECT_EQ(PelkaUtil::getIntValueUserDefault("BIG"), std::numeric_limits<std::int32_t>::max());
    EXPECT_TRUE(log.contains("BIG"));
}

TEST_F(PelkaUtilSettingsTest, AWriteThatDoesNotFitItsKindChangesNothingButFlushes) {
    engine::LogCapture log;
    store().setInt("KEY", 7);
    int flushes = store().flushCount();
    // The three misfits are a text as integer, an integer as string and a kind that does not
    // exist. The 7 stored before must survive them all.
    PelkaUtil::setValueToUserDefault("KEY", Value("text"), 0);
    PelkaUtil::setValueToUserDefault("KEY", Value(3), 1);
    PelkaUtil::setValueToUserDefault("KEY", Value(3), 9);
    EXPECT_EQ(store().getInt("KEY", 0), 7);
    EXPECT_EQ(store().flushCount(), flushes + 3);
    EXPECT_TRUE(log.contains("nothing written"));
}

TEST_F(PelkaUtilSettingsTest, RecordTextsParseFieldByField) {
    struct Case {
        const char* text;
        Value expected;
    };
    // An integer is read from its leading digits, so 12abc gives 12 and no digits give 0. A value
    // too short to hold a tag becomes an empty string, while a piece without "==" is dropped and
    // logged.
    const Case cases[] = {
        {"a==S_x+b==I_-7+", record({{"a", Value("x")}, {"b", Value(-7)}})},
        {"a==I_12abc+", record({{"a", Value(12)}})},
        {"a==I_+", record({{"a", Value(0)}})},
        {"a==S_+", record({{"a", Value("")}})},
        {"b==I_2+a==S_y+", record({{"a", Value("y")}, {"b", Value(2)}})},  // any order
        {"a==I_1+a==I_2+", record({{"a", Value(2)}})},                     // the later value wins
        {"a==x+", record({{"a", Value("")}})},                             // shorter than a tag
        {"junk++b==S_y+", record({{"b", Value("y")}})},                    // malformed pieces skipped
        {"", record({})},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The empty text parses to an empty record here, whereas the typed read of kind 3 above
        // turns the same text into null.
        EXPECT_EQ(PelkaUtil::unSerializeStringToHash(c.text), c.expected);
    }
    EXPECT_TRUE(log.contains("record piece \"junk\""));
}

TEST_F(PelkaUtilSettingsTest, SerializingNothingGivesTheEmptyText) {
    EXPECT_EQ(PelkaUtil::serializeHashToString(Value()), Value(""));
    EXPECT_EQ(PelkaUtil::serializeHashToString(record({{"k", Value("v")}, {"n", Value(-2)}})), Value("k==S_v+n==I_-2+"));
}

TEST_F(PelkaUtilSettingsTest, SplitStringKeepsInnerEmptyPiecesAndDropsOneTrailingSeparator) {
    struct Case {
        const char* text;
        const char* separator;
        Value expected;
    };
    // One separator at the end closes the last piece and adds none, which matches the stored list
    // form: "a@b@" is two elements, and "a@b@@" is three with the last one empty.
    const Case cases[] = {
        {"a@@b", "@", texts({"a", "", "b"})},
        {"a@b@", "@", texts({"a", "b"})},
        {"a@b@@", "@", texts({"a", "b", ""})},
        {"@a", "@", texts({"", "a"})},
        {"", "@", texts({})},
        {"@", "@", texts({""})},
        {"a==b==c", "==", texts({"a", "b", "c"})},
        {"a=b", "==", texts({"a=b"})},
        {"abc", "", texts({"abc"})},  // an empty separator would never advance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + c.separator);
        EXPECT_EQ(PelkaUtil::splitString(c.text, c.separator), c.expected);
    }
}

TEST_F(PelkaUtilSettingsTest, JoinArrayIsTheInverseOfSplitString) {
    EXPECT_EQ(PelkaUtil::joinArray(texts({"a", "b", "c"}), "+"), Value("a+b+c"));
    EXPECT_EQ(PelkaUtil::joinArray(texts({}), "+"), Value(""));
    EXPECT_EQ(PelkaUtil::joinArray(Value(), "+"), Value(""));
    // None of these texts ends in the separator, because that case does not survive: "a+" splits
    // into one piece and joins back to "a". Leading and doubled separators do survive, as "+a++b"
    // shows.
    for (const char* text : {"a+b", "+a++b", "x"})
        EXPECT_EQ(PelkaUtil::joinArray(PelkaUtil::splitString(text, "+"), "+"), Value(text)) << text;
}

}  // namespace
