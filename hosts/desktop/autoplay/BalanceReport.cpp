/*
 * Turns the player's journal into a folder of results: a CSV with a row per level, a text summary
 * and a set of charts. write() makes the folder, then tries the three parts in turn; a part that
 * fails does not keep the next from being tried, but it makes the result false. The rows of
 * levels() give the time and plates per level as differences between neighbours, samples() gives
 * most curves over time, and now() gives the closing totals.
 */
#include "hosts/desktop/autoplay/BalanceReport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "backends/sdl/SdlFontRasterizer.h"
#include "engine/base/Log.h"
#include "hosts/desktop/autoplay/ChartPainter.h"

namespace {

// Fractions are kept, so 90 s lies at 1.5 on a time axis.
double minutes(std::int64_t seconds) { return static_cast<double>(seconds) / 60.0; }

// Hours are not wrapped into days: 3725 s reads 1:02:05 and 90000 s reads 25:00:00.
std::string clockText(std::int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

bool writeFile(const std::string& path, const std::string& text) {
    // Binary mode keeps single line feeds on every platform, and a file left by an earlier run is
    // replaced, not extended.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing writes out what is still buffered, so a full disk shows in the stream state tested
    // next. A file that could not be opened fails the same test.
    out.close();
    if (!out) {
        engine::log("report: %s could not be written", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

BalanceReport::BalanceReport(const PlayJournal& journal, std::string stopReason, int completionPercent)
    : journal_(journal), stopReason_(std::move(stopReason)), completion_(completionPercent) {}

// The column names, the format and the arguments are matched by position only, so a new column has
// to go into all three at the same place.
std::string BalanceReport::levelsCsv() const {
    std::string out =
        "level,meals,game_seconds,hearts_earned,hearts_spent,dia_earned,dia_spent,songs_known,cards_owned,"
        "level_seconds,level_meals,hearts,dia,stock1,stock2,stock3,stock4,material_level1,material_level2,"
        "material_level3,material_level4\n";
    char line[512];
    const PlayJournal::Totals* previous = nullptr;
    for (const PlayJournal::Totals& t : journal_.levels()) {
        // The first row has no neighbour before it, so its span counts from zero: rows at 100 s
        // and 250 s give level_seconds of 100 and 150. The plates in level_meals are worked out
        // the same way.
        const std::int64_t levelSeconds = previous ? t.gameSeconds - previous->gameSeconds : t.gameSeconds;
        const int levelMeals = previous ? t.meals - previous->meals : t.meals;
        // Hearts or dia below zero are written as 0 here, while the charts leave such points out.
        std::snprintf(line, sizeof line, "%d,%d,%lld,%lld,%lld,%lld,%lld,%d,%d,%lld,%d,%lld,%lld,%d,%d,%d,%d,%d,%d,%d,%d\n",
                      t.level, t.meals, static_cast<long long>(t.gameSeconds), static_cast<long long>(t.heartsEarned),
                      static_cast<long long>(t.heartsSpent), static_cast<long long>(t.diaEarned),
                      static_cast<long long>(t.diaSpent), t.songsKnown, t.cardsOwned,
                      static_cast<long long>(levelSeconds), levelMeals,
                      static_cast<long long>(std::max<std::int64_t>(t.hearts, 0)),
                      static_cast<long long>(std::max<std::int64_t>(t.dia, 0)), t.stocks[0], t.stocks[1], t.stocks[2],
                      t.stocks[3], t.materialLevels[0], t.materialLevels[1], t.materialLevels[2], t.materialLevels[3]);
        out += line;
        previous = &t;
    }
    return out;
}

// Builds the text line by line in one buffer that is used again, so each line has to be appended
// to the result before the next one is formatted.
std::string BalanceReport::summary() const {
    const PlayJournal::Totals& end = journal_.now();
    std::string out;
    char line[512];
    std::snprintf(line, sizeof line, "stopped: %s\n", stopReason_.c_str());
    out += line;
    std::snprintf(line, sizeof line, "level %d after %s of game clock (%d meals)\n", end.level,
                  clockText(end.gameSeconds).c_str(), end.meals);
    out += line;
    std::snprintf(line, sizeof line, "hearts: %lld earned, %lld spent, %lld at the end\n",
                  static_cast<long long>(end.heartsEarned), static_cast<long long>(end.heartsSpent),
                  static_cast<long long>(std::max<std::int64_t>(end.hearts, 0)));
    out += line;
    std::snprintf(line, sizeof line, "dia: %lld earned, %lld spent, %lld at the end\n",
                  static_cast<long long>(end.diaEarned), static_cast<long long>(end.diaSpent),
                  static_cast<long long>(std::max<std::int64_t>(end.dia, 0)));
    out += line;
    // A completion below zero, such as the player's starting -1, prints as "not read" and not as a
    // percentage. The temporary string with the percent sign lives until this call ends, so its
    // c_str() must not be kept for later.
    std::snprintf(line, sizeof line, "songs known: %d; cards kept: %d; card dictionary: %s\n", end.songsKnown,
                  end.cardsOwned, completion_ >= 0 ? (std::to_string(completion_) + " %").c_str() : "not read");
    out += line;
    std::snprintf(line, sizeof line,
                  "features: %d normal and %d advanced gachas paid, %d posts, %d plate refills, review %s, %d visits\n",
                  end.normalGachas, end.advancedGachas, end.posts, end.refills,
                  end.reviewAnswered ? "answered yes" : "not asked", end.visits);
    out += line;
    std::snprintf(line, sizeof line, "materials at the end: stocks %d/%d/%d/%d, levels %d/%d/%d/%d\n", end.stocks[0],
                  end.stocks[1], end.stocks[2], end.stocks[3], end.materialLevels[0], end.materialLevels[1],
                  end.materialLevels[2], end.materialLevels[3]);
    out += line;

    // Where the time goes: the slowest levels.
    const auto& levels = journal_.levels();
    // The curve: the time and plates of a few levels along the way.
    if (levels.size() > 1) {
        out += "time per level (plates):";
        for (std::size_t i = 1; i < levels.size(); ++i) {
            const int level = levels[i].level;
            // Keeps level 2, the multiples of five and the last level reached: rows for levels 1
            // to 12 print 2, 5, 10 and 12.
            if (level != 2 && level % 5 != 0 && level != levels.back().level) continue;
            std::snprintf(line, sizeof line, " %d %s (%d);", level,
                          clockText(levels[i].gameSeconds - levels[i - 1].gameSeconds).c_str(),
                          levels[i].meals - levels[i - 1].meals);
            out += line;
        }
        out += "\n";
    }
    std::vector<std::pair<std::int64_t, int>> spans;
    for (std::size_t i = 1; i < levels.size(); ++i)
        spans.emplace_back(levels[i].gameSeconds - levels[i - 1].gameSeconds, levels[i].level);
    // Sorting through reverse iterators puts the longest span first. The seconds stand first in
    // the pair for this; of two equal spans the higher level is listed first.
    std::sort(spans.rbegin(), spans.rend());
    if (!spans.empty()) {
        out += "slowest levels (game clock to reach them):";
        for (std::size_t i = 0; i < spans.size() && i < 5; ++i) {
            std::snprintf(line, sizeof line, " %d in %s;", spans[i].second, clockText(spans[i].first).c_str());
            out += line;
        }
        out += "\n";
    }
    for (const PlayJournal::Totals& t : levels) {
        // Finds the first level row that already had the final number of cards, and only when the
        // dictionary reads 100 %. With 80 cards at the end and rows of 78, 80 and 80, the second
        // row is named. If the last card came after the last row, no row matches and the line is
        // left out.
        if (t.cardsOwned > 0 && completion_ >= 100 && t.cardsOwned == end.cardsOwned) {
            std::snprintf(line, sizeof line, "collection full at level %d after %s\n", t.level,
                          clockText(t.gameSeconds).c_str());
            out += line;
            break;
        }
    }
    std::snprintf(line, sizeof line, "charts: %s, %s, %s, %s, %s, %s, %s, %s\n", kLevelChart, kLevelTimeChart,
                  kLevelPlatesChart, kHeartsChart, kCollectionChart, kStocksChart, kMaterialLevelsChart, kDiaChart);
    out += line;
    return out;
}

// Fills the painters from the journal first and writes the files at the end, all with the one font
// rasterizer. The result is false if a single chart could not be written.
bool BalanceReport::writeCharts(const std::string& directory) const {
    engine::SdlFontRasterizer fonts;
    const auto& samples = journal_.samples();

    ChartPainter level("Player level over game time", "game time (minutes)", "player level");
    ChartPainter::Series levels{"level", {200, 60, 60}, {}};
    // Drawn from the level rows, not the samples, so there is one point for each row, at the game
    // time it was recorded.
    for (const PlayJournal::Totals& t : journal_.levels()) levels.points.emplace_back(minutes(t.gameSeconds), t.level);
    level.addSeries(levels);

    ChartPainter hearts("Hearts over game time", "game time (minutes)", "hearts");
    ChartPainter::Series held{"held", {220, 40, 90}, {}}, earned{"earned (total)", {60, 140, 60}, {}},
        spent{"spent (total)", {60, 90, 200}, {}};
    for (const PlayJournal::Totals& t : samples) {
        const double x = minutes(t.gameSeconds);
        // A count below zero is no amount held, so the point is skipped and the curve does not dip
        // under the axis; the running totals are drawn for every sample.
        if (t.hearts >= 0) held.points.emplace_back(x, static_cast<double>(t.hearts));
        earned.points.emplace_back(x, static_cast<double>(t.heartsEarned));
        spent.points.emplace_back(x, static_cast<double>(t.heartsSpent));
    }
    hearts.addSeries(earned);
    hearts.addSeries(spent);
    hearts.addSeries(held);

    ChartPainter collection("Collection over game time", "game time (minutes)", "count");
    ChartPainter::Series cards{"cards owned", {200, 120, 20}, {}}, songs{"songs known", {40, 120, 190}, {}};
    for (const PlayJournal::Totals& t : samples) {
        cards.points.emplace_back(minutes(t.gameSeconds), t.cardsOwned);
        songs.points.emplace_back(minutes(t.gameSeconds), t.songsKnown);
    }
    collection.addSeries(cards);
    collection.addSeries(songs);

    ChartPainter levelTime("Game time per level", "player level", "minutes to reach it");
    ChartPainter levelPlates("Plates per level", "player level", "meals served to reach it");
    ChartPainter::Series minutesSeries{"minutes", {200, 60, 60}, {}}, platesSeries{"plates", {60, 120, 200}, {}};
    const auto& levelRows = journal_.levels();
    // Starts at the second row because each point is the difference from the row before: level 7
    // reached at 1500 s after level 6 at 900 s is drawn as 10 minutes.
    for (std::size_t i = 1; i < levelRows.size(); ++i) {
        minutesSeries.points.emplace_back(levelRows[i].level,
                                          minutes(levelRows[i].gameSeconds - levelRows[i - 1].gameSeconds));
        platesSeries.points.emplace_back(levelRows[i].level, levelRows[i].meals - levelRows[i - 1].meals);
    }
    levelTime.addSeries(minutesSeries);
    levelPlates.addSeries(platesSeries);

    // Names and colours are looked up with the same index as stocks and materialLevels in the
    // journal, so the order of both lists must follow the order there.
    static const char* const kMaterialNames[] = {"microphone", "guitar", "drum", "bass"};
    static const engine::Color3B kMaterialColours[] = {{220, 60, 120}, {60, 110, 220}, {230, 140, 40}, {50, 160, 90}};
    ChartPainter stocks("Material stocks over game time", "game time (minutes)", "units in stock");
    ChartPainter materialLevels("Material levels over game time", "game time (minutes)", "material level");
    for (int m = 0; m < 4; ++m) {
        ChartPainter::Series stock{kMaterialNames[m], kMaterialColours[m], {}};
        // Inside this loop the name hides the level chart declared above; the series goes to
        // materialLevels.
        ChartPainter::Series level{kMaterialNames[m], kMaterialColours[m], {}};
        for (const PlayJournal::Totals& t : samples) {
            // Level 0 leaves the sample out of both charts, the stock too, so a material's two
            // curves begin at the same moment.
            if (t.materialLevels[m] == 0) continue;  // not seen yet
            stock.points.emplace_back(minutes(t.gameSeconds), t.stocks[m]);
            level.points.emplace_back(minutes(t.gameSeconds), t.materialLevels[m]);
        }
        stocks.addSeries(stock);
        materialLevels.addSeries(level);
    }

    ChartPainter dia("Dia over game time", "game time (minutes)", "dia");
    ChartPainter::Series diaHeld{"held", {60, 160, 200}, {}}, diaSpent{"spent (total)", {200, 80, 60}, {}};
    for (const PlayJournal::Totals& t : samples) {
        // Follows the hearts chart: a count below zero leaves a gap in the held curve, while the
        // spent total has a point for every sample.
        if (t.dia >= 0) diaHeld.points.emplace_back(minutes(t.gameSeconds), static_cast<double>(t.dia));
        diaSpent.points.emplace_back(minutes(t.gameSeconds), static_cast<double>(t.diaSpent));
    }
    dia.addSeries(diaHeld);
    dia.addSeries(diaSpent);

    const std::filesystem::path dir(directory);
    bool ok = true;
    // The table holds pointers to the painters above, so it is good only while they are in scope.
    // A new chart needs an entry here to be written at all.
    const std::pair<const ChartPainter*, const char*> charts[] = {
        {&level, kLevelChart},       {&levelTime, kLevelTimeChart},        {&levelPlates, kLevelPlatesChart},
        {&hearts, kHeartsChart},     {&collection, kCollectionChart},      {&stocks, kStocksChart},
        {&materialLevels, kMaterialLevelsChart}, {&dia, kDiaChart}};
    // write() stands before ok, so the short circuit never skips a chart: after one failure the
    // rest are still written and the result stays false.
    for (const auto& [chart, file] : charts) ok = chart->write(fonts, (dir / file).string()) && ok;
    return ok;
}

bool BalanceReport::write(const std::string& directory) const {
    std::error_code ec;
    // With the error code passed in, a failure is reported through ec and not thrown. A folder
    // that already exists is no error, so a second run can use the same one.
    std::filesystem::create_directories(directory, ec);
    if (ec) {
        engine::log("report: the folder %s cannot be made: %s", directory.c_str(), ec.message().c_str());
        return false;
    }
    const std::filesystem::path dir(directory);
    bool ok = writeFile((dir / kLevelsFile).string(), levelsCsv());
    // The call comes before ok for the same reason as with the charts: a CSV that failed must not
    // cost the summary.
    ok = writeFile((dir / kSummaryFile).string(), summary()) && ok;
    ok = writeCharts(directory) && ok;
    return ok;
}
