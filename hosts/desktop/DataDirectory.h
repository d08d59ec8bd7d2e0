#pragma once
// Where the desktop program keeps the save: the folder given on the command
// line, or the user's XDG data directory ($XDG_DATA_HOME/velune-card, else
// ~/.local/share/velune-card).
#include <string>

class DataDirectory {
public:
    // The folder to use; `chosen` (the command line's) wins when not empty.
    static std::string resolve(const std::string& chosen);
    // Makes the folder and its parents; false (and a log line) when it cannot.
    static bool ensureExists(const std::string& path);
};
