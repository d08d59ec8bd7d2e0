/*
 * Checks how an argument list becomes either a set of options or an error, without starting the
 * program. Each test passes plain strings through one helper and reads the returned result:
 * whether it is ok, the options and the error text. The tests go from defaults through accepted
 * values and the two options with special rules (repeated sizes, an optional folder) to refused
 * input and the help text. They share no state, so their order does not matter.
 */
#include "hosts/desktop/CommandLine.h"

#include <gtest/gtest.h>

namespace {

// Fixes the default asset folder, so a test that finds "/assets" in the options sees the fallback
// and not an argument.
CommandLine::Result parse(std::vector<std::string> args) { return CommandLine::parse(args, "/assets"); }

TEST(CommandLineTest, DefaultsWithoutArguments) {
    const auto r = parse({});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_FALSE(r.options.headless);
    EXPECT_EQ(r.options.widthPixels, 640);
    EXPECT_EQ(r.options.heightPixels, 960);
    EXPECT_EQ(r.options.assetDirectory, "/assets");
    // Unset is distinct from 0, which the next test passes as a valid frame count.
    EXPECT_FALSE(r.options.frames.has_value());
    EXPECT_TRUE(r.options.dataDirectory.empty());
    EXPECT_EQ(r.options.renderer, RendererChoice::Auto);
    EXPECT_EQ(parse({"--renderer=gl"}).options.renderer, RendererChoice::Gl);
}

TEST(CommandLineTest, EveryOptionWithItsValue) {
    // Mixes "--name value" with "--name=value", since both spellings must give the same kind of
    // result.
    const auto r = parse({"--headless", "--data-dir", "/d", "--assets=/a", "--size", "1080x2340", "--frames", "0",
                          "--script", "s.txt", "--screenshot", "o.png", "--event-server", "http://127.0.0.1:9/",
                          "--demo", "--renderer", "software", "--clock", "2000000000", "--gallery", "/g",
                          "--check-layout"});
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.demo);
    EXPECT_EQ(o.galleryDirectory, "/g");
    EXPECT_TRUE(o.checkLayout);
    EXPECT_EQ(o.dataDirectory, "/d");
    EXPECT_EQ(o.assetDirectory, "/a");
    EXPECT_EQ(o.widthPixels, 1080);
    EXPECT_EQ(o.heightPixels, 2340);
    EXPECT_EQ(o.frames, 0);
    EXPECT_EQ(o.scriptPath, "s.txt");
    EXPECT_EQ(o.screenshotPath, "o.png");
    EXPECT_EQ(o.eventServer, "http://127.0.0.1:9/");
    EXPECT_EQ(o.renderer, RendererChoice::Software);
    EXPECT_EQ(o.clockSeconds, 2000000000);
    EXPECT_FALSE(parse({}).options.clockSeconds);
}

TEST(CommandLineTest, EverySizeIsKeptForTheLayoutCheck) {
    auto r = parse({"--check-layout", "--size", "768x1024", "--size=1440x3200"});
    ASSERT_TRUE(r.ok());
    // Repeated sizes add up in the order given, while width and height are overwritten each time.
    EXPECT_EQ(r.options.sizes, (std::vector<std::pair<int, int>>{{768, 1024}, {1440, 3200}}));
    EXPECT_EQ(r.options.widthPixels, 1440);  // a window takes the last
    // The 640x960 default is not entered in the list, so an empty list means that no size was
    // asked for.
    EXPECT_TRUE(parse({}).options.sizes.empty());
}

TEST(CommandLineTest, CheckContentFolderIsOptional) {
    auto r = parse({"--check-content"});
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r.options.checkContent);
    EXPECT_EQ(r.options.contentDirectory, "/assets");

    // A bare word is accepted here only because it directly follows --check-content; alone, as
    // "stray" below, it is an error.
    r = parse({"--check-content", "/other", "--headless"});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.options.contentDirectory, "/other");
    EXPECT_TRUE(r.options.headless);

    // An option right after it is not taken as the folder.
    r = parse({"--assets", "/a", "--check-content", "--headless"});
    ASSERT_TRUE(r.ok());
    // The fallback is the folder given with --assets, not the default "/assets".
    EXPECT_EQ(r.options.contentDirectory, "/a");
}

TEST(CommandLineTest, BadOptionsAndValuesAreOneLineErrors) {
    // Covers unknown names, missing values and malformed ones. "640x960x2" and "5.5" start with a
    // valid number, so the whole value has to be checked. An option name is not taken as a value
    // ("--script" before "--headless"), an empty value is refused, and a plain switch accepts no
    // "=value".
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"-x"},
        {"stray"},
        {"--size"},
        {"--size", "640"},
        {"--size", "0x960"},
        {"--size", "640x"},
        {"--size", "640x960x2"},
        {"--size", "99999x10"},
        {"--size", "-640x960"},
        {"--frames", "-1"},
        {"--frames", "ten"},
        {"--frames", "5.5"},
        {"--frames"},
        {"--clock", "-5"},
        {"--clock", "tomorrow"},
        {"--clock"},
        {"--script", "--headless"},
        {"--data-dir="},
        {"--headless=yes"},
        {"--renderer", "vulkan"},
        {"--renderer"},
        {"--gallery"},
        {"--gallery", "--headless"},
        {"--check-layout=1"},
    };
    for (const auto& args : bad) {
        const auto r = parse(args);
        // Some cases have a single argument, so the second is printed only when it exists.
        EXPECT_FALSE(r.ok()) << args[0] << (args.size() > 1 ? " " + args[1] : "");
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << r.error;
    }
}

TEST(CommandLineTest, HelpNamesEveryOptionAndScriptLine) {
    const std::string help = CommandLine::helpText();
    // This list is kept by hand: a new option or script command is checked only once it is added
    // here.
    for (const char* word : {"--headless", "--data-dir", "--assets", "--size", "--frames", "--script",
                             "--screenshot", "--event-server", "--check-content", "--clock", "--demo", "--renderer",
                             "--gallery", "--check-layout",
                             "--help", "tap X Y",
                             "swipe", "frames N", "clock +SECONDS", "shot FILE.png", "host EVENT", "host answer",
                             "background", "foreground", "quit"}) {
        EXPECT_NE(help.find(word), std::string::npos) << word;
    }
    EXPECT_TRUE(parse({"--help"}).options.help);
}

}  // namespace
