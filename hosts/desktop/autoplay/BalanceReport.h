#pragma once
// The balance report of an automatic run: levels.csv (one row per player
// level), three charts as PNG pictures (level, hearts and collection against
// game time) and summary.txt, a few lines on where the time went.
#include <string>

#include "hosts/desktop/autoplay/PlayJournal.h"

class BalanceReport {
public:
    static constexpr const char* kLevelsFile = "levels.csv";
    static constexpr const char* kSummaryFile = "summary.txt";
    static constexpr const char* kLevelChart = "level_by_time.png";
    static constexpr const char* kHeartsChart = "hearts_by_time.png";
    static constexpr const char* kCollectionChart = "collection_by_time.png";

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
