// The card and product masters with their lookups, and the built-in tables.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "CoreFixture.h"
#include "ValuePrinter.h"
#include "core/PelkaGlobalData.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "services/TempDirectory.h"

using coretest::texts;
using engine::Value;

namespace {

// Adds nothing to the base fixture, but depends on its reset: with no game data left from an
// earlier test, a test can switch the asset folder before its first lookup.
class MasterDataTest : public coretest::CoreFixture {};

// The files have seven columns; loading adds the class as an eighth, at index 7. Rows come in the
// order n, hn, r, sr, which gives "2_2" for card 2 of the second file.
TEST_F(MasterDataTest, CardRowsOfTheFourFilesCarryTheirRarityClass) {
    const Value& cards = PelkaGlobalData::getCharaInfoArray();
    ASSERT_EQ(cards.size(), 6u);
    std::vector<std::string> idAndClass;
    for (size_t i = 0; i < cards.size(); ++i) {
        ASSERT_EQ(cards.at(i).size(), 8u);
        idAndClass.push_back(cards.at(i).at(0).asString() + "_" + cards.at(i).at(7).asString());
    }
    EXPECT_EQ(idAndClass, (std::vector<std::string>{"1_1", "2_1", "3_1", "2_2", "1_3", "4_4"}));
}

// An id is unique only within its class: 1 is one card in class 1 and another in class 3. The
// class 3 card is the fifth row loaded, hence index 4 below. A pair that matches no row gives
// null.
TEST_F(MasterDataTest, ACardIsFoundByItsIdAndRarityClass) {
    Value normal = PelkaGlobalData::getCharaInfoFromIdAndRareLv(1, 1);
    Value rare = PelkaGlobalData::getCharaInfoFromIdAndRareLv(1, 3);
    EXPECT_EQ(normal.at(1), Value("はじまりのミロ"));
    EXPECT_EQ(rare.at(1), Value("星空のミロ"));
    EXPECT_EQ(rare.asArray(), PelkaGlobalData::getCharaInfoArray().at(4).asArray()) << "the row itself";
    EXPECT_TRUE(PelkaGlobalData::getCharaInfoFromIdAndRareLv(1, 2).isNull());
    EXPECT_TRUE(PelkaGlobalData::getCharaInfoFromIdAndRareLv(9, 1).isNull());
}

TEST_F(MasterDataTest, ProductsAreFoundById) {
    EXPECT_EQ(PelkaGlobalData::getProductInfoArray().size(), 38u);
    // Product rows have nine columns, with the recipe at index 7.
    Value product = PelkaGlobalData::getProductInfoFromId(4);
    ASSERT_EQ(product.size(), 9u);
    EXPECT_EQ(product.at(7), Value("1+1+0+0"));
    EXPECT_TRUE(PelkaGlobalData::getProductInfoFromId(100).isNull());
}

// The first row splits into eight cells at its extra comma. Without cutting it back to seven, the
// class would land at index 8 and lookups by class would read " with a comma" instead. The second
// row has three cells and is skipped, yet the third is still read.
TEST_F(MasterDataTest, DamagedCardFilesKeepTheClassInColumnSeven) {
    velune_test::TempDirectory dir;
    std::filesystem::create_directories(dir.file("csv"));
    // A Windows file with a comma inside a description and a short row.
    std::ofstream(dir.file("csv/chara_master_n.csv"), std::ios::binary)
        << "1,ミロ,0,miro,0,post,text, with a comma\r\n2,テスル,0\r\n3,キーロ,0,quilo,1,post,text\r\n";
    // Has to come before the first card lookup, so that the rows are read from this folder. It
    // holds only the n file; the other three are logged as missing and add no cards, which leaves
    // a count of 2.
    useAssets(dir.path());
    engine::LogCapture log;
    const Value& cards = PelkaGlobalData::getCharaInfoArray();
    ASSERT_EQ(cards.size(), 2u);
    EXPECT_EQ(cards.at(0).size(), 8u);
    EXPECT_EQ(cards.at(0).at(7), Value("1"));
    // This cell ends its line in the file, so the match also shows that the \r of the Windows line
    // ending is removed.
    EXPECT_EQ(cards.at(1).at(6), Value("text"));
    EXPECT_FALSE(PelkaGlobalData::getCharaInfoFromIdAndRareLv(3, 1).isNull());
    EXPECT_TRUE(log.contains("csv/chara_master_n.csv:2: short row (3 of 7 cells), skipped"));
    EXPECT_TRUE(log.contains("cells after the 7th are dropped"));
    EXPECT_TRUE(log.contains("asset missing: csv/chara_master_hn.csv"));
}

// Two digits is a minimum width, not a limit: 7 becomes 07, while 123 stays whole. A class outside
// 1 to 4 gives an empty path and a log line.
TEST_F(MasterDataTest, CardPicturePathsNameTheClassAndATwoDigitId) {
    EXPECT_EQ(PelkaGlobalData::createCharaImagePath(7, 2), "Images/characters/hn/character_hn_07.png");
    EXPECT_EQ(PelkaGlobalData::createCharaImagePath(123, 4), "Images/characters/sr/character_sr_123.png");
    EXPECT_EQ(PelkaGlobalData::createCharaImagePath(1, 1), "Images/characters/n/character_n_01.png");
    engine::LogCapture log;
    EXPECT_EQ(PelkaGlobalData::createCharaImagePath(1, 5), "");
    EXPECT_EQ(PelkaGlobalData::createCharaImagePath(1, 0), "");
    EXPECT_TRUE(log.contains("rarity class 5"));
}

// Taller than wide is 1, wider than tall is 2, and equal sides are 3, which includes a node with
// no size at all.
TEST_F(MasterDataTest, CardSizeTypeFollowsThePictureShape) {
    const std::pair<engine::Size, int> cases[] = {
        {{300, 400}, 1}, {{400, 300}, 2}, {{300, 300}, 3}, {{0, 0}, 3}};
    for (auto [size, type] : cases) {
        auto sprite = engine::Node::create();
        sprite->setContentSize(size);
        EXPECT_EQ(PelkaGlobalData::calcCardSizeType(sprite.get()), type) << size.width << "x" << size.height;
    }
}

TEST_F(MasterDataTest, BuiltInNamesOfTypesAndClasses) {
    // Matching is exact: a capital letter or a trailing space is enough to get 0, the result for
    // an unknown type.
    const std::pair<const char*, int> charaTypes[] = {
        {"quilo", 1}, {"tesul", 2}, {"brevon", 3}, {"miro", 4}, {"Miro", 0}, {"", 0}, {"miro ", 0}};
    for (auto [text, number] : charaTypes) EXPECT_EQ(PelkaGlobalData::convertCharaTypeStringToInt(text), number) << text;

    const char* names[] = {"マイク", "ギター", "ドラム", "ベース"};
    const char* icons[] = {"material_mic", "material_git", "material_drum", "material_base"};
    // Types count from 1 and the arrays from 0, hence type - 1. Both values of the flag must give
    // the same name.
    for (int type = 1; type <= 4; ++type) {
        EXPECT_EQ(PelkaGlobalData::getMaterialTypeName(type, false), names[type - 1]);
        EXPECT_EQ(PelkaGlobalData::getMaterialTypeName(type, true), names[type - 1]);
        EXPECT_EQ(PelkaGlobalData::getMaterialTypeImageName(type),
                  std::string("Images/common/material_type_icons/") + icons[type - 1] + ".png");
    }
    engine::LogCapture log;
    EXPECT_EQ(PelkaGlobalData::getMaterialTypeName(5, false), "");
    EXPECT_EQ(PelkaGlobalData::getMaterialTypeImageName(0), "");

    EXPECT_EQ(PelkaGlobalData::getRareLvString(1), "n");
    EXPECT_EQ(PelkaGlobalData::getRareLvString(2), "hn");
    EXPECT_EQ(PelkaGlobalData::getRareLvString(3), "r");
    EXPECT_EQ(PelkaGlobalData::getRareLvString(4), "sr");
    EXPECT_EQ(PelkaGlobalData::getRareLvString(5), "");
}

// The number in a store id is not the dia it grants: velune_dia_1800 grants 20. An unknown id
// grants 0. The flag chooses between a list and the same ids joined by @.
TEST_F(MasterDataTest, StoreProductIdsAreOrderedByTheirDia) {
    Value ids = texts({"velune_dia_480", "velune_dia_840", "velune_dia_1800", "velune_dia_3800", "velune_dia_5800",
                       "velune_dia_9800"});
    EXPECT_EQ(PelkaGlobalData::getPurchaseItemIds(false), ids);
    EXPECT_EQ(PelkaGlobalData::getPurchaseItemIds(true),
              Value("velune_dia_480@velune_dia_840@velune_dia_1800@velune_dia_3800@velune_dia_5800@velune_dia_9800"));
    EXPECT_EQ(PelkaGlobalData::getDiaAmountOfStoreProduct("velune_dia_1800"), 20);
    EXPECT_EQ(PelkaGlobalData::getDiaAmountOfStoreProduct("velune_dia_9800"), 120);
    EXPECT_EQ(PelkaGlobalData::getDiaAmountOfStoreProduct("velune_dia_1"), 0);
}

// The number counterpart of texts(), for comparing whole lists at once.
Value ints(std::initializer_list<int> values) {
    Value array = Value::array();
    for (int v : values) array.push(Value(v));
    return array;
}

// A report joins its items with @ and the fields of an item with #, the id first and the price
// third. The two resulting lists are matched by position. Amounts come from the built-in table
// once a report is in, so 840 shows 9 where the fallback list has 10.
TEST_F(MasterDataTest, PricesFallBackUntilTheHostReportsThem) {
    Value fallback = PelkaGlobalData::getPurchaseItemByCashInfo();
    EXPECT_EQ(fallback.get("itemList"), ints({5, 10, 24, 50, 70, 130}));
    EXPECT_EQ(fallback.get("cashList"), texts({"480円", "840円", "2000円", "3800円", "4800円", "8000円"}));

    // The lists follow the store's own order, not the report's; unknown and
    // unreported products are left out.
    PelkaGlobalData::setPurchaseItemInfo("velune_dia_840#x#￥860@velune_other#x#1円@velune_dia_480#x#￥490");
    Value reported = PelkaGlobalData::getPurchaseItemByCashInfo();
    EXPECT_EQ(reported.get("itemList"), ints({5, 9}));
    EXPECT_EQ(reported.get("cashList"), texts({"￥490", "￥860"}));

    // A full report in a shuffled order: the offers come in the store's order
    // (by a sort of the ids as text 1800 and 3800 would come before 480).
    PelkaGlobalData::setPurchaseItemInfo(
        "velune_dia_5800#x#￥5,800@velune_dia_1800#x#￥1,800@velune_dia_9800#x#￥9,800@"
        "velune_dia_480#x#￥480@velune_dia_3800#x#￥3,800@velune_dia_840#x#￥840");
    Value full = PelkaGlobalData::getPurchaseItemByCashInfo();
    EXPECT_EQ(full.get("itemList"), ints({5, 9, 20, 45, 70, 120}));
    EXPECT_EQ(full.get("cashList"), texts({"￥480", "￥840", "￥1,800", "￥3,800", "￥5,800", "￥9,800"}));

    // A later report replaces both lists.
    PelkaGlobalData::setPurchaseItemInfo("velune_dia_9800#x#￥9,800");
    // One product reported means one offer: nothing from the full report before it is kept.
    EXPECT_EQ(PelkaGlobalData::getPurchaseItemByCashInfo().get("itemList"), ints({120}));
}

TEST_F(MasterDataTest, AReportWithoutUsableItemsLeavesThePricesAlone) {
    engine::LogCapture log;
    PelkaGlobalData::setPurchaseItemInfo("velune_dia_480#x#￥490");
    // None of these items has three fields: the first has two, the second is empty and the last
    // has one. With nothing usable the earlier price stays, and 840 is not offered.
    PelkaGlobalData::setPurchaseItemInfo("velune_dia_840#only two@@garbage");
    EXPECT_EQ(PelkaGlobalData::getPurchaseItemByCashInfo().get("cashList"), texts({"￥490"}));
    EXPECT_TRUE(log.contains("fewer than three fields"));
    EXPECT_TRUE(log.contains("prices unchanged"));
}

// The lists are matched by position: 15000 hearts cost 1 dia and 200000 cost 20.
TEST_F(MasterDataTest, HeartOffers) {
    Value offers = PelkaGlobalData::getHeartPuchaseByDiaInfo();
    EXPECT_EQ(offers.get("heartList"), ints({15000, 50000, 100000, 150000, 200000}));
    EXPECT_EQ(offers.get("itemList"), ints({1, 3, 5, 10, 20}));
}

}  // namespace
