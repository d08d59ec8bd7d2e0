#pragma once
// An --autoplay run: the automatic player in the desktop frame loop, and at
// its end the stop line and, with --report DIR, the balance report.
#include <memory>
#include <string>

#include "hosts/desktop/CommandLine.h"
#include "hosts/desktop/ScriptActions.h"
#include "hosts/desktop/autoplay/AutoPlayer.h"

class AutoplaySession {
public:
    AutoplaySession(const DesktopOptions& options, ScriptActions& actions);

    void beforeFrame() { player_.beforeFrame(); }
    bool finished() const { return player_.finished(); }
    // Writes the stop line (stdout) and the report; false when the player
    // did not reach its goal or the report could not be written.
    bool finish();

private:
    static AutoPlayer::Settings settingsFrom(const DesktopOptions& options);

    AutoPlayer player_;
    std::string reportDirectory_;
};
