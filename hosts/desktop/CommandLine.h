#pragma once
// The options of the desktop program and their parsing. A bad option or
// value is one error line; the program then exits with code 2.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct DesktopOptions {
    bool headless = false;
    std::string dataDirectory;  // empty: the user's XDG data directory
    std::string assetDirectory;
    int widthPixels = 640;
    int heightPixels = 960;
    std::optional<std::int64_t> frames;
    std::string scriptPath;
    std::string screenshotPath;
    std::string eventServer;  // empty: the game's own default
    bool checkContent = false;
    std::string contentDirectory;  // empty: the asset directory
    bool demo = false;
    // --autoplay: the automatic player drives the game (headless by default).
    bool autoplay = false;
    std::optional<int> autoplayUntilLevel;
    std::string autoplayReportDirectory;
    std::optional<std::int64_t> autoplayStallSeconds;
    bool help = false;
};

class CommandLine {
public:
    struct Result {
        DesktopOptions options;
        std::string error;  // one line, empty when the command line is good
        bool ok() const { return error.empty(); }
    };

    // `arguments` without the program name.
    static Result parse(const std::vector<std::string>& arguments, const std::string& defaultAssetDirectory);
    static std::string helpText();
};
