// Info rows: finding by id, sorting by a column, and loading CSV files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "CoreFixture.h"
#include "ValuePrinter.h"
#include "core/PelkaUtil.h"
#include "engine/base/Log.h"
#include "services/TempDirectory.h"

using coretest::texts;
using engine::Value;

namespace {

// Rows whose cell 0 is the id and cell 1 the key.
Value rows(std::initializer_list<std::pair<const char*, const char*>> cells) {
    Value all = Value::array();
    // The id is stored as text, as it is in a loaded CSV row, so the lookups have to convert it.
    for (auto [id, key] : cells) all.push(texts({id, key}));
    return all;
}

std::vector<std::string> column(const Value& rows, size_t index) {
    std::vector<std::string> cells;
    // Reads the cell without checking the row's length, so a table with short rows is only to be
    // asked for a column that all its rows have.
    for (size_t i = 0; i < rows.size(); ++i) cells.push_back(rows.at(i).at(index).asString());
    return cells;
}

using Strings = std::vector<std::string>;

TEST(PelkaUtilRowsTest, GetArrayFromMasteArrayByIdReturnsTheFirstMatchingRowItself) {
    // Ids are compared as numbers, so "07" answers to 7. Of the two rows with id 3 the earlier one
    // wins.
    Value table = rows({{"3", "first"}, {"07", "seven"}, {"3", "second"}});
    Value found = PelkaUtil::getArrayFromMasteArrayById(3, table);
    EXPECT_EQ(found.at(1), Value("first"));
    // asArray() gives the identity of the row, while comparing two Values compares their contents.
    // Equality here therefore means the same row.
    EXPECT_EQ(found.asArray(), table.at(0).asArray()) << "the row is shared, not copied";
    EXPECT_EQ(PelkaUtil::getArrayFromMasteArrayById(7, table).at(1), Value("seven"));
    EXPECT_TRUE(PelkaUtil::getArrayFromMasteArrayById(4, table).isNull());

    // Rows without cells and things that are not rows are passed over.
    Value ragged = Value::array({Value::array(), Value("5"), texts({"5", "row"})});
    // The empty array has no cell 0 and the bare text "5" is not a row although it looks like the
    // id, so the search goes on to the third element.
    EXPECT_EQ(PelkaUtil::getArrayFromMasteArrayById(5, ragged).at(1), Value("row"));
    EXPECT_TRUE(PelkaUtil::getArrayFromMasteArrayById(0, Value()).isNull());
}

TEST(PelkaUtilRowsTest, SortInfoArrayOrdersByTheUnsignedValueOfAColumn) {
    Value table = rows({{"a", "5"}, {"b", "3"}, {"c", "5"}});
    // The last argument is true for ascending order and false for descending.
    EXPECT_EQ(column(PelkaUtil::sortInfoArray(table, 1, false), 1), (Strings{"5", "5", "3"}));
    EXPECT_EQ(column(PelkaUtil::sortInfoArray(table, 1, true), 1), (Strings{"3", "5", "5"}));
    EXPECT_EQ(column(table, 0), (Strings{"a", "b", "c"})) << "the input keeps its order";

    // Text reads as 0; "-1" read as unsigned is the largest value.
    Value mixed = rows({{"a", "2"}, {"b", "text"}, {"c", "-1"}, {"d", "10"}});
    // The keys read as 2, 0, the largest unsigned value and 10. Compared as text, "10" would come
    // before "2" and put d ahead of a.
    EXPECT_EQ(column(PelkaUtil::sortInfoArray(mixed, 1, true), 0), (Strings{"b", "a", "d", "c"}));
}

TEST(PelkaUtilRowsTest, SortingIsAnExchangeSortThatIsNotStable) {
    // Position 0 is swapped with every later, larger key in turn.
    Value table = rows({{"a", "1"}, {"b", "2"}, {"c", "2"}, {"d", "3"}});
    // The keys 1 2 2 3 pass through these orders: b a c d, then d a c b once position 0 has met
    // the 3, then d c a b, then d c b a. Callers cannot rely on equal keys keeping their order.
    Value sorted = PelkaUtil::sortInfoArray(table, 1, false);
    EXPECT_EQ(column(sorted, 1), (Strings{"3", "2", "2", "1"}));
    EXPECT_EQ(column(sorted, 0), (Strings{"d", "c", "b", "a"})) << "b and c, equal keys, change places";
}

TEST(PelkaUtilRowsTest, MovedRowsAreFreshCopiesAndUnmovedRowsAreShared) {
    Value table = rows({{"a", "9"}, {"b", "1"}, {"c", "5"}});
    Value sorted = PelkaUtil::sortInfoArray(table, 1, false);  // a stays first, b and c swap
    EXPECT_EQ(column(sorted, 0), (Strings{"a", "c", "b"}));
    EXPECT_EQ(sorted.at(0).asArray(), table.at(0).asArray());
    // Row c moved from position 2 to 1. Its contents are equal to the old row but it is another
    // array, so code that holds a row of the input does not hold the row of the sorted result.
    EXPECT_NE(sorted.at(1).asArray(), table.at(2).asArray());
    EXPECT_EQ(sorted.at(1), table.at(2));
}

TEST(PelkaUtilRowsTest, ARowWithoutTheSortColumnSortsAsEmpty) {
    engine::LogCapture log;
    Value table = Value::array({texts({"a", "4"}), texts({"b"}), texts({"c", "2"})});
    // The missing cell reads as 0, which puts b before 2 and 4. The row is kept and the gap is
    // logged.
    EXPECT_EQ(column(PelkaUtil::sortInfoArray(table, 1, true), 0), (Strings{"b", "c", "a"}));
    EXPECT_TRUE(log.contains("no column 1"));
}

TEST(PelkaUtilRowsTest, SortInfoArrayByStringComparesBytes) {
    Value table = rows({{"1", "さくら"}, {"2", "Zeta"}, {"3", "あおぞら"}, {"4", "alpha"}});
    // Capital Z is byte 5A and small a is 61, while both kana begin with E3, so ASCII comes first
    // and capitals precede small letters. あ and さ differ in their third byte, 82 against 95.
    EXPECT_EQ(column(PelkaUtil::sortInfoArrayByString(table, 1, true), 1),
              (Strings{"Zeta", "alpha", "あおぞら", "さくら"}));
    EXPECT_EQ(column(PelkaUtil::sortInfoArrayByString(table, 1, false), 1),
              (Strings{"さくら", "あおぞら", "alpha", "Zeta"}));
}

TEST(PelkaUtilRowsTest, SortArrayOrdersSignedNumbersAndRewritesMovedOnes) {
    // A number that is swapped is written back from its value, so "007" comes out as "7". Signed
    // reading puts -2 first, unlike the unsigned column sort of rows.
    Value sorted = PelkaUtil::sortArray(texts({"10", "-2", "007", "3"}), true);
    EXPECT_EQ(sorted, texts({"-2", "3", "7", "10"}));
    EXPECT_EQ(PelkaUtil::sortArray(texts({"007", "10"}), true), texts({"007", "10"})) << "unmoved texts stay as written";
    EXPECT_EQ(PelkaUtil::sortArray(texts({"1", "20", "3"}), false), texts({"20", "3", "1"}));
    // A null input gives an empty array, not null.
    EXPECT_EQ(PelkaUtil::sortArray(Value(), true), texts({}));
}

class LoadSomeCsvTest : public coretest::CoreFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, so that the asset root chosen on the next line is the one in
        // force during the test.
        coretest::CoreFixture::SetUp();
        useAssets(dir.path());
        // An ofstream does not create folders, so without this the writes to csv/ would fail
        // without a message.
        std::filesystem::create_directories(dir.file("csv"));
    }
    void write(const std::string& path, const std::string& text) {
        // Binary mode writes the bytes as given. In text mode Windows would turn each line feed
        // into a carriage return and a line feed, and the line ending test would no longer control
        // its input.
        std::ofstream(dir.file(path), std::ios::binary) << text;
    }
    velune_test::TempDirectory dir;
};

TEST_F(LoadSomeCsvTest, SplitsLinesAndCellsWithoutQuoting) {
    // Quotes have no meaning to the loader: the comma inside them splits the cell and the quote
    // marks stay in the text. The empty line becomes a row without cells, and the final line break
    // starts no fifth row.
    write("data.csv", "1,a,b\n2,\"c,d\"\n\n3\n");
    Value loaded = PelkaUtil::loadSomeCSV("data.csv");
    ASSERT_EQ(loaded.size(), 4u) << "a file that is not a master keeps every line";
    EXPECT_EQ(loaded.at(0), texts({"1", "a", "b"}));
    EXPECT_EQ(loaded.at(1), texts({"2", "\"c", "d\""}));
    EXPECT_EQ(loaded.at(2), texts({}));
    EXPECT_EQ(loaded.at(3), texts({"3"}));
}

TEST_F(LoadSomeCsvTest, WindowsLineEndingsAndAByteOrderMarkReadLikePlainLines) {
    // The literal is split after the byte order mark because a hex escape takes in all hex digits
    // that follow, so the 1 would become part of \xBF.
    write("csv/recipe_hint_info.csv", "\xEF\xBB\xBF" "1,1,0,0,0\r\n2,0,1,0,3\r\n");
    Value loaded = PelkaUtil::loadSomeCSV("csv/recipe_hint_info.csv");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.at(0), texts({"1", "1", "0", "0", "0"}));
    EXPECT_EQ(loaded.at(1).at(4), Value("3")) << "no carriage return is left in the last cell";
    // A byte order mark left in the first cell would keep it from reading as id 1, so finding the
    // row shows that the mark is gone.
    EXPECT_EQ(PelkaUtil::getArrayFromMasteArrayById(1, loaded).asArray(), loaded.at(0).asArray());
}

TEST_F(LoadSomeCsvTest, RowsShortOfTheirTableAreSkippedWithTheirLine) {
    engine::LogCapture log;
    // Each full row of this table has five cells. The last line ends in a comma that opens no
    // fifth cell, so it counts four and is short. Line numbers in the log start at 1 and count
    // skipped lines too.
    write("csv/recipe_hint_info.csv", "1,1,0,0,0\n2,0,1\n\n3,0,0,1,0\n4,1,1,1,\n");
    Value loaded = PelkaUtil::loadSomeCSV("csv/recipe_hint_info.csv");
    EXPECT_EQ(column(loaded, 0), (Strings{"1", "3"}));
    EXPECT_TRUE(log.contains("csv/recipe_hint_info.csv:2: short row (3 of 5 cells), skipped"));
    EXPECT_TRUE(log.contains("csv/recipe_hint_info.csv:3: empty line, skipped"));
    EXPECT_TRUE(log.contains("csv/recipe_hint_info.csv:5: short row (4 of 5 cells), skipped"));
}

TEST_F(LoadSomeCsvTest, AMissingFileGivesNoRows) {
    engine::LogCapture log;
    // The caller gets an empty array and not null, so it can loop over the result without a check.
    EXPECT_EQ(PelkaUtil::loadSomeCSV("csv/products_info.csv"), texts({}));
    EXPECT_TRUE(log.contains("asset missing"));
}

}  // namespace
