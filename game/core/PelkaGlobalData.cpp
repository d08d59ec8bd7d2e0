/*
 * Holds the state the scenes share: layout scale, card and product rows, timers and store tables
 * sit in one lazily built object, while balances, stocks and progress flags live in the user
 * settings and are read afresh on request. The first sharedManager() call runs init(), which
 * computes the layout, restores the boost, loads the rows and timers and fills the store table.
 * Static getters then answer from that object or straight from the settings. Currency writes also
 * raise a counter kept outside the object. Rows handed out by reference stay valid until reset()
 * frees the object.
 */
#include "core/PelkaGlobalData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/MasterFiles.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/services/Platform.h"

namespace {

// Made on first use and kept to the end of the process (reset() frees it), so
// no node it holds is released while the engine shuts down.
PelkaGlobalData* g_instance = nullptr;

constexpr float kDesignWidth = 320;
constexpr float kDesignHeight = 480;
// Seconds taken off the current time when a field timer has no stored start, so on a first run 600
// seconds already count as elapsed.
constexpr std::uint32_t kFieldTimerHeadStart = 600;

struct MaterialType {
    const char* name;
    const char* icon;
};
// Indexed by type - 1, since material types count from 1; isMaterialType() has to pass before a
// lookup.
constexpr std::array<MaterialType, PelkaGlobalData::kMaterialTypeCount> kMaterialTypes = {{
    {"マイク", "Images/common/material_type_icons/material_mic.png"},
    {"ギター", "Images/common/material_type_icons/material_git.png"},
    {"ドラム", "Images/common/material_type_icons/material_drum.png"},
    {"ベース", "Images/common/material_type_icons/material_base.png"},
}};

struct CharaType {
    std::string_view text;
    int number;
};
constexpr std::array<CharaType, 4> kCharaTypes = {{{"quilo", 1}, {"tesul", 2}, {"brevon", 3}, {"miro", 4}}};

struct StoreProduct {
    const char* id;
    int dia;
};
constexpr std::array<StoreProduct, 6> kStoreProducts = {{
    {"velune_dia_480", 5},
    {"velune_dia_840", 9},
    {"velune_dia_1800", 20},
    {"velune_dia_3800", 45},
    {"velune_dia_5800", 70},
    {"velune_dia_9800", 120},
}};

// Pairs by index with kHeartOfferDia: 50000 at index 1 goes with 3 there. An entry added to one
// array needs its partner in the other.
constexpr std::array<int, 5> kHeartOffers = {15000, 50000, 100000, 150000, 200000};
constexpr std::array<int, 5> kHeartOfferDia = {1, 3, 5, 10, 20};

// Pairs by index with kFallbackPrices, and is handed out until a price report has been stored.
constexpr std::array<int, 6> kFallbackDia = {5, 10, 24, 50, 70, 130};
constexpr std::array<const char*, 6> kFallbackPrices = {"480円", "840円", "2000円", "3800円", "4800円", "8000円"};

// The window size in points as the director reports it.
engine::Size windowSize() { return engine::Director::instance().winSize(); }

std::uint32_t nowSeconds() { return static_cast<std::uint32_t>(engine::Clock::instance().now()); }

bool isMaterialType(int type, const char* operation) {
    if (type >= 1 && type <= PelkaGlobalData::kMaterialTypeCount) return true;
    engine::log("%s: material type %d is not 1..4", operation, type);
    return false;
}

// Lives outside the singleton, so reset() leaves it as it is and a revision remembered earlier
// does not come round again.
std::uint64_t currencyRevision = 0;

// The clamp runs in 64 bits before the cast, so the result fits an int as long as both bounds do;
// low must not exceed high.
int clampToInt(std::int64_t value, std::int64_t low, std::int64_t high) {
    return static_cast<int>(std::clamp(value, low, high));
}

void writeInt(const std::string& key, int value) {
    PelkaUtil::setValueToUserDefault(key, engine::Value(value), PelkaUtil::kValueKindInteger);
}

// Times are kept as decimal text because seconds above 2147483647 do not fit a signed 32-bit
// integer. Readers must ask for the string kind and convert with TextNumber::toUnsigned.
void writeTime(const std::string& key, std::uint32_t seconds) {
    PelkaUtil::setValueToUserDefault(key, engine::Value(TextNumber::fromUnsigned(seconds)),
                                     PelkaUtil::kValueKindString);
}

// Tests presence alone; what the text says plays no part.
bool hasStoredText(const std::string& key) {
    return !PelkaUtil::getValueFromUserDetaul(key, PelkaUtil::kValueKindString).isNull();
}

engine::Value intArray(const int* values, size_t count) {
    engine::ValueArray items;
    for (size_t i = 0; i < count; ++i) items.emplace_back(values[i]);
    return engine::Value::array(std::move(items));
}

// Whether a history record has the card: a non-empty text (the time it was
// obtained) under "id_rareLv".
bool historyHas(const engine::Value& history, int id, int rareLv) {
    // Card 12 of class 3 is looked up as "12_3". Two ints of up to 11 characters, the underscore
    // and the end mark need 24 bytes, so 32 suffice.
    char field[32];
    std::snprintf(field, sizeof field, "%d_%d", id, rareLv);
    engine::Value obtained = history.get(field);
    // An integer entry counts as obtained whatever its value, even 0; a text entry must not be
    // empty.
    return obtained.isInt() || !obtained.asString().empty();
}

}  // namespace

PelkaGlobalData* PelkaGlobalData::sharedManager() {
    if (!g_instance) {
        // The pointer is set before init() runs, so a sharedManager() call made during init() gets
        // this object, still partly filled, instead of building another.
        g_instance = new PelkaGlobalData();
        g_instance->init();
    }
    return g_instance;
}

// The next sharedManager() call builds a new object and reads files and settings again. References
// from getCharaInfoArray() and getProductInfoArray() dangle after this.
void PelkaGlobalData::reset() {
    delete g_instance;
    g_instance = nullptr;
}

PelkaGlobalData::~PelkaGlobalData() = default;

void PelkaGlobalData::init() {
    computeLayout();
    // The stored start must be read before pollShareBoost(), which ends a boost that ran out while
    // the app was closed or replaces the start when a new one is waiting.
    std::string boostTime = PelkaUtil::getValueFromUserDetaul(SettingsKeys::kBoostTime, PelkaUtil::kValueKindString).asString();
    shareBoostStartTime = TextNumber::toUnsigned(boostTime);
    pollShareBoost();
    loadMasterData();
    loadFieldTimers();
    buildStoreTables();
}

// --- window and layout

float PelkaGlobalData::fittedLayoutScale(engine::Size window) {
    // The smaller ratio wins so the whole 320x480 design fits: a 640x1136 window gives 2 by width
    // and about 2.37 by height, so the scale is 2. Without a positive height the width decides
    // alone.
    const float byWidth = window.width / kDesignWidth;
    if (window.height <= 0) return byWidth;
    return std::min(byWidth, window.height / kDesignHeight);
}

// The size of the fitted layout, not of the window: a 640x1136 window yields 640x960, and the rest
// is margin that layoutOffset accounts for.
engine::Size PelkaGlobalData::getWinSize() {
    float s = fittedLayoutScale(windowSize());
    return {kDesignWidth * s, kDesignHeight * s};
}

// Does nothing before the singleton exists, as init() computes the layout from the window of that
// moment.
void PelkaGlobalData::windowChanged() {
    if (g_instance) g_instance->computeLayout();
}

void PelkaGlobalData::computeLayout() {
    engine::Size window = windowSize();
    float s = fittedLayoutScale(window);
    layoutScale = s;
    layoutScaleX = s;
    layoutScaleY = s;
    // Centres the layout by splitting the spare space evenly. The spare space is cut to whole
    // points before halving, so 177.6 becomes 177 and the offset 88.5; an offset can therefore end
    // in a half.
    layoutOffset = engine::Vec2(std::trunc(window.width - kDesignWidth * s) * 0.5f,
                                std::trunc(window.height - kDesignHeight * s) * 0.5f);
}

void PelkaGlobalData::setRootScene(engine::Node* rootScene) { rootScene_ = rootScene; }

engine::Node* PelkaGlobalData::getRootScene() const { return static_cast<engine::Node*>(rootScene_.get()); }

// --- share boost

bool PelkaGlobalData::pollingShareBoost() { return sharedManager()->pollShareBoost(); }

// Looks at the start time without consulting the clock, so a boost past its time still counts as
// running until the next poll clears it.
bool PelkaGlobalData::isShareBoostRunning() { return sharedManager()->shareBoostStartTime != 0; }

// Returns true just for the poll that finds the done flag set and starts a boost. The flag is
// cleared in the same step, so later polls return false until it is set again.
bool PelkaGlobalData::pollShareBoost() {
    std::uint32_t now = nowSeconds();
    if (PelkaUtil::getIntValueUserDefault(SettingsKeys::kIsBoostDone) != 0) {
        writeInt(SettingsKeys::kIsBoostDone, 0);
        writeTime(SettingsKeys::kBoostTime, now);
        writeTime(SettingsKeys::kRecommendShareTime, now);
        shareBoostStartTime = now;
        return true;
    }
    // A boost still runs at exactly kShareBoostSeconds and ends one second later. Only the field
    // is zeroed; the stored time stays, and the poll in init() judges it again at the next start.
    // The subtraction is unsigned, so a clock set back before the start gives a huge difference.
    if (shareBoostStartTime != 0 && now - shareBoostStartTime > kShareBoostSeconds) shareBoostStartTime = 0;
    return false;
}

// --- master data

void PelkaGlobalData::loadMasterData() {
    // Cards of the four classes go into one array, class 1 first, so later searches need no file
    // name, just the class cell.
    engine::ValueArray& cards = *charaRows_.asArray();
    for (int rareLv = 1; rareLv <= MasterFiles::kRarityClassCount; ++rareLv) {
        std::string path = MasterFiles::charaMasterPath(rareLv);
        engine::Value rows = PelkaUtil::loadSomeCSV(path);
        for (engine::Value& row : *rows.asArray()) {
            engine::ValueArray& cells = *row.asArray();
            // The class must land in its own column whatever the file row
            // holds: a comma inside a text would otherwise shift it.
            if (cells.size() > MasterFiles::kCharaColumns) {
                engine::log("%s: card %s has %zu cells, the cells after the 7th are dropped", path.c_str(),
                            cells[0].asString().c_str(), cells.size());
                // Cutting comes before the append: a row of 9 cells shrinks to 7, and the class
                // then lands at index 7 as it does for a row of exactly 7.
                cells.resize(MasterFiles::kCharaColumns);
            }
            // Stored as text like the cells from the file, because readers convert this column
            // with TextNumber::toInt(asString()).
            cells.emplace_back(TextNumber::fromInt(rareLv));
            cards.push_back(row);
        }
    }
    productRows_ = PelkaUtil::loadSomeCSV(MasterFiles::kProductsInfo);
}

const engine::Value& PelkaGlobalData::getCharaInfoArray() { return sharedManager()->charaRows_; }

const engine::Value& PelkaGlobalData::getProductInfoArray() { return sharedManager()->productRows_; }

// Needs both id and class to match, and gives the first such row in load order. A null value means
// there is no such card, so callers must test for it.
engine::Value PelkaGlobalData::getCharaInfoFromIdAndRareLv(int id, int rareLv) {
    for (const engine::Value& row : *getCharaInfoArray().asArray()) {
        if (TextNumber::toInt(row.at(0).asString()) == id &&
            TextNumber::toInt(row.at(kCharaRareLvColumn).asString()) == rareLv)
            return row;
    }
    return {};
}

engine::Value PelkaGlobalData::getProductInfoFromId(int id) {
    return PelkaUtil::getArrayFromMasteArrayById(id, getProductInfoArray());
}

std::string PelkaGlobalData::createCharaImagePath(int id, int rareLv) {
    std::string rarity = getRareLvString(rareLv);
    if (rarity.empty()) {
        engine::log("createCharaImagePath: rarity class %d is not 1..4", rareLv);
        return {};
    }
    char path[96];
    // Card 7 of class 2 gives "Images/characters/hn/character_hn_07.png". The id is padded to two
    // digits, and a longer one keeps all its digits.
    std::snprintf(path, sizeof path, "Images/characters/%s/character_%s_%02d.png", rarity.c_str(), rarity.c_str(), id);
    return path;
}

int PelkaGlobalData::calcCardSizeType(const engine::Node* sprite) {
    if (!sprite) {
        engine::log("calcCardSizeType: no picture; taken as square");
        return 3;
    }
    return calcCardSizeType(sprite->getContentSize());
}

// 1 is taller than wide, 2 wider than tall, 3 square. The comparison is exact, so a difference of
// a fraction of a point already decides against square.
int PelkaGlobalData::calcCardSizeType(engine::Size contentSize) {
    if (contentSize.width > contentSize.height) return 2;
    if (contentSize.width < contentSize.height) return 1;
    return 3;
}

// The text must match exactly, including case; 0 marks an unknown type, since the table's numbers
// start at 1.
int PelkaGlobalData::convertCharaTypeStringToInt(std::string_view type) {
    for (const CharaType& entry : kCharaTypes)
        if (entry.text == type) return entry.number;
    return 0;
}

std::string PelkaGlobalData::getRareLvString(int rareLv) { return std::string(MasterFiles::rarityText(rareLv)); }

std::string PelkaGlobalData::getMaterialTypeName(int type, bool) {
    if (!isMaterialType(type, "getMaterialTypeName")) return {};
    return kMaterialTypes[static_cast<size_t>(type - 1)].name;
}

std::string PelkaGlobalData::getMaterialTypeImageName(int type) {
    if (!isMaterialType(type, "getMaterialTypeImageName")) return {};
    return kMaterialTypes[static_cast<size_t>(type - 1)].icon;
}

// --- field timers

void PelkaGlobalData::loadFieldTimers() {
    std::uint32_t headStart = nowSeconds() - kFieldTimerHeadStart;
    auto loadOrDefault = [headStart](const std::string& key) {
        engine::Value stored = PelkaUtil::getValueFromUserDetaul(key, PelkaUtil::kValueKindString);
        if (stored.isNull()) {
            // The default is written back at once, so the next start continues from this time
            // instead of granting a new head start.
            writeTime(key, headStart);
            return headStart;
        }
        return TextNumber::toUnsigned(stored.asString());
    };
    lastProductFeedDate = loadOrDefault(SettingsKeys::kLastProductFeedDate);
    // Slot keys are numbered from 0, unlike the material keys, which start at 1.
    for (int slot = 0; slot < kHuntTargetSlotCount; ++slot)
        lastHuntTargetBornDates[static_cast<size_t>(slot)] =
            loadOrDefault(SettingsKeys::numbered(SettingsKeys::kLastHuntTargetBornDates, slot));
}

// --- store tables

void PelkaGlobalData::buildStoreTables() {
    for (const StoreProduct& product : kStoreProducts) diaPerStoreProduct_.set(product.id, engine::Value(product.dia));
    purchaseItemInfo_ = engine::Value::dictionary();
}

// Sorts the dia amounts and maps each back to its product id. This relies on the amounts being
// distinct: two products with the same amount would both resolve to whichever the dictionary lists
// first.
engine::Value PelkaGlobalData::getPurchaseItemIds(bool joined) {
    const engine::ValueDict& products = *sharedManager()->diaPerStoreProduct_.asDict();
    engine::ValueArray amounts;
    for (const auto& entry : products) amounts.emplace_back(TextNumber::fromInt(entry.second.asInt()));
    engine::Value sorted = PelkaUtil::sortArray(engine::Value::array(std::move(amounts)), true);

    engine::ValueArray ids;
    for (const engine::Value& amount : *sorted.asArray()) {
        int dia = TextNumber::toInt(amount.asString());
        for (const auto& entry : products) {
            if (entry.second.asInt() == dia) {
                ids.emplace_back(entry.first);
                break;
            }
        }
    }
    engine::Value list = engine::Value::array(std::move(ids));
    // The joined form uses "@", the same separator that setPurchaseItemInfo() expects between
    // report items.
    return joined ? PelkaUtil::joinArray(list, "@") : list;
}

int PelkaGlobalData::getDiaAmountOfStoreProduct(std::string_view storeProductId) {
    return sharedManager()->diaPerStoreProduct_.get(storeProductId).asInt(0);
}

// A report is items split by "@", with fields split by "#"; field 0 is the product id and field 2
// the price text. "velune_dia_480#a#b" adds 5 to itemList and "b" to cashList.
void PelkaGlobalData::setPurchaseItemInfo(std::string_view report) {
    PelkaGlobalData* data = sharedManager();
    engine::Value items = PelkaUtil::splitString(report, "@");
    std::vector<engine::Value> fields;
    for (const engine::Value& item : *items.asArray()) {
        engine::Value parts = PelkaUtil::splitString(item.asString(), "#");
        if (parts.size() < 3) {
            engine::log("price report item \"%s\" has fewer than three fields, ignored", item.asString().c_str());
            continue;
        }
        fields.push_back(parts);
    }

    engine::Value itemList = engine::Value::array();
    engine::Value cashList = engine::Value::array();
    // Walks the product table, not the report, so unknown ids drop out and the first item for a
    // product wins. Both lists grow together, which keeps amount and price at the same index; a
    // product without a price is absent from both.
    for (const auto& [productId, dia] : *data->diaPerStoreProduct_.asDict()) {
        for (const engine::Value& parts : fields) {
            if (parts.at(0).asString() != productId) continue;
            itemList.push(dia);
            cashList.push(parts.at(2));
            break;
        }
    }
    if (itemList.size() == 0) {
        // Nothing the store sells was priced: keep what the dia store shows now.
        engine::log("price report names no store product; prices unchanged");
        return;
    }
    data->purchaseItemInfo_.set("itemList", itemList);
    data->purchaseItemInfo_.set("cashList", cashList);
}

engine::Value PelkaGlobalData::getHeartPuchaseByDiaInfo() {
    engine::Value info = engine::Value::dictionary();
    info.set("heartList", intArray(kHeartOffers.data(), kHeartOffers.size()));
    info.set("itemList", intArray(kHeartOfferDia.data(), kHeartOfferDia.size()));
    return info;
}

engine::Value PelkaGlobalData::getPurchaseItemByCashInfo() {
    const engine::Value& stored = sharedManager()->purchaseItemInfo_;
    // The dictionary stays empty until a report with at least one known product arrives, and its
    // two lists are set together, so a non-empty one is complete.
    if (stored.size() > 0) return stored;
    engine::Value fallback = engine::Value::dictionary();
    fallback.set("itemList", intArray(kFallbackDia.data(), kFallbackDia.size()));
    engine::ValueArray prices(kFallbackPrices.begin(), kFallbackPrices.end());
    fallback.set("cashList", engine::Value::array(std::move(prices)));
    return fallback;
}

// --- player state

int PelkaGlobalData::getCurrentMoney() { return PelkaUtil::getIntValueUserDefault(SettingsKeys::kCurrentMoney); }

namespace {
// Summed in 64 bits: an overflow would wrap to a negative value, which reads
// back as absent and would reset the currency at the next start.
int addedCurrency(int current, int delta) {
    // 2147483000 plus 1000 stops at 2147483647, and 50 minus 80 stops at 0. The shortfall is not
    // reported, so a caller that must refuse such a spend has to compare the balance first.
    return clampToInt(std::int64_t(current) + delta, 0, std::numeric_limits<std::int32_t>::max());
}
}  // namespace

void PelkaGlobalData::addCurrentMoney(int delta) {
    writeInt(SettingsKeys::kCurrentMoney, addedCurrency(getCurrentMoney(), delta));
    // Raised after the write, so whoever notices the new revision reads the new balance.
    ++currencyRevision;
}

// Puts the balance change into the caller's other settings so that one apply() call carries them
// all. The batch is taken by value, which leaves the caller's own copy without the money entry.
bool PelkaGlobalData::addCurrentMoneyTogetherWith(int delta, engine::SettingsBatch batch) {
    batch.setInt(SettingsKeys::kCurrentMoney, addedCurrency(getCurrentMoney(), delta));
    bool written = engine::Platform::settings().apply(batch);
    // Raised even when apply() reports failure, so watchers read the balance again in either case;
    // the return value is what tells the caller.
    ++currencyRevision;
    return written;
}

std::uint64_t PelkaGlobalData::getCurrencyRevision() { return currencyRevision; }

int PelkaGlobalData::getCurrentPurchaseItemValue() {
    return PelkaUtil::getIntValueUserDefault(SettingsKeys::kCurrentPurchaseItem);
}

void PelkaGlobalData::addPurchaseItemValue(int delta) {
    writeInt(SettingsKeys::kCurrentPurchaseItem, addedCurrency(getCurrentPurchaseItemValue(), delta));
    ++currencyRevision;
}

// Works like addCurrentMoneyTogetherWith() for the other currency, and shares its revision
// counter.
bool PelkaGlobalData::addPurchaseItemValueTogetherWith(int delta, engine::SettingsBatch batch) {
    batch.setInt(SettingsKeys::kCurrentPurchaseItem, addedCurrency(getCurrentPurchaseItemValue(), delta));
    bool written = engine::Platform::settings().apply(batch);
    ++currencyRevision;
    return written;
}

int PelkaGlobalData::getMaterialStock(int type) {
    if (!isMaterialType(type, "getMaterialStock")) return 0;
    return PelkaUtil::getIntValueUserDefault(SettingsKeys::numbered(SettingsKeys::kMaterialStocks, type));
}

void PelkaGlobalData::setMaterialStock(int type, int amount) {
    if (!isMaterialType(type, "setMaterialStock")) return;
    writeInt(SettingsKeys::numbered(SettingsKeys::kMaterialStocks, type), std::clamp(amount, 0, kMaterialStockMax));
}

void PelkaGlobalData::addMaterialStock(int type, int delta) {
    if (!isMaterialType(type, "addMaterialStock")) return;
    // Added in 64 bits so a large delta cannot overflow before the clamp to 0..kMaterialStockMax.
    std::int64_t sum = std::int64_t(getMaterialStock(type)) + delta;
    writeInt(SettingsKeys::numbered(SettingsKeys::kMaterialStocks, type), clampToInt(sum, 0, kMaterialStockMax));
}

int PelkaGlobalData::checkArchive(int type) {
    if (!isMaterialType(type, "checkArchive")) return 0;
    return PelkaUtil::getIntValueUserDefault(SettingsKeys::numbered(SettingsKeys::kArchive, type));
}

// Unlike a stock, the level is written as given, without a range check.
void PelkaGlobalData::setArchive(int type, int level) {
    if (!isMaterialType(type, "setArchive")) return;
    writeInt(SettingsKeys::numbered(SettingsKeys::kArchive, type), level);
}

int PelkaGlobalData::getTutorialState(int number) {
    return PelkaUtil::getIntValueUserDefault(SettingsKeys::numbered(SettingsKeys::kTutorial, number));
}

void PelkaGlobalData::setTutorialState(int number) {
    writeInt(SettingsKeys::numbered(SettingsKeys::kTutorial, number), 1);
}

bool PelkaGlobalData::isCharacterInHistory(int id, int rareLv) {
    engine::Value history =
        PelkaUtil::getValueFromUserDetaul(SettingsKeys::kCharaEvolveHistory, PelkaUtil::kValueKindRecord);
    return historyHas(history, id, rareLv);
}

// Class 0 asks about the cards of every class. The first card missing from the history ends the
// search, and a class without any rows counts as complete.
bool PelkaGlobalData::isCompCard(int rareLv) {
    engine::Value history =
        PelkaUtil::getValueFromUserDetaul(SettingsKeys::kCharaEvolveHistory, PelkaUtil::kValueKindRecord);
    for (const engine::Value& row : *getCharaInfoArray().asArray()) {
        int rowRareLv = TextNumber::toInt(row.at(kCharaRareLvColumn).asString());
        if (rareLv != 0 && rowRareLv != rareLv) continue;
        if (!historyHas(history, TextNumber::toInt(row.at(0).asString()), rowRareLv)) return false;
    }
    return true;
}

// A product counts when some text is stored under its numbered key. An empty product table gives
// true.
bool PelkaGlobalData::isAllRecipeHintComp() {
    for (const engine::Value& row : *getProductInfoArray().asArray()) {
        int id = TextNumber::toInt(row.at(0).asString());
        if (!hasStoredText(SettingsKeys::numbered(SettingsKeys::kPurchasedRecipeHintList, id))) return false;
    }
    return true;
}

void PelkaGlobalData::setReviewBonusFlag(int value) { writeInt(SettingsKeys::kReviewFlag, value); }
