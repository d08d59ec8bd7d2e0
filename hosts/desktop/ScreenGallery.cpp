/*
 * Opens the catalogue's screen states in offscreen frames and either saves a picture of each with
 * an HTML sheet, or prints the layout problems found. Both jobs hand a visitor callback to
 * forEachState, which installs the services, opens one frame per size, brings up each state and
 * cleans up afterwards. Platform, Director and HostCalls are shared by the whole process and get
 * reset here, so a run must not overlap with anything else that uses them.
 */
#include "hosts/desktop/ScreenGallery.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "app/ScreenStateCatalogue.h"
#include "app/ScreenStateRunner.h"
#include "backends/sdl/SdlHost.h"
#include "bridge/HostCalls.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/services/FolderAssetFiles.h"
#include "engine/services/Platform.h"
#include "engine/services/RecordingAudioEngine.h"
#include "ui/LayoutInspector.h"

namespace {

// Cuts fractions off just as the frame's own width and height are cut, so the text names the size
// really opened: 750.5 by 1334 reads 750x1334.
std::string sizeText(engine::Size size) {
    return std::to_string(int(size.width)) + "x" + std::to_string(int(size.height));
}

// Works in one pass over the input, so the ampersand of a replacement is not escaped a second
// time. Single quotes stay as they are: the result fits text and double-quoted attributes only.
std::string htmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// Runs `visit` on every state on every size, each in an offscreen frame of
// its size (drawn only when `draw`) with the asset folder's content; false when a frame cannot open.
bool forEachState(const std::vector<engine::Size>& sizes, const std::string& assetDirectory, bool draw,
                  std::ostream& log,
                  const std::function<void(const ScreenState&, engine::Size, engine::SdlHost&, const std::string&)>& visit) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine::Platform::reset();
    engine::Platform::setFiles(std::make_unique<engine::FolderAssetFiles>(assetDirectory));
    engine::Platform::setAudio(std::make_unique<engine::RecordingAudioEngine>());
    bool ok = true;
    for (engine::Size size : sizes) {
        engine::SdlHostOptions options;
        options.headless = true;
        options.width = int(size.width);
        options.height = int(size.height);
        engine::SdlHost host(options);
        // A size that cannot open is skipped and the other sizes still run, but the false result
        // makes the caller's exit code 1.
        if (!host.open()) {
            log << "the offscreen frame of " << sizeText(size) << " cannot be opened\n";
            ok = false;
            continue;
        }
        // The check needs the real fonts' sizes, not the pictures.
        if (!draw) engine::Director::instance().setRenderer(nullptr);
        for (const ScreenState& state : ScreenStateCatalogue::all()) {
            // A state that could not be reached still goes to the visitor, with a non-empty error;
            // each visitor decides what that means.
            std::string error = ScreenStateRunner::open(state, options.width, options.height);
            visit(state, size, host, error);
        }
        // The state and the Director are wound up while this size's host still exists; the host is
        // destroyed at the end of the loop body.
        ScreenStateRunner::close();
        engine::Director::reset();
    }
    HostCalls::reset();
    engine::Platform::reset();
    return ok;
}

}  // namespace

// Keeps order and duplicates. A size asked for twice is drawn twice, and the second round writes
// to the same file names.
std::vector<engine::Size> ScreenGallery::sizesToLook(const std::vector<std::pair<int, int>>& asked) {
    if (asked.empty()) return ScreenStateCatalogue::screenSizes();
    std::vector<engine::Size> sizes;
    for (auto [width, height] : asked) sizes.emplace_back(float(width), float(height));
    return sizes;
}

int ScreenGallery::writeGallery(const std::string& directory, const std::vector<engine::Size>& sizes,
                                const std::string& assetDirectory, std::ostream& log) {
    std::error_code ec;
    std::filesystem::create_directories(directory, ec);
    // This test decides, not the error code above, so a folder that already existed is fine.
    if (!std::filesystem::is_directory(directory, ec)) {
        log << "the gallery folder " << directory << " cannot be made\n";
        return 1;
    }
    bool ok = true;
    std::string cells;
    // The visitor clears ok while the call runs, and the result is then merged in with &=; a plain
    // assignment would forget a picture that failed.
    ok &= forEachState(sizes, assetDirectory, true, log, [&](const ScreenState& state, engine::Size size, engine::SdlHost& host,
                                                const std::string& error) {
        const std::string file = state.name + "@" + sizeText(size) + ".png";
        // An unreached state is logged and marked in its caption, yet its picture is still taken
        // and the exit code does not change.
        if (!error.empty()) log << state.name << " on " << sizeText(size) << ": " << error << "\n";
        if (!host.screenshot(directory + "/" + file)) {
            log << "the picture " << file << " was not written\n";
            ok = false;
            // Leaves only this visit: the run goes on, and the sheet gets no entry for a picture
            // that is not there.
            return;
        }
        cells += "<figure><img src=\"" + htmlEscaped(file) + "\" loading=\"lazy\"><figcaption>" +
                 htmlEscaped(state.name) + "<br>" + sizeText(size) + (error.empty() ? "" : " (not reached)") +
                 "</figcaption></figure>\n";
    });
    std::ofstream sheet(directory + "/index.html");
    sheet << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>Velune Card: every screen</title>\n"
             "<style>body{font-family:sans-serif;background:#333;color:#eee;display:flex;flex-wrap:wrap;gap:12px}"
             "figure{margin:0;width:200px;text-align:center}img{width:200px;border:1px solid #888}"
             "figcaption{font-size:12px;padding:4px}</style>\n"
          << cells;
    // Closing flushes the buffered text, so the test below also catches a write that fails only at
    // the end, as well as a file that never opened.
    sheet.close();
    if (!sheet) {
        log << "the contact sheet " << directory << "/index.html was not written\n";
        ok = false;
    }
    return ok ? 0 : 1;
}

int ScreenGallery::checkLayout(const std::vector<engine::Size>& sizes, const std::string& assetDirectory,
                               std::ostream& out) {
    int problems = 0;
    bool ok = forEachState(sizes, assetDirectory, false, out, [&](const ScreenState& state, engine::Size size, engine::SdlHost&,
                                                    const std::string& error) {
        const std::string where = state.name + " " + sizeText(size) + ": ";
        if (!error.empty()) {
            out << where << "not reached: " << error << "\n";
            // Unlike in the gallery, an unreached state counts as a problem here, because its
            // layout was not checked.
            ++problems;
            return;
        }
        LayoutInspector inspector(engine::Director::instance().runningScene());
        for (const LayoutProblem& p : inspector.check(size)) {
            out << where << p.describe() << "\n";
            ++problems;
        }
    });
    // A frame that did not open fails the check even with no problems found. The count is reduced
    // to 0 or 1 because an exit status keeps only 8 bits: 256 problems would read as success.
    return ok && problems == 0 ? 0 : 1;
}
