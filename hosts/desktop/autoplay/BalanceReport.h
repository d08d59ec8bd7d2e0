#pragma once
// The balance report of an automatic run: levels.csv (one row per player
// level), charts as PNG pictures (level, hearts, collection, material stocks
// and levels and dia against game time; game time and plates per level) and
// summary.txt, a few lines on where the time went and which features were used.
#include <string>

#include "hosts/desktop/autoplay/PlayJournal.h"

class BalanceReport {
public:
    static constexpr const char* kLevelsFile = "levels.csv";
    static constexpr const char* kSummaryFile = "summary.txt";
    static constexpr const char* kLevelChart = "level_by_time.png";
    static constexpr const char* kHeartsChart = "hearts_by_time.png";
    static constexpr const char* kCollectionChart = "collection_by_time.png";
    static constexpr const char* kLevelTimeChart = "time_per_level.png";
    static constexpr const char* kLevelPlatesChart = "plates_per_level.png";
    static constexpr const char* kStocksChart = "material_stocks_by_time.png";
    static constexpr const char* kMaterialLevelsChart = "material_levels_by_time.png";
    static constexpr const char* kDiaChart = "dia_by_time.png";

    BalanceReport(const PlayJournal& journal, std::string stopReason, int completionPercent);

    // Makes the folder when missing; false (with a log line) on a failed write.
    bool write(const std::string& directory) const;

    std::string levelsCsv() const;
    std::string summary() const;

private:
    bool writeCharts(const std::string& directory) const;

    const PlayJournal& journal_;
    std::string stopReason_;
    int completion_;
};
