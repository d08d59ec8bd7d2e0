/*
 * Checks the game's master CSV tables, and the pictures and sounds that they and the code refer
 * to, and collects what is wrong as a list instead of stopping at the first finding. One
 * ContentRun holds the state of a check: its table checks append to a shared problem list and
 * follow one path, from reading the file through the shape of a row and its cells to duplicates
 * and asset files. The products must be checked before the recipe hints, because the hints are
 * compared with the product map filled there. The report function prints the list and turns it
 * into a status number.
 */
#include "core/ContentChecker.h"

#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <utility>

#include "core/CsvReader.h"
#include "core/MasterFiles.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaSoundManager.h"
#include "core/PelkaUtil.h"
#include "core/TextNumber.h"
#include "engine/services/FolderAssetFiles.h"

namespace {

// Product ids whose hints evolution reveals: player level L reveals id L.
constexpr int kLevelRevealedProducts = 38;
// A row with this id is reported but still goes through the remaining product checks and enters
// the product map, so it is also expected to have a hint row.
constexpr int kReservedProductId = 100;
// Upper bound, inclusive, for one amount in a recipe. The message in recipe() spells the range out
// as 0 to 10, so the two have to change together.
constexpr int kHighestMaterialLevel = 10;
// Product 1's score comes with the first card, when every material level is 1.
constexpr int kFirstProductId = 1;
// The message about product 1 in checkProducts() repeats this value as text; change both together.
constexpr int kStartingMaterialLevel = 1;
constexpr const char* kProductPictureFormat = "Images/products/product%d.png";

// Replaces the two characters "%d" with the id, so 12 gives "Images/products/product12.png". The
// format must keep its "%d": without it find() returns npos and replace() throws.
std::string productPicturePath(int id) {
    std::string path = kProductPictureFormat;
    return path.replace(path.find("%d"), 2, TextNumber::fromInt(id));
}

// Walks the text one character at a time: the high bits of the lead byte give the length, and the
// bytes after it must look like 10xxxxxx. A lead of 0xE3, for example, shifts to 0xE and asks for
// two more bytes. Empty text is valid.
bool isValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // Length 0 marks a byte that cannot start a character, such as a stray 0x80. The second
        // test stops a character cut off at the end of the text before the loop below reads past
        // it.
        if (length == 0 || i + length > text.size()) return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// What the hint check needs to know about a product. The recipe stays empty when the product's own
// recipe was refused, which tells checkRecipeHints() to skip the comparison.
struct ProductEntry {
    int line = 0;
    std::string recipe;
};

// The state of one run over an asset folder.
class ContentRun {
public:
    explicit ContentRun(const std::string& directory) : files_(directory) {}

    // In the order found, which is the order of the printed report; check() moves the list out at
    // the end.
    std::vector<ContentChecker::Problem> problems;

    void checkCharaFile(int rareLv);
    void checkProducts();
    void checkRecipeHints();
    void checkTutorials();
    void checkSharedAssets();

private:
    void report(const std::string& file, int line, std::string text) {
        problems.push_back({file, line, std::move(text)});
    }
    // The lines of a master file, or nothing (reported) when it is missing.
    std::optional<std::vector<CsvReader::Line>> readMaster(const std::string& path);
    // Whether the row has the columns its table needs; too many is reported
    // but the row is still checked.
    bool checkShape(const std::string& path, const CsvReader::Line& line, size_t needed);
    std::optional<int> number(const std::string& path, const CsvReader::Line& line, size_t column,
                              const char* meaning, int lowest);
    std::optional<std::vector<int>> recipe(const std::string& path, const CsvReader::Line& line, size_t column);
    void requireFile(const std::string& path, const std::string& file, int line, const char* kind);

    // at() throws for a column the row lacks, so rows go through checkShape() with the table's
    // column count before their cells are read by a fixed index.
    static std::string cell(const CsvReader::Line& line, size_t column) { return line.cells.at(column).asString(); }

    engine::FolderAssetFiles files_;
    // Keyed by product id; the first row of an id stays and later duplicates do not replace it.
    // The map is ordered, so missing hint rows are reported by rising id.
    std::map<int, ProductEntry> products_;
};

// A file without rows is reported but still returned as an empty list, so the callers go on to
// their checks for required rows and report those as missing too.
std::optional<std::vector<CsvReader::Line>> ContentRun::readMaster(const std::string& path) {
    if (!files_.exists(path)) {
        report(path, 0, "missing file");
        return std::nullopt;
    }
    std::vector<CsvReader::Line> lines = CsvReader::parse(files_.readText(path));
    if (lines.empty()) report(path, 0, "no rows");
    return lines;
}

// False only for an empty or a short row, whose cells cannot all be read. Text that is not UTF-8
// is reported once per row, at its first bad column, and does not by itself reject the row.
bool ContentRun::checkShape(const std::string& path, const CsvReader::Line& line, size_t needed) {
    size_t found = line.cells.size();
    if (found == 0) {
        report(path, line.number, "empty line");
        return false;
    }
    for (size_t column = 0; column < found; ++column) {
        if (!isValidUtf8(cell(line, column))) {
            report(path, line.number, "column " + std::to_string(column) + " is not UTF-8 text");
            break;
        }
    }
    if (found < needed) {
        report(path, line.number,
               "short row: " + std::to_string(needed) + " columns needed, " + std::to_string(found) + " found" +
                   " (an empty last column counts as missing)");
        return false;
    }
    if (found > needed)
        report(path, line.number,
               std::to_string(found) + " columns, " + std::to_string(needed) + " expected (a comma inside a text?)");
    return true;
}

// Reports the cell itself when it is not a number or lies below `lowest`, which is still allowed.
// Several callers drop the result and call this for the report alone; those that need the value
// must handle nullopt without reporting again.
std::optional<int> ContentRun::number(const std::string& path, const CsvReader::Line& line, size_t column,
                                      const char* meaning, int lowest) {
    std::string text = cell(line, column);
    std::optional<int> value = TextNumber::parseStrict(text);
    std::string where = "column " + std::to_string(column) + " (" + meaning + ")";
    if (!value) {
        report(path, line.number, where + " \"" + text + "\" is not a number");
        return std::nullopt;
    }
    if (*value < lowest) {
        report(path, line.number, where + " must be at least " + std::to_string(lowest) + ", found " + text);
        return std::nullopt;
    }
    return value;
}

// Returns the amounts only for a recipe the game can match: the right count of numbers, each from
// 0 to 10, at least one above 0, in the plain spelling. The first rule broken is reported and ends
// the check, so a recipe gives at most one problem here. "0+0+0+0" passes the range test and fails
// as using no material.
std::optional<std::vector<int>> ContentRun::recipe(const std::string& path, const CsvReader::Line& line,
                                                   size_t column) {
    std::string text = cell(line, column);
    engine::Value parts = PelkaUtil::splitString(text, "+");
    std::vector<int> amounts;
    for (const engine::Value& part : *parts.asArray()) {
        std::optional<int> amount = TextNumber::parseStrict(part.asString());
        // Stopping here leaves fewer amounts than parts, which the size comparison below turns
        // into a report: "1+x+2+0" has four parts but one amount.
        if (!amount) break;
        amounts.push_back(*amount);
    }
    if (parts.size() != PelkaGlobalData::kMaterialTypeCount || amounts.size() != parts.size()) {
        report(path, line.number, "recipe \"" + text + "\" is not four numbers joined by +");
        return std::nullopt;
    }
    // The text is rebuilt from the parsed numbers, so that a spelling which reads as the same
    // amounts but differs as text shows up in the last comparison.
    std::string written;
    bool inRange = true, anyMaterial = false;
    for (int amount : amounts) {
        if (!written.empty()) written += '+';
        written += TextNumber::fromInt(amount);
        inRange = inRange && amount >= 0 && amount <= kHighestMaterialLevel;
        anyMaterial = anyMaterial || amount > 0;
    }
    if (!inRange) {
        report(path, line.number, "recipe \"" + text + "\" needs amounts from 0 to 10 (the highest material level)");
        return std::nullopt;
    }
    if (!anyMaterial) {
        report(path, line.number, "recipe \"" + text + "\" uses no material and can never be made");
        return std::nullopt;
    }
    if (written != text) {
        // The creation scene compares the recipe text with "%d+%d+%d+%d".
        report(path, line.number, "recipe \"" + text + "\" can never match; write it as " + written);
        return std::nullopt;
    }
    return amounts;
}

void ContentRun::requireFile(const std::string& path, const std::string& file, int line, const char* kind) {
    if (!files_.exists(path)) report(file, line, std::string("missing ") + kind + " " + path);
}

// Checks the cards of one rarity class. The map of ids is local, so an id must be unique within
// its file, while the same id in another class's file is accepted; the picture path takes both the
// id and the class.
void ContentRun::checkCharaFile(int rareLv) {
    std::string path = MasterFiles::charaMasterPath(rareLv);
    auto lines = readMaster(path);
    if (!lines) return;
    std::map<int, int> firstLineOfId;
    for (const CsvReader::Line& line : *lines) {
        if (!checkShape(path, line, MasterFiles::kCharaColumns)) continue;
        std::optional<int> id = number(path, line, 0, "card id", 1);
        if (cell(line, 1).empty()) report(path, line.number, "column 1 (name) is empty");
        number(path, line, 2, "characters per line", 0);
        std::string charaType = cell(line, 3);
        // The conversion gives 0 for a type it does not know, which is why 0 counts as unknown
        // here.
        bool typeKnown = PelkaGlobalData::convertCharaTypeStringToInt(charaType) != 0;
        if (!typeKnown)
            report(path, line.number,
                   "column 3 (character type) \"" + charaType + "\" is not one of miro, tesul, brevon, quilo");

        // The text "0" means that the card has no voices and leaves the list empty. Otherwise the
        // cell holds numbers from 1 upward, so "3+7" asks for voice files 3 and 7.
        std::string voiceText = cell(line, 4);
        std::vector<int> voices;
        if (voiceText != "0") {
            engine::Value parts = PelkaUtil::splitString(voiceText, "+");
            for (const engine::Value& part : *parts.asArray()) {
                std::optional<int> voice = TextNumber::parseStrict(part.asString());
                if (!voice || *voice < 1) {
                    report(path, line.number,
                           "column 4 (voices) \"" + voiceText + "\" is not \"0\" or voice numbers joined by +");
                    // Drops the numbers read before the bad one: for "3+x" the 3 is already in the
                    // list, and a malformed cell should not lead to reports about missing voice
                    // files as well.
                    voices.clear();
                    break;
                }
                voices.push_back(*voice);
            }
        }

        // Placed after the column checks so that a row with a bad id still has its other cells
        // reported. The duplicate, picture and voice checks are skipped for it.
        if (!id) continue;
        // emplace() leaves an existing entry alone, so a third row with the same id is also
        // reported against the first line. A duplicate card goes on to the file checks below.
        auto [first, inserted] = firstLineOfId.emplace(*id, line.number);
        if (!inserted)
            report(path, line.number,
                   "duplicate card id " + std::to_string(*id) + " (first at line " + std::to_string(first->second) + ")");
        requireFile(PelkaGlobalData::createCharaImagePath(*id, rareLv), path, line.number, "picture");
        // The voice path is built from the type text, so an unknown type, already reported above,
        // is not followed by missing voice files.
        if (typeKnown)
            for (int voice : voices)
                requireFile(PelkaSoundManager::createVoicePath(charaType, voice), path, line.number, "voice");
    }
}

// Checks each product row by itself, then against the earlier rows for repeated ids and recipes,
// and at the end looks for gaps in the ids that player levels reveal.
void ContentRun::checkProducts() {
    const std::string path = MasterFiles::kProductsInfo;
    auto lines = readMaster(path);
    if (!lines) return;
    std::map<std::string, int> productOfRecipe;
    for (const CsvReader::Line& line : *lines) {
        if (!checkShape(path, line, MasterFiles::kProductColumns)) continue;
        std::optional<int> id = number(path, line, 0, "product id", 1);
        if (cell(line, 1).empty()) report(path, line.number, "column 1 (name) is empty");
        // The values of this and the other number columns up to the experience are not used
        // further; the calls are made for their reports.
        number(path, line, 2, "characters per line", 0);
        if (cell(line, 3).empty()) report(path, line.number, "column 3 (sort key) is empty");
        number(path, line, 4, "sound kind", 0);
        number(path, line, 5, "price", 0);
        number(path, line, 6, "experience", 0);
        std::optional<std::vector<int>> amounts = recipe(path, line, 7);
        if (!id) continue;

        if (*id == kReservedProductId)
            report(path, line.number, "product id 100 is reserved for the score book's own row");
        // A product with a refused recipe is still entered, with an empty text. Otherwise its id
        // would also be reported as missing below and its hint row as having no product.
        auto [entry, inserted] = products_.emplace(*id, ProductEntry{line.number, amounts ? cell(line, 7) : ""});
        if (!inserted) {
            report(path, line.number,
                   "duplicate product id " + std::to_string(*id) + " (first at line " +
                       std::to_string(entry->second.line) + ")");
            // A repeated id ends the row here, so its recipe is not entered in the recipe map and
            // cannot cause a second report.
            continue;
        }
        requireFile(productPicturePath(*id), path, line.number, "picture");
        if (!amounts) continue;
        // Comparing the texts is enough to find equal recipes, because recipe() lets through just
        // one spelling of the same amounts. The product found here was entered in products_
        // earlier, so the lookup in the message does not add an entry.
        auto [other, fresh] = productOfRecipe.emplace(cell(line, 7), *id);
        if (!fresh)
            report(path, line.number,
                   "duplicate recipe " + cell(line, 7) + " (also product " + std::to_string(other->second) +
                       " at line " + std::to_string(products_[other->second].line) + ")");
        // Each amount above 1 gives its own report: "1+1+0+0" passes, while "2+2+0+0" is reported
        // twice.
        if (*id == kFirstProductId)
            for (int amount : *amounts)
                if (amount > kStartingMaterialLevel)
                    report(path, line.number,
                           "product 1 needs " + std::to_string(amount) +
                               " of a material, more than the starting material level 1 allows");
    }
    // Covers ids 1 to 38, both included. A row dropped for its shape or its id is not in the map,
    // so its product is reported as missing as well.
    for (int id = 1; id <= kLevelRevealedProducts; ++id)
        if (!products_.count(id))
            report(path, 0,
                   "product id " + std::to_string(id) + " is missing (reaching player level " + std::to_string(id) +
                       " reveals its hint)");
}

// Compares the hint table with the products in both directions: a hint must belong to a known
// product and show its recipe, and a known product must have a hint row.
void ContentRun::checkRecipeHints() {
    const std::string path = MasterFiles::kRecipeHintInfo;
    auto lines = readMaster(path);
    if (!lines) return;
    std::map<int, int> firstLineOfId;
    for (const CsvReader::Line& line : *lines) {
        if (!checkShape(path, line, MasterFiles::kRecipeHintColumns)) continue;
        std::optional<int> id = number(path, line, 0, "product id", 1);
        // The four amount cells are joined in the form of the recipe text, so that cells 1, 0, 2,
        // 0 become "1+0+2+0" and can be compared with the product's recipe directly.
        std::string amounts;
        bool amountsRead = true;
        static constexpr const char* kMeanings[] = {"microphones", "guitars", "drums", "basses"};
        for (size_t column = 1; column <= 4; ++column) {
            std::optional<int> amount = number(path, line, column, kMeanings[column - 1], 0);
            // One unreadable amount switches the comparison off for the whole row; the "?" put in
            // its place is then not reported, since number() has already named the bad cell.
            amountsRead = amountsRead && amount.has_value();
            if (column > 1) amounts += '+';
            amounts += amount ? TextNumber::fromInt(*amount) : "?";
        }
        if (!id) continue;
        // Entered before the product is looked up and the amounts are compared, so a row with
        // wrong amounts still counts as the hint of its product in the last loop.
        auto [first, inserted] = firstLineOfId.emplace(*id, line.number);
        if (!inserted) {
            report(path, line.number,
                   "duplicate hint for product " + std::to_string(*id) + " (first at line " +
                       std::to_string(first->second) + ")");
            continue;
        }
        auto product = products_.find(*id);
        if (product == products_.end()) {
            report(path, line.number, "hint for product " + std::to_string(*id) + ", which products_info.csv lacks");
            continue;
        }
        // Skipped when either side was already refused, so one bad cell does not also appear as a
        // difference between the tables.
        if (amountsRead && !product->second.recipe.empty() && amounts != product->second.recipe)
            report(path, line.number,
                   "amounts " + amounts + " differ from the recipe " + product->second.recipe + " of product " +
                       std::to_string(*id));
    }
    for (const auto& [id, product] : products_)
        if (!firstLineOfId.count(id)) report(path, 0, "no hint row for product " + std::to_string(id));
}

// Checks the rows one by one and then against the list of row numbers the game raises. Rows with a
// kind other than 0 need a position and pages; for a dialog row columns 2 and 3 are not looked at
// beyond the shape check.
void ContentRun::checkTutorials() {
    const std::string path = MasterFiles::kTutorialMaster;
    auto lines = readMaster(path);
    if (!lines) return;
    // What the required-row check below needs: where the row stands, for the message, and whether
    // its kind is 0.
    struct Row {
        int line;
        bool dialog;
    };
    std::map<int, Row> rows;
    for (const CsvReader::Line& line : *lines) {
        if (!checkShape(path, line, MasterFiles::kTutorialColumns)) continue;
        std::optional<int> numberOfRow = number(path, line, 0, "row number", 0);
        // The lowest int as the bound lets each readable number pass, so only text that is not a
        // number is reported.
        std::optional<int> kind = number(path, line, 1, "kind: 0 dialog, other text", std::numeric_limits<int>::min());
        if (kind && *kind != 0) {
            // Only the piece before the first "-" has to be a number: "300-40" is accepted on the
            // strength of 300.
            engine::Value position = PelkaUtil::splitString(cell(line, 2), "-");
            if (!TextNumber::parseStrict(position.at(0).asString()))
                report(path, line.number,
                       "column 2 (position) \"" + cell(line, 2) + "\" does not start with the band's y");
            engine::Value pages = PelkaUtil::splitString(cell(line, 3), "-");
            for (const engine::Value& page : *pages.asArray())
                if (page.asString().empty()) {
                    // One report is enough for a row, however many of its pages are empty.
                    report(path, line.number, "column 3 (pages) has an empty page");
                    break;
                }
        }
        // A row without a readable number or kind is not entered, so if the game needs it, it is
        // also reported as missing below.
        if (!numberOfRow || !kind) continue;
        auto [first, inserted] = rows.emplace(*numberOfRow, Row{line.number, *kind == 0});
        if (!inserted)
            report(path, line.number,
                   "duplicate row " + std::to_string(*numberOfRow) + " (first at line " +
                       std::to_string(first->second.line) + ")");
    }
    // The test of the kind goes one way: a row marked mustBeDialog has to be of kind 0, while one
    // without the mark may be of either kind. Rows in the file that are not on the list are
    // accepted.
    for (const ContentChecker::RequiredTutorialRow& required : ContentChecker::requiredTutorialRows()) {
        auto row = rows.find(required.number);
        if (row == rows.end())
            report(path, 0, "row " + std::to_string(required.number) + " is missing (" + required.raisedBy + ")");
        else if (required.mustBeDialog && !row->second.dialog)
            report(path, row->second.line,
                   "row " + std::to_string(required.number) + " must be a dialog row with 0 in column 1 (" +
                       required.raisedBy + ")");
    }
}

// These paths come from the code and not from a table, so the asset itself is named as the file of
// the problem, without a line. Material types count from 1.
void ContentRun::checkSharedAssets() {
    for (const char* sound : PelkaSoundManager::globalSounds())
        if (!files_.exists(sound)) report(sound, 0, "missing sound (a global effect)");
    for (const char* track : {PelkaSoundManager::kBgmTrack1, PelkaSoundManager::kBgmTrack2})
        if (!files_.exists(track)) report(track, 0, "missing sound (a music track)");
    for (int type = 1; type <= PelkaGlobalData::kMaterialTypeCount; ++type) {
        std::string icon = PelkaGlobalData::getMaterialTypeImageName(type);
        if (!files_.exists(icon)) report(icon, 0, "missing picture (a material icon)");
    }
}

}  // namespace

std::string ContentChecker::Problem::toString() const {
    if (line <= 0) return file + ": " + text;
    return file + ":" + std::to_string(line) + ": " + text;
}

// Each entry holds the row number, whether the row must be a dialog, and what raises it, which is
// quoted in the report. The numbers 21 and 28 are not listed, so their absence from the table is
// not reported. The list is built on the first call and the reference stays valid afterwards. Code
// that raises a new row needs an entry here for the row to be checked.
const std::vector<ContentChecker::RequiredTutorialRow>& ContentChecker::requiredTutorialRows() {
    static const std::vector<RequiredTutorialRow> kRows = {
        {1, true, "tutorial of the first card draw, which waits for its dialog to close"},
        {2, false, "tutorial when the field is built"},
        {3, false, "tutorial when a material is picked"},
        {4, false, "tutorial when the creation scene is built"},
        {5, false, "tutorial when a material level is set"},
        {6, false, "tutorial after the first product is created"},
        {7, true, "message: feed button before tutorial 6"},
        {8, false, "tutorial when the product strip opens"},
        {9, false, "tutorial when the card gains experience"},
        {10, false, "tutorial when the card draw starts"},
        {11, false, "tutorial when a card is chosen"},
        {12, false, "tutorial on the first visit of the shop"},
        {13, true, "message: no free plate"},
        {14, true, "message: not enough materials"},
        {15, true, "message: material level above a cap of 10"},
        {16, true, "message: material level above its cap"},
        {17, true, "message: all material levels 0"},
        {18, true, "message: product already created"},
        {19, true, "message: material level bought"},
        {20, true, "message: score bought"},
        {22, true, "message: every product created"},
        {23, true, "message: not enough hearts"},
        {24, true, "tutorial of the share button, which posts when its dialog closes"},
        {25, true, "review prompt, a yes/no dialog"},
        {26, true, "message: review bonus credited"},
        {27, false, "tutorial on a shop visit after tutorial 11"},
        {29, true, "message: hearts bought with dia"},
        {30, true, "message: not enough dia"},
        {31, true, "message: dia bought"},
        {32, true, "message: after an evolution with scores 1 to 38 not all owned"},
        {33, false, "tutorial when every card is collected above level 38"},
        {34, true, "message: fetching the clear code failed"},
        {35, true, "message: clear code received"},
        {36, true, "message: every plate is present"},
        {37, true, "message: plates restored with dia"},
        {38, true, "message: all scores bought"},
        {39, false, "tutorial of the card draw above level 37"},
        {40, true, "message: special item bought"},
        {41, true, "message: store purchase failed"},
        {42, true, "message: materials bought"},
        {43, true, "message: clear prize not available yet"},
        {44, true, "message: an earlier purchase was restored"},
        {45, true, "message: a material stock is full, nothing was bought"},
        {46, true, "message: progress cannot be saved"},
        {47, true, "message: progress is saved again"},
        {48, true, "message: progress was lost to a damaged save"},
    };
    return kRows;
}

// Only stores the path; the folder is first looked at in check().
ContentChecker::ContentChecker(std::string assetDirectory) : assetDirectory_(std::move(assetDirectory)) {}

// Starts a new run on each call, so results do not add up between calls. A path that is not a
// directory gives a single problem instead of one for each missing file.
std::vector<ContentChecker::Problem> ContentChecker::check() {
    std::error_code error;
    // With the error_code overload a path that cannot be examined gives false instead of an
    // exception, and so ends up in the same report.
    if (!std::filesystem::is_directory(assetDirectory_, error)) return {{assetDirectory_, 0, "not a directory"}};
    ContentRun run(assetDirectory_);
    for (int rareLv = 1; rareLv <= MasterFiles::kRarityClassCount; ++rareLv) run.checkCharaFile(rareLv);
    run.checkProducts();
    run.checkRecipeHints();
    run.checkTutorials();
    run.checkSharedAssets();
    // The list is a member of a local object, which a plain return would copy; the move hands it
    // over, and the run ends here anyway.
    return std::move(run.problems);
}

// Returns 0 when nothing was found and 1 otherwise, whatever the number of problems, which suits a
// process exit status. The problems come first, one a line, and the total follows.
int ContentChecker::checkAndReport(const std::string& assetDirectory, std::ostream& out) {
    std::vector<Problem> problems = ContentChecker(assetDirectory).check();
    for (const Problem& problem : problems) out << problem.toString() << '\n';
    if (problems.empty()) {
        out << "content clean: " << assetDirectory << '\n';
        return 0;
    }
    out << problems.size() << (problems.size() == 1 ? " problem" : " problems") << " in " << assetDirectory << '\n';
    return 1;
}
