#!/usr/bin/python3
"""Writes the five master CSV files under assets/csv and checks them.

The files have no header row and no quoting: the game splits every line at "," and
reads the cells by position. Lines end in LF, the file in a final LF.
Run: /usr/bin/python3 tools/content/make_masters.py ASSETS_DIR [--report]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import balance_model  # noqa: E402
import content_data as cd  # noqa: E402


def fail(message):
    sys.stderr.write("make_masters: %s\n" % message)
    sys.exit(1)


def check_text(text, where, allow_plus=False, allow_minus=True):
    if "," in text or "\n" in text or "\r" in text:
        fail("%s: a text holds a comma or a line break: %r" % (where, text))
    if not allow_plus and "+" in text:
        fail("%s: '+' is the line separator and may not be part of a text: %r" % (where, text))
    if not allow_minus and "-" in text:
        fail("%s: '-' separates pages and may not be part of a text: %r" % (where, text))


def write_csv(path, rows):
    for row in rows:
        for cell in row:
            if "," in cell or "\n" in cell:
                fail("%s: a cell holds a comma or line break: %r" % (path, cell))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        for row in rows:
            out.write(",".join(row) + "\n")


def recipe_amounts(recipe):
    return [int(v) for v in recipe.split("+")]


def chara_rows(rarity):
    rows = []
    for card in cd.CARDS:
        cls, cid, member, _title, voices, _shape, desc = card
        if cls != rarity:
            continue
        name = cd.card_name(card)
        check_text(name, "card %d/%d name" % (cls, cid))
        for line in desc:
            check_text(line, "card %d/%d description" % (cls, cid))
        if voices != "0":
            for v in voices.split("+"):
                if int(v) not in cd.VOICE_NUMBERS:
                    fail("card %d/%d: voice %s has no file" % (cls, cid, v))
        rows.append([str(cid), name, str(cd.card_wrap(card)), member, voices,
                     cd.card_tweet(card), "+".join(desc)])
    ids = [r[0] for r in rows]
    if len(set(ids)) != len(ids):
        fail("duplicate card id in class %s" % cd.RARITY_TEXT[rarity])
    return rows


def product_rows():
    rows = []
    seen_recipes = {}
    for song in cd.SONGS:
        sid, name, wrap, reading, kind, exp, recipe, desc = song
        check_text(name, "song %d name" % sid)
        for line in desc:
            check_text(line, "song %d description" % sid)
        amounts = recipe_amounts(recipe)
        if len(amounts) != 4 or any(a < 0 or a > 10 for a in amounts) or sum(amounts) == 0:
            fail("song %d: recipe %s is not four amounts of 0..10 with one above 0" % (sid, recipe))
        if "+".join(str(a) for a in amounts) != recipe:
            fail("song %d: recipe %s is not in plain decimal form" % (sid, recipe))
        if recipe in seen_recipes:
            fail("songs %d and %d share the recipe %s" % (seen_recipes[recipe], sid, recipe))
        seen_recipes[recipe] = sid
        if sid in (100, 101):
            fail("song ids 100 and 101 are the shop's flags")
        rows.append([str(sid), name, str(wrap), reading, str(kind), str(cd.score_price(sid)),
                     str(exp), recipe, "+".join(desc)])
    ids = [int(r[0]) for r in rows]
    if len(set(ids)) != len(ids):
        fail("duplicate song id")
    # Score N is revealed by reaching player level N, and only levels 1..38 reveal one:
    # a song outside 1..38 could never be composed without buying dia.
    if sorted(ids) != list(range(1, 39)):
        fail("the songs must be exactly 1..38, one revealed by each player level")
    if any(a > 1 for a in recipe_amounts(cd.SONGS[0][6])) or cd.SONGS[0][0] != 1:
        fail("song 1 must be makeable at the starting levels")
    return rows


def tutorial_rows():
    rows = []
    numbers = []
    for entry in cd.TUTORIAL_ROWS:
        number, kind = entry[0], entry[1]
        numbers.append(number)
        if kind == 0:
            heading, body = entry[2], entry[3]
            check_text(heading, "tutorial %d heading" % number)
            for line in body:
                check_text(line, "tutorial %d body" % number)
            rows.append([str(number), "0", heading, "+".join(body)])
        else:
            top, pages = entry[2], entry[3]
            for page in pages:
                for line in page:
                    check_text(line, "tutorial %d page" % number, allow_minus=False)
            rows.append([str(number), str(kind), str(top),
                         "-".join("+".join(page) for page in pages)])
    if len(set(numbers)) != len(numbers):
        fail("duplicate tutorial row number")
    kinds = {e[0]: e[1] for e in cd.TUTORIAL_ROWS}
    for n in cd.DIALOG_MESSAGE_NUMBERS + cd.DIALOG_ONLY_TUTORIALS:
        if kinds.get(n) != 0:
            fail("row %d must be a dialog row" % n)
    for n in cd.TUTORIAL_EVENT_NUMBERS:
        if n not in kinds:
            fail("tutorial %d has no row" % n)
    return sorted(rows, key=lambda r: int(r[0]))


def hint_rows():
    return [[str(s[0])] + s[6].split("+") for s in cd.SONGS]


# The designed curve (docs/content.md): a player who stays on the field gets a
# plate every 11 seconds and feeds the newest song on each, so a level takes
# ceil(experience / song's experience) meals of 11 s.
PLATE_SECONDS = 11
FIRST_LEVEL_MEALS = (4, 7)     # about a minute
LAST_LEVEL_MEALS = (24, 33)    # several minutes
MEALS_DIP_ALLOWED = 1          # a level may take one meal less than the one before
REVIEW_BONUS = 10000


def balance_report(verbose):
    """Walks the player levels 1..38 buying each new score and the material levels its
    recipe needs, and checks the designed curve: levels take longer and longer (about a
    minute at level 1, several minutes at 38), the newest song is the best one, and the
    mandatory spending leaves the hearts for a paid gacha."""
    levels = [1, 1, 1, 1]
    spent = 0
    budget = cd.START_MONEY
    songs = {s[0]: s for s in cd.SONGS}
    worst = 0.0
    seconds = 0
    last_meals = 0
    last_exp = 0
    for level in range(1, 39):
        song = songs[level]
        amounts = recipe_amounts(song[6])
        for t in range(4):
            while levels[t] < amounts[t]:
                spent += cd.LEVEL_UP_PRICE[levels[t]]
                levels[t] += 1
        if level > 1:
            spent += cd.score_price(level)
        ratio = spent / budget
        worst = max(worst, ratio)
        if song[5] < last_exp:
            fail("song %d is worth less experience than song %d: the newest song must be the best" % (level, level - 1))
        last_exp = song[5]
        meals = -(-cd.LEVEL_EXP[level - 1] // song[5])
        seconds += meals * PLATE_SECONDS
        if verbose:
            print("LV%2d  song %2d  exp %4d  meals %3d  %4d s (total %5.2f h)  units/meal %2d  levels %s  "
                  "hearts %6d  spent %6d  (%.0f%%)"
                  % (level, level, song[5], meals, meals * PLATE_SECONDS, seconds / 3600.0, sum(amounts),
                     levels, budget, spent, 100 * ratio))
        if meals < last_meals - MEALS_DIP_ALLOWED:
            fail("level %d takes %d meals, fewer than level %d" % (level, meals, level - 1))
        last_meals = max(last_meals, meals)
        if level == 1 and not FIRST_LEVEL_MEALS[0] <= meals <= FIRST_LEVEL_MEALS[1]:
            fail("level 1 takes %d meals, not about a minute" % meals)
        if level == 38 and not LAST_LEVEL_MEALS[0] <= meals <= LAST_LEVEL_MEALS[1]:
            fail("level 38 takes %d meals, not several minutes" % meals)
        if sum(amounts) > sum(levels):
            fail("song %d uses more units than the material levels bring in" % level)
        budget += cd.LEVEL_EXP[level - 1] // 10
    if worst > 0.9:
        fail("mandatory spending reaches %.0f%% of the hearts earned" % (100 * worst))
    spare = budget + REVIEW_BONUS - spent
    if verbose:
        print("hearts by level 39: %d earned with the start and the review bonus, %d mandatory, %d spare"
              % (budget + REVIEW_BONUS, spent, spare))
    if spare < 15000:
        fail("the mandatory spending leaves %d hearts: not one normal gacha (15000)" % spare)
    if verbose:
        print(balance_model.summary())


def main():
    if len(sys.argv) < 2:
        fail("usage: make_masters.py ASSETS_DIR [--report]")
    assets = sys.argv[1]
    csv_dir = os.path.join(assets, "csv")
    for rarity, text in cd.RARITY_TEXT.items():
        write_csv(os.path.join(csv_dir, "chara_master_%s.csv" % text), chara_rows(rarity))
    write_csv(os.path.join(csv_dir, "products_info.csv"), product_rows())
    write_csv(os.path.join(csv_dir, "tutorial_master.csv"), tutorial_rows())
    write_csv(os.path.join(csv_dir, "recipe_hint_info.csv"), hint_rows())
    balance_report("--report" in sys.argv)


if __name__ == "__main__":
    main()
