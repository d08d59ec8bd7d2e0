#include "hosts/desktop/autoplay/PlayJournal.h"

// The first reading only sets the baseline: readings of 100, 130 and 90 count 30 earned and 40
// spent. A negative value means unread and changes nothing.
void PlayJournal::count(std::int64_t& last, std::int64_t value, std::int64_t& earned, std::int64_t& spent) {
    if (value < 0) return;
    if (last >= 0) {
        if (value > last) earned += value - last;
        if (value < last) spent += last - value;
    }
    last = value;
}

void PlayJournal::seeHearts(std::int64_t value) { count(now_.hearts, value, now_.heartsEarned, now_.heartsSpent); }

void PlayJournal::seeDia(std::int64_t value) { count(now_.dia, value, now_.diaEarned, now_.diaSpent); }

void PlayJournal::setSongsKnown(int songs) {
    now_.songsKnown = songs;
    // A count read later at the same level belongs to that level's row.
    if (!levels_.empty() && levels_.back().level == now_.level) levels_.back().songsKnown = songs;
}

void PlayJournal::setCardsOwned(int cards) {
    now_.cardsOwned = cards;
    // A count read later at the same level belongs to that level's row.
    if (!levels_.empty() && levels_.back().level == now_.level) levels_.back().cardsOwned = cards;
}

void PlayJournal::setGameSeconds(std::int64_t seconds) { now_.gameSeconds = seconds; }

void PlayJournal::reachLevel(int level) {
    now_.level = level;
    levels_.push_back(now_);
    sample();
}

void PlayJournal::sample() {
    // A second sample in the same game second replaces the first.
    if (!samples_.empty() && samples_.back().gameSeconds == now_.gameSeconds) {
        samples_.back() = now_;
        return;
    }
    samples_.push_back(now_);
}
