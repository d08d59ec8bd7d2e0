/*
 * Builds the named list of screens that can be reached and shown one by one, each as a save to
 * write before the start and the steps that lead from the start to the screen. The small setters
 * write single records, playedSave and midGame combine them into a whole save, and the variations
 * overwrite keys afterwards, so the base save has to come first. Step makers wrap taps, scene
 * changes and direct calls on the root scene. Saves and steps are only stored while the list is
 * built; they act when they are called.
 */
#include "app/ScreenStateCatalogue.h"

#include <string>

#include "bridge/NativeCallBacker.h"
#include "core/PelkaGlobalData.h"
#include "core/PelkaUtil.h"
#include "core/SettingsKeys.h"
#include "core/TextNumber.h"
#include "app/ScreenStateRunner.h"
#include "engine/base/Value.h"
#include "engine/nodes/TableView.h"
#include "engine/nodes/TableViewCell.h"
#include "engine/scene/Director.h"
#include "shop/MagicListTableView.h"
#include "shop/MagicListTableViewCell.h"
#include "shop/ShoppingScene.h"
#include "ui/LayoutInspector.h"
#include "ui/RootScene.h"

using engine::Value;

namespace {

// Products are parted by '@' and the fields of one by '#': an id, a label and a price text. The
// '@' ending the first literal matters, since the two literals join into one string and the third
// and fourth products would otherwise run together.
constexpr const char* kPriceReport =
    "velune_dia_480#ダイヤ#480円@velune_dia_840#ダイヤ#840円@velune_dia_1800#ダイヤ#1800円@"
    "velune_dia_3800#ダイヤ#3800円@velune_dia_5800#ダイヤ#5800円@velune_dia_9800#ダイヤ#9800円";
// Highest tutorial number that playedSave marks as seen. A tutorial numbered above it would count
// as unseen in all the played saves.
constexpr int kTutorialCount = 44;
// Upper bound for the scores that playedSave marks as found, whatever level it is given: level 50
// would still stop at id 38.
constexpr int kProductCount = 38;

// Seconds count back from the runner's kNow and not from the clock, so a save holds the same
// distance to kNow however late it is written. The result is cast to 32 bits unsigned, so
// secondsAgo must not exceed kNow.
std::string nowText(long secondsAgo = 0) {
    return TextNumber::fromUnsigned(static_cast<std::uint32_t>(ScreenStateRunner::kNow - secondsAgo));
}

// The kind has to match the one the game reads the key with: by the settings store's type rule, an
// integer read as text, or the reverse, gives the default.
void setInt(const std::string& key, int value) {
    PelkaUtil::setValueToUserDefault(key, Value(value), PelkaUtil::kValueKindInteger);
}
void setText(const std::string& key, const std::string& value) {
    PelkaUtil::setValueToUserDefault(key, Value(value), PelkaUtil::kValueKindString);
}

// Replaces the whole current card record, with the same three fields the start sequence writes on
// a first run. Since the record then exists, that start no longer counts as a first run.
void setCard(int id, int rareLv, int exp) {
    Value chara = Value::dictionary();
    chara.set("charaId", id);
    chara.set("rareLv", rareLv);
    chara.set("exp", exp);
    PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaState, chara, PelkaUtil::kValueKindRecord);
}

// Every slot holds a target ("type_amount", slot by position), types in turn from `firstType`.
void setHuntTargets(int count, int firstType) {
    Value list = Value::array();
    // With firstType 4 the slots become "4_1", "1_2", "2_3", "3_1": the type wraps after 4 and the
    // amount after 3, so neighbours differ in both.
    for (int slot = 0; slot < count; ++slot)
        list.push(std::to_string((firstType - 1 + slot) % 4 + 1) + "_" + std::to_string(slot % 3 + 1));
    PelkaUtil::setValueToUserDefault(SettingsKeys::kActiveHuntTargetList, list, PelkaUtil::kValueKindList);
}

// The cards obtained, as the card draw records them ("id_class" -> time).
void setHistory(const std::vector<std::pair<int, int>>& cards) {
    // Starts from an empty dictionary, so an earlier history is dropped and not added to. All
    // cards get the same time, ten minutes before kNow, and a pair listed twice ends up as one
    // key.
    Value history = Value::dictionary();
    for (auto [id, rareLv] : cards) history.set(std::to_string(id) + "_" + std::to_string(rareLv), Value(nowText(600)));
    PelkaUtil::setValueToUserDefault(SettingsKeys::kCharaEvolveHistory, history, PelkaUtil::kValueKindRecord);
}

// A player some evolutions in: `level` scores found (as each evolution
// reveals one), the first `bought` bought, the first `made` products made,
// every tutorial seen, the timers just restarted.
void playedSave(int level, int bought, int made) {
    // The start sequence fills in defaults only where a key is missing, so what is written here
    // survives it: the money stays 60000 and does not become 2000.
    setCard(1, 1, 0);
    setInt(SettingsKeys::kCurrentPlayerLv, level);
    setInt(SettingsKeys::kCurrentMoney, 60000);
    setInt(SettingsKeys::kCurrentPurchaseItem, 120);
    for (int n = 1; n <= kTutorialCount; ++n) setInt(SettingsKeys::numbered(SettingsKeys::kTutorial, n), 1);
    // Later ids get later times: at level 12, id 1 was found 3599 seconds ago and id 12 3588
    // seconds ago, so the times are distinct and follow the order of the ids.
    for (int id = 1; id <= level && id <= kProductCount; ++id)
        setText(SettingsKeys::numbered(SettingsKeys::kFoundRecipeHintList, id), nowText(3600 - id));
    for (int id = 1; id <= bought; ++id) setText(SettingsKeys::numbered(SettingsKeys::kPurchasedRecipeHintList, id), "1");
    for (int id = 1; id <= made; ++id) setInt(SettingsKeys::numbered(SettingsKeys::kFoundProductList, id), 1);
    for (int type = 1; type <= 4; ++type) {
        setInt(SettingsKeys::numbered(SettingsKeys::kMaterialStocks, type), 80);
        setInt(SettingsKeys::numbered(SettingsKeys::kArchive, type), 3);
    }
    // The feed date and the birth dates of the hunt targets are set to kNow, so no waiting time
    // has built up; a state that needs elapsed time overwrites them. The birth dates are numbered
    // from 0, unlike the other numbered keys here.
    setText(SettingsKeys::kLastProductFeedDate, nowText());
    for (int n = 0; n < 8; ++n) setText(SettingsKeys::numbered(SettingsKeys::kLastHuntTargetBornDates, n), nowText());
    // Both times lie further back than the hour's wait for sharing, so neither a boost nor a
    // countdown is running in a plain played save.
    setText(SettingsKeys::kBoostTime, "0");
    setText(SettingsKeys::kRecommendShareTime, nowText(7200));
    setHistory({{1, 1}, {2, 1}, {3, 1}, {5, 3}, {8, 3}, {23, 3}});
}

// The base of most states: 12 scores found, 6 of them bought and 5 products made, which leaves
// found, bought and made entries to show side by side.
void midGame() { playedSave(12, 6, 5); }

// Ten minutes after a completed post: the boost is over, the share buttons
// count down the hour's wait ("50 : 00"), which runs from the boost's start.
void shareWaitSave() {
    // Has to run first, because it writes both of the times set below and would put them back to
    // "0" and two hours ago.
    midGame();
    setText(SettingsKeys::kBoostTime, nowText(600));
    setText(SettingsKeys::kRecommendShareTime, nowText(600));
}

// Every card of the masters obtained.
void setAllCards() {
    // The id is read from the first column of a row and the class from its last, whatever the
    // number of columns between. The result replaces the short history of midGame, so this must be
    // called after it.
    std::vector<std::pair<int, int>> all;
    for (const Value& row : *PelkaGlobalData::getCharaInfoArray().asArray())
        all.emplace_back(TextNumber::toInt(row.at(0).asString()), TextNumber::toInt(row.at(row.size() - 1).asString()));
    setHistory(all);
}

// The tab bar's button of a scene (0 to 3), tapped; the card draw (7) has no tab.
ScreenStep scene(int number) {
    // Button tags count from 1 and scenes from 0: scene 2 is tapped as MenuItemSprite#3. A number
    // outside 0 to 3 is passed to the root scene directly.
    if (number >= 0 && number <= 3) return ScreenStep::tap(std::string(LayoutInspector::kTabBarName) + "#10003|MenuItemSprite#" + std::to_string(number + 1));
    return ScreenStep::run([number](RootScene& root) { root.changeScene(number); });
}
ScreenStep storePrices() {
    // Hands the root scene a price list as if the native purchase side had answered. The states
    // that use it put it before the tap on diaButton, so the prices are there when the store
    // opens.
    return ScreenStep::run([](RootScene& root) {
        NativeCallBacker::deliver(NativeCallBacker::addressOf(&root), "InAppPurchase_GetInfoSuccess", kPriceReport, 0);
    });
}
// The purchase button of the score book's first row (all the scores), tapped where it is drawn.
ScreenStep tapFirstBookRow() {
    return ScreenStep::run([](RootScene& root) {
        // The book is looked up when the step runs, not when the list is built, and each link may
        // be missing: another scene, a closed book or a row without a button ends the step without
        // a tap.
        auto* book = root.getCurrentScene()
                         ? dynamic_cast<MagicListTableView*>(root.getCurrentScene()->getChildByTag(ShoppingScene::kMagicListTag))
                         : nullptr;
        engine::TableViewCell* row = book && book->getTableView() ? book->getTableView()->cellAtIndex(0) : nullptr;
        engine::Node* button = row ? row->getChildByTag(MagicListTableViewCell::kPurchaseButtonTag) : nullptr;
        if (!button || button->getChildren().empty()) return;
        // The position is taken from the laid-out node, so the tap follows the button on any
        // screen size.
        engine::Vec2 pixel = LayoutInspector::tapPixelOf(button->getChildren().front().get());
        auto& touches = engine::Director::instance().touchDispatcher();
        // Touch 1 begins and ends on the same pixel, a tap without movement. It must be ended
        // here, or the dispatcher would still hold a finger down for the steps that follow.
        touches.touchBegan(1, pixel);
        touches.touchEnded(1, pixel);
    });
}

ScreenStep message(int number) {
    return ScreenStep::run([number](RootScene& root) { root.onDialogMsg(number); });
}
// A tutorial shown as the game shows it the first time (the save has seen them all).
ScreenStep tutorial(int number) {
    return ScreenStep::run([number](RootScene& root) {
        // The played save has set this flag to 1, so it is cleared before the event is raised; the
        // other tutorials stay seen.
        setInt(SettingsKeys::numbered(SettingsKeys::kTutorial, number), 0);
        root.onTutorialEvent(number);
    });
}

// The screen each message of the tutorial master appears over (scene
// numbers as the tab bar's), and each text tutorial's.
struct Appearance {
    int number;
    int scene;
};
// A row here becomes a state of its own, named after the number. Message 34 is left out and added
// by hand, over the field and over the info scene.
constexpr Appearance kMessages[] = {
    {6, 1},  {7, 0},  {11, 0}, {13, 0}, {14, 1}, {15, 1}, {16, 1}, {17, 1}, {18, 1}, {19, 2}, {20, 1},
    {22, 1}, {23, 2}, {24, 0}, {25, 0}, {26, 0}, {28, 2}, {29, 2}, {30, 2}, {31, 2}, {32, 1}, {33, 3},
    {35, 3}, {36, 0}, {37, 0}, {38, 2}, {39, 0}, {40, 2}, {41, 2}, {42, 2}, {43, 3}, {44, 2}, {45, 2},
    {46, 0},
};
// Holds only tutorials that need nothing but a scene change first. Numbers 8 and 10 need further
// steps, an opened strip and a wait, and are added singly below.
constexpr Appearance kTextTutorials[] = {{2, 0}, {3, 0}, {4, 1}, {5, 1}, {9, 0}, {12, 2}, {27, 1}};

std::vector<ScreenState> buildStates() {
    using S = ScreenStep;
    std::vector<ScreenState> states;
    // The list keeps the order of these calls. A null save becomes an empty function, which stands
    // for a fresh install.
    auto add = [&](std::string name, std::function<void()> save, std::vector<ScreenStep> steps) {
        states.push_back({std::move(name), std::move(save), std::move(steps)});
    };

    // --- the first start: the opening tutorial over the first card draw
    add("first-start-tutorial", nullptr, {});
    // The first-run states share one path and differ in how far they follow it: a wait of 100
    // after execButton stops during the picking, 600 reaches the choice, and one more tap asks for
    // confirmation.
    add("first-card-draw-picking", nullptr, {S::tap("DialogTutorialView|Menu#10025"), S::wait(400),
                                              S::tap("execButton"), S::wait(100)});
    add("first-card-choice", nullptr, {S::tap("DialogTutorialView|Menu#10025"), S::wait(400),
                                       S::tap("execButton"), S::wait(600)});
    add("first-card-keep-confirm", nullptr, {S::tap("DialogTutorialView|Menu#10025"), S::wait(400),
                                             S::tap("execButton"), S::wait(600), S::tap("cardView|Menu#10028")});

    // --- the field
    add("field", [] { midGame(); setHuntTargets(14, 1); }, {});
    add("field-square-card", [] { midGame(); setCard(23, 3, 0); setHuntTargets(14, 2); }, {});
    add("field-sr-square-card", [] { midGame(); setCard(29, 4, 0); setHuntTargets(14, 3); }, {});
    // The boost began ten seconds before kNow and is still running, whereas shareWaitSave puts it
    // ten minutes back, when it is over.
    add("field-share-boost", [] {
        midGame();
        setHuntTargets(14, 4);
        setText(SettingsKeys::kBoostTime, nowText(10));
    }, {});
    add("field-share-wait", shareWaitSave, {});
    // A system message (a network error) over the field.
    add("field-message-dialog", [] { midGame(); setHuntTargets(14, 2); }, {message(34)});
    // No plates in stock and the last feed an hour ago. The refill state below also has none, but
    // keeps the feed date at kNow, so no time has passed there.
    add("field-plates", [] {
        midGame();
        setInt(SettingsKeys::kCurrentPlateNum, 0);
        setText(SettingsKeys::kLastProductFeedDate, nowText(3600));
    }, {});
    add("field-product-strip", [] { midGame(); setHuntTargets(14, 1); }, {S::tap("feedButton")});
    add("field-product-strip-end", [] { playedSave(30, 30, 30); }, {S::tap("feedButton"), S::listToEnd()});
    add("field-cd-refill-confirm", [] { midGame(); setInt(SettingsKeys::kCurrentPlateNum, 0); },
        {S::tap("feedButton"), S::tap("ProductsSideTableView|Menu#10026")});

    // --- creation
    add("creation", midGame, {scene(1)});
    add("creation-hint-list", midGame, {scene(1), S::tap("hintButton")});
    add("creation-hint-list-end", [] { playedSave(30, 10, 5); }, {scene(1), S::tap("hintButton"), S::listToEnd()});
    add("creation-hint-list-four-materials", [] { playedSave(30, 30, 0); }, {scene(1), S::tap("hintButton")});

    // A composition of three, three, none and three (no such recipe): the
    // failed picture, then the scene after it.
    auto failedComposition = [] {
        // Sends the creation scene nine events, three each for types 1, 2 and 4, well within the
        // 80 of each in stock. The scene is fetched anew for each event, and the step does nothing
        // without one, so scene(1) has to come before it.
        return ScreenStep::run([](RootScene& root) {
            for (int type = 1; type <= 4; ++type)
                for (int i = 0; i < (type == 3 ? 0 : 3); ++i)
                    if (BaseScene* creation = root.getCurrentScene())
                        creation->eventFromView("onIncMaterial", Value(type));
        });
    };
    add("creation-failed", midGame, {scene(1), failedComposition(), S::tap("createButton"), S::wait(90)});
    add("creation-after-failure", midGame, {scene(1), failedComposition(), S::tap("createButton"), S::wait(200)});

    // --- the card draw of a later evolution
    add("evolution", midGame, {scene(7), S::wait(400)});
    add("evolution-gacha-confirm", midGame, {scene(7), S::wait(400), S::tap("gachaButton0")});
    add("evolution-gacha-top-confirm", midGame, {scene(7), S::wait(400), S::tap("gachaButton2")});
    add("evolution-card-choice", midGame, {scene(7), S::wait(400), S::tap("execButton"), S::wait(700)});
    add("evolution-card-keep-confirm", midGame,
        {scene(7), S::wait(400), S::tap("execButton"), S::wait(700), S::tap("cardView|Menu#10028")});

    // --- the shop
    add("shop", midGame, {scene(2)});
    add("shop-level-up", midGame, {scene(2), S::tap("button1")});
    // The heart count of 60000 is overwritten with 10, so that the tap meets a price it cannot
    // pay.
    add("shop-level-up-too-few-hearts", [] { midGame(); setInt(SettingsKeys::kCurrentMoney, 10); },
        {scene(2), S::tap("button2")});
    // Only archive 3 is raised, from 3 to 10, and button3 is the one tapped; the other archives
    // keep level 3.
    add("shop-level-up-at-maximum", [] { midGame(); setInt(SettingsKeys::numbered(SettingsKeys::kArchive, 3), 10); },
        {scene(2), S::tap("button3")});
    add("shop-heart-dialog", midGame, {scene(2), S::tap("heartButton")});
    add("shop-heart-confirm", midGame, {scene(2), S::tap("heartButton"), S::tap("offerButton1")});
    add("shop-material-dialog", midGame, {scene(2), S::tap("mateiralButton")});
    add("shop-material-heart-confirm", midGame, {scene(2), S::tap("mateiralButton"), S::tap("PurchaseMaterialView|offerButton1#10031")});
    add("shop-material-dia-confirm", midGame, {scene(2), S::tap("mateiralButton"), S::tap("PurchaseMaterialView|offerButton4#10044")});
    add("shop-dia-store", midGame, {scene(2), storePrices(), S::tap("diaButton")});
    add("shop-dia-confirm", midGame, {scene(2), storePrices(), S::tap("diaButton"), S::tap("offerButton6")});
    add("shop-score-book", midGame, {scene(2), S::tap("bookButton")});
    add("shop-score-book-end", [] { playedSave(30, 3, 3); }, {scene(2), S::tap("bookButton"), S::listToEnd()});
    add("shop-special-item-confirm", midGame, {scene(2), S::tap("specialButton")});
    add("shop-share-wait", shareWaitSave, {scene(2)});
    add("shop-all-scores-confirm", midGame, {scene(2), S::tap("bookButton"), tapFirstBookRow()});

    // --- info
    add("info", midGame, {scene(3)});
    add("info-card-dictionary", midGame, {scene(3), S::tap("infoButtons|MenuItemSprite#1")});
    add("info-card-dictionary-last-page", midGame,
        {scene(3), S::tap("infoButtons|MenuItemSprite#1"), S::tap("forwardArrow"), S::tap("forwardArrow"),
         S::tap("forwardArrow")});
    add("info-product-dictionary", midGame, {scene(3), S::tap("infoButtons|MenuItemSprite#2")});
    add("info-product-detail", midGame, {scene(3), S::tap("infoButtons|MenuItemSprite#2"), S::tap("slotButton0")});
    add("info-card-detail", midGame, {scene(3), S::tap("infoButtons|MenuItemSprite#1"), S::tap("slotButton0")});
    add("info-card-detail-share-wait", shareWaitSave,
        {scene(3), S::tap("infoButtons|MenuItemSprite#1"), S::tap("slotButton0")});
    add("info-clear-code", [] {
        midGame();
        setAllCards();
        setText(SettingsKeys::kClearCode, "VELUNE-2026-ABCDEFGHJKLMNP");
    }, {scene(3)});
    // The longest code the answer may give: 64 bytes, the widest letters.
    add("info-clear-code-longest", [] {
        midGame();
        setAllCards();
        setText(SettingsKeys::kClearCode, std::string(64, 'W'));
    }, {scene(3)});
    // Fills the same 64 bytes with wide characters: 21 of 3 bytes in UTF-8 make 63, and the "W"
    // adds the last one. A 22nd such character would make 66.
    add("info-clear-code-longest-japanese", [] {
        midGame();
        setAllCards();
        std::string code;
        for (int i = 0; i < 21; ++i) code += "鍵";  // 63 bytes
        setText(SettingsKeys::kClearCode, code + "W");
    }, {scene(3)});
    add("info-message-34", midGame, {scene(3), message(34)});
    // The clear prize asked for with the event server out of reach.
    // --- every message and text tutorial over the screen it appears on
    for (const Appearance& m : kMessages)
        add("message-" + std::to_string(m.number), midGame, {scene(m.scene), message(m.number), S::wait(30)});
    for (const Appearance& t : kTextTutorials)
        add("tutorial-" + std::to_string(t.number), midGame, {scene(t.scene), tutorial(t.number), S::wait(30)});
    // The product strip's tutorial, over the strip; the card draw's, over the draw.
    add("tutorial-8", midGame, {S::tap("feedButton"), tutorial(8), S::wait(30)});
    add("tutorial-10", midGame, {scene(7), S::wait(400), tutorial(10), S::wait(30)});
    // All cards are obtained, but no clear code is saved, unlike in the states above, so the prize
    // still has to be asked for with the button.
    add("info-clear-code-failed", [] {
        midGame();
        setAllCards();
        setInt(SettingsKeys::numbered(SettingsKeys::kTutorial, 33), 1);
    }, {scene(3), S::tap("clearPrizeButton"), S::wait(30)});
    return states;
}

}  // namespace

const std::vector<ScreenState>& ScreenStateCatalogue::all() {
    // Built on the first call and kept until the program ends, so references to the states stay
    // valid.
    static const std::vector<ScreenState> states = buildStates();
    return states;
}

const std::vector<engine::Size>& ScreenStateCatalogue::screenSizes() {
    // Portrait sizes in pixels, chosen by their different shapes: brought to a width of 640, their
    // heights are about 960, 1138, 1387, 853 and 1422, so the fourth is the shortest and the last
    // the tallest.
    static const std::vector<engine::Size> sizes = {{640, 960},  {720, 1280}, {1080, 2340},
                                                           {768, 1024}, {1440, 3200}};
    return sizes;
}
