#!/usr/bin/env python3
"""Writes the countries' flags as the almanac showed them in 1998: one picture for every country of
the database, content/almanac/bandeiras/<name>.png, which `diskbuild png` turns into the disk's
bitmaps of the same names.

Run once by hand, never by the build; the output is committed:

    npm pack flag-icons@7.5.0   (and unpack it)
    apt-get install librsvg2-bin   (rsvg-convert, for this script only)
    tools/convert-flags.py flag-icons content/almanac/data/paises.tbl content/almanac/bandeiras

Each flag is the package's drawing in the proportions 4:3 (flags/4x3/<code>.svg, MIT licence),
except those that differed in 1998, drawn here from their descriptions in the same 640 x 480 frame
(emblems simplified). rsvg-convert draws each one once at the size the atlas page shows it (its
flag place is 80 pixels high); the colours are then cut down to at most 256, keeping the most
used ones exact (the fields and stripes), so the disk stores 8-bit bitmaps, and a grey frame of
one pixel goes round each.
"""

import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib

WIDTH, HEIGHT = 107, 80  # the flag place's height, and the set's proportions of 4:3
MAX_COLORS = 256  # an 8-bit bitmap's palette
FRAME = (128, 128, 128)

# The file names the entries and the media library already give these two flags.
FILE_NAMES = {"BR": "bandbras", "JP": "bandjap"}


def star(cx, cy, r, color, turn=0.0):
    """A five-pointed star, one point up (turned by `turn` degrees)."""
    points = []
    for i in range(10):
        radius = r if i % 2 == 0 else r * 0.382
        angle = math.radians(-90.0 + turn + i * 36.0)
        points.append("%.1f,%.1f" % (cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return '<polygon fill="%s" points="%s"/>' % (color, " ".join(points))


def rect(x, y, w, h, color):
    return '<rect x="%g" y="%g" width="%g" height="%g" fill="%s"/>' % (x, y, w, h, color)


def bands(*colors):
    """Horizontal stripes of equal height over the whole frame."""
    h = 480.0 / len(colors)
    return "".join(rect(0, i * h, 640, h, c) for i, c in enumerate(colors))


def columns(*colors):
    """Vertical stripes of equal width over the whole frame."""
    w = 640.0 / len(colors)
    return "".join(rect(i * w, 0, w, 480, c) for i, c in enumerate(colors))


def ring_of_stars(cx, cy, radius, count, size, color, first=-90.0, step=None):
    step = 360.0 / count if step is None else step
    out = ""
    for i in range(count):
        a = math.radians(first + i * step)
        out += star(cx + radius * math.cos(a), cy + radius * math.sin(a), size, color)
    return out


def cogwheel(cx, cy, outer, inner, teeth, color):
    """A toothed ring: the teeth as a polygon around the rim, the hole cut out."""
    points = []
    for i in range(teeth * 4):
        a = math.radians(i * 90.0 / teeth)
        r = outer if i % 4 in (1, 2) else outer * 0.86
        points.append("%.1f,%.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    hole = "M%g %g a%g %g 0 1 0 %g 0 a%g %g 0 1 0 %g 0z" % (cx - inner, cy, inner, inner, 2 * inner, inner, inner, -2 * inner)
    return '<path fill="%s" fill-rule="evenodd" d="M%s z %s"/>' % (color, " L".join(points), hole)


def afghanistan():
    # The Islamic State's flag (1992-2001): green, white and black, the emblem (simplified: a
    # wreath round a mosque) in the middle.
    gold = "#d4a20a"
    return (bands("#007a36", "#ffffff", "#000000")
            + '<circle cx="320" cy="240" r="68" fill="none" stroke="%s" stroke-width="14"/>' % gold
            + '<path fill="%s" d="M282 270h76v-34h-10v-14a28 22 0 0 0-56 0v14h-10z"/>' % gold)


def bahrain():
    # 1972-2002: white at the hoist meeting the red in eight points (five since).
    points = "".join("L206.7 %g L96 %g" % (60 * i + 30, 60 * i + 60) for i in range(8))
    return rect(0, 0, 640, 480, "#fff") + '<path fill="#ce1126" d="M640 0H96%sH640z"/>' % points


def comoros():
    # 1996-2001: green, a white crescent with four white stars between its horns (the words
    # of the upper and lower corners left out).
    return (rect(0, 0, 640, 480, "#239e46")
            + '<path fill="#fff" d="M330 96c-110-6-160 82-160 150 0 80 76 146 146 142-38-18-84-68-84-142 0-68 38-126 98-150z"/>'
            + "".join(star(316, 168 + i * 52, 18, "#fff") for i in range(4)))


def dr_congo():
    # 1997-2003: sky blue, a large yellow star in the middle, six small ones down the hoist.
    blue, yellow = "#007fff", "#f7d618"
    return (rect(0, 0, 640, 480, blue) + star(320, 250, 130, yellow)
            + "".join(star(48, 50 + i * 76, 26, yellow) for i in range(6)))


def georgia():
    # 1990-2004: dark red, the canton black over white.
    return rect(0, 0, 640, 480, "#a4001d") + rect(0, 0, 240, 110, "#000000") + rect(0, 110, 240, 55, "#ffffff")


def iraq():
    # 1991-2004: red, white and black, three green stars on the white (the inscription between
    # them left out at this size).
    return bands("#ce1126", "#ffffff", "#000000") + "".join(star(x, 240, 48, "#007a3d") for x in (170, 320, 470))


def lesotho():
    # 1987-2006: white in the upper hoist, a blue diagonal band, green in the lower fly, a brown
    # shield with a spear and a club in the white.
    return ('<path fill="#009543" d="M0 480 640 0v480z"/>'
            '<path fill="#00209f" d="M0 390 520 0h120L0 480z"/>'
            '<path fill="#fff" d="M0 0h520L0 390z"/>'
            '<path stroke="#000" stroke-width="10" d="M84 268 236 56M104 56l120 196"/>'
            '<ellipse cx="160" cy="156" rx="52" ry="74" fill="#8b4f22" stroke="#000" stroke-width="6"/>')


def myanmar():
    # 1974-2010: red, the blue canton with a cogwheel round a rice plant and fourteen stars.
    white = "#ffffff"
    return (rect(0, 0, 640, 480, "#ce1126") + rect(0, 0, 320, 240, "#001f8b")
            + cogwheel(160, 120, 62, 42, 14, white) + ring_of_stars(160, 120, 94, 14, 11, white)
            + '<path fill="none" stroke="%s" stroke-width="6" d="M160 152v-58M160 110l-16-14M160 124l16-14"/>' % white
            + '<ellipse cx="160" cy="90" rx="7" ry="12" fill="%s"/>' % white)


def rwanda():
    # 1962-2001: red, yellow and green, a black R on the yellow.
    return (columns("#e20000", "#ffd200", "#00a14b")
            + '<path fill="#000" fill-rule="evenodd" d="M262 130h78a58 58 0 0 1 14 114l46 106h-44l-42-104h-16v104h-36zm36 34v48h38a24 24 0 0 0 0-48z"/>')


def syria():
    # 1980-2024: red, white and black, two green stars on the white.
    return bands("#ce1126", "#ffffff", "#000000") + star(213, 240, 50, "#007a3d") + star(427, 240, 50, "#007a3d")


def venezuela():
    # 1954-2006: yellow, blue and red, seven white stars in an arc on the blue.
    stars = ""
    for turn in (-60, -40, -20, 0, 20, 40, 60):
        a = math.radians(turn - 90.0)
        stars += star(320 + 144 * math.cos(a), 336 + 144 * math.sin(a), 20, "#fff", turn)
    return bands("#fc0", "#00247d", "#cf142b") + stars


# The flags of 1998 that the package shows otherwise (it draws today's), or not at all.
DRAWN = {
    "AF": afghanistan,
    "BH": bahrain,
    "CD": dr_congo,
    "GE": georgia,
    "IQ": iraq,
    "KM": comoros,
    "LS": lesotho,
    "LY": lambda: rect(0, 0, 640, 480, "#009a3a"),  # 1977-2011: plain green
    "MM": myanmar,
    "RW": rwanda,
    "SY": syria,
    "VE": venezuela,
    "YU": lambda: bands("#0c4076", "#ffffff", "#de0000"),  # blue, white and red
}

# The package's drawing of today with a colour changed back: Mauritania's red bands (2017) were
# green before.
RECOLOURED = {"MR": [('fill="#cd2a3e"', 'fill="#006233"')]}


def svg_of(code, package):
    if code in DRAWN:
        return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 640 480">%s</svg>' % DRAWN[code]())
    path = os.path.join(package, "flags", "4x3", code.lower() + ".svg")
    if not os.path.exists(path):
        sys.exit("convert-flags.py: no drawing for %s (%s)" % (code, path))
    text = open(path, encoding="utf-8").read()
    for old, new in RECOLOURED.get(code, []):
        if old not in text:
            sys.exit("convert-flags.py: %s has no %s to change" % (path, old))
        text = text.replace(old, new)
    return text


# ---- PNG, read and written here so the script needs nothing beyond rsvg-convert ------------

def chunks(data):
    pos = 8
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        yield kind, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def read_rgb(path):
    """The 8-bit RGB or RGBA PNG that rsvg-convert writes, as rows of (r, g, b) over white."""
    data = open(path, "rb").read()
    header, packed = None, b""
    for kind, body in chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
    width, height, depth, color, _, _, interlace = header
    if depth != 8 or color not in (2, 6) or interlace:
        sys.exit("convert-flags.py: %s: unexpected PNG layout" % path)
    channels = 4 if color == 6 else 3
    raw = zlib.decompress(packed)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = line
        row = []
        for x in range(width):
            px = line[x * channels:(x + 1) * channels]
            a = px[3] if channels == 4 else 255
            # rsvg-convert's alpha is not premultiplied: lay the pixel over white.
            row.append(tuple((c * a + 255 * (255 - a) + 127) // 255 for c in px[:3]))
        rows.append(row)
    return rows


def reduce_colors(rows, limit):
    """A palette of at most `limit` colours and each pixel's index into it: the most used colours
    stay exact, the rest (the drawing's smoothed edges) take the nearest of them."""
    counts = {}
    for row in rows:
        for c in row:
            counts[c] = counts.get(c, 0) + 1
    palette = sorted(counts, key=lambda c: (-counts[c], c))[:limit]
    index = {c: i for i, c in enumerate(palette)}
    for c in counts:
        if c not in index:
            index[c] = min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(c, palette[i])))
    return palette, [[index[c] for c in row] for row in rows]


def framed(palette, rows):
    """The picture inside a one-pixel grey frame, so a flag with white edges (Japan's) keeps its
    shape on a light page."""
    if FRAME not in palette:
        palette = palette + [FRAME]
    edge = palette.index(FRAME)
    last = len(rows) - 1
    return palette, [[edge] * len(row) if y in (0, last) else [edge] + row[1:-1] + [edge] for y, row in enumerate(rows)]


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def write_indexed(path, palette, rows, note):
    raw = b"".join(b"\0" + bytes(row) for row in rows)
    data = b"\x89PNG\r\n\x1a\n"
    data += png_chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 3, 0, 0, 0))
    data += png_chunk(b"PLTE", b"".join(bytes(c) for c in palette))
    data += png_chunk(b"tEXt", b"Comment\0" + note.encode("ascii"))
    data += png_chunk(b"IDAT", zlib.compress(raw, 9))
    data += png_chunk(b"IEND", b"")
    open(path, "wb").write(data)


# ---- Output ---------------------------------------------------------------------------------

def country_codes(path):
    codes = re.findall(r'\("Sigla" "([A-Z]{2})"\)', open(path, encoding="utf-8").read())
    if not codes:
        sys.exit("convert-flags.py: %s names no country" % path)
    return sorted(set(codes))


def main(package, countries, out):
    os.makedirs(out, exist_ok=True)
    for name in os.listdir(out):
        if name.endswith(".png"):
            os.remove(os.path.join(out, name))
    note = "Written by tools/convert-flags.py from flag-icons 7.5.0 (MIT). Do not edit."
    with tempfile.TemporaryDirectory() as work:
        for code in country_codes(countries):
            source = os.path.join(work, code + ".svg")
            drawn = os.path.join(work, code + ".png")
            open(source, "w", encoding="utf-8").write(svg_of(code, package))
            subprocess.run(["rsvg-convert", "-w", str(WIDTH), "-h", str(HEIGHT), "-o", drawn, source], check=True)
            palette, rows = framed(*reduce_colors(read_rgb(drawn), MAX_COLORS - 1))
            name = FILE_NAMES.get(code, "b_" + code.lower())
            write_indexed(os.path.join(out, name + ".png"), palette, rows, note)
    with open(os.path.join(out, "README.md"), "w", encoding="utf-8") as f:
        f.write("The countries' flags of 1998, one PNG each (`b_<ISO code>.png`; Brazil's and Japan's keep the\n"
                "names `bandbras` and `bandjap`). Written by `tools/convert-flags.py`; do not edit. The build\n"
                "turns each into the disk's bitmap of the same name (`diskbuild png`).\n")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: convert-flags.py FLAG-ICONS-PACKAGE paises.tbl OUTDIR")
    main(*sys.argv[1:])
