// Scenario tests: the real velune-card program, headless, with scripts.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <sstream>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "Picture.h"
#include "ProgramRun.h"
#include "SavedStore.h"
#include "services/TempDirectory.h"

namespace {

using desktop_test::Picture;
using desktop_test::ProgramResult;
using desktop_test::runProgram;
using desktop_test::SavedStore;

// Keeps the scripts, pictures and saves of one test under its own directory; googletest builds a
// new fixture for each test. Within a test, a different data name gives a run a save of its own,
// while repeating the name continues the earlier save.
class ProgramScenarioTest : public ::testing::Test {
protected:
    std::string writeScript(const std::string& name, const std::string& text) {
        const std::string path = dir.file(name);
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before a run reads it.
        std::ofstream(path) << text;
        return path;
    }
    std::string dataDir(const std::string& name = "data") { return dir.file(name); }
    // The file name has to match the one the program uses inside its data directory, or the checks
    // that a save does not exist would pass for the wrong reason.
    std::string store(const std::string& name = "data") { return dir.file(name) + "/settings.sqlite3"; }

    // A headless run on the data directory `data` with the given extra arguments.
    ProgramResult headless(std::vector<std::string> extra, const std::string& data = "data") {
        std::vector<std::string> args{"--headless", "--data-dir", dataDir(data)};
        args.insert(args.end(), extra.begin(), extra.end());
        return runProgram(args);
    }

    velune_test::TempDirectory dir;
};

// The pieces of a record text ("a==I_1+b==S_x+"), in any order.
std::set<std::string> recordPieces(const std::string& text) {
    std::set<std::string> pieces;
    std::size_t start = 0;
    // Each turn takes the text up to the next '+': the example yields "a==I_1" and "b==S_x". start
    // ends one past the last '+', so it equals the size only when nothing follows that sign. Empty
    // text gives an empty set and no failure here.
    for (std::size_t plus; (plus = text.find('+', start)) != std::string::npos; start = plus + 1) {
        pieces.insert(text.substr(start, plus - start));
    }
    EXPECT_EQ(start, text.size()) << "a record ends with '+': " << text;
    return pieces;
}

// Missing or empty text becomes -1, which lies below the lower bounds the tests compare with, so
// an absent time fails its range check. Text that does not begin with a number makes stoll throw.
std::int64_t asNumber(const std::optional<std::string>& text) {
    return text && !text->empty() ? std::stoll(*text) : -1;
}

TEST_F(ProgramScenarioTest, HelpListsTheOptionsAndBadOptionsExitWithTwo) {
    const ProgramResult help = runProgram({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* option : {"--headless", "--data-dir", "--assets", "--size", "--frames", "--script",
                               "--screenshot", "--event-server", "--check-content", "--demo", "--help"}) {
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    }

    // One case for each kind of mistake: an unknown option, a size that is no size, a negative
    // count, an option without its value, a stray word and an assets folder that does not exist.
    const std::vector<std::vector<std::string>> bad = {{"--bogus"},  {"--size", "big"}, {"--frames", "-3"},
                                                       {"--script"}, {"extra"},
                                                       {"--assets", "/nonexistent/velune"}};
    for (const auto& args : bad) {
        const ProgramResult r = runProgram(args);
        EXPECT_EQ(r.exitCode, 2) << args[0];
        // Exactly one newline on the error stream means a one-line message, without a usage text
        // after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST_F(ProgramScenarioTest, FreshInstallStoresTheFirstRunDefaultsAndASecondStartKeepsThem) {
    // The two clock readings bracket the run, so a time the program took from the system clock has
    // to lie between them, both ends included.
    const auto before = static_cast<std::int64_t>(std::time(nullptr));
    const ProgramResult first = headless({"--frames", "3"});
    const auto after = static_cast<std::int64_t>(std::time(nullptr));
    ASSERT_EQ(first.exitCode, 0) << first.err;

    SavedStore saved(store());
    ASSERT_TRUE(saved.isOpen());
    const std::pair<const char*, int> integers[] = {
        {"SAVED_KEY_CURRENT_PLAYER_LV", 0}, {"SAVED_KEY_CURRENT_MONEY", 2000}, {"SAVED_KEY_CURRENT_PURCHASE_ITEM", 10},
        {"SAVED_KEY_IS_EVOLVE_DONE", 0},    {"SAVED_KEY_REVIEW_FLAG", 0},      {"SAVED_KEY_TOTAL_MONEY", 0},
        {"SAVED_KEY_ARCHIVE1", 1},          {"SAVED_KEY_ARCHIVE2", 1},         {"SAVED_KEY_ARCHIVE3", 1},
        {"SAVED_KEY_ARCHIVE4", 1},          {"SAVED_KEY_MATERIAL_STOCKS1", 20}, {"SAVED_KEY_MATERIAL_STOCKS2", 20},
        {"SAVED_KEY_MATERIAL_STOCKS3", 20}, {"SAVED_KEY_MATERIAL_STOCKS4", 20},
    };
    // integer() gives nothing for a value stored as text, so this also checks the storage class
    // and not just the number.
    for (const auto& [key, value] : integers) EXPECT_EQ(saved.integer(key), value) << key;

    EXPECT_EQ(recordPieces(saved.text("SAVED_KEY_CHARA_STATE").value_or("")),
              (std::set<std::string>{"charaId==I_0", "rareLv==I_0", "exp==I_0"}));
    const auto history = recordPieces(saved.text("SAVED_KEY_CHARA_EVOLVE_HISTORY").value_or(""));
    ASSERT_EQ(history.size(), 1u);
    const std::string card = *history.begin();
    // The asserts on the size and on the prefix guard the steps after them: begin() needs an
    // element, and "1_1==S_" is 7 characters long, so substr(7) leaves just the digits of the
    // time.
    ASSERT_EQ(card.rfind("1_1==S_", 0), 0u) << card;
    const std::int64_t obtained = std::stoll(card.substr(7));
    EXPECT_GE(obtained, before);
    EXPECT_LE(obtained, after);

    EXPECT_EQ(saved.text("SAVED_KEY_BOOST_TIME"), "0");
    const std::int64_t shareTime = asNumber(saved.text("SAVED_KEY_RECOMMEND_SHARE_TIME"));
    EXPECT_GE(shareTime, before);
    EXPECT_LE(shareTime, after);
    std::vector<std::string> timers{"SAVED_KEY_LAST_PRODUCT_FEED_DATE"};
    for (int slot = 0; slot < 8; ++slot) {
        timers.push_back("SAVED_KEY_LAST_HUNT_TARGET_BORN_DATES" + std::to_string(slot));
    }
    for (const auto& key : timers) {
        const std::int64_t t = asNumber(saved.text(key));
        // These timers are stored 600 seconds behind the clock, so both ends of the range move
        // back by 600.
        EXPECT_GE(t, before - 600) << key;
        EXPECT_LE(t, after - 600) << key;
    }

    // Any SQLite client reads the save: the command-line one too.
    const std::string query = "sqlite3 '" + store() +
                              "' \"SELECT value FROM settings WHERE key = 'SAVED_KEY_CURRENT_MONEY'\"";
    if (FILE* cli = ::popen(query.c_str(), "r")) {
        char line[64] = {};
        const bool read = std::fgets(line, sizeof line, cli) != nullptr;
        ::pclose(cli);
        // On a machine without the sqlite3 tool the shell still starts but prints nothing; read is
        // then false and the check is left out instead of failing.
        if (read) {
            EXPECT_STREQ(line, "2000\n");
        }
    }

    // The second start finds every value and writes none of them anew.
    std::map<std::string, std::string> firstValues;
    for (const auto& [key, value] : saved.everything()) {
        // Other keys in the table are not compared and may change between starts.
        if (key.rfind("SAVED_KEY_", 0) == 0) firstValues[key] = value;
    }
    const ProgramResult second = headless({"--frames", "3"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    // everything() returns its map by value, so the map outlives the temporary store. Its values
    // carry the storage class in front, so a number rewritten as text counts as a change too.
    const auto secondValues = SavedStore(store()).everything();
    for (const auto& [key, value] : firstValues) {
        const auto found = secondValues.find(key);
        ASSERT_NE(found, secondValues.end()) << key;
        EXPECT_EQ(found->second, value) << key;
    }
}

TEST_F(ProgramScenarioTest, RecoverPurchaseCreditsFiveDiaAndShowsItsMessage) {
    const std::string script = writeScript("recover.txt",
                                           "frames 2\n"
                                           "host InAppPurchase_RecoverPurchase velune_dia_480\n"
                                           "frames 30\n");
    const ProgramResult r = headless({"--script", script, "--screenshot", dir.file("message.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The first-run default is 10, and the recovered purchase adds 5.
    EXPECT_EQ(SavedStore(store()).integer("SAVED_KEY_CURRENT_PURCHASE_ITEM"), 15);

    const Picture message = Picture::load(dir.file("message.png"));
    ASSERT_EQ(message.width, 640);
    ASSERT_EQ(message.height, 960);
    // A blank screen would have one colour with a share of 1, so these two bounds show that
    // something was really drawn.
    EXPECT_GT(message.distinctColours(), 16);
    EXPECT_LT(message.commonestColourShare(), 0.9);

    // The same frames without the event show no message.
    const std::string plain = writeScript("plain.txt", "frames 32\n");
    // This run needs its own data directory: the save in "data" already holds the 15 from the run
    // above. Its 32 frames equal the 2 + 30 of the first script, so the two pictures show the same
    // moment.
    const ProgramResult baseline = headless({"--script", plain, "--screenshot", dir.file("plain.png")}, "plain");
    ASSERT_EQ(baseline.exitCode, 0) << baseline.err;
    EXPECT_EQ(SavedStore(store("plain")).integer("SAVED_KEY_CURRENT_PURCHASE_ITEM"), 10);
    const Picture withoutMessage = Picture::load(dir.file("plain.png"));
    EXPECT_GT(message.differenceFrom(withoutMessage), 0.05);

    // A scripted tap on the message's OK button closes it: the screen is the
    // plain one of the same frame again (the tap takes two frames); a `shot`
    // line took the message on the way.
    const std::string closing = writeScript("close.txt",
                                            "frames 2\n"
                                            "host RecoverPurchase velune_dia_480\n"
                                            "frames 30\n"
                                            "shot " + dir.file("shot.png") + "\n"
                                            "tap 230 215\n"
                                            "frames 30\n");
    // Again a new save, so the message appears under the same conditions as in the first run. This
    // script names the event without the InAppPurchase_ prefix, so the comparison below covers
    // both spellings.
    const ProgramResult closed = headless({"--script", closing, "--screenshot", dir.file("closed.png")}, "closed");
    ASSERT_EQ(closed.exitCode, 0) << closed.err;
    // Compared pixel for pixel: two fresh runs stopped at the same frame have to draw exactly the
    // same picture.
    EXPECT_EQ(Picture::load(dir.file("shot.png")).pixels, message.pixels);
    // 2 + 30 frames, 2 for the tap and 30 more make 64; at another count the two screens could be
    // at different moments of their animations.
    const std::string plainLater = writeScript("plain-later.txt", "frames 64\n");
    const ProgramResult later = headless({"--script", plainLater, "--screenshot", dir.file("plain-later.png")}, "later");
    ASSERT_EQ(later.exitCode, 0) << later.err;
    // Of 640 x 960 = 614400 pixels, 0.001 allows about 614 to differ.
    EXPECT_LT(Picture::load(dir.file("closed.png")).differenceFrom(Picture::load(dir.file("plain-later.png"))), 0.001);
}

TEST_F(ProgramScenarioTest, BadScriptLineStopsTheRunBeforeTheGameStarts) {
    const std::string script = writeScript("bad.txt", "frames 1\n# fine so far\ntap 10\nframes 1\n");
    const ProgramResult r = headless({"--script", script});
    EXPECT_NE(r.exitCode, 0);
    // runProgram reports -1 for a run that did not end normally, so a crash cannot pass as a
    // refused script.
    EXPECT_NE(r.exitCode, -1) << "the program crashed";
    EXPECT_NE(r.err.find("line 3"), std::string::npos) << r.err;
    // The first line is valid, yet no save may exist: the script has to be checked as a whole
    // before the game opens its store.
    EXPECT_FALSE(std::filesystem::exists(store()));
}

TEST_F(ProgramScenarioTest, BackgroundAndForegroundReachTheRootScene) {
    const std::string script = writeScript("away.txt",
                                           "frames 2\nbackground\nframes 2\nforeground\nframes 2\nquit\nframes 500\n");
    const ProgramResult r =
        headless({"--script", script, "--frames", "100000", "--event-server", "http://127.0.0.1:9/"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The root scene takes its banner away in the background and shows it again.
    const std::string banner = "drawWebView slot 1 http://127.0.0.1:9/banner_android.php";
    const auto firstBanner = r.err.find(banner);
    // Each search starts at the previous hit, so the log must show the banner, its removal and the
    // banner again in that order. When the first search finds nothing, this one finds nothing
    // either and the asserts report it.
    const auto removed = r.err.find("host: removeWebView slot 1", firstBanner);
    ASSERT_NE(firstBanner, std::string::npos) << r.err;
    ASSERT_NE(removed, std::string::npos) << r.err;
    EXPECT_NE(r.err.find(banner, removed), std::string::npos) << r.err;
    // quit ended the run long before --frames.
    EXPECT_NE(r.err.find("ran 6 frames"), std::string::npos) << r.err;
}

TEST_F(ProgramScenarioTest, HeadlessRunEndsCleanlyOnTermAndInterrupt) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        // Each signal gets its own directory, for example "data15" for SIGTERM on Linux, so the
        // wait below cannot be satisfied by files of the other run.
        const std::string data = "data" + std::to_string(signal);
        // Far more frames than the test waits for: only the signal ends this run.
        const ProgramResult r = runProgram(
            {"--headless", "--data-dir", dataDir(data), "--frames", "100000000"}, {}, [&](int processId) {
                // Once the save is open the game runs its frames.
                auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                // SQLite keeps this log beside a database in write-ahead mode while it is open, so
                // its presence shows that the save is open. The deadline lets the signal go out
                // after 30 seconds at the latest, since a hook that never returned would hang the
                // test.
                while (!std::filesystem::exists(store(data) + "-wal") && std::chrono::steady_clock::now() < deadline)
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                // The log can appear while the game is still starting, so a little more time is
                // given for the first frames.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                ::kill(processId, signal);
            });
        // A signal left to its default action would kill the program and give -1; 0 means the
        // program caught it and left on its own.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find("stopping on signal " + std::to_string(signal)), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(" frames"), std::string::npos) << r.err;
        // A clean close folds the log into the save and removes it.
        EXPECT_TRUE(std::filesystem::exists(store(data)));
        // This has to come before SavedStore opens the save, because a client that opens a
        // database in write-ahead mode can create the log file itself.
        EXPECT_FALSE(std::filesystem::exists(store(data) + "-wal"));
        EXPECT_TRUE(SavedStore(store(data)).integer("SAVED_KEY_CURRENT_MONEY").has_value());
    }
}

TEST_F(ProgramScenarioTest, DemoSceneTakesScriptedTapsAndSwipes) {
    const std::string still = writeScript("still.txt", "frames 48\n");
    // Two taps on the demo's button, then a drag of its table upwards.
    const std::string touched = writeScript("touched.txt",
                                            "frames 2\n"
                                            "tap 80 130\n"
                                            "tap 80 130\n"
                                            "swipe 240 200 240 400 10\n"
                                            "frames 30\n");
    // Both runs can share one data directory because the demo stores nothing there, which the last
    // check confirms.
    ASSERT_EQ(headless({"--demo", "--script", still, "--screenshot", dir.file("still.png")}).exitCode, 0);
    ASSERT_EQ(headless({"--demo", "--script", touched, "--screenshot", dir.file("touched.png")}).exitCode, 0);
    const Picture a = Picture::load(dir.file("still.png"));
    const Picture b = Picture::load(dir.file("touched.png"));
    // The script's y grows upwards, as the drag from 200 to 400 shows, while the rectangles below
    // count pixel rows from the top of the picture. The second one covers the right half, from x =
    // 320 to 640.
    ASSERT_EQ(a.width, 640);
    // The press counter above the button (left) and the table (right) changed.
    EXPECT_GT(a.differenceIn(b, 100, 590, 120, 70), 0.05);
    EXPECT_GT(a.differenceIn(b, 320, 180, 320, 600), 0.05);
    // The demo is no game: it keeps no save.
    EXPECT_FALSE(std::filesystem::exists(store()));
}

TEST_F(ProgramScenarioTest, CheckContentReportsTheShippedContentCleanAndAnEmptyFolderNot) {
    const ProgramResult shipped = runProgram({"--check-content"});
    EXPECT_EQ(shipped.exitCode, 0) << shipped.out << shipped.err;
    // The folder is created first so that the run reports missing content and not a missing
    // folder.
    std::filesystem::create_directories(dir.file("empty"));
    const ProgramResult empty = runProgram({"--check-content", dir.file("empty")});
    // 1 stands for problems found in the content, apart from the 2 that bad options give.
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_NE(empty.out.find("csv/"), std::string::npos) << empty.out;
}

TEST_F(ProgramScenarioTest, BothRenderersDrawTheSameFirstScreen) {
    // The software run keeps the leak checker of sanitizer builds, which a
    // process that loads the GL driver goes without.
    const ProgramResult software = runProgram({"--headless", "--data-dir", dataDir("software"), "--renderer",
                                               "software", "--frames", "60", "--screenshot", dir.file("software.png")},
                                              {"ASAN_OPTIONS=detect_leaks=1"});
    ASSERT_EQ(software.exitCode, 0) << software.err;
    EXPECT_NE(software.err.find("renderer: software"), std::string::npos) << software.err;
    // The second run has its own data directory, so both renderers draw the first screen of a
    // fresh install.
    const ProgramResult gl = headless({"--renderer", "gl", "--frames", "60", "--screenshot", dir.file("gl.png")}, "gl");
    // This comes before the exit code check, so a machine that cannot provide a GL context skips
    // the test instead of failing it.
    if (gl.err.find("no headless GL ES 2.0 context") != std::string::npos) GTEST_SKIP() << "no EGL display";
    ASSERT_EQ(gl.exitCode, 0) << gl.err;
    EXPECT_NE(gl.err.find("renderer: gl"), std::string::npos) << gl.err;

    const auto a = desktop_test::Picture::load(dir.file("software.png"));
    const auto b = desktop_test::Picture::load(dir.file("gl.png"));
    ASSERT_EQ(a.width, 640);
    // Two blank pictures would agree perfectly, so one of them must be shown to hold a real
    // screen.
    EXPECT_GT(b.distinctColours(), 100);
    // Filtering differs by a level or two nearly everywhere; beyond that the
    // screen is the same.
    ASSERT_EQ(b.width, a.width);
    // The loop reads both pictures with the bounds of the first, and at() checks no range, so the
    // sizes must agree before it starts.
    ASSERT_EQ(b.height, a.height);
    long apart = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            for (int shift : {24, 16, 8}) {
                // Pixels are 0xRRGGBBAA, so the shifts 24, 16 and 8 pick red, green and blue;
                // alpha is left out. The casts to int let the difference go below zero.
                const int d = int((a.at(x, y) >> shift) & 0xff) - int((b.at(x, y) >> shift) & 0xff);
                // Levels 200 and 170 are 30 apart and count, while a difference of exactly 24 does
                // not. The break leaves only the channel loop, so a pixel counts once however many
                // of its channels differ.
                if (d > 24 || d < -24) {
                    ++apart;
                    break;
                }
            }
    // At 640 x 960 the limit of 0.01 means fewer than 6144 pixels.
    EXPECT_LT(double(apart) / (double(a.width) * a.height), 0.01);
}

TEST_F(ProgramScenarioTest, AnyWindowSizeRunsAndIsScreenshotAtItsSize) {
    const std::pair<int, int> sizes[] = {{640, 960}, {720, 1280}, {1080, 2340}, {768, 1024}};
    for (const auto& [w, h] : sizes) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        const std::string png = dir.file(size + ".png");
        // The size, such as "720x1280", also names the data directory, so each window size starts
        // from a fresh install.
        const ProgramResult r = headless({"--size", size, "--frames", "20", "--screenshot", png}, size);
        ASSERT_EQ(r.exitCode, 0) << size << "\n" << r.err;
        const Picture shot = Picture::load(png);
        EXPECT_EQ(shot.width, w) << size;
        EXPECT_EQ(shot.height, h) << size;
        // Catches a nearly blank screen, which the checks on width and height alone would let
        // through.
        EXPECT_LT(shot.commonestColourShare(), 0.95) << size;
    }
}

TEST_F(ProgramScenarioTest, CheckLayoutFindsNothingWrongOnAnyScreenState) {
    // Its own in-memory saves: the data directory stays untouched.
    const ProgramResult r = runProgram({"--check-layout", "--data-dir", dir.file("never")});
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    // Required besides the exit code, so a run that prints a finding and still returns 0 fails the
    // test.
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("never")));
}

TEST_F(ProgramScenarioTest, CheckLayoutLooksAtTheSizesAsked) {
    // A screen far too small for the game's texts: every line names it, and
    // none names a size of the default set.
    const ProgramResult r = runProgram({"--check-layout", "--size", "32x48", "--data-dir", dir.file("never")});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    ASSERT_NE(r.out, "");
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) EXPECT_NE(line.find(" 32x48: "), std::string::npos) << line;
    EXPECT_EQ(r.out.find("640x960"), std::string::npos);
}

TEST_F(ProgramScenarioTest, DefaultDataDirectoryIsTheUsersXdgDataDirectory) {
    struct Case {
        std::vector<std::string> environment;
        std::string expected;
    };
    // The second case sets XDG_DATA_HOME to nothing instead of leaving it out: the child would
    // otherwise inherit a value from the test's own environment. An empty value counts as unset,
    // so the path falls back to .local/share under HOME.
    const Case cases[] = {
        {{"XDG_DATA_HOME=" + dir.file("xdg"), "HOME=" + dir.file("home1")}, dir.file("xdg") + "/velune-card"},
        {{"XDG_DATA_HOME=", "HOME=" + dir.file("home2")}, dir.file("home2") + "/.local/share/velune-card"},
    };
    for (const auto& c : cases) {
        // Calls runProgram directly because headless() would pass --data-dir and so bypass the
        // default under test.
        const ProgramResult r = runProgram({"--headless", "--frames", "1"}, c.environment);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(std::filesystem::exists(c.expected + "/settings.sqlite3")) << c.expected << "\n" << r.err;
    }
}

}  // namespace

// The taps hit fixed places at fixed frames, so a change to the layout or the timing of these
// first screens needs new numbers in the script.
TEST_F(ProgramScenarioTest, FreshInstallDrawsTheFirstCardAndReachesTheField) {
    // Close tutorial 1, decide, pick and turn the cards, keep one, then the field.
    const std::string script = writeScript("first-card.txt",
                                           "frames 60\n"
                                           "tap 180 170\n"
                                           "frames 330\n"
                                           "tap 163 100\n"
                                           "frames 420\n"
                                           "tap 161 205\n"
                                           "frames 30\n"
                                           "tap 260 145\n"
                                           "frames 200\n");
    const ProgramResult r = headless({"--script", script, "--screenshot", dir.file("field.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const SavedStore saved(store());
    const std::string chara = saved.text("SAVED_KEY_CHARA_STATE").value_or("");
    // The '+' closes the value, so only an id of exactly 0 matches. Empty text would pass here but
    // fails the next check, which needs the exp entry to be present.
    EXPECT_EQ(chara.find("charaId==I_0+"), std::string::npos) << chara;
    EXPECT_NE(chara.find("exp==I_0+"), std::string::npos) << chara;
    // The history holds the starting entry and the card just kept.
    const std::string history = saved.text("SAVED_KEY_CHARA_EVOLVE_HISTORY").value_or("");
    // Each entry ends with one '+', so two signs mean two entries.
    EXPECT_EQ(std::count(history.begin(), history.end(), '+'), 2) << history;
    EXPECT_EQ(saved.integer("SAVED_KEY_TUTORIAL1"), 1);
    EXPECT_NE(r.err.find("randMax => "), std::string::npos);
}

namespace {

// The clock a run logs at its end ("game clock at the end: T").
std::int64_t clockAtTheEnd(const std::string& err) {
    const std::string marker = "game clock at the end: ";
    const std::size_t at = err.rfind(marker);
    // The last marker in the log counts, and stoll stops at the first character after the digits,
    // so later log text does no harm. A log without the marker gives -1, which fails the callers'
    // lower bounds.
    return at == std::string::npos ? -1 : std::stoll(err.substr(at + marker.size()));
}

}  // namespace

// A session over two runs: the second starts at the clock where the first
// stopped, so stored times are never in the future of the next run.
TEST_F(ProgramScenarioTest, ClockOptionStartsTheGameClockWhereTheLastRunStopped) {
    // A fixed value, not one read from the machine, so a stored time close to it shows that the
    // option reached the game.
    const std::int64_t start = 2000000000;
    const std::string script = writeScript("later.txt", "frames 2\nclock +3600\nframes 2\n");
    const ProgramResult first = headless({"--clock", std::to_string(start), "--script", script});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::int64_t shareTime = asNumber(SavedStore(store()).text("SAVED_KEY_RECOMMEND_SHARE_TIME"));
    EXPECT_GE(shareTime, start);
    EXPECT_LE(shareTime, start + 10);
    const std::int64_t stopped = clockAtTheEnd(first.err);
    // The script moves the clock by 3600, so it ends between 2000003600 and 2000003610; the ten
    // seconds leave room for the time the run itself takes.
    EXPECT_GE(stopped, start + 3600);
    EXPECT_LE(stopped, start + 3610);

    // Uses the same data directory as the first run, so the game continues that save at the moment
    // its clock had reached.
    const ProgramResult second = headless({"--clock", std::to_string(stopped), "--frames", "2"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_GE(clockAtTheEnd(second.err), stopped);
    EXPECT_LE(clockAtTheEnd(second.err), stopped + 10);
}

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A headless run's clock moves with its frames from --clock, never with the
// machine's time: the same script on the same save draws and saves the same
// bytes, however long each frame took.
TEST_F(ProgramScenarioTest, TheSameScriptOnTheSameSaveWithTheSameClockReplaysByteForByte) {
    const std::string clock = "1800000000";
    ASSERT_EQ(headless({"--frames", "3", "--clock", clock}, "seed").exitCode, 0);
    const std::string script = writeScript("replay.txt",
                                           "frames 20\n"
                                           "tap 320 600\n"
                                           "frames 40\n"
                                           "tap 320 700\n"
                                           "frames 40\n"
                                           "clock +3600\n"
                                           "frames 10\n"
                                           "shot " + dir.file("replay-shot.png") + "\n"
                                           "tap 320 500\n"
                                           "frames 20\n");
    std::vector<std::string> shots, screens, saves;
    for (const char* run : {"first", "second"}) {
        std::filesystem::copy(dataDir("seed"), dataDir(run), std::filesystem::copy_options::recursive);
        const std::string screen = dir.file(std::string(run) + ".png");
        const bool second = std::string(run) == "second";
        // The second run is held still for 1.5 s along the way: its clock must not notice.
        const ProgramResult r = runProgram(
            {"--headless", "--data-dir", dataDir(run), "--script", script, "--clock", clock, "--screenshot", screen},
            {}, [&](int processId) {
                if (!second) return;
                std::this_thread::sleep_for(std::chrono::milliseconds(800));
                ::kill(processId, SIGSTOP);
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                ::kill(processId, SIGCONT);
            });
        ASSERT_EQ(r.exitCode, 0) << r.err;
        // 130 frames are 2 s of game clock, however long the run took.
        EXPECT_NE(r.err.find("game clock at the end: 1800003602"), std::string::npos) << r.err;
        shots.push_back(fileBytes(dir.file("replay-shot.png")));
        screens.push_back(fileBytes(screen));
        saves.push_back(fileBytes(store(run)));
    }
    ASSERT_FALSE(screens[0].empty());
    EXPECT_TRUE(shots[0] == shots[1]) << "the script's shots differ";
    EXPECT_TRUE(screens[0] == screens[1]) << "the last screens differ";
    EXPECT_TRUE(saves[0] == saves[1]) << "the saves differ";
}

}  // namespace

namespace {

// Lines of the run's log after the one that starts with `marker`.
std::string logAfter(const std::string& err, const std::string& marker) {
    const std::size_t at = err.find(marker);
    return at == std::string::npos ? std::string() : err.substr(at + marker.size());
}

// Runs end at every moment of the start: after a few frames (before and after
// the sound starts loading on the second) or by a signal at once, while the
// backends come up, or soon after. Each ends cleanly, and nothing reaches for
// the assets or the save once the run has ended (the sound loader is joined
// before they go).
TEST_F(ProgramScenarioTest, RunsEndedAtAnyMomentOfTheStartEndCleanly) {
    int run = 0;
    for (const char* frames : {"1", "2", "3", "5", "12"}) {
        const std::string data = "frames" + std::to_string(run++);
        const ProgramResult r = headless({"--frames", frames, "--size", "1x1"}, data);
        EXPECT_EQ(r.exitCode, 0) << frames << " frames: " << r.err;
        const std::string after = logAfter(r.err, "game clock at the end");
        EXPECT_EQ(after.find("missing"), std::string::npos) << frames << " frames: " << after;
    }
    for (int delayMs : {0, 30, 120, 300, 700}) {
        const std::string data = "signal" + std::to_string(run++);
        const ProgramResult r = runProgram({"--headless", "--data-dir", dataDir(data), "--frames", "100000000"}, {},
                                           [&](int processId) {
                                               std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
                                               ::kill(processId, SIGTERM);
                                           });
        // Stopped by the handler (0), or by the signal itself before the handler was there.
        EXPECT_TRUE(r.exitCode == 0 || r.exitCode == -1) << "SIGTERM after " << delayMs << " ms: " << r.err;
        EXPECT_EQ(r.err.find("ERROR: AddressSanitizer"), std::string::npos) << r.err;
        EXPECT_EQ(logAfter(r.err, "game clock at the end").find("missing"), std::string::npos) << r.err;
    }
}

// A damaged picture among the game's own (one byte inserted after the PNG
// header, so the next chunk claims 0x41000000 bytes) is one log line and
// draws nothing; the game plays on.
TEST_F(ProgramScenarioTest, ADamagedContentPictureIsOneLogLineAndTheGamePlaysOn) {
    const std::string assets = dir.file("assets");
    std::filesystem::copy(VELUNE_TEST_ASSET_DIR, assets, std::filesystem::copy_options::recursive);
    const std::string picture = "Images/util/button_tape/tape_button_ok.png";  // the welcome dialog's button
    std::string bytes = fileBytes(assets + "/" + picture);
    ASSERT_GT(bytes.size(), 40u);
    bytes.insert(33, 1, 'A');
    std::ofstream(assets + "/" + picture, std::ios::binary | std::ios::trunc) << bytes;

    const std::string script = writeScript("play.txt", "frames 30\ntap 320 600\nframes 60\n");
    const ProgramResult r = headless({"--assets", assets, "--script", script, "--screenshot", dir.file("on.png")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = r.err.find("tape_button_ok.png", at)) != std::string::npos; ++at) ++lines;
    EXPECT_EQ(lines, 1u) << r.err;
    EXPECT_NE(r.err.find("picture not decodable: " + picture), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("ran 92 frames"), std::string::npos) << r.err;  // the tap takes two
    EXPECT_GT(Picture::load(dir.file("on.png")).distinctColours(), 16);
}

}  // namespace

namespace {

// A save found damaged, with progress lost: after the salvage the player is
// told once, in a message of its own, and the game plays on.
TEST_F(ProgramScenarioTest, ProgressLostToDamageIsToldOnceOverTheFirstScreen) {
    ASSERT_EQ(headless({"--frames", "3"}).exitCode, 0);
    std::ofstream(store(), std::ios::binary | std::ios::trunc) << std::string(8192, '#');
    const ProgramResult r = headless({"--frames", "90"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string told = "the save was damaged and lost progress; the player is told";
    const std::size_t at = r.err.find(told);
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_EQ(r.err.find(told, at + 1), std::string::npos) << "told more than once";
    EXPECT_NE(r.err.find("is damaged"), std::string::npos) << r.err;
}

}  // namespace

namespace {

// "Progress can't be kept" waits for the welcome dialog: until the player
// closes it, the screen is the welcome alone, as on a save that works; the
// message comes once it is closed (OK at (180, 169) of the design grid).
TEST_F(ProgramScenarioTest, TheCannotKeepProgressMessageWaitsForTheWelcomeDialog) {
    std::ofstream(dir.file("plain-file")) << "not a folder";
    const std::string script = writeScript("welcome.txt",
                                           "frames 60\n"
                                           "shot " + dir.file("SHOT-welcome.png") + "\n"
                                           "tap 180 169\n"
                                           "frames 60\n");
    std::map<std::string, std::pair<std::string, std::string>> shots;
    for (const std::string run : {"memory", "durable"}) {
        std::string runScript = fileBytes(script);
        runScript.replace(runScript.find("SHOT"), 4, run);
        const std::string path = writeScript(run + ".txt", runScript);
        const std::string data = run == "memory" ? dir.file("plain-file") + "/data" : dataDir(run);
        const ProgramResult r = runProgram({"--headless", "--data-dir", data, "--clock", "1800000000", "--script", path,
                                            "--screenshot", dir.file(run + "-after.png")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find("progress is not kept") != std::string::npos, run == "memory") << r.err;
        shots[run] = {fileBytes(dir.file(run + "-welcome.png")), fileBytes(dir.file(run + "-after.png"))};
    }
    EXPECT_TRUE(shots["memory"].first == shots["durable"].first) << "a message was drawn over the welcome dialog";
    const Picture memoryAfter = Picture::load(dir.file("memory-after.png"));
    EXPECT_GT(memoryAfter.differenceFrom(Picture::load(dir.file("durable-after.png"))), 0.05)
        << "no message once the welcome dialog was closed";
}

}  // namespace
