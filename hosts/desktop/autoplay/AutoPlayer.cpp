#include "hosts/desktop/autoplay/AutoPlayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {

// Frames to let an answer, a fade or a scene change show before reading again.
constexpr int kSettle = 12;
// The field makes a plate and a target of each material once more than ten
// seconds have passed, and after a longer wait at most two targets of each
// material at once: waiting 22 s yields what two 11 s turns would.
constexpr std::int64_t kFieldWaitSeconds = 22;
constexpr std::int64_t kBoostedWaitSeconds = 12;
// Frames a new target takes to fade in before a touch can pick it.
constexpr int kTargetsReady = 14;
// Decisions without a field wait before the player backs out of whatever holds it.
constexpr std::int64_t kFramesOffTheClock = 400;
// The share button's wait after a post.
constexpr std::int64_t kShareWaitSeconds = 3600;
// The field makes a plate every 11 s: a refill of eight plates saves this much.
constexpr int kRefillPlates = 8;

// Material pictures name the material type 1..4.
int materialTypeOf(const std::string& picture) {
    static const char* const kNames[] = {"material_mic.png", "material_git.png", "material_drum.png",
                                         "material_base.png"};
    for (int t = 0; t < 4; ++t) {
        const std::size_t n = std::strlen(kNames[t]);
        if (picture.size() >= n && picture.compare(picture.size() - n, n, kNames[t]) == 0) return t + 1;
    }
    return 0;
}

// The first whole number in a text ("x 3", "No.12", "LV4", "1500必要"), or -1.
long firstNumber(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] >= '0' && text[i] <= '9') return std::strtol(text.c_str() + i, nullptr, 10);
    return -1;
}

bool isWholeNumber(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool endsWith(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

engine::Rect grown(const engine::Rect& r, float dx, float dy) {
    return {r.origin.x - dx, r.origin.y - dy, r.size.width + 2 * dx, r.size.height + 2 * dy};
}

float centreY(const ScreenItem* item) { return item->box.origin.y + item->box.size.height / 2; }
float centreX(const ScreenItem* item) { return item->box.origin.x + item->box.size.width / 2; }

// Rarity of a card picture "Images/characters/<class>/...": 1 n .. 4 sr.
int rarityOf(const std::string& picture) {
    static const char* const kClasses[] = {"/n/", "/hn/", "/r/", "/sr/"};
    for (int c = 3; c >= 0; --c)
        if (picture.find(kClasses[c]) != std::string::npos) return c + 1;
    return 0;
}

}  // namespace

AutoPlayer::AutoPlayer(Settings settings, ScriptActions& actions)
    : settings_(settings), actions_(actions), diaBudget_(settings.spendDia) {
    startClock_ = engine::Clock::instance().now();
    trace_ = std::getenv("VELUNE_AUTOPLAY_TRACE") != nullptr;
    lastProgress_ = 0;
}

std::int64_t AutoPlayer::gameSeconds() const { return engine::Clock::instance().now() - startClock_; }

void AutoPlayer::beforeFrame() {
    if (finished()) return;
    if (!steps_.empty()) {
        const Step step = steps_.front();
        steps_.pop_front();
        const engine::Vec2 pixel = engine::Director::instance().convertToUI(step.point);
        switch (step.type) {
            case Step::Type::Began: actions_.touchBegan(pixel); break;
            case Step::Type::Moved: actions_.touchMoved(pixel); break;
            case Step::Type::Ended: actions_.touchEnded(pixel); break;
            case Step::Type::Wait: break;
            case Step::Type::Away:
                actions_.enterBackground();
                actions_.enterForeground();
                break;
        }
        return;
    }
    journal_.setGameSeconds(gameSeconds());
    if (gameSeconds() - lastProgress_ > settings_.stallSeconds) {
        stop("no progress for " + std::to_string(settings_.stallSeconds) + " s of game clock", false);
        return;
    }
    if (++framesWithoutProgress_ > settings_.stuckDecisions) {
        engine::log("autoplay: the screen when it got stuck:\n%s", ScreenSnapshot::take().describe().c_str());
        stop("stuck: nothing changed for " + std::to_string(settings_.stuckDecisions) + " decisions", false);
        return;
    }
    const ScreenSnapshot screen = ScreenSnapshot::take();
    if (trace_) engine::log("autoplay: screen at %lld s:\n%s", static_cast<long long>(gameSeconds()), screen.describe().c_str());
    screen_ = &screen;
    if (++framesOffTheClock_ > kFramesOffTheClock) {
        unstick(screen);
    } else {
        decide(screen);
    }
    screen_ = nullptr;
}

void AutoPlayer::tap(const ScreenItem& item, int settleFrames) {
    // The visible part no other button covers (a control may be drawn partly
    // off the screen or under another).
    const std::optional<engine::Vec2> free = screen_ ? screen_->freePoint(item) : std::nullopt;
    tapAt(free ? *free : item.tapPoint(), settleFrames);
}

void AutoPlayer::tapAt(engine::Vec2 point, int settleFrames) {
    steps_.push_back({Step::Type::Began, point});
    steps_.push_back({Step::Type::Ended, point});
    wait(settleFrames);
}

void AutoPlayer::wait(int frames) {
    for (int i = 0; i < frames; ++i) steps_.push_back({Step::Type::Wait, {}});
}

void AutoPlayer::letTimePass(std::int64_t seconds) {
    actions_.advanceClock(seconds);
    framesOffTheClock_ = 0;
    wait(kTargetsReady);
}

void AutoPlayer::progress() {
    lastProgress_ = gameSeconds();
    framesWithoutProgress_ = 0;
    journal_.setGameSeconds(gameSeconds());
    journal_.sample();
}

void AutoPlayer::stop(std::string reason, bool succeeded) {
    stopReason_ = std::move(reason);
    succeeded_ = succeeded;
    journal_.setGameSeconds(gameSeconds());
    journal_.sample();
    engine::log("autoplay: stopped at level %d after %lld s of game clock: %s", level_,
                static_cast<long long>(gameSeconds()), stopReason_.c_str());
}

// Something keeps the player off the field (a view it does not read right):
// it says what it sees, closes the top view or goes to the field, and forgets
// the errand.
void AutoPlayer::unstick(const ScreenSnapshot& screen) {
    engine::log("autoplay: no field wait for a while; backing out of this screen:\n%s", screen.describe().c_str());
    framesOffTheClock_ = 0;
    errand_ = Errand::None;
    shopType_ = 0;
    composing_ = 0;
    hintListRead_ = false;
    const ScreenItem* top = nullptr;
    for (const char* picture : {"tape_button_close.png", "tape_button_no.png", "tape_button_cancel.png",
                                "farm_feed_cancel.png", "tape_button_ok.png"})
        if (const ScreenItem* button = screen.button(picture); button && (!top || button->depth > top->depth))
            top = button;
    if (top) {
        tap(*top, kSettle);
    } else {
        goToTab(screen, "func_chara.png");
    }
}

void AutoPlayer::readCounters(const ScreenSnapshot& screen) {
    auto valueIn = [&](const char* window) -> std::int64_t {
        const ScreenItem* box = screen.first(Kind::Picture, window);
        if (!box) return -1;
        for (const ScreenItem* text : screen.textsInside(box->box))
            if (isWholeNumber(text->content)) return std::strtoll(text->content.c_str(), nullptr, 10);
        return -1;
    };
    if (const std::int64_t h = valueIn("money_window.png"); h >= 0) {
        if (h != hearts_) progress();
        hearts_ = h;
        journal_.seeHearts(h);
    }
    if (const std::int64_t d = valueIn("money_window2.png"); d >= 0) {
        dia_ = d;
        journal_.seeDia(d);
    }
}

AutoPlayer::Screen AutoPlayer::whichScreen(const ScreenSnapshot& screen) const {
    if (screen.has(Kind::Picture, "shopping_bg.jpg")) return Screen::Shop;
    if (screen.has(Kind::Button, "exec_cooking_button.png")) return Screen::Creation;
    if (screen.has(Kind::Button, "farm_feed_button.png")) return Screen::Field;
    if (screen.has(Kind::Picture, "info_title.png")) return Screen::Info;
    if (screen.has(Kind::Picture, "info_bg.jpg")) return Screen::Evolution;
    return Screen::Unknown;
}

void AutoPlayer::decide(const ScreenSnapshot& screen) {
    readCounters(screen);
    readExpBar(screen);
    if (handleDialog(screen)) return;
    const Screen where = whichScreen(screen);
    if (where != Screen::Field) {
        // Targets come back in other places when the field is built again.
        unreachable_.clear();
        lastStroke_.clear();
    }
    switch (where) {
        case Screen::Evolution: playEvolution(screen); return;
        case Screen::Field: playField(screen); return;
        case Screen::Creation: playCreation(screen); return;
        case Screen::Shop: playShop(screen); return;
        case Screen::Info: playInfo(screen); return;
        case Screen::Unknown: wait(kSettle); return;
    }
}

// Messages and tutorials: a single OK closes them; a yes/no question the
// player did not ask for is answered no. The views the player opens on
// purpose are handled by their screens.
bool AutoPlayer::handleDialog(const ScreenSnapshot& screen) {
    const ScreenItem* ok = screen.button("tape_button_ok.png");
    const ScreenItem* no = screen.button("tape_button_no.png");
    if (screen.has(Kind::Picture, "obj_detail_window.png") && ok && no) return false;  // the card choice
    if (errand_ == Errand::Shop && shopType_ != 0) return false;  // the level dialog
    if (ok && !no) {
        refillAsked_ = false;
        tap(*ok);
        return true;
    }
    if (!(ok && no)) questionLooks_ = 0;
    if (ok && no) {
        // A question shows its lines one after another: read it once they are there.
        if (questionLooks_++ < 2) {
            wait(kSettle);
            return true;
        }
        questionLooks_ = 0;
        // The review prompt: yes, then the review page opens and the player
        // comes back to the game from it.
        if (!screen.textsContaining("レビュー").empty()) {
            engine::log("autoplay: answering the review prompt yes");
            journal_.answerReview();
            tap(*ok);
            steps_.push_back({Step::Type::Away, {}});
            wait(kSettle);
            progress();
            return true;
        }
        if (refillAsked_ && !screen.textsContaining("CDを回復").empty()) {
            engine::log("autoplay: refilling the plates for a dia at level %d", level_);
            refillAsked_ = false;
            --diaBudget_;
            refillLevel_ = level_;
            journal_.addRefill();
            tap(*ok);
            progress();
            return true;
        }
        refillAsked_ = false;
        tap(*no);
        return true;
    }
    // A text tutorial (no buttons) in a band across the screen: a touch anywhere turns its page.
    if (const ScreenItem* band = screen.first(Kind::Picture, "common_window_line.png")) {
        tapAt({band->box.origin.x + band->box.size.width / 2, screen.windowSize().height / 2}, kSettle + 5);
        return true;
    }
    return false;
}

void AutoPlayer::playEvolution(const ScreenSnapshot& screen) {
    if (screen.has(Kind::Picture, "money_window.png")) evolutionShowsCounters_ = true;
    // The new card's detail: close it to go back to the field.
    if (const ScreenItem* close = screen.button("tape_button_close.png")) {
        tap(*close, 30);
        return;
    }
    // The confirmation of the card chosen.
    if (screen.has(Kind::Picture, "obj_detail_window.png")) {
        if (const ScreenItem* ok = screen.button("tape_button_ok.png"); ok && cardPicked_) {
            cardPicked_ = false;
            // The very first card comes without gachas or counters: level 0 to 1.
            if (level_ < 0 && !evolutionShowsCounters_) level_ = 0;
            evolutionShowsCounters_ = false;
            if (level_ >= 0) ++level_;
            lastEvolutionLevel_ = level_;
            if (level_ >= 0) journal_.reachLevel(level_);
            // The confirmation notes a card that is not in the collection yet
            // (the "new" mark over the turned cards may stand off a landscape face).
            pickedIsNew_ = !screen.textsContaining("未登録").empty();
            if (cardsOwned_ >= 0 && pickedIsNew_) ++cardsOwned_;
            if (pickedIsNew_) newCardUnread_ = true;
            journal_.setCardsOwned(cardsOwned_ >= 0 ? cardsOwned_ : static_cast<int>(cardsKept_.size()));
            levelRead_ = level_ >= 0;
            engine::log("autoplay: level %d at %lld s, %d cards kept", level_,
                        static_cast<long long>(gameSeconds()), static_cast<int>(cardsKept_.size()));
            gachaChosen_ = false;
            dictionaryRead_ = false;
            progress();
            tap(*ok, 30);
            return;
        }
    }
    // The gacha confirmation: pay with hearts when the button takes them.
    const auto pays = screen.find(Kind::Button, "evolve_gacha_button4.png");
    if (!pays.empty()) {
        const ScreenItem* byHearts = *std::max_element(pays.begin(), pays.end(), [](auto* a, auto* b) {
            return centreY(a) < centreY(b);
        });
        if (byHearts->enabled) {
            engine::log("autoplay: paying the %s gacha with hearts", gachaPaying_ == 2 ? "advanced" : "normal");
            journal_.addGacha(gachaPaying_ == 2);
            tap(*byHearts, 30);
            progress();
        } else if (const ScreenItem* cancel = screen.button("tape_button_cancel.png")) {
            tap(*cancel);
        }
        gachaChosen_ = true;
        return;
    }
    // Three cards turned over: keep the rarest one not kept before.
    const auto selects = screen.find(Kind::Button, "tape_button_select.png");
    if (!selects.empty()) {
        const ScreenItem* best = nullptr;
        std::string bestPicture;
        int bestScore = -1;
        for (const ScreenItem* select : selects) {
            if (!select->enabled || select->alpha < 0.9f) continue;
            // The card's face lies above its select button.
            const ScreenItem* face = nullptr;
            for (const ScreenItem* picture : screen.find(Kind::Picture, ".png")) {
                if (picture->content.find("Images/characters/") == std::string::npos) continue;
                if (std::abs(centreX(picture) - centreX(select)) > picture->box.size.width / 2 + 60) continue;
                if (!face || std::abs(centreX(picture) - centreX(select)) < std::abs(centreX(face) - centreX(select)))
                    face = picture;
            }
            const std::string picture = face ? face->content : std::string();
            // A card not in the collection yet wears the "new" mark.
            bool isNew = false;
            for (const ScreenItem* mark : screen.find(Kind::Picture, "evolve_not_registered_icon.png"))
                if (face && face->box.containsPoint(mark->tapPoint())) isNew = true;
            const int score = (isNew ? 20 : 0) + (cardsKept_.count(picture) ? 0 : 10) + rarityOf(picture);
            if (score > bestScore) {
                bestScore = score;
                best = select;
                bestPicture = picture;
                pickedIsNew_ = isNew;
            }
        }
        if (best) {
            cardPicked_ = true;
            if (!bestPicture.empty()) cardsKept_.insert(bestPicture);
            tap(*best, 30);
            return;
        }
        wait(kSettle);
        return;
    }
    // Before the draw: the best gacha the hearts pay for while a reserve for
    // the next score and level stays, once, then decide.
    const ScreenItem* fix = screen.button("evolve_gacha_button_fix.png");
    if (fix && fix->alpha > 0.9f) {
        if (!gachaChosen_) {
            gachaChosen_ = true;
            gachaPaying_ = hearts_ >= 100000 + kGachaReserve ? 2 : hearts_ >= 15000 + kGachaReserve ? 1 : 0;
            const char* gacha = gachaPaying_ == 2   ? "evolve_gacha_button2.png"
                                : gachaPaying_ == 1 ? "evolve_gacha_button1.png"
                                                    : nullptr;
            if (gacha) {
                if (const ScreenItem* button = screen.button(gacha); button && button->alpha > 0.9f) {
                    tap(*button, 30);
                    return;
                }
            }
        }
        tap(*fix, 30);
        return;
    }
    wait(kSettle);
}

void AutoPlayer::readMaterialIcons(const ScreenSnapshot& screen) {
    // Stocks are read where the icons stand alone (the field, the shop): in the
    // creation scene the score list's and a song's icons lie over the rows'
    // amounts, which are no stocks.
    const Screen where = whichScreen(screen);
    const bool stocksShown = where == Screen::Field || where == Screen::Shop;
    const float unit = screen.windowSize().width / 320;
    for (const ScreenItem* icon : screen.find(Kind::Picture, ".png")) {
        const int type = materialTypeOf(icon->content);
        if (type == 0 || icon->box.size.width > 40 * unit) continue;
        // Its count is the number drawn nearest to it; its level the "LV" text.
        const engine::Rect near = grown(icon->box, 20 * unit, 20 * unit);
        // (the nearest: the neighbouring icon's count may lie within reach too).
        const ScreenItem* count = nullptr;
        auto distance = [&](const ScreenItem* text) {
            return std::abs(centreX(text) - centreX(icon)) + std::abs(centreY(text) - centreY(icon));
        };
        for (const ScreenItem* text : screen.textsInside(near)) {
            if (text->content.rfind("LV", 0) == 0) {
                materialLevel_[type - 1] = static_cast<int>(firstNumber(text->content));
            } else if (isWholeNumber(text->content) && (!count || distance(text) < distance(count))) {
                count = text;
            }
        }
        if (count && stocksShown) {
            const int value = std::atoi(count->content.c_str());
            if (value != stock_[type - 1]) progress();
            stock_[type - 1] = value;
        }
    }
    // The creation scene names each row's level ("LV3") on its material icon.
    for (const ScreenItem* text : screen.textsContaining("LV")) {
        if (text->content.rfind("LV", 0) != 0) continue;
        const ScreenItem* nearest = nullptr;
        for (const ScreenItem* icon : screen.find(Kind::Picture, ".png")) {
            // The label stands over the icon's upper part.
            if (materialTypeOf(icon->content) == 0 || !icon->box.containsPoint(text->tapPoint())) continue;
            if (!nearest || std::abs(centreY(icon) - centreY(text)) < std::abs(centreY(nearest) - centreY(text)))
                nearest = icon;
        }
        if (nearest) materialLevel_[materialTypeOf(nearest->content) - 1] = static_cast<int>(firstNumber(text->content));
    }
    journal_.setMaterials(stock_, materialLevel_);
}

// The field's experience bar shows what the card still needs: it falls by a
// meal's experience when a plate is eaten, and only then.
void AutoPlayer::readExpBar(const ScreenSnapshot& screen) {
    const ScreenItem* bar = screen.first(Kind::Picture, "bar_window.png");
    if (!bar) return;
    for (const ScreenItem* text : screen.textsInside(bar->box)) {
        if (!isWholeNumber(text->content)) continue;
        const int left = std::atoi(text->content.c_str());
        if (expLeftLevel_ == level_ && expLeft_ >= 0 && left < expLeft_) {
            journal_.addMeal();
            progress();
        }
        expLeft_ = left;
        expLeftLevel_ = level_;
        return;
    }
}

// The newest song composed: the one the player feeds (a later song is worth more).
const AutoPlayer::Amounts* AutoPlayer::bestComposedRecipe() const {
    for (auto it = composed_.rbegin(); it != composed_.rend(); ++it)
        if (auto found = knownRecipes_.find(*it); found != knownRecipes_.end()) return &found->second;
    return nullptr;
}

// A visitor's material whose stock would not last eight meals of the best
// song and whose level can still rise (0: none); the lowest stock for its
// need goes first. A player who stays on the field gets each material as
// fast as plates (a level's units every round) and a recipe never needs more
// than the level: its materials never run short.
int AutoPlayer::shortMaterial() const {
    const Amounts* best = bestComposedRecipe();
    if (!best || !settings_.visitMinutes) return 0;
    int type = 0;
    double worst = 1;
    for (int t = 0; t < 4; ++t) {
        if ((*best)[t] == 0 || materialLevel_[t] == 0 || materialLevel_[t] >= 10) continue;
        const double share = static_cast<double>(stock_[t]) / (kRefillPlates * (*best)[t]);
        if (share < worst) {
            worst = share;
            type = t + 1;
        }
    }
    return type;
}

// A dia buys a refill of the plates when every plate is eaten, the stocks
// last eight more meals of the best song, and the level is one of the last
// levels the dia are spread over (one refill a level).
bool AutoPlayer::wantsRefill(int plates) const {
    if (diaBudget_ <= 0 || dia_ < 1 || plates > 0 || level_ < 1 || refillLevel_ == level_) return false;
    const int target = settings_.untilLevel.value_or(kDefaultTargetLevel);
    if (level_ < target - settings_.spendDia) return false;
    const Amounts* best = bestComposedRecipe();
    if (!best) return false;
    for (int t = 0; t < 4; ++t)
        if (stock_[t] < kRefillPlates * (*best)[t]) return false;
    return true;
}

// Nothing to do on the field: let the field's timers run. A visitor stays a
// minute, then leaves the game until its next visit.
void AutoPlayer::waitOnTheField() {
    // During the share boost two turns of the field's timers take 12 s.
    const bool boosted = screen_ && screen_->has(Kind::Picture, "share_boost_running_icon.png");
    const std::int64_t step = boosted ? kBoostedWaitSeconds : kFieldWaitSeconds;
    if (!settings_.visitMinutes) {
        letTimePass(step);
        return;
    }
    const std::int64_t stayed = gameSeconds() - visitStart_;
    if (stayed < kVisitStaySeconds) {
        letTimePass(std::min(step, std::max<std::int64_t>(step / 2, kVisitStaySeconds - stayed)));
        return;
    }
    const std::int64_t away = std::max<std::int64_t>(1, std::int64_t{*settings_.visitMinutes} * 60 - stayed);
    actions_.enterBackground();
    letTimePass(away);
    actions_.enterForeground();
    visitStart_ = gameSeconds();
    journal_.addVisit();
}

void AutoPlayer::goToTab(const ScreenSnapshot& screen, const char* picture) {
    if (const ScreenItem* tab = screen.button(picture)) {
        tap(*tab, 20);
    } else {
        wait(kSettle);
    }
}

// What to do off the field next: read the level once, compose when a score
// is new or affordable, buy levels when the hearts have grown.
void AutoPlayer::chooseErrand() {
    errand_ = Errand::None;
    // The collection is read again whenever a card new to it was kept, the
    // song dictionary whenever a song was composed.
    if (!levelRead_ || cardsOwned_ < 0 || newCardUnread_ || songsUnread_) {
        errand_ = Errand::Info;
        return;
    }
    bool composable = false;
    neededType_ = 0;
    for (const auto& [number, amounts] : recipes_) {
        bool ok = true;
        for (int t = 0; t < 4; ++t) {
            ok = ok && amounts[t] <= stock_[t];
            if (materialLevel_[t] != 0 && amounts[t] > materialLevel_[t]) {
                ok = false;
                neededType_ = t + 1;  // the recipe waits for this material's level
            }
        }
        composable = composable || ok;
    }
    bool scoreAffordable = false;
    for (const auto& [number, price] : scorePrices_) scoreAffordable = scoreAffordable || price <= hearts_;
    if (levelAtLastCreation_ != level_ || composable || (scoreAffordable && hearts_ != heartsAtLastCreation_)) {
        errand_ = Errand::Creation;
        return;
    }
    // Levels are bought when a recipe waits for one or a stock runs short,
    // so that the hearts left over can pay for a gacha.
    if (shortMaterial() != 0 && hearts_ >= heartsAtLastShop_ + 200) errand_ = Errand::Shop;
    if (neededType_ != 0 && hearts_ != heartsAtLastShop_) errand_ = Errand::Shop;
    // The share button is ready again an hour after the last post.
    if (level_ >= 1 && gameSeconds() - lastPost_ > kShareWaitSeconds) errand_ = Errand::Shop;
}

void AutoPlayer::playField(const ScreenSnapshot& screen) {
    readMaterialIcons(screen);
    if (screen.button("farm_feed_cancel.png")) {
        if (!feedFromStrip(screen)) {
            // Nothing more to feed: the field as it is now needs no second look.
            stockAtLastFeed_ = stock_;
            platesAtLastFeed_ = static_cast<int>(screen.find(Kind::Picture, "feed_plate.png").size());
            tap(*screen.button("farm_feed_cancel.png"), 14);
        }
        return;
    }
    if (level_ >= 0 && level_ != lastEvolutionLevel_) lastEvolutionLevel_ = level_;
    // Stop rules, checked on the field where everything has settled and
    // once the dictionaries are read since the last card and song.
    const bool counted = !newCardUnread_ && !songsUnread_;
    const int target = settings_.untilLevel.value_or(kDefaultTargetLevel);
    if (counted && level_ >= target && (settings_.untilLevel || completion_ >= 100)) {
        stop(settings_.untilLevel ? "reached level " + std::to_string(level_)
                                  : "reached level " + std::to_string(level_) + " with a full collection",
             true);
        return;
    }
    if (counted && !settings_.untilLevel && completion_ >= 100 && level_ >= target) {
        stop("full collection", true);
        return;
    }

    // Collect every material target: the big material pictures.
    const float unit = screen.windowSize().width / 320;
    std::vector<engine::Vec2> targets;
    for (const ScreenItem* picture : screen.find(Kind::Picture, ".png")) {
        if (materialTypeOf(picture->content) == 0 || picture->box.size.width < 40 * unit) continue;
        if (picture->alpha < 0.9f) continue;
        const std::optional<engine::Vec2> free = screen.freePoint(*picture);
        if (!free) continue;  // wholly under a button: out of reach
        const engine::Vec2 p = *free;
        auto near = [&](engine::Vec2 q) { return std::abs(q.x - p.x) < 16 * unit && std::abs(q.y - p.y) < 16 * unit; };
        // A target still there after a stroke over it cannot be picked at
        // its visible part (the button covers the part that counts).
        if (std::any_of(lastStroke_.begin(), lastStroke_.end(), near) && !std::any_of(unreachable_.begin(), unreachable_.end(), near)) {
            engine::log("autoplay: a material target at %.0f,%.0f cannot be picked where it shows", p.x, p.y);
            unreachable_.push_back(p);
        }
        if (std::any_of(unreachable_.begin(), unreachable_.end(), near)) continue;
        const bool seen = std::any_of(targets.begin(), targets.end(), [&](engine::Vec2 q) {
            return std::abs(q.x - p.x) < 12 * unit && std::abs(q.y - p.y) < 12 * unit;
        });
        if (!seen) targets.push_back(p);
    }
    lastStroke_ = targets;
    if (!targets.empty()) {
        // One stroke through them all, as a player sweeps a finger over the field.
        steps_.push_back({Step::Type::Began, targets.front()});
        for (std::size_t i = 1; i < targets.size(); ++i) steps_.push_back({Step::Type::Moved, targets[i]});
        steps_.push_back({Step::Type::Ended, targets.back()});
        wait(6);  // a picked target's units count a frame after it starts to rise
        return;
    }

    const int plates = static_cast<int>(screen.find(Kind::Picture, "feed_plate.png").size());
    // Look at the songs again when something changed since the last look, or
    // after a field wait in any case (a look that fed nothing may be wrong later).
    const bool worthALook = stock_ != stockAtLastFeed_ || plates != platesAtLastFeed_ ||
                            gameSeconds() - lastStripLook_ >= kFieldWaitSeconds;
    if (plates > 0 && worthALook) {
        stockAtLastFeed_ = stock_;
        platesAtLastFeed_ = plates;
        lastStripLook_ = gameSeconds();
        if (const ScreenItem* feed = screen.button("farm_feed_button.png")) {
            tap(*feed, 16);
            return;
        }
    }
    chooseErrand();
    switch (errand_) {
        case Errand::Creation: goToTab(screen, "func_recipe.png"); return;
        case Errand::Shop: goToTab(screen, "func_shop.png"); return;
        case Errand::Info: goToTab(screen, "func_info.png"); return;
        case Errand::None: break;
    }
    waitOnTheField();
}

// In the open strip: feed the song worth most experience whose materials
// are in stock, while a plate is free. False when there is nothing to feed.
bool AutoPlayer::feedFromStrip(const ScreenSnapshot& screen) {
    const int plates = static_cast<int>(screen.find(Kind::Picture, "feed_plate.png").size());
    std::vector<const ScreenItem*> cells;
    for (const ScreenItem* text : screen.textsContaining("Exp"))
        if (endsWith(text->content, "Exp") && isWholeNumber(text->content.substr(0, text->content.size() - 3)))
            cells.push_back(text);
    if (plates == 0) {
        if (const ScreenItem* refill = screen.button("farm_recover_button.png"); refill && wantsRefill(plates)) {
            refillAsked_ = true;
            tap(*refill, kSettle);
            return true;
        }
        return false;
    }
    const float unit = screen.windowSize().width / 320;
    const ScreenItem* best = nullptr;
    long bestExp = -1;
    for (const ScreenItem* cell : cells) {
        const engine::Rect column{centreX(cell) - 30 * unit, centreY(cell) - 80 * unit, 60 * unit, 160 * unit};
        if (!screen.picturesInside(column, "not_enought_material_msg.png").empty()) continue;
        const long exp = firstNumber(cell->content);
        if (exp > bestExp) {
            bestExp = exp;
            best = cell;
        }
    }
    if (!best) return false;
    tap(*best, 6);  // the meal counts when the experience bar falls
    progress();
    return true;
}

void AutoPlayer::playCreation(const ScreenSnapshot& screen) {
    readMaterialIcons(screen);
    const float unit = screen.windowSize().width / 320;
    // A composed song's detail, or the failure picture.
    if (screen.has(Kind::Picture, "creation_failed_image.png")) {
        wait(kSettle);
        return;
    }
    if (const ScreenItem* close = screen.button("tape_button_close.png");
        close && !screen.has(Kind::Picture, "recoding_frame.png")) {
        // The detail of the song just composed.
        if (composing_ != 0) {
            composed_.insert(composing_);
            recipes_.erase(composing_);
            engine::log("autoplay: composed score %d", composing_);
            songsUnread_ = true;  // the song dictionary shows it from now on
            composing_ = 0;
            attemptFrames_ = 0;
                progress();
        }
        tap(*close, 25);
        return;
    }
    if (screen.has(Kind::Picture, "recoding_frame.png")) {
        if (readHintList(screen)) return;
        if (const ScreenItem* close = screen.button("tape_button_close.png")) {
            hintListRead_ = true;
            tap(*close, 20);
        }
        return;
    }
    if (!screen.button("exec_cooking_button.png")) {  // an attempt is running
        wait(kSettle);
        return;
    }
    if (!hintListRead_) {
        if (const ScreenItem* scores = screen.button("score_button.png")) {
            tap(*scores, 25);
            return;
        }
    }
    // The plus buttons, top row first: material types 1..4.
    auto plus = screen.find(Kind::Button, "inc_button.png");
    auto minus = screen.find(Kind::Button, "dec_button.png");
    std::sort(plus.begin(), plus.end(), [](auto* a, auto* b) { return centreY(a) > centreY(b); });
    std::sort(minus.begin(), minus.end(), [](auto* a, auto* b) { return centreY(a) > centreY(b); });
    if (plus.size() != 4 || minus.size() != 4) {
        wait(kSettle);
        return;
    }
    // Choose the best owned score the stock and the levels allow.
    if (composing_ == 0) {
        for (auto it = recipes_.rbegin(); it != recipes_.rend(); ++it) {
            bool ok = true;
            for (int t = 0; t < 4; ++t)
                ok = ok && it->second[t] <= stock_[t] && (materialLevel_[t] == 0 || it->second[t] <= materialLevel_[t]);
            if (ok) {
                composing_ = it->first;
                break;
            }
        }
    }
    if (composing_ != 0) {
        const Amounts wanted = recipes_[composing_];
        // Set each row to its amount one press at a time, reading the row's
        // number back (a message may take a press).
        // Each row's number stands right of its plus button; a number belongs
        // to the row whose button is nearest in height.
        Amounts shownLevels{};
        for (const ScreenItem* text : screen.textsInside({centreX(plus[0]), 0, screen.windowSize().width,
                                                          screen.windowSize().height})) {
            if (!isWholeNumber(text->content)) continue;
            int row = 0;
            for (int t = 1; t < 4; ++t)
                if (std::abs(centreY(plus[t]) - centreY(text)) < std::abs(centreY(plus[row]) - centreY(text))) row = t;
            if (std::abs(centreY(plus[row]) - centreY(text)) < 40 * unit) shownLevels[row] = std::atoi(text->content.c_str());
        }
        for (int t = 0; t < 4; ++t) {
            const int shown = shownLevels[t];
            if (shown < wanted[t]) {
                tap(*plus[t], kSettle);
                return;
            }
            if (shown > wanted[t]) {
                tap(*minus[t], kSettle);
                return;
            }
        }
        if (attemptFrames_ > 0) {
            // The press did not start an attempt (a message took it): try again.
            attemptFrames_ = 0;
        }
        engine::log("autoplay: composing score %d", composing_);
        attemptFrames_ = 1;
        tap(*screen.button("exec_cooking_button.png"), 60);
        return;
    }
    // Nothing more to compose: back to the field.
    levelAtLastCreation_ = level_;
    heartsAtLastCreation_ = hearts_;
    hintListRead_ = false;
    errand_ = Errand::None;
    goToTab(screen, "func_chara.png");
}

// The list of scores: buy one that the hearts pay for, learn the recipes of
// the owned ones. True when it tapped something.
bool AutoPlayer::readHintList(const ScreenSnapshot& screen) {
    const float unit = screen.windowSize().width / 320;
    auto numbers = screen.textsContaining("No.");
    std::sort(numbers.begin(), numbers.end(), [](auto* a, auto* b) { return centreY(a) > centreY(b); });
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const int number = static_cast<int>(firstNumber(numbers[i]->content));
        const float top = centreY(numbers[i]);
        const float bottom = i + 1 < numbers.size() ? centreY(numbers[i + 1]) : 0;
        const engine::Rect row{0, bottom, screen.windowSize().width, top - bottom};
        Amounts amounts{};
        bool revealed = false;
        for (const ScreenItem* text : screen.textsInside(row)) {
            if (text->content.find("個必要") != std::string::npos) {
                // Its material icon stands to the left on the same line.
                for (const ScreenItem* icon : screen.find(Kind::Picture, ".png")) {
                    const int type = materialTypeOf(icon->content);
                    if (type && std::abs(centreY(icon) - centreY(text)) < 15 * unit && centreX(icon) < centreX(text)) {
                        amounts[type - 1] = static_cast<int>(firstNumber(text->content));
                        revealed = true;
                    }
                }
            } else if (text->content.find("で購入") != std::string::npos) {
                const long price = firstNumber(text->content.substr(text->content.find("ハート")));
                scorePrices_[number] = static_cast<int>(price);
                if (price >= 0 && price <= hearts_) {
                    for (const ScreenItem* buy : screen.find(Kind::Button, "tape_button_purchase.png")) {
                        if (!row.containsPoint(buy->tapPoint()) || !buy->enabled) continue;
                        engine::log("autoplay: buying score %d for %ld hearts", number, price);
                        scorePrices_.erase(number);
                        tap(*buy, 25);
                        progress();
                        return true;
                    }
                }
            }
        }
        if (revealed) knownRecipes_[number] = amounts;
        // A score marked as composed (a save played before this run).
        if (!screen.picturesInside(row, "zumi_icon.png").empty()) composed_.insert(number);
        if (revealed && !composed_.count(number)) {
            recipes_[number] = amounts;
            scorePrices_.erase(number);
        }
    }
    return false;
}

void AutoPlayer::playShop(const ScreenSnapshot& screen) {
    readMaterialIcons(screen);
    // The level dialog of material type shopType_.
    if (shopType_ != 0) {
        const auto question = screen.textsContaining("現在LV");
        const bool atMax = !screen.textsContaining("最大レベル").empty();
        if (question.empty() && !atMax) {
            if (screen.button("tape_button_close.png") || screen.button("tape_button_no.png")) {
                // the dialog is there but its text not yet
            } else {
                wait(kSettle);
                if (++framesWithoutProgress_ > 200) shopType_ = 0;
                return;
            }
        }
        if (!question.empty()) {
            const std::string& text = question.front()->content;
            materialLevel_[shopType_ - 1] = static_cast<int>(firstNumber(text.substr(text.find("現在LV"))));
        }
        if (atMax) materialLevel_[shopType_ - 1] = 10;
        const ScreenItem* ok = screen.button("tape_button_ok.png");
        if (ok && !atMax) {
            engine::log("autoplay: material %d to level %d", shopType_, materialLevel_[shopType_ - 1] + 1);
            ++materialLevel_[shopType_ - 1];
            if (shopType_ == neededType_) neededType_ = 0;
            shopBought_ = true;
            shopType_ = 0;
            tap(*ok, 25);
            progress();
            return;
        }
        shopType_ = 0;
        if (const ScreenItem* no = screen.button("tape_button_no.png")) {
            tap(*no, 20);
        } else if (const ScreenItem* close = screen.button("tape_button_close.png")) {
            tap(*close, 20);
        }
        return;
    }
    // Post when the share button is ready: the boost doubles the next minute's meals.
    if (gameSeconds() - lastPost_ > kShareWaitSeconds) {
        if (const ScreenItem* share = screen.button("detail_tweet_button_active.png"); share && share->alpha > 0.9f) {
            engine::log("autoplay: posting for the share boost at level %d", level_);
            lastPost_ = gameSeconds();
            journal_.addPost();
            tap(*share, 30);
            progress();
            return;
        }
        // Still waiting (the game counts the hour from the boost's start): look again in a while.
        lastPost_ = gameSeconds() - kShareWaitSeconds + 300;
    }
    // A level that an owned recipe waits for goes first; then a material
    // whose stock runs short of the best song's meals.
    int type = 0;
    if (neededType_ != 0 && materialLevel_[neededType_ - 1] < 10) {
        type = neededType_;
    } else {
        type = shortMaterial();
    }
    if (type != 0 && !(heartsAtLastShop_ == hearts_ && !shopBought_)) {
        char picture[32];
        std::snprintf(picture, sizeof picture, "shopping_%d.png", type);
        if (const ScreenItem* button = screen.button(picture)) {
            heartsAtLastShop_ = hearts_;
            shopBought_ = false;
            shopType_ = type;
            tap(*button, 25);
            return;
        }
    }
    heartsAtLastShop_ = hearts_;
    shopBought_ = false;
    errand_ = Errand::None;
    goToTab(screen, "func_chara.png");
}

void AutoPlayer::playInfo(const ScreenSnapshot& screen) {
    if (!levelRead_ || levelAtLastInfo_ != level_) {
        for (const ScreenItem* text : screen.textsContaining("進化した回数")) {
            level_ = static_cast<int>(firstNumber(text->content));
            if (!levelRead_ && level_ >= 0) journal_.reachLevel(level_);
            levelRead_ = true;
        }
    }
    // An open dictionary: the entries collected on each page are counted
    // (cards: their pictures; songs: their jackets), page by page.
    if (const auto pages = screen.textsContaining(" Page"); !pages.empty() && openDictionary_ != 0) {
        const bool cards = openDictionary_ == 1;
        if (cards)
            for (const ScreenItem* text : screen.textsContaining("％達成"))
                completion_ = static_cast<int>(firstNumber(text->content));
        const std::string& text = pages.front()->content;
        const int page = static_cast<int>(firstNumber(text));
        const int count = static_cast<int>(firstNumber(text.substr(text.find('/'))));
        int entries = 0;
        for (const ScreenItem* picture : screen.find(Kind::Picture, ".png"))
            if (picture->content.find(cards ? "Images/characters/" : "Images/products/") != std::string::npos) ++entries;
        entriesOnPage_[page] = entries;
        if (page < count) {
            if (const ScreenItem* forward = screen.button("paging_arrow_r.png")) {
                tap(*forward, 20);
                return;
            }
        }
        int total = 0;
        for (const auto& [p, n] : entriesOnPage_) total += n;
        if (cards) {
            cardsOwned_ = total;
            journal_.setCardsOwned(total);
            dictionaryRead_ = true;
            newCardUnread_ = false;
        } else {
            songs_ = total;
            journal_.setSongsKnown(total);
            songsUnread_ = false;
        }
        openDictionary_ = 0;
    }
    // A dictionary read is closed before the other one opens.
    if (!screen.textsContaining(" Page").empty()) {
        if (const ScreenItem* close = screen.button("tape_button_close.png")) {
            openDictionary_ = 0;
            tap(*close, 20);
            return;
        }
    }
    if (openDictionary_ == 0 && (!dictionaryRead_ || songsUnread_)) {
        const bool cards = !dictionaryRead_;
        if (const ScreenItem* button = screen.button(cards ? "info_button_chara.png" : "info_button_product.png")) {
            entriesOnPage_.clear();
            openDictionary_ = cards ? 1 : 2;
            tap(*button, 30);
            return;
        }
    }
    if (const ScreenItem* close = screen.button("tape_button_close.png")) {
        openDictionary_ = 0;
        tap(*close, 20);
        return;
    }
    levelAtLastInfo_ = level_;
    errand_ = Errand::None;
    goToTab(screen, "func_chara.png");
}
