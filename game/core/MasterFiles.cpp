/*
 * Maps rarity classes to their texts and card file paths, and a path back to the number of cells
 * its rows need.
 */
#include "core/MasterFiles.h"

#include <array>

std::string_view MasterFiles::rarityText(int rareLv) {
    static constexpr std::array<std::string_view, kRarityClassCount> kTexts = {"n", "hn", "r", "sr"};
    if (rareLv < 1 || rareLv > kRarityClassCount) return {};
    return kTexts[static_cast<size_t>(rareLv - 1)];
}

std::string MasterFiles::charaMasterPath(int rareLv) {
    std::string_view text = rarityText(rareLv);
    if (text.empty()) return {};
    return "csv/chara_master_" + std::string(text) + ".csv";
}

size_t MasterFiles::columnsNeeded(std::string_view path) {
    if (path == kProductsInfo) return kProductColumns;
    if (path == kTutorialMaster) return kTutorialColumns;
    if (path == kRecipeHintInfo) return kRecipeHintColumns;
    // Paths are compared whole: csv/chara_master_sr.csv matches at class 4 and needs 7 cells,
    // while any other spelling falls through to 0.
    for (int rareLv = 1; rareLv <= kRarityClassCount; ++rareLv)
        if (path == charaMasterPath(rareLv)) return kCharaColumns;
    return 0;
}
