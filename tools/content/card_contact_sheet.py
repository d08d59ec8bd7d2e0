#!/usr/bin/python3
"""Lays the 36 card pictures of an asset folder out on one sheet, in the order of the
card master (n, hn, r, sr), each scaled to the same height, with its file name below,
so that a person can look at all of them at once.
Usage: /usr/bin/python3 card_contact_sheet.py ASSETS_DIR OUT.png [CELL_HEIGHT]
"""
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import content_data as cd  # noqa: E402

COLUMNS = 9


def main():
    if len(sys.argv) not in (3, 4):
        sys.stderr.write(__doc__)
        sys.exit(1)
    root, out = sys.argv[1], sys.argv[2]
    cell_h = int(sys.argv[3]) if len(sys.argv) == 4 else 220
    cell_w = cell_h  # a landscape card fits the square cell at its width
    label_h = 16
    rows = (len(cd.CARDS) + COLUMNS - 1) // COLUMNS
    sheet = Image.new("RGB", (COLUMNS * (cell_w + 8) + 8, rows * (cell_h + label_h + 8) + 8), (40, 40, 48))
    draw = ImageDraw.Draw(sheet)
    for i, (cls, cid, *_rest) in enumerate(cd.CARDS):
        text = cd.RARITY_TEXT[cls]
        rel = "Images/characters/%s/character_%s_%02d.png" % (text, text, cid)
        pic = Image.open(os.path.join(root, rel)).convert("RGBA")
        scale = min(cell_w / pic.width, cell_h / pic.height)
        pic = pic.resize((max(1, round(pic.width * scale)), max(1, round(pic.height * scale))), Image.LANCZOS)
        x = 8 + (i % COLUMNS) * (cell_w + 8)
        y = 8 + (i // COLUMNS) * (cell_h + label_h + 8)
        sheet.paste(pic, (x + (cell_w - pic.width) // 2, y + (cell_h - pic.height) // 2), pic)
        draw.text((x, y + cell_h + 2), "%s %02d" % (text, cid), fill=(230, 230, 230))
    sheet.save(out)


if __name__ == "__main__":
    main()
