#pragma once
// The automatic player: plays the game as a person would, only through
// touches at screen points and by letting the game's wall clock run. Before
// every frame it reads the drawn tree (ScreenSnapshot), and when no gesture
// is under way it picks the next one: dismiss a message, collect the
// materials on the field, feed the best song the materials allow, compose a
// song whose score it owns, buy scores and the material levels its recipes
// or its stocks need, post when the share button is ready, answer the review
// prompt yes, pay a gacha when the hearts left after that keep a reserve,
// spend the dia it was given on plate refills, and keep a card it has not got
// yet. When there is nothing to do it moves the clock on to the field's next
// timer, or, as a visitor, stays a minute and leaves until its next visit.
//
// It stops at the level asked, at a full collection (once past that level
// when no level was asked), or when the game clock has run for the stall time
// without any progress, or nothing changed for the stuck count of decisions,
// and says why.
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "hosts/desktop/ScriptActions.h"
#include "hosts/desktop/autoplay/PlayJournal.h"
#include "hosts/desktop/autoplay/ScreenSnapshot.h"

class AutoPlayer {
public:
    static constexpr int kDefaultTargetLevel = 39;
    static constexpr std::int64_t kDefaultStallSeconds = 7200;
    static constexpr std::int64_t kDefaultStuckDecisions = 20000;
    // A visitor stays this long on the field before it leaves.
    static constexpr std::int64_t kVisitStaySeconds = 60;
    // Hearts kept after a paid gacha, for the next score and level.
    static constexpr std::int64_t kGachaReserve = 2000;

    struct Settings {
        std::optional<int> untilLevel;  // none: level 39 and a full collection
        std::int64_t stallSeconds = kDefaultStallSeconds;
        std::int64_t stuckDecisions = kDefaultStuckDecisions;
        int spendDia = 0;                  // dia it may spend
        std::optional<int> visitMinutes;   // none: it stays on the field
    };

    AutoPlayer(Settings settings, ScriptActions& actions);

    // Runs before each frame: the next step of a gesture, or a new decision.
    void beforeFrame();
    bool finished() const { return !stopReason_.empty(); }
    // Why it stopped ("" while playing); `succeeded` false for a stall.
    const std::string& stopReason() const { return stopReason_; }
    bool succeeded() const { return succeeded_; }
    const PlayJournal& journal() const { return journal_; }
    int level() const { return level_; }
    int completionPercent() const { return completion_; }

private:
    using Kind = ScreenItem::Kind;
    using Amounts = std::array<int, 4>;

    struct Step {
        // Away: the app goes to the background and comes back (the review page).
        enum class Type { Began, Moved, Ended, Wait, Away } type = Type::Wait;
        engine::Vec2 point;  // window points, origin bottom left
    };
    enum class Screen { Unknown, Evolution, Field, Creation, Shop, Info };
    enum class Errand { None, Creation, Shop, Info };

    void decide(const ScreenSnapshot& screen);
    void readCounters(const ScreenSnapshot& screen);
    Screen whichScreen(const ScreenSnapshot& screen) const;
    bool handleDialog(const ScreenSnapshot& screen);
    void playEvolution(const ScreenSnapshot& screen);
    void playField(const ScreenSnapshot& screen);
    bool feedFromStrip(const ScreenSnapshot& screen);
    void playCreation(const ScreenSnapshot& screen);
    bool readHintList(const ScreenSnapshot& screen);
    void playShop(const ScreenSnapshot& screen);
    void playInfo(const ScreenSnapshot& screen);
    void chooseErrand();
    void goToTab(const ScreenSnapshot& screen, const char* picture);
    void readMaterialIcons(const ScreenSnapshot& screen);
    void readExpBar(const ScreenSnapshot& screen);
    bool wantsRefill(int plates) const;
    int shortMaterial() const;
    const Amounts* bestComposedRecipe() const;
    void waitOnTheField();
    void unstick(const ScreenSnapshot& screen);

    void tap(const ScreenItem& item, int settleFrames = 15);
    void tapAt(engine::Vec2 point, int settleFrames = 15);
    void wait(int frames);
    void letTimePass(std::int64_t seconds);
    void progress();
    void stop(std::string reason, bool succeeded);
    std::int64_t gameSeconds() const;

    Settings settings_;
    ScriptActions& actions_;
    PlayJournal journal_;
    std::deque<Step> steps_;
    const ScreenSnapshot* screen_ = nullptr;  // the screen being decided on

    std::int64_t startClock_ = 0;
    std::int64_t lastProgress_ = 0;
    std::int64_t framesWithoutProgress_ = 0;
    std::int64_t framesOffTheClock_ = 0;  // decisions since the last field wait
    std::string stopReason_;
    bool succeeded_ = false;
    bool trace_ = false;  // VELUNE_AUTOPLAY_TRACE set: every screen read goes to the log

    // What the player has learnt from the screens.
    int level_ = -1;  // -1: not read yet
    int completion_ = -1;
    std::int64_t hearts_ = 0, dia_ = 0;
    Amounts stock_{};
    Amounts materialLevel_{0, 0, 0, 0};  // 0: not seen
    std::map<int, Amounts> recipes_;      // owned scores not yet composed, by number
    std::map<int, Amounts> knownRecipes_; // every recipe read, composed or not
    std::set<int> composed_;
    std::map<int, int> scorePrices_;       // scores seen for sale
    std::set<std::string> cardsKept_;
    int songs_ = 0;
    int expLeft_ = -1;                // the experience bar as last read, -1 not read
    int expLeftLevel_ = -1;           // the level it was read at
    int diaBudget_ = 0;               // dia it may still spend
    bool refillAsked_ = false;        // a plate refill confirmation is expected
    int questionLooks_ = 0;           // decisions a yes/no question has been on the screen
    int refillLevel_ = -1;            // the level of the last refill
    std::int64_t visitStart_ = 0;     // game clock at the start of this visit
    std::int64_t lastPost_ = -3600;   // game clock of the last post asked for
    int gachaPaying_ = 0;             // the gacha whose price is being paid, 1 or 2
    bool newCardUnread_ = true;       // a new card was kept since the dictionary was read
    int cardsOwned_ = -1;             // counted in the card dictionary
    std::map<int, int> entriesOnPage_;  // dictionary page -> entries collected on it
    int openDictionary_ = 0;            // 1 cards, 2 songs, 0 none
    bool songsUnread_ = true;           // a song was composed since the song dictionary was read

    // The errand of the moment and what it has done.
    Errand errand_ = Errand::None;
    bool hintListRead_ = false;
    int composing_ = 0;           // the score being set up, 0 none
    bool evolutionShowsCounters_ = false;
    int attemptFrames_ = 0;       // a create press is out, waiting for its answer
    int neededType_ = 0;          // a material whose level an owned recipe waits for
    int shopType_ = 0;            // the level dialog being looked at, 1..4
    bool shopBought_ = false;
    bool gachaChosen_ = false;    // this evolution's gacha decided
    bool cardPicked_ = false;
    bool pickedIsNew_ = false;
    bool dictionaryRead_ = false;
    bool levelRead_ = false;
    int lastEvolutionLevel_ = -1;
    std::int64_t heartsAtLastShop_ = -1;
    std::int64_t heartsAtLastCreation_ = -1;
    int levelAtLastCreation_ = -1;
    int levelAtLastInfo_ = -1;
    Amounts stockAtLastFeed_{-1, -1, -1, -1};
    int platesAtLastFeed_ = -1;
    std::int64_t lastStripLook_ = -1000;
    std::vector<engine::Vec2> lastStroke_;   // where the last stroke over the field went
    std::vector<engine::Vec2> unreachable_;  // targets that stay when stroked
};
