#pragma once
// Saves of a player who has played before, written the way the game writes
// them (through the settings store the platform holds): the start then opens
// the field, not the first card draw.
#include <string>

#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "engine/base/Value.h"

namespace testsupport {

// The first card kept (card 1, class 1, no experience) and every tutorial seen.
inline void storeReturningPlayer() {
    engine::Value chara = engine::Value::dictionary();
    chara.set("charaId", 1);
    chara.set("rareLv", 1);
    chara.set("exp", 0);
    PelkaUtil::setValueToUserDefault("SAVED_KEY_CHARA_STATE", chara, PelkaUtil::kValueKindRecord);
    for (int n = 1; n <= 44; ++n) PelkaGlobalData::setTutorialState(n);
}

// Every card of the shipped collection in the evolve history (9, 6, 3 and 2
// cards of the four classes), so the card lists are full.
inline void storeWholeCollection() {
    engine::Value history = engine::Value::dictionary();
    const int cardsOfRank[] = {9, 6, 3, 2};
    for (int rareLv = 1; rareLv <= 4; ++rareLv)
        for (int id = 1; id <= cardsOfRank[rareLv - 1]; ++id)
            history.set(std::to_string(id) + "_" + std::to_string(rareLv), "1");
    PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaEvolveHistory, history, PelkaUtil::kValueKindRecord);
}

}  // namespace testsupport
