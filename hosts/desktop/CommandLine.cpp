/*
 * Turns the argument list into a DesktopOptions in one pass from left to right, checking each
 * value as it is met. The first bad argument ends the pass, and the result then holds one error
 * line beside the options stored so far, so ok() has to be asked before the options are used.
 * Rules that join several options wait until the pass is over, which lets those options come in
 * any order. The help text is fixed text kept by hand, so a changed option or default has to be
 * changed there too.
 */
#include "hosts/desktop/CommandLine.h"

#include <charconv>

namespace {

// Inclusive limit for either side; the --size error message prints it from here.
constexpr int kMaxWindowSide = 16384;

// Succeeds only when the whole text is one decimal number that fits 64 bits. A minus sign is
// accepted, so callers check the lower bound themselves; a plus sign or a leading space is
// refused.
bool parseWholeNumber(const std::string& text, std::int64_t& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Both tests are needed: "12x" converts without an error but stops at the x, while a number
    // too large reaches the end with an error set.
    return ec == std::errc() && ptr == end;
}

// "WxH" with both sides whole numbers of pixels.
bool parseSize(const std::string& text, int& width, int& height) {
    // Cuts at the first cross only: "640x960" gives 640 and 960, while "640x960x2" leaves "960x2"
    // for the height, which is refused.
    const auto cross = text.find_first_of("xX");
    if (cross == std::string::npos) return false;
    std::int64_t w = 0, h = 0;
    if (!parseWholeNumber(text.substr(0, cross), w) || !parseWholeNumber(text.substr(cross + 1), h)) return false;
    // The range is checked on the 64-bit values, before the casts to int below could lose
    // anything. The outputs are written only after this, so a refused size leaves them as they
    // were.
    if (w < 1 || h < 1 || w > kMaxWindowSide || h > kMaxWindowSide) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Searching backwards from position 0 can match only at the start, so this is a prefix test. A
// single dash does not count: "--frames -5" takes "-5" as its value and fails in the number check.
bool isOption(const std::string& argument) { return argument.rfind("--", 0) == 0; }

}  // namespace

CommandLine::Result CommandLine::parse(const std::vector<std::string>& arguments,
                                       const std::string& defaultAssetDirectory) {
    Result result;
    DesktopOptions& o = result.options;
    // Set before the pass so that --assets simply overwrites it.
    o.assetDirectory = defaultAssetDirectory;

    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inlineValue;
        // Only the first equals sign splits, so "--data-dir=a=b" gives the value "a=b". Arguments
        // without the two dashes stay whole and appear whole in the error message.
        if (const auto eq = name.find('='); isOption(name) && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        // The value of an option that needs one: "--name=value" or the next argument.
        auto value = [&](std::string& out) {
            // The inline form comes first and may hold anything but an empty text, so it is the
            // way to pass a value that itself starts with two dashes.
            if (inlineValue) {
                out = *inlineValue;
            } else if (i + 1 < arguments.size() && !isOption(arguments[i + 1])) {
                // Moves the loop's own index, so the value is not read again as an argument.
                out = arguments[++i];
            } else {
                result.error = name + " needs a value (see --help)";
                return false;
            }
            // Stops "--script=" and an empty next argument. An empty path in the options means the
            // option was not given, so storing one would silently drop it.
            if (out.empty()) {
                result.error = name + " needs a value (see --help)";
                return false;
            }
            return true;
        };
        // Without this check "--headless=0" would switch headless on.
        auto noValue = [&]() {
            if (!inlineValue) return true;
            result.error = name + " takes no value";
            return false;
        };

        std::string text;
        if (name == "--headless") {
            if (!noValue()) return result;
            o.headless = true;
        } else if (name == "--demo") {
            if (!noValue()) return result;
            o.demo = true;
        } else if (name == "--help" || name == "-h") {
            if (!noValue()) return result;
            // The pass goes on, so a bad argument after --help still gives an error.
            o.help = true;
        } else if (name == "--data-dir") {
            if (!value(o.dataDirectory)) return result;
        } else if (name == "--assets") {
            if (!value(o.assetDirectory)) return result;
        } else if (name == "--script") {
            if (!value(o.scriptPath)) return result;
        } else if (name == "--screenshot") {
            if (!value(o.screenshotPath)) return result;
        } else if (name == "--event-server") {
            if (!value(o.eventServer)) return result;
        } else if (name == "--size") {
            if (!value(text)) return result;
            if (!parseSize(text, o.widthPixels, o.heightPixels)) {
                result.error = "--size: '" + text + "' is not WIDTHxHEIGHT in pixels (1 to " +
                               std::to_string(kMaxWindowSide) + " each)";
                return result;
            }
            // Each size is kept, while the width and height hold the last: 640x960 followed by
            // 768x1024 leaves a 768x1024 window and two entries here.
            o.sizes.emplace_back(o.widthPixels, o.heightPixels);
        } else if (name == "--renderer") {
            if (!value(text)) return result;
            // Auto has no word of its own; it is what remains when the option is left out.
            if (text == "gl") {
                o.renderer = RendererChoice::Gl;
            } else if (text == "software") {
                o.renderer = RendererChoice::Software;
            } else {
                result.error = "--renderer: '" + text + "' is neither gl nor software";
                return result;
            }
        } else if (name == "--frames") {
            if (!value(text)) return result;
            std::int64_t n = 0;
            // Zero is a real limit, distinct from no limit: the program's loop then runs no frame
            // at all.
            if (!parseWholeNumber(text, n) || n < 0) {
                result.error = "--frames: '" + text + "' is not a number of frames (0 or more)";
                return result;
            }
            o.frames = n;
        } else if (name == "--gallery") {
            if (!value(o.galleryDirectory)) return result;
        } else if (name == "--check-layout") {
            if (!noValue()) return result;
            o.checkLayout = true;
        } else if (name == "--clock") {
            if (!value(text)) return result;
            std::int64_t seconds = 0;
            if (!parseWholeNumber(text, seconds) || seconds < 0) {
                result.error = "--clock: '" + text + "' is not a time in seconds since 1970 (0 or more)";
                return result;
            }
            o.clockSeconds = seconds;
        } else if (name == "--autoplay") {
            if (!noValue()) return result;
            o.autoplay = true;
        } else if (name == "--until" || name == "--stall") {
            if (!value(text)) return result;
            std::int64_t n = 0;
            // The upper bound fits an int, so the cast for --until keeps the value.
            if (!parseWholeNumber(text, n) || n < 1 || n > 1000000000) {
                result.error = name + ": '" + text + "' is not a whole number of 1 or more";
                return result;
            }
            if (name == "--until") o.autoplayUntilLevel = static_cast<int>(n); else o.autoplayStallSeconds = n;
        } else if (name == "--report") {
            if (!value(o.autoplayReportDirectory)) return result;
        } else if (name == "--check-content") {
            o.checkContent = true;
            // The folder is optional: taken only when the next argument is no option.
            if (inlineValue) {
                // An empty inline value is allowed here, unlike elsewhere; it falls back to the
                // asset folder after the pass.
                o.contentDirectory = *inlineValue;
            } else if (i + 1 < arguments.size() && !isOption(arguments[i + 1])) {
                o.contentDirectory = arguments[++i];
            }
        } else if (isOption(name) || name.rfind('-', 0) == 0) {
            result.error = "unknown option " + name + " (see --help)";
            return result;
        } else {
            result.error = "unexpected argument '" + name + "' (see --help)";
            return result;
        }
    }
    // Done after the pass so that "--check-content --assets art" checks art, although --assets
    // comes later.
    if (o.contentDirectory.empty()) o.contentDirectory = o.assetDirectory;
    // The two numbers are tested for being given, not for their value.
    if (!o.autoplay && (o.autoplayUntilLevel || o.autoplayStallSeconds || !o.autoplayReportDirectory.empty())) {
        result.error = "--until, --stall and --report go with --autoplay";
        return result;
    }
    // Both would drive the program through the same ScriptActions.
    if (o.autoplay && !o.scriptPath.empty()) {
        result.error = "--autoplay and --script cannot be used together";
        return result;
    }
    // From here on the program looks at headless alone, so its loop does not sleep between frames.
    if (o.autoplay) o.headless = true;
    return result;
}

// A raw string: spaces and line breaks are printed as typed, and a closing parenthesis directly
// followed by a double quote would end it early.
std::string CommandLine::helpText() {
    return R"(usage: velune-card [options]

Starts Velune Card in a window (mouse = touch), or without one.

options:
  --headless             no window: offscreen drawing, scripted input, PNG screenshots
  --data-dir DIR         folder of the save, DIR/settings.sqlite3 (made when missing;
                         default $XDG_DATA_HOME/velune-card or ~/.local/share/velune-card)
  --assets DIR           the game's content folder (default: the built-in asset folder)
  --size WxH             window size in pixels (default 640x960); with --gallery or
                         --check-layout, a size to look at (may be given again)
  --renderer gl|software draw with GL ES 2.0 (window: SDL's GL ES context; headless:
                         EGL) or with the software renderer (default: gl when a GL ES
                         context can be had, else software; a headless run on a
                         machine without a GPU draws with software)
  --frames N             run N frames, then end (with or without a script)
  --clock SECONDS        the game's wall clock at the start, in seconds since 1970
                         (a run logs its clock at the end, for the next run's --clock)
  --script FILE          run the script FILE (lines below)
  --screenshot PNG       write the last frame as a PNG picture at the end
  --event-server URL     base address of the game's event server
  --check-content [DIR]  check the content folder (default: the asset folder) and exit
  --gallery DIR          write a PNG of every screen state (on each --size, or on the
                         checked sizes 768x1024, 640x960, 720x1280, 1080x2340 and
                         1440x3200) and DIR/index.html showing them all, then exit
  --check-layout         check every screen state's layout on the same sizes, one
                         line a problem; exit 0 only when there is none
  --demo                 show the engine demo scene instead of the game
  --autoplay             the automatic player plays the save by touches (headless)
                         until a level, a full collection, or no progress; it says why
  --until LEVEL          with --autoplay: stop at this player level (default 39)
  --stall SECONDS        with --autoplay: game-clock seconds without progress before
                         it gives up (default 7200)
  --report DIR           with --autoplay: write levels.csv, charts (PNG) and summary.txt
  --help, -h             this text

A headless run ends when the script ends, after --frames N frames, or at a
'quit' line; without script and --frames it runs 60 frames. A window run ends
when the window is closed, at --frames N or at 'quit'.

script lines (blank lines and lines starting with # are skipped). X and Y are
design units on the 320 x 480 grid, origin bottom left, read as the game's
touch layers read a touch: on a window of W x H pixels 2:3 or taller the touch
goes to pixel (X * W/320, H - Y * W/320), origin top left; on a wider one the
grid is H/480 per unit and stands in the window's middle, so the pixel is
((W - 320 s)/2 + X * s, H - Y * s) with s = H/480.

  tap X Y                   touch down and up at (X, Y), one frame each
  swipe X1 Y1 X2 Y2 [N]     drag from (X1, Y1) to (X2, Y2) over N frames (default 10)
  frames N                  run N frames
  clock +SECONDS            move the game's wall clock forward
  shot FILE.png             write the current frame as a PNG picture
  host EVENT [TEXT]         the host sends the event "InAppPurchase_EVENT" (or EVENT
                            itself when it holds a "_") with TEXT and the value 0
  host answer purchase success|fail|cancel|timeout
                            how the store answers later purchases (default success)
  host answer prices success|fail|timeout|invalid
                            how the store answers later price requests (default success)
  host answer post done|cancel
                            whether later posts complete (default done: the store key
                            SAVED_KEY_IS_BOOST_DONE becomes 1)
  background, foreground    the app goes to the background / comes back
  quit                      end the run here

exit codes: 0 done, 1 a failure during the run (bad script line, unwritable
screenshot, content errors), 2 a bad option or value.
)";
}
