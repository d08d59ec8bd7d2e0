#pragma once
// The master files shipped with the app: their paths, the number of cells a
// row needs before the game may read it, and the rarity class texts that
// name the card files and picture folders.
#include <cstddef>
#include <string>
#include <string_view>

class MasterFiles {
public:
    static constexpr const char* kProductsInfo = "csv/products_info.csv";
    static constexpr const char* kTutorialMaster = "csv/tutorial_master.csv";
    static constexpr const char* kRecipeHintInfo = "csv/recipe_hint_info.csv";

    // Cells of one file row (the card rows get the rarity class appended
    // after loading, as an eighth cell).
    static constexpr size_t kCharaColumns = 7;
    static constexpr size_t kProductColumns = 9;
    static constexpr size_t kTutorialColumns = 4;
    static constexpr size_t kRecipeHintColumns = 5;

    static constexpr int kRarityClassCount = 4;

    // "n", "hn", "r", "sr" for the rarity classes 1 to 4; empty otherwise.
    static std::string_view rarityText(int rareLv);
    // "csv/chara_master_%s.csv" with the class text; empty for a bad class.
    static std::string charaMasterPath(int rareLv);
    // The cells a row of the file at `path` needs; 0 for a file that is not
    // a master file (its rows are taken as they are).
    static size_t columnsNeeded(std::string_view path);
};
