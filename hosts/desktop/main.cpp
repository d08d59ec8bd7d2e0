// velune-card: the game on the desktop, in a window or headless.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "core/ContentChecker.h"
#include "hosts/desktop/CommandLine.h"
#include "hosts/desktop/DesktopProgram.h"
#include "hosts/desktop/ScreenGallery.h"

// The order of the checks decides which mode wins when several options are given: help, content
// check, gallery, layout check, then the game. A command line that does not parse and a missing
// asset folder both return 2; the other modes return their own result.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const CommandLine::Result parsed = CommandLine::parse(arguments, VELUNE_DEFAULT_ASSET_DIR);
    if (!parsed.ok()) {
        std::fprintf(stderr, "velune-card: %s\n", parsed.error.c_str());
        return 2;
    }
    const DesktopOptions& options = parsed.options;
    if (options.help) {
        std::fputs(CommandLine::helpText().c_str(), stdout);
        return 0;
    }
    // Placed ahead of the asset folder test, so a missing asset folder does not stop a content
    // check.
    if (options.checkContent) return ContentChecker::checkAndReport(options.contentDirectory, std::cout);
    // With an error_code, is_directory reports a path it cannot examine as false instead of
    // throwing.
    if (std::error_code ec; !std::filesystem::is_directory(options.assetDirectory, ec)) {
        std::fprintf(stderr, "velune-card: --assets: %s is not a folder\n", options.assetDirectory.c_str());
        return 2;
    }
    if (!options.galleryDirectory.empty())
        return ScreenGallery::writeGallery(options.galleryDirectory, ScreenGallery::sizesToLook(options.sizes),
                                           options.assetDirectory, std::cerr);
    if (options.checkLayout)
        return ScreenGallery::checkLayout(ScreenGallery::sizesToLook(options.sizes), options.assetDirectory, std::cout);
    return DesktopProgram(options).run();
}
