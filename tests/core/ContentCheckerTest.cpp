// The content checker against a small clean content folder and copies of it
// with one planted fault each.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "CoreFixture.h"
#include "core/ContentChecker.h"
#include "core/PelkaSoundManager.h"
#include "services/TempDirectory.h"

using testing::Contains;
using testing::HasSubstr;

namespace {

namespace fs = std::filesystem;

// The fixture masters plus empty files for every picture and sound they name.
class ContentFolder {
public:
    // Empty files are enough, because the clean-content test passes with them: only their presence
    // matters. The lists follow the fixture masters by hand, so a card, voice or product added
    // there needs its file here too, or that test reports it as missing.
    ContentFolder() {
        // Works on a copy, so that planting a fault cannot damage the fixture masters other core
        // tests read.
        fs::copy(coretest::fixtureContentDir(), dir_.path(), fs::copy_options::recursive);
        for (int id = 1; id <= 38; ++id) touch("Images/products/product" + std::to_string(id) + ".png");
        for (const char* picture : {"n/character_n_01", "n/character_n_02", "n/character_n_03", "hn/character_hn_02",
                                    "r/character_r_01", "sr/character_sr_04"})
            touch(std::string("Images/characters/") + picture + ".png");
        // Voice numbers in a card row become file names under the character's folder: 3+7 in a
        // miro row calls for miro3 and miro7.
        for (const char* voice : {"miro/miro3", "miro/miro7", "brevon/brevon1", "tesul/tesul2", "miro/miro1",
                                  "miro/miro2", "quilo/quilo1"})
            touch(std::string("Sounds/voice/") + voice + ".mp3");
        // Taken from the sound manager itself, so an effect added to its list gets a file here
        // without an edit.
        for (const char* sound : PelkaSoundManager::globalSounds()) touch(sound);
        touch(PelkaSoundManager::kBgmTrack1);
        touch(PelkaSoundManager::kBgmTrack2);
        for (const char* icon : {"mic", "git", "drum", "base"})
            touch(std::string("Images/common/material_type_icons/material_") + icon + ".png");
    }

    const std::string& path() const { return dir_.path(); }

    void touch(const std::string& file) {
        // An output stream does not create folders and would fail without a word, so the parents
        // come first.
        fs::create_directories(fs::path(dir_.file(file)).parent_path());
        std::ofstream(dir_.file(file), std::ios::binary);
    }
    // Removing a file that is not there raises no error; a mistyped name shows up only when the
    // expected problem is not reported.
    void remove(const std::string& file) { fs::remove(dir_.file(file)); }
    std::string read(const std::string& file) {
        // Binary mode here and in write keeps the bytes as they are, which the tests of line
        // endings and broken UTF-8 depend on.
        std::ifstream in(dir_.file(file), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void write(const std::string& file, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next read or check.
        std::ofstream(dir_.file(file), std::ios::binary) << text;
    }
    // Relies on the file ending in a line break; otherwise the first added row would run on from
    // the last one and the expected line numbers would be off by one.
    void append(const std::string& file, const std::string& lines) { write(file, read(file) + lines); }
    // Replaces the first occurrence of `from`.
    void replace(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = read(file);
        size_t at = text.find(from);
        // Catches a fixture edit that leaves a fault with nothing to replace. The assertion leaves
        // only this function, so the test still goes on to check the unchanged folder.
        ASSERT_NE(at, std::string::npos) << from << " in " << file;
        write(file, text.replace(at, from.size(), to));
    }

    // Builds a new checker on each call, so the result reflects the folder as it is at that
    // moment. Each entry is one full line of text, with file and, where there is one, line number.
    std::vector<std::string> problems() {
        std::vector<std::string> lines;
        for (const auto& problem : ContentChecker(path()).check()) lines.push_back(problem.toString());
        return lines;
    }

private:
    velune_test::TempDirectory dir_;
};

// Relative to the content folder, in the same form as the checker prints them at the start of a
// problem.
const std::string kCardsN = "csv/chara_master_n.csv";
const std::string kProducts = "csv/products_info.csv";
const std::string kHints = "csv/recipe_hint_info.csv";
const std::string kTutorials = "csv/tutorial_master.csv";

// The baseline for the planted faults: those are looked up among all reported lines, so only this
// test shows that the fixture adds none of its own.
TEST(ContentCheckerTest, TheFixtureContentIsClean) {
    ContentFolder folder;
    EXPECT_THAT(folder.problems(), testing::IsEmpty());
    std::ostringstream out;
    EXPECT_EQ(ContentChecker::checkAndReport(folder.path(), out), 0);
    EXPECT_THAT(out.str(), HasSubstr("content clean"));
}

TEST(ContentCheckerTest, WindowsLineEndingsAndAByteOrderMarkAreReadAsTheGameReadsThem) {
    ContentFolder folder;
    // The products master suits this test because it has no header: its very first column is a
    // product id, which would not parse with the three mark bytes left in front of it.
    std::string text = folder.read(kProducts), crlf = "\xEF\xBB\xBF";
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    folder.write(kProducts, crlf);
    EXPECT_THAT(folder.problems(), testing::IsEmpty());
}

// One row of the fault table: the name labels a failure, plant changes a fresh folder, and
// expected is the complete problem line, compared for equality, so a reworded message in the
// checker must be changed here too.
struct PlantedFault {
    const char* name;
    std::function<void(ContentFolder&)> plant;
    std::string expected;
};

TEST(ContentCheckerTest, EachPlantedFaultIsReportedWithItsFileAndLine) {
    const PlantedFault faults[] = {
        {"short row", [](ContentFolder& f) { f.append(kCardsN, "9,名前,0,miro\n"); },
         "csv/chara_master_n.csv:4: short row: 7 columns needed, 4 found (an empty last column counts as missing)"},
        {"empty last column", [](ContentFolder& f) { f.append(kHints, "39,1,1,1,\n"); },
         "csv/recipe_hint_info.csv:39: short row: 5 columns needed, 4 found (an empty last column counts as missing)"},
        {"comma inside a text", [](ContentFolder& f) { f.replace(kCardsN, "ギター担当。", "ギター, 担当。"); },
         "csv/chara_master_n.csv:2: 8 columns, 7 expected (a comma inside a text?)"},
        {"empty line", [](ContentFolder& f) { f.replace(kTutorials, "\n", "\n\n"); }, "csv/tutorial_master.csv:2: empty line"},
        {"id that does not parse", [](ContentFolder& f) { f.replace(kProducts, "\n2,", "\n2x,"); },
         "csv/products_info.csv:2: column 0 (product id) \"2x\" is not a number"},
        {"price that does not parse", [](ContentFolder& f) { f.replace(kProducts, ",60,60,", ",6O,60,"); },
         "csv/products_info.csv:1: column 5 (price) \"6O\" is not a number"},
        {"voice numbers that do not parse", [](ContentFolder& f) { f.replace(kCardsN, "miro,3+7,", "miro,3++7,"); },
         "csv/chara_master_n.csv:1: column 4 (voices) \"3++7\" is not \"0\" or voice numbers joined by +"},
        {"unknown character type", [](ContentFolder& f) { f.replace(kCardsN, "tesul", "Tesul"); },
         "csv/chara_master_n.csv:2: column 3 (character type) \"Tesul\" is not one of miro, tesul, brevon, quilo"},
        {"duplicate card id", [](ContentFolder& f) { f.append(kCardsN, "2,もう一人のテスル,0,tesul,0,post,text\n"); },
         "csv/chara_master_n.csv:4: duplicate card id 2 (first at line 2)"},
        {"duplicate product id", [](ContentFolder& f) { f.replace(kProducts, "\n3,", "\n2,"); },
         "csv/products_info.csv:3: duplicate product id 2 (first at line 2)"},
        {"duplicate recipe", [](ContentFolder& f) { f.replace(kProducts, "2+0+0+0", "1+0+0+0"); },
         "csv/products_info.csv:2: duplicate recipe 1+0+0+0 (also product 1 at line 1)"},
        {"recipe that cannot match", [](ContentFolder& f) { f.replace(kProducts, "2+0+0+0", "2+0+0+00"); },
         "csv/products_info.csv:2: recipe \"2+0+0+00\" can never match; write it as 2+0+0+0"},
        {"recipe above the level cap", [](ContentFolder& f) { f.replace(kProducts, "2+0+0+0", "11+0+0+0"); },
         "csv/products_info.csv:2: recipe \"11+0+0+0\" needs amounts from 0 to 10 (the highest material level)"},
        {"recipe without material", [](ContentFolder& f) { f.replace(kProducts, "2+0+0+0", "0+0+0+0"); },
         "csv/products_info.csv:2: recipe \"0+0+0+0\" uses no material and can never be made"},
        {"first product not makeable at the start", [](ContentFolder& f) { f.replace(kProducts, "1+0+0+0", "1+0+0+2"); },
         "csv/products_info.csv:1: product 1 needs 2 of a material, more than the starting material level 1 allows"},
        {"reserved product id", [](ContentFolder& f) { f.append(kProducts, "100,全部,0,ぜんぶ,1,1,1,9+9+9+9,説明\n"); },
         "csv/products_info.csv:39: product id 100 is reserved for the score book's own row"},
        {"missing product of a level", [](ContentFolder& f) { f.replace(kProducts, "\n38,", "\n58,"); },
         "csv/products_info.csv: product id 38 is missing (reaching player level 38 reveals its hint)"},
        {"missing card picture", [](ContentFolder& f) { f.remove("Images/characters/n/character_n_02.png"); },
         "csv/chara_master_n.csv:2: missing picture Images/characters/n/character_n_02.png"},
        {"missing product picture", [](ContentFolder& f) { f.remove("Images/products/product17.png"); },
         "csv/products_info.csv:17: missing picture Images/products/product17.png"},
        {"missing voice", [](ContentFolder& f) { f.remove("Sounds/voice/miro/miro7.mp3"); },
         "csv/chara_master_n.csv:1: missing voice Sounds/voice/miro/miro7.mp3"},
        {"missing effect", [](ContentFolder& f) { f.remove("Sounds/se_cheer.mp3"); },
         "Sounds/se_cheer.mp3: missing sound (a global effect)"},
        {"missing master file", [](ContentFolder& f) { f.remove("csv/chara_master_sr.csv"); },
         "csv/chara_master_sr.csv: missing file"},
        {"hint that disagrees with its product", [](ContentFolder& f) { f.replace(kHints, "\n5,2,1,0,0", "\n5,2,1,1,0"); },
         "csv/recipe_hint_info.csv:5: amounts 2+1+1+0 differ from the recipe 2+1+0+0 of product 5"},
        {"hint of an unknown product", [](ContentFolder& f) { f.append(kHints, "77,1,1,1,1\n"); },
         "csv/recipe_hint_info.csv:39: hint for product 77, which products_info.csv lacks"},
        {"product without a hint", [](ContentFolder& f) { f.replace(kHints, "\n12,", "\n77,"); },
         "csv/recipe_hint_info.csv: no hint row for product 12"},
        {"missing dialog message", [](ContentFolder& f) { f.replace(kTutorials, "46,0,", "49,0,"); },
         "csv/tutorial_master.csv: row 46 is missing (message: progress cannot be saved)"},
        {"message that is a text row", [](ContentFolder& f) { f.replace(kTutorials, "25,0,見出し25,", "25,1,230,"); },
         "csv/tutorial_master.csv:24: row 25 must be a dialog row with 0 in column 1 (review prompt, a yes/no dialog)"},
        {"text tutorial without a position", [](ContentFolder& f) { f.replace(kTutorials, "2,1,230,", "2,1,上,"); },
         "csv/tutorial_master.csv:2: column 2 (position) \"上\" does not start with the band's y"},
        {"duplicate tutorial row", [](ContentFolder& f) { f.append(kTutorials, "14,0,見出し,本文\n"); },
         "csv/tutorial_master.csv:47: duplicate row 14 (first at line 14)"},
        {"text that is not UTF-8", [](ContentFolder& f) { f.replace(kCardsN, "はじまりのテスル", "\x82\xcd\x82\xb6"); },
         "csv/chara_master_n.csv:2: column 1 is not UTF-8 text"},
    };
    for (const PlantedFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        // A new folder for each fault keeps them apart, so the order of the table does not matter.
        ContentFolder folder;
        fault.plant(folder);
        // Contains rather than an exact list, because one change may cause several problems:
        // renaming product 38 to 58 also leaves the hint for 38 without its product.
        EXPECT_THAT(folder.problems(), Contains(fault.expected));
    }
}

TEST(ContentCheckerTest, ProblemsArePrintedAndTheExitCodeIsOne) {
    ContentFolder folder;
    folder.remove("Sounds/se_bgm.mp3");
    // All seven columns are filled, so only the id is wrong; the exact output below also shows
    // that such a row brings no further line about a picture.
    folder.append(kCardsN, "x,名前,0,miro,0,post,text\n");
    std::ostringstream out;
    EXPECT_EQ(ContentChecker::checkAndReport(folder.path(), out), 1);
    // Compares the whole output, which fixes the order as well: the card row comes before the
    // sound although the sound was removed first. The last line gives the count and the folder.
    EXPECT_EQ(out.str(),
              "csv/chara_master_n.csv:4: column 0 (card id) \"x\" is not a number\n"
              "Sounds/se_bgm.mp3: missing sound (a music track)\n"
              "2 problems in " + folder.path() + "\n");
}

TEST(ContentCheckerTest, AFolderThatDoesNotExistIsAProblem) {
    std::ostringstream out;
    // A wrong path must give exit code 1 instead of passing as a folder without problems.
    EXPECT_EQ(ContentChecker::checkAndReport("/nonexistent/velune", out), 1);
    EXPECT_THAT(out.str(), HasSubstr("/nonexistent/velune: not a directory"));
}

TEST(ContentCheckerTest, RequiredTutorialRowsAreListedOnce) {
    std::set<int> numbers;
    // insert returns false in second for a number already in the set. The expectation does not
    // stop the loop, so one run names every repeated row.
    for (const auto& row : ContentChecker::requiredTutorialRows())
        EXPECT_TRUE(numbers.insert(row.number).second) << "row " << row.number << " listed twice";
}

}  // namespace
