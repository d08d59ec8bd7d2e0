#pragma once
// Saves of a player who has played before, written the way the game writes
// them (through the settings store the platform holds): the start then opens
// the field, not the first card draw.
#include <string>

#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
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

// Every card of the content's card tables, as the game loads them, in the
// evolve history: the card lists are full and the collection is complete.
// Loads the game's tables (PelkaGlobalData), so the asset files must be
// installed first.
inline void storeWholeCollection() {
    engine::Value history = engine::Value::dictionary();
    for (const engine::Value& card : *PelkaGlobalData::getCharaInfoArray().asArray())
        history.set(std::to_string(TextNumber::toInt(card.at(0).asString())) + "_" +
                        std::to_string(TextNumber::toInt(card.at(PelkaGlobalData::kCharaRareLvColumn).asString())),
                    "1");
    PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaEvolveHistory, history, PelkaUtil::kValueKindRecord);
}

}  // namespace testsupport
