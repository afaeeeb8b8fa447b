#!/usr/bin/env python3
"""Keeps only the glyphs of some characters in a TrueType font: the others are left empty.

    subset-font.py FONT TEXTS OUT

TEXTS is a file whose characters are kept (with their composite glyphs' parts and the font's
.notdef). Every table but the glyph outlines and their index stays as it is, so the character map,
the advances and the kerning are the font's own; a character that is not kept still maps to its
glyph, which draws nothing. The browser's CJK font holds some 49,000 glyphs where the game's texts
use about a thousand: its 4 MB become about half a megabyte.
"""
import struct
import sys


def tables_of(font):
    count = struct.unpack(">H", font[4:6])[0]
    tables = {}
    for index in range(count):
        tag, _, offset, length = struct.unpack(">4sIII", font[12 + 16 * index:28 + 16 * index])
        tables[tag.decode("latin-1")] = font[offset:offset + length]
    return tables


def glyphs_of_characters(cmap, characters):
    """The glyph of each character the font maps, from its Unicode map (format 4 or 12)."""
    count = struct.unpack(">H", cmap[2:4])[0]
    subtables = []
    for index in range(count):
        platform, encoding, offset = struct.unpack(">HHI", cmap[4 + 8 * index:12 + 8 * index])
        if (platform, encoding) in ((3, 10), (0, 4), (3, 1), (0, 3)):
            subtables.append(offset)
    glyphs = set()
    for offset in subtables:
        kind = struct.unpack(">H", cmap[offset:offset + 2])[0]
        if kind == 12:
            groups = struct.unpack(">I", cmap[offset + 12:offset + 16])[0]
            for group in range(groups):
                first, last, glyph = struct.unpack(">III", cmap[offset + 16 + 12 * group:offset + 28 + 12 * group])
                for character in characters:
                    if first <= character <= last:
                        glyphs.add(glyph + character - first)
        elif kind == 4:
            segments = struct.unpack(">H", cmap[offset + 6:offset + 8])[0] // 2
            ends = struct.unpack(f">{segments}H", cmap[offset + 14:offset + 14 + 2 * segments])
            starts_at = offset + 16 + 2 * segments
            starts = struct.unpack(f">{segments}H", cmap[starts_at:starts_at + 2 * segments])
            deltas = struct.unpack(f">{segments}h", cmap[starts_at + 2 * segments:starts_at + 4 * segments])
            ranges_at = starts_at + 4 * segments
            ranges = struct.unpack(f">{segments}H", cmap[ranges_at:ranges_at + 2 * segments])
            for character in characters:
                if character > 0xFFFF:
                    continue
                for segment in range(segments):
                    if starts[segment] <= character <= ends[segment]:
                        if ranges[segment] == 0:
                            glyph = (character + deltas[segment]) & 0xFFFF
                        else:
                            at = ranges_at + 2 * segment + ranges[segment] + 2 * (character - starts[segment])
                            glyph = struct.unpack(">H", cmap[at:at + 2])[0]
                            glyph = (glyph + deltas[segment]) & 0xFFFF if glyph else 0
                        if glyph:
                            glyphs.add(glyph)
                        break
    return glyphs


def glyph_data(glyf, loca, long_offsets, glyph):
    if long_offsets:
        start, end = struct.unpack(">II", loca[4 * glyph:4 * glyph + 8])
    else:
        start, end = (2 * value for value in struct.unpack(">HH", loca[2 * glyph:2 * glyph + 4]))
    return glyf[start:end]


def components_of(data):
    """The glyphs a composite glyph is made of."""
    if len(data) < 10 or struct.unpack(">h", data[:2])[0] >= 0:
        return []
    parts = []
    at = 10
    while at + 4 <= len(data):
        flags, glyph = struct.unpack(">HH", data[at:at + 4])
        parts.append(glyph)
        at += 4 + (4 if flags & 0x0001 else 2)
        if flags & 0x0008:
            at += 2
        elif flags & 0x0040:
            at += 4
        elif flags & 0x0080:
            at += 8
        if not flags & 0x0020:
            break
    return parts


def checksum(data):
    padded = data + b"\0" * (-len(data) % 4)
    return sum(struct.unpack(f">{len(padded) // 4}I", padded)) & 0xFFFFFFFF


def subset(font, characters):
    tables = tables_of(font)
    for needed in ("cmap", "glyf", "loca", "head", "maxp"):
        if needed not in tables:
            raise ValueError(f"no {needed} table (only TrueType outlines are subset)")
    head = bytearray(tables["head"])
    long_offsets = struct.unpack(">h", head[50:52])[0] == 1
    glyph_count = struct.unpack(">H", tables["maxp"][4:6])[0]
    glyf, loca = tables["glyf"], tables["loca"]
    kept = {0} | {glyph for glyph in glyphs_of_characters(tables["cmap"], characters) if glyph < glyph_count}
    waiting = list(kept)
    while waiting:
        for part in components_of(glyph_data(glyf, loca, long_offsets, waiting.pop())):
            if part < glyph_count and part not in kept:
                kept.add(part)
                waiting.append(part)
    outlines = bytearray()
    offsets = []
    for glyph in range(glyph_count):
        offsets.append(len(outlines))
        if glyph in kept:
            outlines += glyph_data(glyf, loca, long_offsets, glyph)
            outlines += b"\0" * (-len(outlines) % 4)
    offsets.append(len(outlines))
    tables["glyf"] = bytes(outlines)
    tables["loca"] = struct.pack(f">{len(offsets)}I", *offsets)
    head[50:52] = struct.pack(">h", 1)
    head[8:12] = b"\0\0\0\0"
    tables["head"] = bytes(head)

    tags = sorted(tables)
    power = 1
    while power * 2 <= len(tags):
        power *= 2
    directory = struct.pack(">IHHHH", struct.unpack(">I", font[:4])[0], len(tags), power * 16,
                            (power.bit_length() - 1), len(tags) * 16 - power * 16)
    offset = 12 + 16 * len(tags)
    records = b""
    body = b""
    for tag in tags:
        data = tables[tag]
        records += struct.pack(">4sIII", tag.encode("latin-1"), checksum(data), offset + len(body), len(data))
        body += data + b"\0" * (-len(data) % 4)
    whole = bytearray(directory + records + body)
    # The head table's whole-font checksum adjustment, as the format asks.
    head_at = struct.unpack(">I", whole[12 + 16 * tags.index("head") + 8:12 + 16 * tags.index("head") + 12])[0]
    whole[head_at + 8:head_at + 12] = struct.pack(">I", (0xB1B0AFBA - checksum(bytes(whole))) & 0xFFFFFFFF)
    return bytes(whole), len(kept)


def main():
    if len(sys.argv) != 4:
        print("usage: subset-font.py FONT TEXTS OUT", file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as file:
        font = file.read()
    with open(sys.argv[2], encoding="utf-8") as file:
        characters = {ord(character) for character in file.read()}
    smaller, kept = subset(font, characters)
    with open(sys.argv[3], "wb") as file:
        file.write(smaller)
    print(f"{sys.argv[3]}: {kept} glyphs kept, {len(font)} bytes to {len(smaller)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
