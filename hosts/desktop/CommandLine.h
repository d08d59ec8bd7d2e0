#pragma once
// The options of the desktop program and their parsing. A bad option or
// value is one error line; the program then exits with code 2.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Which renderer draws the frame: Auto picks one (RendererPolicy.h) and falls
// back to the software one when no GL ES context can be had; or one of them
// for certain.
enum class RendererChoice { Auto, Gl, Software };

struct DesktopOptions {
    bool headless = false;
    RendererChoice renderer = RendererChoice::Auto;
    std::string dataDirectory;  // empty: the user's XDG data directory
    std::string assetDirectory;
    int widthPixels = 640;
    int heightPixels = 960;
    // Every --size given, in order: the sizes --gallery and --check-layout
    // look at (none: their own set).
    std::vector<std::pair<int, int>> sizes;
    std::optional<std::int64_t> frames;
    std::optional<std::int64_t> clockSeconds;  // the game's wall clock at start, seconds since 1970
    std::string scriptPath;
    std::string screenshotPath;
    std::string eventServer;  // empty: the game's own default
    bool checkContent = false;
    std::string contentDirectory;  // empty: the asset directory
    bool demo = false;
    std::string galleryDirectory;  // --gallery: a picture of every screen state there, then exit
    bool checkLayout = false;      // --check-layout: the layout check of every screen state, then exit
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
