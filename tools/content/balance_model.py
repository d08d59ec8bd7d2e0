"""A model of the two players the progression is designed for (docs/content.md).

The present player stays on the field: every 11 seconds a plate and, of each material
with a level, that level's units. The hourly player comes back every hour: the eight
plates and two targets of each material waiting, then a minute on the field. Both buy each
new score and the material levels its recipe needs as soon as the hearts allow, compose
the songs they own, and feed the best song the stocks allow on every plate; the hourly
player also raises a level when its stock would not last eight meals of its best song.
Both post as soon as the share button is ready (once an hour; the hourly player at the
start of each visit): the next 60 seconds have 6-second rounds and double experience.
The review bonus comes at level 5. make_masters.py --report prints the result.
"""
import content_data as cd

ROUND_SECONDS = 11
BOOST_ROUND_SECONDS = 6
BOOST_SECONDS = 60
SHARE_WAIT_SECONDS = 3600
PLATES = 8
REVIEW_LEVEL = 5
REVIEW_BONUS = 10000
VISIT_STAY_SECONDS = 60
TARGETS_AFTER_ABSENCE = 2


class Player:
    def __init__(self, visit_seconds=None):
        self.visit = visit_seconds
        self.levels = [1, 1, 1, 1]
        self.stock = [cd.START_STOCK] * 4
        self.hearts = cd.START_MONEY
        self.level = 1
        self.exp = 0
        self.owned = {1}
        self.composed = set()
        self.plates = 0
        self.clock = 0
        self.reached = [0]  # game clock at each level reached, level 1 at 0
        self.last_post = -SHARE_WAIT_SECONDS
        self.boost_end = -1
        self.songs = {s[0]: (s[5], [int(v) for v in s[6].split("+")]) for s in cd.SONGS}

    def buy(self):
        for s in range(2, min(self.level, 38) + 1):
            if s not in self.owned and self.hearts >= cd.score_price(s):
                self.hearts -= cd.score_price(s)
                self.owned.add(s)
        need = [0] * 4
        for s in self.owned - self.composed:
            need = [max(n, a) for n, a in zip(need, self.songs[s][1])]
        if self.visit and self.composed:
            best = self.songs[max(self.composed)][1]
            for t in range(4):
                if best[t] and self.stock[t] < PLATES * best[t]:
                    need[t] = max(need[t], self.levels[t] + 1)
        for t in range(4):
            while self.levels[t] < min(need[t], 10) and self.hearts >= cd.LEVEL_UP_PRICE[self.levels[t]]:
                self.hearts -= cd.LEVEL_UP_PRICE[self.levels[t]]
                self.levels[t] += 1

    def compose(self):
        for s in sorted(self.owned - self.composed):
            recipe = self.songs[s][1]
            if all(a <= l and a <= n for a, l, n in zip(recipe, self.levels, self.stock)):
                self.stock = [n - a for n, a in zip(self.stock, recipe)]
                self.composed.add(s)

    def feed(self):
        while self.plates > 0 and self.level <= 38:
            fit = [s for s in self.composed if all(n >= a for n, a in zip(self.stock, self.songs[s][1]))]
            if not fit:
                return
            best = max(fit, key=lambda s: self.songs[s][0])
            exp, recipe = self.songs[best]
            if self.clock < self.boost_end:
                exp *= 2
            self.stock = [n - a for n, a in zip(self.stock, recipe)]
            self.plates -= 1
            self.exp += exp
            self.hearts += exp // 10
            if self.exp >= cd.LEVEL_EXP[self.level - 1]:
                self.exp = 0
                self.level += 1
                self.reached.append(self.clock)
                if self.level == REVIEW_LEVEL:
                    self.hearts += REVIEW_BONUS
                self.buy()
                self.compose()

    def post(self):
        if self.clock - self.last_post >= SHARE_WAIT_SECONDS:
            self.last_post = self.clock
            self.boost_end = self.clock + BOOST_SECONDS

    def step(self):
        """One round on the field: its length, with the boost or without."""
        self.post()
        seconds = BOOST_ROUND_SECONDS if self.clock < self.boost_end else ROUND_SECONDS
        self.clock += seconds
        self.round()
        return seconds

    def round(self, targets=1):
        self.plates = min(PLATES, self.plates + 1) if targets == 1 else PLATES
        self.stock = [n + targets * l for n, l in zip(self.stock, self.levels)]
        self.buy()
        self.compose()
        self.feed()

    def play(self):
        """Plays to level 39; returns the game clock at each level reached."""
        self.plates = PLATES  # a fresh install finds every plate ready
        self.feed()
        while self.level <= 38:
            if not self.visit:
                self.step()
                continue
            self.clock += self.visit - VISIT_STAY_SECONDS
            self.round(TARGETS_AFTER_ABSENCE)
            stayed = 0
            while stayed < VISIT_STAY_SECONDS:
                stayed += self.step()
        return self.reached


def summary():
    present = Player().play()
    hourly = Player(3600).play()
    lines = ["present player: level 39 after %.2f h; minutes per level: %s"
             % (present[-1] / 3600.0, " ".join("%.1f" % ((b - a) / 60.0) for a, b in zip(present, present[1:]))),
             "hourly player: level 39 after %d visits; visits per level: %s"
             % (round(hourly[-1] / 3600.0), " ".join("%.0f" % ((b - a) / 3600.0) for a, b in zip(hourly, hourly[1:])))]
    return "\n".join(lines)


if __name__ == "__main__":
    print(summary())
