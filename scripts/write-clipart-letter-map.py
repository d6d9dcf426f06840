#!/usr/bin/env python3
"""Writes the clipart letter map of the letter substitutions:
resources/core/TypographySuggestionFiles/ReplaceWithClipartSubstitutionGeneratorMap.txt.

Each line is "path = characters": a clipart of the library (resources/core/ClipartPresets,
relative, without the extension) and the characters it may stand in for. A character collects the
cliparts of every line that lists it, in line order, and upper and lower case are separate
characters. The script stops, writing nothing, when a path names no clipart file of the library:
draw new shapes with scripts/draw-clipart-presets.py first.

    scripts/write-clipart-letter-map.py
"""
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
LIBRARY = os.path.join(ROOT, "resources", "core", "ClipartPresets")
OUT = os.path.join(ROOT, "resources", "core", "TypographySuggestionFiles", "ReplaceWithClipartSubstitutionGeneratorMap.txt")
EXTENSION = ".mondrelClipart"

# (clipart, characters): shapes that read as the letter they replace. A clipart letter is as tall
# as the glyph reaches above the baseline, so characters that lie below it ("_") cannot be listed.
TABLE = [
    ("Shapes/Heart", "Vv\u2665"),
    ("Badges/Shield", "UuVv"),
    ("Badges/Seal", "Oo0"),
    ("Badges/Rosette", "Oo"),
    ("Ornaments/Laurel Wreath", "Oo0"),
    ("Shapes/Hexagon Frame", "Oo0"),
    ("Arrows/Cycle Arrows", "Oo0"),
    ("Shapes/Speech Bubble", "Qq"),
    ("Shapes/Crescent Moon", "Cc("),
    ("Stars/Five-Pointed Star", "SsAa*"),
    ("Stars/Starburst", "Ss*"),
    ("Arrows/Swoosh Arrow", "Ss"),
    ("Stars/Sparkles", "Xx+*"),
    ("Stars/Six-Pointed Star", "*Xx"),
    ("Shapes/Cross", "+t"),
    ("Arrows/Up Arrow", "Il1i|"),
    ("Arrows/Straight Arrow", ">\u2192"),
    ("Arrows/Double Arrow", "-\u2194"),
    ("Arrows/Curved Arrow", "Jj"),
    ("Ornaments/Corner Flourish", "Ll"),
    ("Shapes/Drop", "!i"),
    ("Shapes/Triangle", "Aa\u0394"),
    ("Shapes/Lightning Bolt", "Zz"),
    ("Stars/Shooting Star", "/"),
    ("Arrows/Chevrons", ">\u00bb"),
    ("Ornaments/Line Divider", "-~"),
    ("Splashes/1D9DC0A8-200E-45ED-BCED-ACEAB53F49F9-97239-0000E7C35148B2C7", ".\u2022"),
]


def main():
    missing = [path for path, _ in TABLE if not os.path.isfile(os.path.join(LIBRARY, path + EXTENSION))]
    for path in missing:
        print(f"no clipart file for {path!r} in {LIBRARY}", file=sys.stderr)
    # "=" separates the two sides: it can be neither.
    bad = [path for path, characters in TABLE if "=" in path or "=" in characters or not characters.strip()]
    for path in bad:
        print(f"the line of {path!r} would not parse", file=sys.stderr)
    if missing or bad:
        sys.exit(1)
    lines = [f"{path} = {characters}\n" for path, characters in TABLE]
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8", newline="\n") as f:
        f.writelines(lines)
    characters = {c for _, chars in TABLE for c in chars}
    print(f"{OUT}: {len(lines)} lines, {len(characters)} characters")


if __name__ == "__main__":
    main()
