/*
 * Turns the command line options into the player's settings and, at the end of a run, reports how
 * it went. The stop reason and the journal are read from the player, so finish() belongs after the
 * last frame.
 */
#include "hosts/desktop/autoplay/AutoplaySession.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "hosts/desktop/autoplay/BalanceReport.h"

// The stall time is settled in two steps: a visit interval of 60 minutes raises it from 7200 to
// 10800 s, one of 30 leaves it at 7200, and a stall option then replaces either, even with a
// shorter time.
AutoPlayer::Settings AutoplaySession::settingsFrom(const DesktopOptions& options) {
    AutoPlayer::Settings settings;
    settings.untilLevel = options.autoplayUntilLevel;
    settings.spendDia = options.autoplaySpendDia.value_or(0);
    settings.visitMinutes = options.autoplayVisitMinutes;
    // A visitor is away for its whole interval: that is no stall.
    if (settings.visitMinutes)
        settings.stallSeconds = std::max<std::int64_t>(settings.stallSeconds, std::int64_t{*settings.visitMinutes} * 60 * 3);
    if (options.autoplayStallSeconds) settings.stallSeconds = *options.autoplayStallSeconds;
    return settings;
}

AutoplaySession::AutoplaySession(const DesktopOptions& options, ScriptActions& actions)
    : player_(settingsFrom(options), actions), reportDirectory_(options.autoplayReportDirectory) {}

bool AutoplaySession::finish() {
    const std::string reason = player_.finished() ? player_.stopReason() : "the run ended before the player stopped";
    std::printf("autoplay: %s (level %d, %lld s of game clock)\n", reason.c_str(), player_.level(),
                static_cast<long long>(player_.journal().now().gameSeconds));
    std::fflush(stdout);
    bool ok = player_.finished() && player_.succeeded();
    // An empty directory means no report is wanted; a failed write turns even a reached goal into
    // false.
    if (!reportDirectory_.empty()) {
        BalanceReport report(player_.journal(), reason, player_.completionPercent());
        if (!report.write(reportDirectory_)) {
            engine::log("autoplay: the report in %s was not written", reportDirectory_.c_str());
            ok = false;
        }
    }
    return ok;
}
