// Scenario tests of the automatic player: the real program plays a fresh
// install by touches, and the save it leaves must agree with its report.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Picture.h"
#include "ProgramRun.h"
#include "SavedStore.h"
#include "services/TempDirectory.h"

namespace {

using desktop_test::Picture;
using desktop_test::ProgramResult;
using desktop_test::runProgram;
using desktop_test::SavedStore;

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The rows of a CSV text, each a map from the header's names to the cells.
std::vector<std::map<std::string, long long>> csvRows(const std::string& text) {
    std::vector<std::map<std::string, long long>> rows;
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> names;
    while (std::getline(lines, line)) {
        std::vector<std::string> cells;
        std::istringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, ',');) cells.push_back(cell);
        if (names.empty()) {
            names = cells;
            continue;
        }
        std::map<std::string, long long> row;
        for (std::size_t i = 0; i < cells.size() && i < names.size(); ++i) row[names[i]] = std::stoll(cells[i]);
        rows.push_back(row);
    }
    return rows;
}

// The number after `label` in the text ("hearts: 120 earned" -> 120 for "hearts: ").
long long numberAfter(const std::string& text, const std::string& label) {
    const std::size_t at = text.find(label);
    if (at == std::string::npos) return -1;
    return std::stoll(text.substr(at + label.size()));
}

long long countOf(const std::string& record, char separator) {
    return static_cast<long long>(std::count(record.begin(), record.end(), separator));
}

class AutoplayScenarioTest : public ::testing::Test {
protected:
    ProgramResult autoplay(std::vector<std::string> extra) {
        std::vector<std::string> args{"--autoplay", "--data-dir", dir.file("data")};
        args.insert(args.end(), extra.begin(), extra.end());
        return runProgram(args);
    }
    velune_test::TempDirectory dir;
};

TEST_F(AutoplayScenarioTest, PlaysAFreshInstallToLevelThreeAndTheSaveAgreesWithTheReport) {
    const std::string report = dir.file("report");
    const ProgramResult run = autoplay({"--until", "3", "--report", report});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
    EXPECT_NE(run.out.find("autoplay: reached level 3"), std::string::npos) << run.out;

    const auto rows = csvRows(readFile(report + "/levels.csv"));
    ASSERT_EQ(rows.size(), 3u) << "one row per level 1..3";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].at("level"), static_cast<long long>(i + 1));
        if (i > 0) {
            EXPECT_GT(rows[i].at("meals"), rows[i - 1].at("meals")) << "levels are reached by feeding";
            EXPECT_GT(rows[i].at("game_seconds"), rows[i - 1].at("game_seconds"));
        }
    }
    const auto& last = rows.back();
    const std::string summary = readFile(report + "/summary.txt");

    SavedStore saved(dir.file("data") + "/settings.sqlite3");
    ASSERT_TRUE(saved.isOpen());
    EXPECT_EQ(saved.integer("SAVED_KEY_CURRENT_PLAYER_LV"), 3);

    // The card in hand is in the collection, and the collection is what the report counted.
    const std::string card = saved.text("SAVED_KEY_CHARA_STATE").value_or("");
    const std::string history = saved.text("SAVED_KEY_CHARA_EVOLVE_HISTORY").value_or("");
    const long long id = numberAfter(card, "charaId==I_"), rarity = numberAfter(card, "rareLv==I_");
    ASSERT_GT(id, 0) << card;
    EXPECT_NE(history.find(std::to_string(id) + "_" + std::to_string(rarity) + "==S_"), std::string::npos) << history;
    EXPECT_EQ(countOf(history, '+'), last.at("cards_owned")) << history;

    // Money: the starting 2000 hearts and 10 dia, plus what the report saw earned, less what it saw spent.
    const long long heartsEarned = numberAfter(summary, "hearts: ");
    const long long heartsSpent = numberAfter(summary, "earned, ");
    ASSERT_GE(heartsEarned, 0) << summary;
    EXPECT_GT(heartsEarned, 0) << "meals pay hearts";
    EXPECT_EQ(saved.integer("SAVED_KEY_CURRENT_MONEY"), 2000 + heartsEarned - heartsSpent) << summary;
    EXPECT_EQ(saved.integer("SAVED_KEY_TOTAL_MONEY"), heartsEarned) << summary;
    const long long diaEarned = numberAfter(summary, "dia: ");
    const long long diaSpent = numberAfter(summary.substr(summary.find("dia: ")), "earned, ");
    EXPECT_EQ(saved.integer("SAVED_KEY_CURRENT_PURCHASE_ITEM"), 10 + diaEarned - diaSpent) << summary;

    // The songs composed are those the report knows (from the song dictionary),
    // and each one's score is owned.
    long long composed = 0;
    for (int product = 1; product <= 38; ++product) {
        if (saved.integer("SAVED_KEY_FOUND_PRODUCT_LIST" + std::to_string(product)) != 1) continue;
        ++composed;
        EXPECT_TRUE(saved.text("SAVED_KEY_PURCHAED_RECIPE_HINT_LIST" + std::to_string(product))) << product;
    }
    EXPECT_GE(composed, 1) << "song 1 at least";
    EXPECT_EQ(composed, last.at("songs_known"));
    EXPECT_EQ(composed, numberAfter(summary, "songs known: ")) << summary;

    // The charts are pictures with something drawn on a white ground.
    for (const char* chart : {"level_by_time.png", "hearts_by_time.png", "collection_by_time.png", "time_per_level.png",
                              "plates_per_level.png", "material_stocks_by_time.png", "material_levels_by_time.png",
                              "dia_by_time.png"}) {
        const Picture picture = Picture::load(report + "/" + chart);
        ASSERT_EQ(picture.width, 960) << chart;
        EXPECT_EQ(picture.at(2, 2), 0xFFFFFFFFu) << chart;
        EXPECT_GT(picture.distinctColours(), 8) << chart << ": axes, text and lines";
        // A ground alone would be one colour; a short run draws short lines.
        EXPECT_LT(picture.commonestColourShare(), 0.98) << chart;
    }
}

TEST_F(AutoplayScenarioTest, AVisitorComesBackEveryIntervalOfGameClockAndPlaysEachTime) {
    const std::string report = dir.file("report");
    const ProgramResult run = autoplay({"--until", "6", "--visit", "30", "--report", report});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err.substr(run.err.size() > 4000 ? run.err.size() - 4000 : 0);
    const std::string summary = readFile(report + "/summary.txt");
    const std::size_t visitsAt = summary.find(" visits");
    ASSERT_NE(visitsAt, std::string::npos) << summary;
    const std::size_t visitsFrom = summary.rfind(", ", visitsAt) + 2;
    EXPECT_GE(std::stoll(summary.substr(visitsFrom, visitsAt - visitsFrom)), 1) << summary;
    const auto rows = csvRows(readFile(report + "/levels.csv"));
    ASSERT_EQ(rows.size(), 6u);
    // Level 6 needs more meals than the plates of the first visit: it is reached on a later
    // visit, after the player was away for the rest of the interval.
    EXPECT_GE(rows[5].at("game_seconds"), 30 * 60) << summary;
    EXPECT_GT(rows[5].at("level_meals"), 8) << summary;
    SavedStore saved(dir.file("data") + "/settings.sqlite3");
    ASSERT_TRUE(saved.isOpen());
    EXPECT_EQ(saved.integer("SAVED_KEY_CURRENT_PLAYER_LV"), 6);
}

TEST_F(AutoplayScenarioTest, StopsAndSaysWhyWhenTheGameClockRunsWithoutProgress) {
    // One second of game clock without progress is less than one wait for the field's timers.
    const ProgramResult run = autoplay({"--stall", "1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("no progress for 1 s of game clock"), std::string::npos) << run.out;
}

TEST_F(AutoplayScenarioTest, OptionsOfThePlayerNeedTheAutoplayAndWholeNumbers) {
    const std::vector<std::vector<std::string>> bad = {
        {"--until", "3"}, {"--report", "x"}, {"--autoplay", "--until", "0"}, {"--autoplay", "--stall", "soon"},
        {"--autoplay", "--script", "x.txt"}};
    for (const auto& args : bad) {
        const ProgramResult r = runProgram(args);
        EXPECT_EQ(r.exitCode, 2) << args[0] << " " << args[1];
    }
}

}  // namespace
