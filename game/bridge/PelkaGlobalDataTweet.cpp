// The card post of PelkaGlobalData, which goes out through the host.
#include "core/PelkaGlobalData.h"

#include "bridge/PelkaTweet.h"
#include "engine/base/Log.h"
#include "ui/OutsideAddresses.h"

void PelkaGlobalData::execSpecialTweet(int id, int rareLv) {
    engine::Value row = getCharaInfoFromIdAndRareLv(id, rareLv);
    // Index 5 is read below, so the row needs at least six entries: size 5 is refused, size 6
    // passes. Either way out, nothing has reached the host yet.
    if (!row.isArray() || row.size() <= 5) {
        engine::log("execSpecialTweet: no card %d of class %d", id, rareLv);
        return;
    }
    PelkaTweet::execOpenSpecialTweet(row.at(5).asString(), createCharaImagePath(id, rareLv),
                                     OutsideAddresses::bandSiteUrl());
}
