#pragma once
// The game's shared data for the life of the process: the master tables of
// cards and products with their lookups, the built-in tables (materials,
// rarity classes, character types, dia store products, heart prices), the
// layout values of the design grid, the share boost and the field's timers
// in memory, and the accessors of the player's stored state (hearts, dia,
// material stocks and levels, tutorials, the card history).
//
// Reached through sharedManager(), created on first use; its creation loads
// the masters and writes the defaults of the field's timers. The operations
// are static and use the singleton where they need its tables.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/services/SettingsBatch.h"

namespace engine {
class Node;
}

class PelkaGlobalData {
public:
    static constexpr int kMaterialTypeCount = 4;
    static constexpr int kHuntTargetSlotCount = 8;
    static constexpr int kMaterialStockMax = 9999;
    static constexpr std::uint32_t kShareBoostSeconds = 60;
    // Column 7 of a card row: the rarity class appended when loading.
    static constexpr size_t kCharaRareLvColumn = 7;

    static PelkaGlobalData* sharedManager();
    // Forgets the singleton (tests); the next sharedManager() builds a new one.
    static void reset();

    // --- window and layout (design grid of 320 x 480 units)
    // The grid fits the window: by its width on a window 2:3 or taller (s =
    // W / 320), by its height on a wider one (s = H / 480), where the grid
    // stands in the middle and the backdrops go on at its sides.
    static float fittedLayoutScale(engine::Size window);
    // The area the grid covers, (320 s, 480 s): (W, 1.5 W) on a window 2:3 or
    // taller; needs no singleton.
    static engine::Size getWinSize();

    float layoutScale = 1;   // s
    float layoutScaleX = 1;  // s
    float layoutScaleY = 1;  // s
    // (trunc(W - 320 s) / 2, trunc(H - 480 s) / 2): (0, trunc(H - 1.5 W) / 2)
    // on a tall window, whose grid stands on the bottom edge; (left margin, 0)
    // on a wide one, whose grid is drawn that far from the left edge.
    engine::Vec2 layoutOffset;
    // The window changed size: the layout values above again, as a start at
    // the new size computes them (nothing when there is no singleton yet).
    static void windowChanged();

    // The root scene's layer, where global dialogs and the screen lock go.
    void setRootScene(engine::Node* rootScene);
    engine::Node* getRootScene() const;

    // --- share boost and the field's timers (seconds since 1970)
    std::uint32_t shareBoostStartTime = 0;  // 0: no boost runs
    std::array<std::uint32_t, kHuntTargetSlotCount> lastHuntTargetBornDates{};
    std::uint32_t lastProductFeedDate = 0;

    // Starts a boost when the host has reported a completed share (true
    // exactly then) and ends one that has run more than 60 seconds.
    static bool pollingShareBoost();
    static bool isShareBoostRunning();

    // --- master data (rows are shared, not copied)
    static const engine::Value& getCharaInfoArray();    // all card rows, classes 1..4 in order
    static const engine::Value& getProductInfoArray();  // all product rows in file order
    static engine::Value getCharaInfoFromIdAndRareLv(int id, int rareLv);
    static engine::Value getProductInfoFromId(int id);

    // "Images/characters/%s/character_%s_%02d.png"; empty (with a log line)
    // for a class outside 1..4.
    static std::string createCharaImagePath(int id, int rareLv);
    // 2 wider than high, 1 higher than wide, 3 square (content size).
    static int calcCardSizeType(const engine::Node* sprite);
    static int calcCardSizeType(engine::Size contentSize);
    // "quilo" 1, "tesul" 2, "brevon" 3, "miro" 4, anything else 0.
    static int convertCharaTypeStringToInt(std::string_view type);
    // Rarity class texts "n", "hn", "r", "sr"; empty outside 1..4.
    static std::string getRareLvString(int rareLv);
    // "マイク", "ギター", "ドラム", "ベース"; both flags give the same names.
    static std::string getMaterialTypeName(int type, bool flag);
    static std::string getMaterialTypeImageName(int type);

    // --- store tables
    // Store product ids by their dia amount, smallest first: the ids joined
    // by "@" as one string object (flag true) or an array of string objects.
    static engine::Value getPurchaseItemIds(bool joined);
    // The dia that one purchase of the store product gives; 0 for an id the
    // store does not sell.
    static int getDiaAmountOfStoreProduct(std::string_view storeProductId);
    // Stores the host's price report ("id#field#price" items joined by "@").
    static void setPurchaseItemInfo(std::string_view report);
    static engine::Value getHeartPuchaseByDiaInfo();
    // The reported prices, or the built-in fallback before any report.
    static engine::Value getPurchaseItemByCashInfo();

    // --- player state (every change is written at once)
    static int getCurrentMoney();
    static void addCurrentMoney(int delta);            // never below 0
    static int getCurrentPurchaseItemValue();
    static void addPurchaseItemValue(int delta);       // never below 0
    // Dia += delta together with the other changes of `batch`, in one
    // transaction of the settings store; false (nothing changed) when the
    // store could not write it.
    static bool addPurchaseItemValueTogetherWith(int delta, engine::SettingsBatch batch);
    // The same for the hearts.
    static bool addCurrentMoneyTogetherWith(int delta, engine::SettingsBatch batch);
    // Counts every change of the stored hearts or dia in this process, so a
    // display can tell cheaply that it has to read them again.
    static std::uint64_t getCurrencyRevision();
    static int getMaterialStock(int type);
    static void setMaterialStock(int type, int amount);  // kept within 0..9999
    static void addMaterialStock(int type, int delta);   // kept within 0..9999
    static int checkArchive(int type);
    static void setArchive(int type, int level);
    static int getTutorialState(int number);
    static void setTutorialState(int number);
    static bool isCharacterInHistory(int id, int rareLv);
    // Every card of the class (every card for 0) is in the history.
    static bool isCompCard(int rareLv);
    // The score of every product row is owned.
    static bool isAllRecipeHintComp();
    static void setReviewBonusFlag(int value);

    // Posts a card through the host: its text (column 5 of its row), its
    // picture and the band's site. Defined with the host bridge.
    static void execSpecialTweet(int id, int rareLv);

    ~PelkaGlobalData();

private:
    PelkaGlobalData() = default;
    void init();
    void computeLayout();
    bool pollShareBoost();
    void loadMasterData();
    void loadFieldTimers();
    void buildStoreTables();

    engine::RefPtr<engine::Ref> rootScene_;
    engine::Value charaRows_ = engine::Value::array();
    engine::Value productRows_ = engine::Value::array();
    engine::Value diaPerStoreProduct_ = engine::Value::dictionary();
    engine::Value purchaseItemInfo_ = engine::Value::dictionary();
};
