/*
 * Picks the card row that a draw yields. drawCard reseeds the generator, rolls a class through
 * rareLvForRoll, lets skipCompletedClass move it, and picks evenly from the rows candidates
 * returns. Completion and history are read from PelkaGlobalData; nothing is written back, so
 * recording the card is left to the caller.
 */
#include "evolution/EvolveCardLottery.h"

#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"

using engine::Value;

namespace {

int rowId(const Value& row) { return TextNumber::toInt(row.at(0).asString()); }
int rowRareLv(const Value& row) { return TextNumber::toInt(row.at(PelkaGlobalData::kCharaRareLvColumn).asString()); }

}  // namespace

const std::array<int, EvolveCardLottery::kRareLvCount>& EvolveCardLottery::weights(int gachaLevel) {
    static const std::array<int, kRareLvCount> kPlain{710, 280, 8, 2};
    static const std::array<int, kRareLvCount> kNormal{500, 480, 17, 3};
    static const std::array<int, kRareLvCount> kAdvanced{350, 340, 300, 10};
    if (gachaLevel == 1) return kNormal;
    if (gachaLevel == 2) return kAdvanced;
    // Any level other than 1 and 2 gets the plain weights.
    return kPlain;
}

// Walks the running sums. Roll 995 is class 3 at level 0 (990 to 997) but class 4 at level 2 (990
// to 999).
int EvolveCardLottery::rareLvForRoll(int gachaLevel, int roll) {
    const auto& w = weights(gachaLevel);
    int sum = 0;
    for (int i = 0; i < kRareLvCount; ++i) {
        if (roll >= sum && roll < sum + w[i]) return i + 1;
        sum += w[i];
    }
    // The weights fill 0..999; a roll outside falls to the commonest class.
    return 1;
}

// With classes 1 and 2 complete and 3 open, a drawn 2 becomes 3.
int EvolveCardLottery::skipCompletedClass(int rareLv, int playerLv) {
    if (playerLv > kHistoryLevelLimit || !PelkaGlobalData::isCompCard(rareLv)) return rareLv;
    for (int lv = 1; lv <= kRareLvCount; ++lv)
        if (!PelkaGlobalData::isCompCard(lv)) return lv;
    return rareLv;
}

Value EvolveCardLottery::candidates(int gachaLevel, int rareLv, int playerLv) {
    const Value& rows = PelkaGlobalData::getCharaInfoArray();
    Value found = Value::array();
    bool special = gachaLevel >= kSpecialGachaLevel;
    // At player level 40 a plain draw may repeat owned cards, while the special gacha still leaves
    // them out.
    bool historyCounts = special || playerLv <= kHistoryLevelLimit;
    for (size_t i = 0; i < rows.size(); ++i) {
        const Value& row = rows.at(i);
        int lv = rowRareLv(row);
        if (!special && lv != rareLv) continue;
        if (historyCounts && PelkaGlobalData::isCharacterInHistory(rowId(row), lv)) continue;
        found.push(row);
    }
    if (found.size() == 0) return rows;
    return found;
}

Value EvolveCardLottery::drawCard(int gachaLevel) {
    auto& clock = engine::Clock::instance();
    // The old stream adds up to 99999 to the time, so draws at the same clock reading can still
    // differ.
    clock.srand48(long(clock.now()) + clock.lrand48() % 100000);
    int playerLv = PelkaUtil::getIntValueUserDefault(SettingsKeys::kCurrentPlayerLv);

    int rareLv = 0;
    if (gachaLevel < kSpecialGachaLevel) {
        int roll = int(clock.lrand48() % 1000);
        rareLv = skipCompletedClass(rareLvForRoll(gachaLevel, roll), playerLv);
    }
    Value pool = candidates(gachaLevel, rareLv, playerLv);
    // Must precede the modulo below, which would divide by zero.
    if (pool.size() == 0) {
        engine::log("card draw: the card table is empty");
        return Value();
    }
    int k = int(clock.lrand48() % long(pool.size()));
    engine::log("randMax => %d target => %d", int(pool.size()), k);
    return pool.at(size_t(k));
}
