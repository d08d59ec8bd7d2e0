#pragma once
// Every key of the player's progress in the settings store. A numbered key
// is the key text followed by the decimal number ("SAVED_KEY_ARCHIVE" + 3 is
// "SAVED_KEY_ARCHIVE3"); numbered() builds it.
#include <string>
#include <string_view>

struct SettingsKeys {
    static constexpr const char* kCharaState = "SAVED_KEY_CHARA_STATE";
    static constexpr const char* kCurrentPlayerLv = "SAVED_KEY_CURRENT_PLAYER_LV";
    static constexpr const char* kCharaEvolveHistory = "SAVED_KEY_CHARA_EVOLVE_HISTORY";
    static constexpr const char* kIsEvolveDone = "SAVED_KEY_IS_EVOLVE_DONE";
    static constexpr const char* kCurrentMoney = "SAVED_KEY_CURRENT_MONEY";
    static constexpr const char* kTotalMoney = "SAVED_KEY_TOTAL_MONEY";
    static constexpr const char* kCurrentPurchaseItem = "SAVED_KEY_CURRENT_PURCHASE_ITEM";
    static constexpr const char* kMaterialStocks = "SAVED_KEY_MATERIAL_STOCKS";                 // + type 1..4
    static constexpr const char* kArchive = "SAVED_KEY_ARCHIVE";                                // + type 1..4
    static constexpr const char* kFoundProductList = "SAVED_KEY_FOUND_PRODUCT_LIST";            // + product id
    static constexpr const char* kFoundRecipeHintList = "SAVED_KEY_FOUND_RECIPE_HINT_LIST";     // + product id
    static constexpr const char* kPurchasedRecipeHintList = "SAVED_KEY_PURCHAED_RECIPE_HINT_LIST";  // + product id
    static constexpr const char* kCurrentPlateNum = "SAVED_KEY_CURRENT_PLATE_NUM";
    static constexpr const char* kActiveHuntTargetList = "SAVED_KEY_ACTIVE_HUNT_TARGET_LIST";
    static constexpr const char* kLastHuntTargetBornDates = "SAVED_KEY_LAST_HUNT_TARGET_BORN_DATES";  // + slot 0..7
    static constexpr const char* kLastProductFeedDate = "SAVED_KEY_LAST_PRODUCT_FEED_DATE";
    static constexpr const char* kTutorial = "SAVED_KEY_TUTORIAL";                              // + tutorial number
    static constexpr const char* kBoostTime = "SAVED_KEY_BOOST_TIME";
    static constexpr const char* kRecommendShareTime = "SAVED_KEY_RECOMMEND_SHARE_TIME";
    static constexpr const char* kIsBoostDone = "SAVED_KEY_IS_BOOST_DONE";
    static constexpr const char* kReviewFlag = "SAVED_KEY_REVIEW_FLAG";
    static constexpr const char* kSoundState = "SAVED_KEY_SOUND_STATE";
    static constexpr const char* kClearCode = "SAVED_KEY_CLEAR_CODE";
    // Record: store product id -> purchases of it this install started and
    // that are neither credited nor ended (StorePurchaseLedger).
    static constexpr const char* kPendingStorePurchases = "SAVED_KEY_PENDING_STORE_PURCHASES";
    // List: the product ids of those purchases in the order they started,
    // one entry per purchase, so an outcome that names no product settles
    // the latest (StorePurchaseLedger).
    static constexpr const char* kPendingStorePurchaseOrder = "SAVED_KEY_PENDING_STORE_PURCHASE_ORDER";

    // key + n in the format "%s%d".
    static std::string numbered(std::string_view key, int n) { return std::string(key) + std::to_string(n); }
};
