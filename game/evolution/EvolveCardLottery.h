#pragma once
// The card draw of the evolution scene: which card a picked card shows.
// A plain draw or a paid gacha (levels 1, 2) first rolls a rarity class by
// the level's weights out of 1000, moves off a class the player has
// completed (while the player level is 38 or less), and then takes one card
// of that class that is not in the evolve history yet (from level 39 on the
// history no longer counts). The special gacha (level 3) takes any card not
// in the history. When nothing is left, every card can come up.
// Random numbers come from the engine clock's 48-bit generator.
#include <array>

#include "engine/base/Value.h"

class EvolveCardLottery {
public:
    static constexpr int kRareLvCount = 4;
    static constexpr int kSpecialGachaLevel = 3;
    // Up to this player level a completed class is skipped and owned cards
    // are left out.
    static constexpr int kHistoryLevelLimit = 38;

    // Weights of the classes 1..4 for gacha levels 0..2 (out of 1000).
    static const std::array<int, kRareLvCount>& weights(int gachaLevel);
    // The class whose range [sum, sum + weight) holds roll (0..999).
    static int rareLvForRoll(int gachaLevel, int roll);
    // The drawn class, or the lowest incomplete class when it is complete
    // (up to level 38); the drawn class when all four are complete.
    static int skipCompletedClass(int rareLv, int playerLv);
    // The card rows that may come up (never empty while the table has rows).
    static engine::Value candidates(int gachaLevel, int rareLv, int playerLv);

    // One full draw for the gacha level: reseeds the generator, reads the
    // stored history and level, and gives the card row (nothing only when
    // the card table is empty).
    static engine::Value drawCard(int gachaLevel);
};
