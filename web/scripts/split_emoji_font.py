#!/usr/bin/python3
"""Splits the colour emoji font into slices by code point, for @font-face rules with narrow
unicode-ranges: a page then fetches (and the web view keeps) only the slices of the emoji it
draws instead of the whole 11 MB file.

Usage: split_emoji_font.py FONT OUT_DIR RANGES
RANGES lists the code points the font may draw, as in CSS: "U+200D, U+2600-27BF, ...".
Writes OUT_DIR/NotoColorEmoji-<n>.ttf and OUT_DIR/faces.json, a list of
{"file": name, "ranges": [[first, last], ...]} in declaration order.

Each slice holds the emoji of a run of code points together with every sequence that starts
with one of them (skin tones, joined sequences, flags). The face's range names its own code
points and the other code points its sequences are made of (joiner, variation selector,
modifiers, tags), so a sequence is always shaped whole by one face.
"""
import json
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Parts of sequences, never drawn alone: they go with the sequences, not a slice of their own.
JOINERS = {0x200D, 0xFE0F, 0x20E3} | set(range(0x1F3FB, 0x1F400)) | set(range(0xE0020, 0xE0080))
SIGNS = {0x2640, 0x2642}
INDICATORS = set(range(0x1F1E6, 0x1F200))
# Bytes of glyph data a slice aims at (the last emoji of a slice may take it over).
BUDGET = int(os.environ.get("EMOJI_SLICE_BYTES", 400_000))


def parse_ranges(text):
    out = []
    for item in text.split(","):
        first, _, last = item.strip().removeprefix("U+").partition("-")
        out.append((int(first, 16), int(last or first, 16)))
    return out


def ranges(cps):
    out = []
    for cp in sorted(cps):
        if out and out[-1][1] == cp - 1:
            out[-1][1] = cp
        else:
            out.append([cp, cp])
    return out


def main(font_path, out_dir, allowed_text):
    allowed_ranges = parse_ranges(allowed_text)

    def allowed(cp):
        return any(a <= cp <= b for a, b in allowed_ranges)

    font = TTFont(font_path)
    cmap = {cp: g for cp, g in font.getBestCmap().items() if allowed(cp)}
    cp_of = {}
    for cp, g in cmap.items():
        cp_of.setdefault(g, cp)
    strike = font["CBDT"].strikeData[0]
    size = {g: len(getattr(d, "data", b"") or b"") for g, d in strike.items()}

    # Sequences: every ligature as its code points, attached to its first one.
    sequences = {}
    for lookup in font["GSUB"].table.LookupList.Lookup:
        for sub in lookup.SubTable:
            ext = getattr(sub, "ExtSubTable", None)
            sub = ext if ext is not None else sub
            for first, ligs in getattr(sub, "ligatures", {}).items():
                for lig in ligs:
                    cps = [cp_of.get(g) for g in [first, *lig.Component]]
                    if None in cps:
                        continue
                    # Gendered sequences are reordered to start with the sign: they go
                    # with the person they draw.
                    base = next((cp for cp in cps if cp not in JOINERS and cp not in SIGNS), cps[0])
                    sequences.setdefault(base, []).append((cps, lig.LigGlyph))

    def weight(cp):
        return size.get(cmap[cp], 0) + sum(size.get(g, 0) for _, g in sequences.get(cp, []))

    # Units kept whole in one slice: the regional indicators, whose pairs are the flags.
    units = []
    for cp in sorted(cp for cp in cmap if cp not in JOINERS):
        if units and cp in INDICATORS and units[-1][0] in INDICATORS:
            units[-1].append(cp)
        else:
            units.append([cp])

    slices, current, used = [], [], 0
    for unit in units:
        w = sum(weight(cp) for cp in unit)
        if current and used + w > BUDGET:
            slices.append(current)
            current, used = [], 0
        current.extend(unit)
        used += w
    if current:
        slices.append(current)

    os.makedirs(out_dir, exist_ok=True)
    faces = []
    for n, own in enumerate(slices):
        parts, glyphs = set(own), [cmap[cp] for cp in own]
        for cp in own:
            for cps, lig in sequences.get(cp, []):
                parts.update(cps)
                glyphs.append(lig)
        options = subset.Options()
        options.layout_features = ["*"]
        options.notdef_outline = True
        options.name_IDs = ["*"]
        options.drop_tables = []
        # Only this slice's sequences: left on, the closure would pull in every sequence whose
        # parts are here (all flags into the slice of any one of them).
        options.layout_closure = False
        subsetter = subset.Subsetter(options)
        subsetter.populate(glyphs=glyphs, unicodes=sorted(parts))
        piece = TTFont(font_path)
        subsetter.subset(piece)
        name = f"NotoColorEmoji-{n}.ttf"
        piece.save(os.path.join(out_dir, name))
        faces.append({"file": name, "ranges": ranges(parts)})
    with open(os.path.join(out_dir, "faces.json"), "w") as out:
        json.dump(faces, out)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: split_emoji_font.py FONT OUT_DIR RANGES")
    main(sys.argv[1], sys.argv[2], sys.argv[3])
