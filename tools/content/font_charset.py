"""The characters the game can show, shared by the TrueType subsets and the bitmap fonts.

  - every character of the content: the master CSV files, the texts of the game code
    (game/ and hosts/ sources) and content_data.py
  - ASCII, Latin-1 and Latin Extended-A (store prices such as "12,99 zł", "249 Kč")
  - the spaces a store puts into a price (no-break, narrow no-break, thin)
  - general punctuation, the whole Currency Symbols block, the Thai baht sign, 税込 and
    the full-width forms (prices such as "９８００円（税込）", "￦12,000")
  - CJK symbols and punctuation, hiragana, katakana (with the phonetic extensions and the
    half-width forms)
  - the jōyō kanji: grades 1 to 8 of Debian's kanjidic (/usr/share/edict/kanjidic, the
    JIS X 0208 kanji with their school grades; 2132 kanji, the four jōyō kanji outside
    JIS X 0208 are not in it)
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
KANJIDIC = "/usr/share/edict/kanjidic"

SOURCE_DIRS = ("game", "hosts")
SOURCE_SUFFIXES = (".cpp", ".h", ".java")

# Everything a store's price text can carry, beyond the content's own characters.
PRICE_TEXT = "税込円（）"
PRICE_SPACES = "\u00a0\u202f\u2009\u2007"


def _ranges(*pairs):
    chars = set()
    for first, last in pairs:
        chars.update(chr(c) for c in range(first, last + 1))
    return chars


def joyo_kanji():
    """Kanji of school grades 1-6 (kyōiku) and 8 (the rest of the jōyō list)."""
    with open(KANJIDIC, "rb") as f:
        text = f.read().decode("euc_jp")
    kanji = set()
    for line in text.splitlines():
        if line.startswith("#"):
            continue
        grade = re.search(r" G(\d+) ", line)
        if grade and 1 <= int(grade.group(1)) <= 8:
            kanji.add(line[0])
    return kanji


def price_characters():
    """What a store's localized price text can hold (currency signs, digits, separators)."""
    chars = _ranges((0x20, 0x7E), (0xA0, 0xFF), (0x100, 0x17F))
    chars.update(_ranges((0x2010, 0x2027), (0x2030, 0x203A), (0x20A0, 0x20C0)))
    chars.update(_ranges((0xFF01, 0xFF5E), (0xFFE0, 0xFFE6)))
    chars.update("\u0e3f")  # Thai baht
    chars.update(PRICE_TEXT + PRICE_SPACES)
    return chars


def content_characters(assets):
    """Every character in the master CSV files and in the texts of the game's code."""
    chars = set()
    paths = []
    csv_dir = os.path.join(assets, "csv")
    if os.path.isdir(csv_dir):
        paths += [os.path.join(csv_dir, n) for n in sorted(os.listdir(csv_dir)) if n.endswith(".csv")]
    for top in SOURCE_DIRS:
        for folder, dirs, files in os.walk(os.path.join(ROOT, top)):
            dirs.sort()
            paths += [os.path.join(folder, n) for n in sorted(files) if n.endswith(SOURCE_SUFFIXES)]
    paths.append(os.path.join(HERE, "content_data.py"))
    for path in paths:
        with open(path, encoding="utf-8") as f:
            chars.update(f.read())
    return {c for c in chars if c >= " "}


def game_characters(assets):
    """The full set the shipped TrueType fonts cover, sorted."""
    chars = price_characters() | content_characters(assets) | joyo_kanji()
    chars.update(_ranges((0x3000, 0x303F), (0x3041, 0x309F), (0x30A0, 0x30FF), (0x31F0, 0x31FF),
                         (0xFF61, 0xFF9F)))
    return sorted(chars)
