// The TrueType fonts shipped in the assets: every font name the game uses
// resolves to a font file inside the asset folder, read through the asset
// files alone; a damaged font file falls back without a crash; and every
// character of the content (the master CSV files, the texts in the game's
// code) has a glyph in each shipped font.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "backends/sdl/SdlFontRasterizer.h"
#include "backends/sdl/SdlFontTable.h"
#include "engine/base/Log.h"
#include "engine/render/Utf8.h"
#include "engine/services/FolderAssetFiles.h"
#include "ui/ViewHelper.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

constexpr int kGameFontCount = 8;  // ViewHelper's font indexes 0..7

// The shipped assets, with a note of every path asked for; `damaged` files read as junk.
class RecordingAssetFiles : public AssetFiles {
public:
    explicit RecordingAssetFiles(std::vector<std::string>* asked, std::set<std::string> damaged = {})
        : asked_(asked), damaged_(std::move(damaged)) {}

    std::string readText(std::string_view path) override {
        note(path);
        return real_.readText(path);
    }
    std::vector<std::uint8_t> readBytes(std::string_view path) override {
        note(path);
        if (damaged_.count(std::string(path))) return std::vector<std::uint8_t>(4096, 0x5a);
        return real_.readBytes(path);
    }
    bool exists(std::string_view path) override {
        note(path);
        return real_.exists(path);
    }
    std::string fullPath(std::string_view path) override {
        note(path);
        return real_.fullPath(path);
    }

private:
    void note(std::string_view path) { asked_->emplace_back(path); }
    FolderAssetFiles real_{VELUNE_TEST_ASSET_DIR};
    std::vector<std::string>* asked_;
    std::set<std::string> damaged_;
};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The contents of the string literals of a C++ source, comments and character literals skipped.
std::string stringLiterals(const std::string& source) {
    std::string out;
    size_t i = 0;
    while (i < source.size()) {
        if (source.compare(i, 2, "//") == 0) {
            i = source.find('\n', i);
        } else if (source.compare(i, 2, "/*") == 0) {
            i = source.find("*/", i);
            if (i != std::string::npos) i += 2;
        } else if (source[i] == '\'' || source[i] == '"') {
            char quote = source[i++];
            while (i < source.size() && source[i] != quote && source[i] != '\n') {
                if (source[i] == '\\') ++i;
                if (quote == '"' && i < source.size()) out += source[i];
                ++i;
            }
            ++i;
            out += '\n';
        } else {
            ++i;
        }
        if (i == std::string::npos) break;
    }
    return out;
}

// Every character the game can show from its content and code.
std::set<char32_t> contentCharacters() {
    std::string text;
    for (const auto& entry : fs::directory_iterator(fs::path(VELUNE_TEST_ASSET_DIR) / "csv"))
        if (entry.path().extension() == ".csv") text += readFile(entry.path());
    fs::path root = fs::path(VELUNE_TEST_FIXTURE_DIR).parent_path().parent_path();
    for (const char* top : {"game", "hosts"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            auto extension = entry.path().extension();
            if (extension == ".cpp" || extension == ".h") text += stringLiterals(readFile(entry.path()));
        }
    }
    std::set<char32_t> chars;
    for (char32_t c : utf8::decode(text))
        if (c >= U' ') chars.insert(c);
    return chars;
}

std::unique_ptr<SdlFontRasterizer> rasterizer(std::vector<std::string>* asked, std::set<std::string> damaged = {}) {
    return std::make_unique<SdlFontRasterizer>(std::make_unique<RecordingAssetFiles>(asked, std::move(damaged)));
}

}  // namespace

TEST(ShippedFontsTest, EveryGameFontNameResolvesToAFontFileInsideTheAssets) {
    std::vector<std::string> asked;
    auto fonts = rasterizer(&asked);
    for (int index = 0; index < kGameFontCount; ++index) {
        std::string name = ViewHelper::getActualFontName(index);
        EXPECT_TRUE(SdlFontTable::isKnown(name)) << name;
        std::string file = fonts->fontFileFor(name);
        EXPECT_EQ(file.rfind("fonts/", 0), 0u) << name << " -> " << file;
        EXPECT_EQ(file.find(".."), std::string::npos) << file;
        EXPECT_TRUE(fs::is_regular_file(fs::path(VELUNE_TEST_ASSET_DIR) / file)) << file;
        Image line = fonts->render(name, 24, "ハート 480円", Color3B::white());
        ASSERT_TRUE(line.hasPixels()) << name;
        EXPECT_TRUE(std::any_of(line.pixels.begin(), line.pixels.end(), [](std::uint8_t v) { return v > 200; }))
            << name;
    }
    ASSERT_FALSE(asked.empty());
    for (const std::string& path : asked) EXPECT_EQ(path.rfind("fonts/", 0), 0u) << "asked for " << path;
    // Each file is read once, whatever the number of names and sizes.
    std::set<std::string> distinct(asked.begin(), asked.end());
    EXPECT_EQ(asked.size(), distinct.size());
}

TEST(ShippedFontsTest, ADamagedFontFileFallsBackToTheOtherAndNoFileAtAllOnlyMeasures) {
    std::vector<std::string> asked;
    {
        auto fonts = rasterizer(&asked, {"fonts/velune-sans-bold.ttf"});
        LogCapture capture;
        EXPECT_EQ(fonts->fontFileFor("Helvetica-Bold"), "fonts/velune-gothic.ttf");
        EXPECT_TRUE(capture.contains("velune-sans-bold.ttf"));
        EXPECT_TRUE(fonts->render("Helvetica-Bold", 20, "ダイヤ", Color3B::white()).hasPixels());
    }
    auto fonts = rasterizer(&asked, {"fonts/velune-sans-bold.ttf", "fonts/velune-gothic.ttf"});
    LogCapture capture;
    EXPECT_EQ(fonts->fontFileFor("Helvetica-Bold"), "");
    EXPECT_GT(fonts->measure("Helvetica-Bold", 20, "ダイヤ"), 0);
    EXPECT_FALSE(fonts->render("Helvetica-Bold", 20, "ダイヤ", Color3B::white()).hasPixels());
    EXPECT_TRUE(capture.contains("no font file"));
}

TEST(ShippedFontsTest, EveryCharacterOfTheContentHasAGlyphInEveryShippedFont) {
    std::set<char32_t> chars = contentCharacters();
    // The scan found the content: kana, kanji and the game's symbols, not only ASCII.
    ASSERT_GT(chars.size(), 400u);
    ASSERT_TRUE(chars.count(U'楽') && chars.count(U'♥') && chars.count(U'ダ'));
    std::vector<std::string> asked;
    auto fonts = rasterizer(&asked);
    for (const char* name : {"Helvetica", "Helvetica-Bold"}) {  // the regular and the bold file
        std::string missing;
        for (char32_t c : chars)
            if (!fonts->hasGlyph(name, c)) utf8::append(missing, c);
        EXPECT_TRUE(missing.empty()) << fonts->fontFileFor(name) << " lacks " << missing
                                     << " (run tools/content/generate-all)";
    }
}
