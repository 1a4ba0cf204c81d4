#!/usr/bin/env python3
"""Writes the outlines of Brazil's 26 states and the Federal District from a drawing of them:

  content/almanac/maps/estados.tbl   each unit's rings of longitude, latitude in hundredths of a
                                     degree, the layout of maps/formas.tbl, under the unit's
                                     abbreviation ("AC" ... "TO"); `diskbuild atlas` draws the
                                     borders on Brazil's map, tools/atlas-infos.py the pages of
                                     Brazil

Run once by hand, never by the build; the output is committed:

    npm pack @svg-maps/brazil@2.0.0   (and unpack it)
    tools/convert-brazil-states.py package/brazil.svg content/almanac

The drawing is in the Mercator projection: its frame is the country's own, so the four extreme
points of the mainland (public figures) place it, to within a few hundredths of a degree of
Natural Earth's outline. Neighbouring units share their border's points in the drawing; rounding
every point once keeps them shared, so the borders meet without gaps.
"""

import math
import re
import sys

# The mainland's extreme points, in degrees: the source of the Moa river in the Serra do Divisor
# (west), Ponta do Seixas (east), Monte Caburaí (north) and the mouth of the Chuí (south).
WEST, EAST, NORTH, SOUTH = -73.99, -34.79, 5.27, -33.75


def mercator(lat):
    return math.log(math.tan(math.radians(45.0 + lat / 2.0)))


def latitude(y):
    return math.degrees(2.0 * math.atan(math.exp(y)) - math.pi / 2.0)


def parse_path(d):
    """The rings of a path made only of relative moves and lines ("m dx,dy dx,dy ... z"); after a
    "z" the pen is back at its ring's first point, from which the next "m" counts."""
    tokens = re.findall(r"[a-zA-Z]|-?[0-9.]+(?:e-?[0-9]+)?", d)
    rings, ring = [], []
    x = y = 0.0
    starting = False
    i = 0
    while i < len(tokens):
        token = tokens[i]
        if token == "m":
            starting = True
            i += 1
        elif token == "z":
            if ring:
                rings.append(ring)
                x, y = ring[0]
            ring = []
            i += 1
        elif token.isalpha():
            sys.exit("unexpected path command %r: only m and z are read" % token)
        else:
            x, y = x + float(token), y + float(tokens[i + 1])
            i += 2
            if starting and ring:
                rings.append(ring)
                ring = []
            starting = False
            ring.append((x, y))
    if ring:
        rings.append(ring)
    return [r for r in rings if len(r) >= 3]


def main(svg_path, content):
    source = open(svg_path, encoding="utf-8").read()
    units = re.findall(r'<path\s+id="([a-z]{2})"\s+aria-label="([^"]*)"\s+d="([^"]*)"', source)
    if len(units) != 27:
        sys.exit("expected the 27 units, found %d" % len(units))
    drawn = {code: parse_path(d) for code, _, d in units}
    xs = [x for rings in drawn.values() for ring in rings for x, _ in ring]
    ys = [y for rings in drawn.values() for ring in rings for _, y in ring]
    left, right, top, bottom = min(xs), max(xs), min(ys), max(ys)
    north, south = mercator(NORTH), mercator(SOUTH)

    def place(x, y):
        lon = WEST + (x - left) / (right - left) * (EAST - WEST)
        lat = latitude(north - (y - top) / (bottom - top) * (north - south))
        return round(lon * 100), round(lat * 100)

    with open(content + "/maps/estados.tbl", "w", encoding="utf-8") as f:
        f.write("; The outlines of Brazil's 26 states and the Federal District, by abbreviation: rings of\n"
                "; longitude, latitude in hundredths of a degree. From the drawing of @svg-maps/brazil 2.0.0\n"
                "; (CC BY 4.0, after MapSVG), placed by the mainland's extreme points. Written by\n"
                "; tools/convert-brazil-states.py. Do not edit.\n(table\n  (\"Pais\" \"BR\")\n  (\"Formas\"\n    (list\n")
        for code, _, _ in sorted(units):
            f.write('      (list "%s"' % code.upper())
            for ring in drawn[code]:
                points = []
                for x, y in ring:
                    p = place(x, y)
                    if not points or points[-1] != p:
                        points.append(p)
                if len(points) > 1 and points[0] == points[-1]:
                    points.pop()
                if len(set(points)) >= 3:
                    f.write(" (list %s)" % " ".join("%d %d" % p for p in points))
            f.write(")\n")
        f.write(")))\n")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: convert-brazil-states.py brazil.svg CONTENT")
    main(*sys.argv[1:])
