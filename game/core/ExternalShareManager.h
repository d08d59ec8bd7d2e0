#pragma once
// The built-in texts and numbers that every scene shares: the experience
// that completes each player level and the numbered system messages 1 to 25.
#include <array>
#include <cstdint>

#include "engine/base/Value.h"

class ExternalShareManager {
public:
    static constexpr int kLevelCount = 38;
    static constexpr int kSystemMessageCount = 25;

    // The singleton, created on first use (which fills the level table).
    static ExternalShareManager* sharedManager();
    // Forgets the singleton (tests).
    static void reset();

    // The experience that completes player level 1..38; 0 above (the table
    // has no entry there) and below.
    int getLevelExp(int level) const;
    // The experience cap of a card: the level's table entry for levels up to
    // 38, above that a fixed amount by rarity class (4000, 10000, 50000,
    // 100000). A level below 1 (a damaged save) counts as level 1.
    int getExpCap(int level, int rareLv) const;

    // Message `number` with its %s and %d filled from `arguments` (string or
    // integer objects in order); nothing for a number outside 1..25. Message
    // 3 uses its first argument for both places. A missing argument fills
    // an empty text or 0, with one log line.
    engine::Value getSystemMessageText(int number, const engine::Value& arguments) const;

private:
    ExternalShareManager();
    std::array<int, kLevelCount> levelExp_{};
};
