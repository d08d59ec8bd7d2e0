#!/usr/bin/python3
"""Makes the two bitmap fonts of the game as AngelCode BMFont text files with their page pictures.

app_fonts/score_font.fnt          white glyphs with a dark outline (numbers, short captions)
app_fonts/score_font_noframe.fnt  the same glyphs without the outline

Glyphs are plain raster images (no distance field): white so that a label's colour tints
them, drawn from the game's own bold TrueType font (fonts/velune-sans-bold.ttf, made by
make_ttf_fonts.py before this). The character set is ASCII, the symbols the game prints,
all kana, the kanji of every text that the game draws with these fonts, and everything a
store's price text can carry (font_charset.price_characters(): Latin letters, every
currency sign, 税込 and the full-width forms).

The glyphs go onto pages of at most PAGE_HEIGHT rows: first the characters of the game's own
texts (ASCII, kana and the texts below), then those only a store's price can carry, each
part in code point order. So the game's labels draw from the first page (one texture, so the
GL renderer draws a label in one batch), the game decodes the pages side by side, and a label
waits only for the pages of the glyphs it draws. The page pictures are stored without PNG row filters, which decode in
about half the time of filtered rows and, for these sparse pictures, compress as well.
Run: /usr/bin/python3 make_bitmap_fonts.py ASSETS_DIR
"""
import os
import struct
import sys
import zlib

from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

import font_charset

FONT = "fonts/velune-sans-bold.ttf"  # inside the assets folder
SIZE = 22
OUTLINE = 2
PAGE_WIDTH = 512
PAGE_HEIGHT = 512
SPACING = 2

# Texts drawn with the bitmap fonts: the built-in system messages and the label formats.
SYSTEM_MESSAGES = [
    "%sのレベルを\n上げたいか？\n(現在LV%d)", "%sは\n既に最大レベルだ。",
    "※購入すると%sの取得数が増え、\n新曲開発時に設定できる\n%sの上限が増えるぞ。",
    "今は未購入の楽譜は無い。\nカードを獲得すれば新たな楽譜が\n追加されるかもしれない…",
    "ダイヤで\nハートを購入するか？", "ハート%d個を、\nダイヤ%d個で購入するか？", "ダイヤを購入するか？",
    "※課金が発生するぞ", "課金してダイヤ%d個を\n%sで購入するか？", "素材を購入するか？",
    "%s%d個を\nハート%d個で購入するか？", "%s%d個を\nダイヤ%d個で購入するか？", "カードを引け愚民よ…",
    "「ノーマルガチャ」を実行するか？", "「上級ガチャ」を実行するか？", "「スペシャルガチャ」を実行するか？",
    "このカードで良いのだな？", "どのカードにするか１枚選べ…。",
    "ゲームクリアの\nパスコードを取得しています。\n少々お待ちください…。",
    "※「ガチャ」を実行すると、\nノーマル以外のカードの\n出現率が少しアップします。",
    "※「上級ガチャ」を実行すると、\nレア、スーパーレアカードの\n出現率がアップします。",
    "※「スペシャルガチャ」を実行すると、\n今まで登場しなかったカードが\n必ず出現するようになります。",
    "ダイヤを使用して\nCDを回復しますか？", "全ての楽譜を購入しますか？\n(ダイヤ%d個を消費します)",
    "全ての楽譜を購入し、\nさらに素材LVを最大にUPするか？\n(ダイヤ%d個を消費します)",
]
LABEL_TEXTS = [
    "LV%d", "残", "♥ +%d", "Exp +%d", "%dExp", "x %d", "%d個消費", "No.%d", "が%s個必要。",
    "？？？ (ハート%dで購入)", "%d Exp", "材料", "x%d", "%d個を消費して", "※未登録のカードです", "/",
    "x%d個購入", "(現在%d個)", "OR", "x%d\n消費", "x%d消費", "%d個", "No.%dの楽譜", "すべての楽譜",
    "%d消費\n　(特殊アイテム)", "%d％達成", "%d/%d Page", "%02d : %02d",
    "マイク", "ギター", "ドラム", "ベース", "480円", "840円", "2000円", "3800円", "4800円", "8000円",
    "¥￥", "♪★☆×～・ー「」『』（）！？。、…※＋－", "０１２３４５６７８９",
]


def text_characters():
    """The characters of the game's own texts."""
    chars = set(chr(c) for c in range(32, 127))
    chars.update(chr(c) for c in range(0x3041, 0x3097))  # hiragana
    chars.update(chr(c) for c in range(0x30A1, 0x30FB))  # katakana
    chars.update("ー\u3000")
    for text in SYSTEM_MESSAGES + LABEL_TEXTS:
        chars.update(ch for ch in text if ch != "\n")
    return chars


def charset():
    """Every character of the fonts: the game's texts first, then the rest of a price's."""
    texts = text_characters()
    return sorted(texts) + sorted(set(font_charset.price_characters()) - texts)


def render_glyph(font, ch, framed):
    """Returns (image LA or None, xoffset, yoffset, xadvance) for one character."""
    ascent, descent = font.getmetrics()
    pad = OUTLINE + 2
    advance = int(round(font.getlength(ch)))
    w = advance + 2 * pad + SIZE
    h = ascent + descent + 2 * pad
    img = Image.new("LA", (w, h), (0, 0))
    d = ImageDraw.Draw(img)
    if framed:
        d.text((pad, pad + ascent), ch, font=font, fill=(255, 255), anchor="ls",
               stroke_width=OUTLINE, stroke_fill=(54, 255))
    else:
        d.text((pad, pad + ascent), ch, font=font, fill=(255, 255), anchor="ls")
    box = img.getchannel("A").getbbox()
    extra = 2 * OUTLINE if framed else 0
    if box is None:
        return None, 0, 0, advance + extra
    glyph = img.crop(box)
    top_of_line = pad + ascent - BASE
    return glyph, box[0] - pad, box[1] - top_of_line, advance + extra


# Line metrics shared by both fonts, so the two can be swapped in a layout.
BASE = SIZE + OUTLINE
LINE_HEIGHT = SIZE + 8 + 2 * OUTLINE


def write_png(path, page):
    """Writes an LA picture as an 8-bit grey+alpha PNG, every row unfiltered."""
    width, height = page.size
    data = page.tobytes()
    rows = b"".join(b"\0" + data[y * width * 2:(y + 1) * width * 2] for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 4, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
                + chunk(b"IEND", b""))


def build(assets, name, framed):
    font = ImageFont.truetype(os.path.join(assets, FONT), SIZE)
    covered = TTFont(os.path.join(assets, FONT)).getBestCmap()
    glyphs = []
    for ch in charset():
        if ord(ch) not in covered:
            continue  # drawn by the label's TrueType fallback
        img, xo, yo, adv = render_glyph(font, ch, framed)
        glyphs.append((ord(ch), img, xo, yo, adv))
    # shelf packing in code point order, a new page when a shelf would pass PAGE_HEIGHT
    x = y = SPACING
    row_h = 0
    page_id = 0
    placed = []
    for cid, img, xo, yo, adv in glyphs:
        gw, gh = (img.size if img is not None else (0, 0))
        if x + gw + SPACING > PAGE_WIDTH:
            x = SPACING
            y += row_h + SPACING
            row_h = 0
        if y + gh + SPACING > PAGE_HEIGHT:
            page_id += 1
            x = y = SPACING
            row_h = 0
        placed.append((cid, img, page_id, x, y, gw, gh, xo, yo, adv))
        x += gw + SPACING
        row_h = max(row_h, gh)
    pages = [Image.new("LA", (PAGE_WIDTH, PAGE_HEIGHT), (255, 0)) for _ in range(page_id + 1)]
    for cid, img, pid, gx, gy, gw, gh, xo, yo, adv in placed:
        if img is not None:
            pages[pid].paste(img, (gx, gy))
    out_dir = os.path.join(assets, "app_fonts")
    os.makedirs(out_dir, exist_ok=True)
    page_files = ["%s_%d.png" % (name, i) for i in range(len(pages))]
    for page, page_file in zip(pages, page_files):
        write_png(os.path.join(out_dir, page_file), page)
    lines = [
        'info face="Velune Score%s" size=%d bold=1 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 '
        'padding=0,0,0,0 spacing=%d,%d outline=%d' % ("" if framed else " Plain", SIZE, SPACING, SPACING,
                                                       OUTLINE if framed else 0),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d packed=0 alphaChnl=0 redChnl=0 greenChnl=0 "
        "blueChnl=0" % (LINE_HEIGHT, BASE, PAGE_WIDTH, PAGE_HEIGHT, len(pages)),
    ]
    lines += ['page id=%d file="%s"' % (i, page_file) for i, page_file in enumerate(page_files)]
    lines.append("chars count=%d" % len(placed))
    for cid, img, pid, gx, gy, gw, gh, xo, yo, adv in placed:
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=%d chnl=15"
                     % (cid, gx if gw else 0, gy if gh else 0, gw, gh, xo, yo, adv, pid))
    lines.append("kernings count=0")
    with open(os.path.join(out_dir, name + ".fnt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    return len(placed), len(pages)


def main():
    if len(sys.argv) != 2:
        sys.stderr.write("usage: make_bitmap_fonts.py ASSETS_DIR\n")
        sys.exit(1)
    for name, framed in (("score_font", True), ("score_font_noframe", False)):
        count, pages = build(sys.argv[1], name, framed)
        print("make_bitmap_fonts: %s %d chars, %d pages of %dx%d" % (name, count, pages, PAGE_WIDTH, PAGE_HEIGHT))


if __name__ == "__main__":
    main()
