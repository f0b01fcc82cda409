"""Makes the fonts the game ships with (assets/fonts/) from Debian's DejaVu Sans, cut down to the
characters the game can draw: every character of every text in assets/, all of printable ASCII and
Latin-1 (for players' names and numbers), and the typographic punctuation texts use. A text that
needs a new character: run this again (python3-fonttools), and the bundled-font test says so if not.
Usage: python3 tools/fonts/subset-fonts.py"""
import json
import pathlib
import shutil

from fontTools import subset

ROOT = pathlib.Path(__file__).resolve().parents[2]
SOURCE = pathlib.Path("/usr/share/fonts/truetype/dejavu")
FONTS = ("DejaVuSans.ttf", "DejaVuSans-Bold.ttf")
LICENSE = pathlib.Path("/usr/share/doc/fonts-dejavu-core/copyright")
# Dashes, quotes, bullet, ellipsis, euro, multiplication and star signs.
EXTRA = "\u2013\u2014\u2018\u2019\u201c\u201d\u2022\u2026\u20ac\u00d7\u2605\u2606"


def texts_of(value, found):
    if isinstance(value, str):
        found.update(value)
    elif isinstance(value, list):
        for item in value:
            texts_of(item, found)
    elif isinstance(value, dict):
        for item in value.values():
            texts_of(item, found)


def characters():
    found = set(chr(c) for c in range(0x20, 0x7F)) | set(chr(c) for c in range(0xA0, 0x100)) | set(EXTRA)
    for file in sorted((ROOT / "assets").rglob("*.json")):
        texts_of(json.loads(file.read_text(encoding="utf-8")), found)
    return sorted(c for c in found if c.isprintable())


def main():
    out = ROOT / "assets/fonts"
    out.mkdir(exist_ok=True)
    text = "".join(characters())
    for name in FONTS:
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = ["*"]
        options.notdef_outline = True
        font = subset.load_font(str(SOURCE / name), options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        subset.save_font(font, str(out / name), options)
        print(f"{name}: {(out / name).stat().st_size} bytes, {len(text)} characters")
    shutil.copyfile(LICENSE, out / "LICENSE")


main()
