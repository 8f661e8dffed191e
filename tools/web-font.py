#!/usr/bin/python3
"""Cuts the game's font down to the glyphs the browser build shows, and checks that none is missing.

Usage: web-font.py FONT OUTPUT SOURCE_DIR

Keeps printable ASCII, the Latin and Cyrillic letters of the game's European languages, common punctuation,
the 3,755 most common Chinese characters (GB2312 level 1, for names a player types) and every character of
the game's data files and sources (their texts in five languages). Then reads the cut font back and fails,
naming the characters, when one of the data's or sources' characters has no glyph, as the font test checks
the desktop font.
"""
import pathlib
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# The font test's samples, so the browser font passes the same check.
SAMPLES = [
    "Hold the line! Reinforcements at dawn.",
    "Держать оборону! Подкрепление на рассвете.",
    "Tenez la ligne ! Renforts à l'aube, côté été — déjà.",
    "¿Resistir la línea? ¡Sí! Mañana llegan los refuerzos.",
    "坚守阵地！援军将在黎明到达。",
]
SKIP = {"\n", "\r", "\t", " ", "\ufeff"}


def ranges():
    keep = set(chr(c) for c in range(0x20, 0x7F))
    for lo, hi in [(0xA0, 0x17F), (0x400, 0x45F), (0x2010, 0x2027), (0x2030, 0x203A), (0x20AC, 0x20AC),
                   (0x3000, 0x3011), (0xFF01, 0xFF5E)]:
        keep.update(chr(c) for c in range(lo, hi + 1))
    for hi in range(0xB0, 0xD8):  # GB2312 level 1: rows 16 to 55
        for lo in range(0xA1, 0xFF):
            try:
                keep.add(bytes([hi, lo]).decode("gb2312"))
            except UnicodeDecodeError:
                pass
    return keep


def shown(source_dir):
    """Every character of the data files and the sources: what the game may put on the screen."""
    root = pathlib.Path(source_dir)
    chars = set("".join(SAMPLES))
    files = [p for p in (root / "data").rglob("*") if p.is_file()]
    files += [p for p in (root / "src").rglob("*") if p.suffix in (".cpp", ".h")]
    for p in files:
        try:
            chars.update(p.read_text(encoding="utf-8"))
        except UnicodeDecodeError:
            continue
    return {c for c in chars if c not in SKIP and (ord(c) >= 0x20 and c != "\x7f")}


def main():
    font, out, source_dir = sys.argv[1:4]
    needed = shown(source_dir)
    keep = ranges() | needed
    options = subset.Options()
    options.font_number = 0
    options.hinting = False
    options.layout_features = ["*"]
    options.notdef_outline = True
    f = subset.load_font(font, options)
    s = subset.Subsetter(options)
    s.populate(unicodes=[ord(c) for c in keep])
    s.subset(f)
    pathlib.Path(out).parent.mkdir(parents=True, exist_ok=True)
    subset.save_font(f, out, options)

    cmap = TTFont(out).getBestCmap()
    # Characters the desktop font lacks too (emoji in a comment) cannot be asked of this one.
    whole = TTFont(font, fontNumber=0).getBestCmap()
    missing = sorted(c for c in needed if ord(c) in whole and ord(c) not in cmap)
    lacking = sorted(c for c in set("".join(SAMPLES)) - SKIP if ord(c) not in cmap)
    if missing or lacking:
        sys.exit("web-font: no glyph for " + " ".join(f"U+{ord(c):04X} {c}" for c in missing + lacking))
    print(f"web-font: {out}: {len(cmap)} characters, {pathlib.Path(out).stat().st_size} bytes")


if __name__ == "__main__":
    main()
