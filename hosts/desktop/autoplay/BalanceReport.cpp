/*
 * Renders a finished PlayJournal as text and pictures: the level records give the table, the
 * slowest-level list and the level chart, while the denser samples give the hearts and collection
 * charts. write() makes the folder first and then tries every output, even after one has failed.
 * The journal is held by reference, so it must outlive the report.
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

double minutes(std::int64_t seconds) { return static_cast<double>(seconds) / 60.0; }

// Hours are not wrapped into days, while minutes and seconds keep two digits: 3725 gives 1:02:05
// and 90000 gives 25:00:00.
std::string clockText(std::int64_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
    return text;
}

bool writeFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing before the test flushes the buffer, so a full disk shows up in the stream state as
    // well as a file that did not open.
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

std::string BalanceReport::levelsCsv() const {
    std::string out =
        "level,meals,game_seconds,hearts_earned,hearts_spent,dia_earned,dia_spent,songs_known,cards_owned\n";
    char line[256];
    for (const PlayJournal::Totals& t : journal_.levels()) {
        // The column order must stay in step with the header line above. Nine numbers at their
        // widest still fit the 256 characters.
        std::snprintf(line, sizeof line, "%d,%d,%lld,%lld,%lld,%lld,%lld,%d,%d\n", t.level, t.meals,
                      static_cast<long long>(t.gameSeconds), static_cast<long long>(t.heartsEarned),
                      static_cast<long long>(t.heartsSpent), static_cast<long long>(t.diaEarned),
                      static_cast<long long>(t.diaSpent), t.songsKnown, t.cardsOwned);
        out += line;
    }
    return out;
}

std::string BalanceReport::summary() const {
    const PlayJournal::Totals& end = journal_.now();
    std::string out;
    char line[512];
    std::snprintf(line, sizeof line, "stopped: %s\n", stopReason_.c_str());
    out += line;
    std::snprintf(line, sizeof line, "level %d after %s of game clock (%d meals)\n", end.level,
                  clockText(end.gameSeconds).c_str(), end.meals);
    out += line;
    // A counter that was never read is -1 in the journal, and the clamp prints it as 0.
    std::snprintf(line, sizeof line, "hearts: %lld earned, %lld spent, %lld at the end\n",
                  static_cast<long long>(end.heartsEarned), static_cast<long long>(end.heartsSpent),
                  static_cast<long long>(std::max<std::int64_t>(end.hearts, 0)));
    out += line;
    std::snprintf(line, sizeof line, "dia: %lld earned, %lld spent, %lld at the end\n",
                  static_cast<long long>(end.diaEarned), static_cast<long long>(end.diaSpent),
                  static_cast<long long>(std::max<std::int64_t>(end.dia, 0)));
    out += line;
    std::snprintf(line, sizeof line, "songs known: %d; cards kept: %d; card dictionary: %s\n", end.songsKnown,
                  end.cardsOwned, completion_ >= 0 ? (std::to_string(completion_) + " %").c_str() : "not read");
    out += line;

    // Where the time goes: the slowest levels.
    const auto& levels = journal_.levels();
    // Each pair is (seconds since the previous level record, level). The first record has no
    // predecessor and yields no span, so levels reached at 0, 600 and 1500 s give 600 and 900.
    std::vector<std::pair<std::int64_t, int>> spans;
    for (std::size_t i = 1; i < levels.size(); ++i)
        spans.emplace_back(levels[i].gameSeconds - levels[i - 1].gameSeconds, levels[i].level);
    // Sorting through reverse iterators puts the longest span first, because pairs compare by
    // seconds before level. With equal times the higher level comes first.
    std::sort(spans.rbegin(), spans.rend());
    if (!spans.empty()) {
        out += "slowest levels (game clock to reach them):";
        for (std::size_t i = 0; i < spans.size() && i < 5; ++i) {
            std::snprintf(line, sizeof line, " %d in %s;", spans[i].second, clockText(spans[i].first).c_str());
            out += line;
        }
        out += "\n";
    }
    // Looks for the earliest level whose card count already equals the final one, and only when
    // the dictionary was read as 100 % full. setCardsOwned() keeps updating the newest level row,
    // so cards found after reaching a level count for that level.
    for (const PlayJournal::Totals& t : levels) {
        if (t.cardsOwned > 0 && completion_ >= 100 && t.cardsOwned == end.cardsOwned) {
            std::snprintf(line, sizeof line, "collection full at level %d after %s\n", t.level,
                          clockText(t.gameSeconds).c_str());
            out += line;
            break;
        }
    }
    std::snprintf(line, sizeof line, "charts: %s, %s, %s\n", kLevelChart, kHeartsChart, kCollectionChart);
    out += line;
    return out;
}

// Builds the three charts from the journal, with game seconds converted to minutes on each x axis.
// One rasterizer serves them all.
bool BalanceReport::writeCharts(const std::string& directory) const {
    engine::SdlFontRasterizer fonts;
    const auto& samples = journal_.samples();

    ChartPainter level("Player level over game time", "game time (minutes)", "player level");
    ChartPainter::Series levels{"level", {200, 60, 60}, {}};
    for (const PlayJournal::Totals& t : journal_.levels()) levels.points.emplace_back(minutes(t.gameSeconds), t.level);
    level.addSeries(levels);

    ChartPainter hearts("Hearts over game time", "game time (minutes)", "hearts");
    ChartPainter::Series held{"held", {220, 40, 90}, {}}, earned{"earned (total)", {60, 140, 60}, {}},
        spent{"spent (total)", {60, 90, 200}, {}};
    for (const PlayJournal::Totals& t : samples) {
        const double x = minutes(t.gameSeconds);
        // Samples taken before the hearts counter was first read hold -1 and are left out, so the
        // line starts at the first real reading. The earned and spent totals start at 0 and need
        // no such test.
        if (t.hearts >= 0) held.points.emplace_back(x, static_cast<double>(t.hearts));
        earned.points.emplace_back(x, static_cast<double>(t.heartsEarned));
        spent.points.emplace_back(x, static_cast<double>(t.heartsSpent));
    }
    // Series are painted in the order added, so the held line ends up on top where lines cross.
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

    const std::filesystem::path dir(directory);
    bool ok = level.write(fonts, (dir / kLevelChart).string());
    // The write stands on the left of && so that it runs even when an earlier chart failed. The
    // other way round, one failure would skip the rest.
    ok = hearts.write(fonts, (dir / kHeartsChart).string()) && ok;
    ok = collection.write(fonts, (dir / kCollectionChart).string()) && ok;
    return ok;
}

bool BalanceReport::write(const std::string& directory) const {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // The error code is tested rather than the return value, since create_directories also returns
    // false when the folder already exists.
    if (ec) {
        engine::log("report: the folder %s cannot be made: %s", directory.c_str(), ec.message().c_str());
        return false;
    }
    const std::filesystem::path dir(directory);
    bool ok = writeFile((dir / kLevelsFile).string(), levelsCsv());
    ok = writeFile((dir / kSummaryFile).string(), summary()) && ok;
    ok = writeCharts(directory) && ok;
    return ok;
}
