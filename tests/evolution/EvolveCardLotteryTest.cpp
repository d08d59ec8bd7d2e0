// The card draw: rarity class by roll and gacha level, completed classes,
// the evolve history up to player level 38, the special gacha and the
// fallback to the whole table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "engine/base/Log.h"
#include "evolution/EvolveCardLottery.h"
#include "EvolutionFixture.h"

using engine::Value;

namespace {

class EvolveCardLotteryTest : public evolutiontest::EvolutionFixture {
protected:
    // Joins the id column and the class column as "id_class", the form of the history fields, so a
    // test can name cards without depending on the order of the rows.
    static std::set<std::string> keysOf(const Value& rows) {
        std::set<std::string> keys;
        for (size_t i = 0; i < rows.size(); ++i)
            keys.insert(rows.at(i).at(0).asString() + "_" + rows.at(i).at(7).asString());
        return keys;
    }
    static int rowsOfClass(int rareLv) {
        int n = 0;
        const Value& rows = PelkaGlobalData::getCharaInfoArray();
        // The class column is text, hence atoi; the comparison adds 1 for a match and 0 otherwise.
        for (size_t i = 0; i < rows.size(); ++i) n += std::atoi(rows.at(i).at(7).asString().c_str()) == rareLv;
        return n;
    }
};

TEST_F(EvolveCardLotteryTest, RollsFallIntoTheClassRangesOfEachGachaLevel) {
    struct Case {
        int gachaLevel, roll, rareLv;
    };
    // The rolls sit on both sides of the class boundaries. At level 0 class 1 takes 0 to 709,
    // class 2 710 to 989, class 3 990 to 997 and class 4 998 and 999: 710, 280, 8 and 2 in a
    // thousand.
    const Case cases[] = {
        {0, 0, 1},   {0, 709, 1}, {0, 710, 2}, {0, 989, 2}, {0, 990, 3}, {0, 997, 3}, {0, 998, 4}, {0, 999, 4},
        {1, 499, 1}, {1, 500, 2}, {1, 979, 2}, {1, 980, 3}, {1, 996, 3}, {1, 997, 4},
        {2, 349, 1}, {2, 350, 2}, {2, 689, 2}, {2, 690, 3}, {2, 989, 3}, {2, 990, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvolveCardLottery::rareLvForRoll(c.gachaLevel, c.roll), c.rareLv)
            << "gacha " << c.gachaLevel << " roll " << c.roll;
}

TEST_F(EvolveCardLotteryTest, UpToLevel38ACompletedClassGivesWayAndOwnedCardsAreLeftOut) {
    // Class 1 complete, class 2 all but hn 2 and hn 3.
    storeHistoryWhere([](int id, int lv) { return lv == 1 || (lv == 2 && id != 2 && id != 3); });
    // With class 1 fully in the history a roll for it moves up to class 2, which still has two
    // cards to give. Class 3 has none in the history, so it stays as drawn.
    EXPECT_EQ(EvolveCardLottery::skipCompletedClass(1, 38), 2);
    EXPECT_EQ(EvolveCardLottery::skipCompletedClass(3, 38), 3);
    EXPECT_EQ(keysOf(EvolveCardLottery::candidates(0, 2, 38)), (std::set<std::string>{"2_2", "3_2"}));

    // From level 39 on neither the completed class nor the history counts.
    EXPECT_EQ(EvolveCardLottery::skipCompletedClass(1, 39), 1);
    // The history still holds all of class 1, yet each of its rows is offered again.
    EXPECT_EQ(int(EvolveCardLottery::candidates(0, 1, 39).size()), rowsOfClass(1));
}

TEST_F(EvolveCardLotteryTest, AllClassesCompleteKeepsTheDrawnClassAndFallsBackToTheWholeTable) {
    storeHistoryWhere([](int, int) { return true; });
    const size_t all = PelkaGlobalData::getCharaInfoArray().size();
    // No class has a card left to give, so the rolled one stands. Its candidates would then be an
    // empty list, and the whole table takes their place so that a draw still finds a card.
    EXPECT_EQ(EvolveCardLottery::skipCompletedClass(3, 20), 3);
    EXPECT_EQ(EvolveCardLottery::candidates(0, 3, 20).size(), all);
    EXPECT_EQ(EvolveCardLottery::candidates(EvolveCardLottery::kSpecialGachaLevel, 0, 20).size(), all);
}

TEST_F(EvolveCardLotteryTest, TheSpecialGachaOffersEveryCardNotOwnedAtAnyLevel) {
    // The negations leave exactly two cards out of the history: id 25 of class 4 and id 5 of class
    // 1.
    storeHistoryWhere([](int id, int lv) { return !(id == 25 && lv == 4) && !(id == 5 && lv == 1); });
    // One level on each side of the 38/39 limit: unlike the normal draw, the special gacha looks
    // at the history at both.
    for (int playerLv : {5, 45}) {
        EXPECT_EQ(keysOf(EvolveCardLottery::candidates(3, 0, playerLv)), (std::set<std::string>{"5_1", "25_4"}));
        Value card = EvolveCardLottery::drawCard(3);
        std::string key = card.at(0).asString() + "_" + card.at(7).asString();
        EXPECT_TRUE(key == "5_1" || key == "25_4") << key;
    }
}

TEST_F(EvolveCardLotteryTest, ADrawLogsItsChoiceAndGivesACardOfTheTable) {
    storeHistoryWhere([](int id, int lv) { return lv == 1 && id == 1; });
    // Level 0 is in the range where the history counts, so the one owned card must not come up in
    // any of the draws.
    storeInt("SAVED_KEY_CURRENT_PLAYER_LV", 0);
    std::set<std::string> table = keysOf(PelkaGlobalData::getCharaInfoArray());
    engine::LogCapture log;
    for (int i = 0; i < 20; ++i) {
        Value card = EvolveCardLottery::drawCard(0);
        // Eight columns guarantee that index 7, the class, is there to be read below.
        ASSERT_EQ(card.size(), 8u);
        EXPECT_EQ(table.count(card.at(0).asString() + "_" + card.at(7).asString()), 1u);
        EXPECT_NE(card.at(0).asString() + "_" + card.at(7).asString(), "1_1") << "owned cards stay out";
    }
    int lines = 0;
    // rfind from position 0 matches only at the start of the line, so this counts the lines that
    // begin with the text, one for each draw.
    for (auto& line : log.lines()) lines += line.rfind("randMax => ", 0) == 0;
    EXPECT_EQ(lines, 20);
}

}  // namespace
