#pragma once
// What the automatic player saw happen, in game-clock seconds from its start:
// one record per player level reached, and the running totals the report
// draws (hearts and dia earned and spent as the counters on the screen moved,
// meals fed, songs known, cards kept).
#include <array>
#include <cstdint>
#include <vector>

class PlayJournal {
public:
    struct Totals {
        std::int64_t gameSeconds = 0;
        int level = 0;
        int meals = 0;
        std::int64_t heartsEarned = 0, heartsSpent = 0;
        std::int64_t diaEarned = 0, diaSpent = 0;
        int songsKnown = 0;
        int cardsOwned = 0;
        std::int64_t hearts = -1, dia = -1;  // as last read from the screen; -1 not seen yet
        std::array<int, 4> stocks{};          // material stocks as last read
        std::array<int, 4> materialLevels{};  // material levels as last read (0 not seen)
        // Features used so far.
        int normalGachas = 0, advancedGachas = 0;
        int posts = 0, refills = 0, visits = 0;
        bool reviewAnswered = false;
    };

    // A counter read from the screen: the change since the last reading is
    // counted as earned (up) or spent (down).
    void seeHearts(std::int64_t value);
    void seeDia(std::int64_t value);
    // A meal served: a plate eaten (the experience bar moved), not a tap.
    void addMeal() { ++now_.meals; }
    void addGacha(bool advanced) { ++(advanced ? now_.advancedGachas : now_.normalGachas); }
    void addPost() { ++now_.posts; }
    void addRefill() { ++now_.refills; }
    void addVisit() { ++now_.visits; }
    void answerReview() { now_.reviewAnswered = true; }
    void setMaterials(const std::array<int, 4>& stocks, const std::array<int, 4>& levels) {
        now_.stocks = stocks;
        now_.materialLevels = levels;
    }
    // The songs the song dictionary shows; a count read at the level just reached is that level's.
    void setSongsKnown(int songs);
    // The cards counted; a count read at the level just reached is that level's.
    void setCardsOwned(int cards);
    void setGameSeconds(std::int64_t seconds);
    // A new player level: a record with the totals at that moment.
    void reachLevel(int level);
    // A sample for the time charts (taken at every meal or level).
    void sample();

    const Totals& now() const { return now_; }
    const std::vector<Totals>& levels() const { return levels_; }
    const std::vector<Totals>& samples() const { return samples_; }

private:
    static void count(std::int64_t& last, std::int64_t value, std::int64_t& earned, std::int64_t& spent);

    Totals now_;
    std::vector<Totals> levels_;
    std::vector<Totals> samples_;
};
