#!/usr/bin/env python3
"""Writes the atlas's thematic pages and the world outline of its climates-and-currents movie and its continent pages from
the countries' outlines already on the disk's sources (content/almanac/maps/formas.tbl, Natural
Earth's 1:50m countries, public domain) and the outlines of Brazil's states
(content/almanac/maps/estados.tbl, tools/convert-brazil-states.py); the area of a continent that is
only its countries is their areas in the country database (content/almanac/data/paises.tbl) summed:

  content/almanac/pictures-atlas-infos.tbl   the pages' pictures: Brazil's political map,
                                             regions, relief, climate, rivers and vegetation; the
                                             world's political map and its great zones; the eight
                                             continents, each with its countries, highest point
                                             and longest river
  content/almanac/screens/<page>.frm         the pages' screens (InfosForm), one per page
  content/almanac/midias-filmes.tbl          the outline of "an0058.avi" between its two marker
                                             lines (the rest of that file is hand-written)

Run once by hand, never by the build, and again after data/paises.tbl changes; the output is
committed:

    tools/atlas-infos.py content/almanac

The pages of Brazil colour its states (one colour per state, or per region); the zones of relief,
climate and vegetation are simplified polygons (tools/brazil_themes.py) drawn over them and cut
to the coast, the rivers polylines through public places along their courses.
"""

import math
import re
import sys
import textwrap

import brazil_themes as BR

# ---- The look (tools/convert-atlas.py's atlas colours) ------------------------------------------

GROUND = (214, 234, 214)
PANEL = (246, 252, 240)
INK = (16, 56, 32)
BAND = (16, 80, 48)
BAND_INK = (240, 255, 240)
ACCENT = (200, 224, 96)
SEA = (168, 208, 236)
LAND = (236, 226, 190)
RIVER = (40, 96, 200)
# The regions' colours, in the order of brazil_themes.REGIONS.
REGION_COLORS = [(120, 184, 96), (236, 176, 80), (228, 220, 120), (200, 120, 200), (96, 160, 220)]


def rgb(c):
    return "(rgb %d %d %d)" % c


def font(size, style=0):
    return '(font "Arial" %d %d)' % (size, style)


def text(t, x, y, size, color, style=0):
    return '(list "%s" %d %d %s %s)' % (t, x, y, font(size, style), rgb(color))


def box(x, y, w, h, c):
    return "(list %d %d %d %d %s)" % (x, y, w, h, rgb(c))


def polygon(c, points):
    return '(list "polygon" %s %s)' % (rgb(c), " ".join("%d %d" % (round(x), round(y)) for x, y in points))


def ellipse(c, x, y, w, h):
    return '(list "ellipse" %s %d %d %d %d)' % (rgb(c), x, y, w, h)


# ---- Shapes ---------------------------------------------------------------------------------------

def read_shapes(path):
    """ISO code -> list of rings of (longitude, latitude) in degrees."""
    source = open(path, encoding="utf-8").read()
    shapes = {}
    for match in re.finditer(r'\(list "([A-Z]*)" ((?:\(list [-0-9 ]+\) ?)+)\)', source):
        rings = []
        for ring in re.findall(r"\(list ([-0-9 ]+)\)", match.group(2)):
            v = [int(n) / 100.0 for n in ring.split()]
            rings.append(list(zip(v[0::2], v[1::2])))
        shapes.setdefault(match.group(1), []).extend(rings)
    return shapes


def simplify(points, tolerance):
    if len(points) < 3:
        return points
    (x1, y1), (x2, y2) = points[0], points[-1]
    dx, dy = x2 - x1, y2 - y1
    length = math.hypot(dx, dy) or 1e-9
    worst, index = 0.0, 0
    for i in range(1, len(points) - 1):
        x, y = points[i]
        d = abs(dy * x - dx * y + x2 * y1 - y2 * x1) / length
        if d > worst:
            worst, index = d, i
    if worst <= tolerance:
        return [points[0], points[-1]]
    return simplify(points[: index + 1], tolerance)[:-1] + simplify(points[index:], tolerance)


def simplify_ring(ring, tolerance):
    """A closed ring simplified as two open halves split at the point farthest from its first."""
    if len(ring) <= 3:
        return ring
    x0, y0 = ring[0]
    far = max(range(len(ring)), key=lambda i: (ring[i][0] - x0) ** 2 + (ring[i][1] - y0) ** 2)
    first = simplify(ring[: far + 1], tolerance)
    second = simplify(ring[far:] + ring[:1], tolerance)
    return first[:-1] + second[:-1]


def ring_area(ring):
    return abs(sum(x1 * y2 - x2 * y1 for (x1, y1), (x2, y2) in zip(ring, ring[1:] + ring[:1]))) / 2


def clip(ring, west, south, east, north):
    """The ring cut to a longitude/latitude box (Sutherland-Hodgman: any ring, a convex window)."""
    edges = [(lambda p: p[0] >= west, lambda a, b: cross_x(a, b, west)),
             (lambda p: p[0] <= east, lambda a, b: cross_x(a, b, east)),
             (lambda p: p[1] >= south, lambda a, b: cross_y(a, b, south)),
             (lambda p: p[1] <= north, lambda a, b: cross_y(a, b, north))]
    out = ring
    for inside, cross in edges:
        if not out:
            break
        points, out = out, []
        for i, p in enumerate(points):
            q = points[i - 1]
            if inside(p):
                if not inside(q):
                    out.append(cross(q, p))
                out.append(p)
            elif inside(q):
                out.append(cross(q, p))
    return out


def cross_x(a, b, x):
    t = (x - a[0]) / (b[0] - a[0])
    return (x, a[1] + t * (b[1] - a[1]))


def cross_y(a, b, y):
    t = (y - a[1]) / (b[1] - a[1])
    return (a[0] + t * (b[0] - a[0]), y)


class Projection:
    """Plate carrée with the longitudes shortened by the cosine of a middle latitude, fitted and
    centred in a screen rectangle."""

    def __init__(self, west, south, east, north, x, y, w, h, middle=0.0):
        self.k = math.cos(math.radians(middle))
        self.west, self.north = west, north
        self.scale = min(w / ((east - west) * self.k), h / (north - south))
        self.x0 = x + (w - (east - west) * self.k * self.scale) / 2
        self.y0 = y + (h - (north - south) * self.scale) / 2

    def __call__(self, lon, lat):
        return (self.x0 + (lon - self.west) * self.k * self.scale, self.y0 + (self.north - lat) * self.scale)


class PolarProjection:
    """The south pole at the centre of a screen rectangle, the latitudes as circles at equal steps
    out to `edge` (azimuthal equidistant), longitude 0 straight up."""

    def __init__(self, edge, x, y, w, h):
        self.radius = 90.0 + edge
        self.scale = min(w, h) / 2 / self.radius
        self.cx, self.cy = x + w / 2, y + h / 2

    def __call__(self, lon, lat):
        r = (90.0 + lat) * self.scale
        a = math.radians(lon)
        return (self.cx + r * math.sin(a), self.cy - r * math.cos(a))


def land(rings, project, color, tolerance, min_area=0.0, window=None, wrap=True):
    shapes = []
    for ring in rings:
        if ring_area(ring) < min_area:
            continue
        if wrap and max(p[0] for p in ring) - min(p[0] for p in ring) > 270:
            # A ring across the 180th meridian: its western part goes on past 180, where the
            # window cuts it, so that no band runs across the whole map.
            ring = [(lon + 360 if lon < 0 else lon, lat) for lon, lat in ring]
            window = window or (-180, -90, 180, 90)
        if window:
            ring = clip(ring, *window)
        ring = simplify_ring(ring, tolerance)
        if len(ring) >= 3:
            shapes.append(polygon(color, [project(*p) for p in ring]))
    return shapes


def line(points, project, color, width=2):
    """A river: thin quadrilaterals along the polyline."""
    shapes = []
    for (lon1, lat1), (lon2, lat2) in zip(points, points[1:]):
        x1, y1 = project(lon1, lat1)
        x2, y2 = project(lon2, lat2)
        length = math.hypot(x2 - x1, y2 - y1) or 1
        nx, ny = -(y2 - y1) / length * width / 2, (x2 - x1) / length * width / 2
        shapes.append(polygon(color, [(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)]))
    return shapes


# ---- The pages ------------------------------------------------------------------------------------

# Brazil's map sits in the frame at the left, the legend and text in the panel at the right.
BRAZIL_FRAME = (12, 66, 380, 340)
BRAZIL_BOX = (-74.5, -34.2, -34.0, 5.8)
PANEL_FRAME = (400, 66, 228, 340)
# The pitch of the states' list (9-point lines): the 27 units fit the panel, no line touching the next.
LISTING_STEP = 12
# The world's map spans the page; the text runs under it.
WORLD_FRAME = (12, 66, 616, 256)
WORLD_TEXT = (12, 326, 616, 82)


def brazil_projection():
    x, y, w, h = BRAZIL_FRAME
    west, south, east, north = BRAZIL_BOX
    return Projection(west, south, east, north, x + 6, y + 6, w - 12, h - 12, -15.0)


def world_projection():
    x, y, w, h = WORLD_FRAME
    return Projection(-180.0, -58.0, 180.0, 84.0, x + 1, y + 1, w - 2, h - 2)


def frame(x, y, w, h, inside):
    return [box(x, y, w, h, INK), box(x + 1, y + 1, w - 2, h - 2, inside)]


def page_ground(title, subtitle):
    boxes = [box(0, 0, 640, 56, BAND), box(0, 56, 640, 3, ACCENT), box(0, 412, 640, 68, BAND), box(0, 410, 640, 2, ACCENT)]
    texts = [text(title, 20, 14, 22, BAND_INK, 2), text(subtitle, 20, 416, 12, BAND_INK, 0)]
    return boxes, texts


def legend(entries, x, y):
    """Colour squares with their names, one line each; returns the boxes, texts and next y."""
    boxes, texts = [], []
    for color, name in entries:
        boxes += [box(x, y + 2, 14, 12, INK), box(x + 1, y + 3, 12, 10, color)]
        texts.append(text(name, x + 20, y, 12, INK, 0))
        y += 18
    return boxes, texts, y


def paragraph(paragraphs, x, y, width, step=16, gap=None):
    """Paragraphs wrapped to `width` characters (about 7 pixels each in the face used), lines
    `step` pixels apart, `gap` more between two paragraphs (half a line unless told)."""
    texts = []
    for words in paragraphs:
        # A figure keeps its unit on its line ("6.960 m"): a no-break space joins them.
        words = re.sub(r"(\d) (m|km|km²)\b", "\\1\u00a0\\2", words)
        for line_text in textwrap.wrap(words, width):
            texts.append(text(line_text, x, y, 12, INK, 0))
            y += step
        y += step // 2 if gap is None else gap
    return texts


# ---- Brazil's pages: the states' outlines (maps/estados.tbl), the zones and rivers of
# brazil_themes.py --------------------------------------------------------------------------------

STATE_BORDER = (150, 128, 96)
COAST = (40, 72, 56)
NEIGHBOUR = (226, 226, 212)
DF_MARK = (200, 40, 40)


def line_shape(color, width, points):
    return '(list "line" %s %d %s)' % (rgb(color), width, " ".join("%d %d" % (round(x), round(y)) for x, y in points))


def pixel_ring(ring, project):
    """The ring on the screen, each point rounded once and repeats dropped: two states that share
    a border's points keep sharing them."""
    out = []
    for p in ring:
        x, y = project(*p)
        q = (round(x), round(y))
        if not out or out[-1] != q:
            out.append(q)
    if len(out) > 1 and out[0] == out[-1]:
        out.pop()
    return out if len(set(out)) >= 3 else []


def ring_edges(ring):
    return zip(ring, ring[1:] + ring[:1])


def outline(states):
    """Brazil's outline: the states' edges that no other state shares, joined into rings."""
    uses = {}
    for rings in states.values():
        for ring in rings:
            for a, b in ring_edges(ring):
                key = frozenset((a, b))
                uses[key] = uses.get(key, 0) + 1
    following = {}
    for code in sorted(states):
        for ring in states[code]:
            for a, b in ring_edges(ring):
                if uses[frozenset((a, b))] == 1:
                    following.setdefault(a, []).append(b)
    rings = []
    while following:
        first = next(iter(following))
        ring, at = [first], first
        while at in following:
            nxt = following[at].pop()
            if not following[at]:
                del following[at]
            if nxt == first:
                break
            ring.append(nxt)
            at = nxt
        if len(ring) >= 3:
            rings.append(ring)
    return rings


def inside(point, ring):
    x, y = point
    crossings = 0
    for (x0, y0), (x1, y1) in ring_edges(ring):
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            crossings += 1
    return crossings % 2 == 1


def coast_rings(states):
    """The outline's rings without the slivers inside it (where two neighbours' borders do not
    meet exactly): the mainland's and the islands'."""
    rings = outline(states)
    mainland = max(rings, key=ring_area)
    return [r for r in rings if r is mainland or not inside(r[0], mainland)]


def neighbours_of(states):
    """Which states share a border."""
    owner = {}
    near = {code: set() for code in states}
    for code, rings in states.items():
        for ring in rings:
            for a, b in ring_edges(ring):
                other = owner.setdefault(frozenset((a, b)), code)
                if other != code:
                    near[code].add(other)
                    near[other].add(code)
    return near


def political_colors(states):
    """A colour per state, none the same as a neighbour's (the largest states choose first)."""
    near = neighbours_of(states)
    colors = {}
    for code in sorted(states, key=lambda c: -sum(ring_area(r) for r in states[c])):
        taken = {colors.get(n) for n in near[code]}
        colors[code] = next(c for c in POLITICAL if c not in taken)
    return colors


def sea_mask(rings, x, y, w, h):
    """One even-odd polygon covering the map's frame except inside the rings: the frame's corners,
    then each ring reached from the first corner and left back to it (each bridge walked both ways
    adds nothing)."""
    corner = (x, y)
    points = [corner, (x + w, y), (x + w, y + h), (x, y + h), corner]
    for ring in rings:
        points += ring + [ring[0], corner]
    return polygon(SEA, points)


def centred_text(t, x, y, size, color, style=2):
    """A text whose middle is at (x, y): about 0.6 of the size per letter, as wide as the face's
    mean letter."""
    return text(t, round(x - len(t) * size * 0.3), round(y - size * 0.6), size, color, style)


def brazil_page(shapes, states, title, subtitle, heading, legend_entries, lines, fill, zones=(), extra=None,
                note="Zonas simplificadas", listing=False, groups=()):
    """A page of Brazil: the map in the frame at the left (the neighbours pale, each state filled
    by `fill`, the zones over them cut to the outline, the states' borders, the outline of each
    group of states in `groups`, the coast), the legend and the text in the panel at the right."""
    project = brazil_projection()
    boxes, texts = page_ground(title, subtitle)
    boxes += frame(*BRAZIL_FRAME, SEA) + frame(*PANEL_FRAME, PANEL)
    # The coast and the islands; where two states' borders do not quite meet in the drawing,
    # the sliver between them takes the borders' colour.
    coast = [r for r in (pixel_ring(ring, project) for ring in coast_rings(states)) if r]
    body = [polygon(STATE_BORDER, ring) for ring in coast]
    drawn = [(code, points) for code in sorted(states) for points in (pixel_ring(r, project) for r in states[code]) if points]
    body += [polygon(fill(code), points) for code, points in drawn]
    for _, color, points in zones:
        body.append(polygon(color, [project(*p) for p in points]))
    fx, fy, fw, fh = BRAZIL_FRAME
    body.append(sea_mask(coast, fx + 1, fy + 1, fw - 2, fh - 2))
    # The neighbours over the sea ("FR": French Guiana, the part of France in the frame).
    for code in ("AR", "BO", "PY", "UY", "PE", "CO", "VE", "GY", "SR", "EC", "CL", "FR"):
        body += land(shapes.get(code, []), project, NEIGHBOUR, 0.08, 0.5, BRAZIL_BOX)
    body += [line_shape(STATE_BORDER, 1, points + points[:1]) for _, points in drawn]
    for group in groups:
        body += [line_shape(COAST, 1, ring + ring[:1])
                 for ring in (pixel_ring(r, project) for r in coast_rings({c: states[c] for c in group})) if ring]
    body += [line_shape(COAST, 1, ring + ring[:1]) for ring in coast]
    more_shapes, more_texts = extra(project) if extra else ([], [])
    body += more_shapes
    texts += more_texts
    px, py, pw, ph = PANEL_FRAME
    if heading:
        texts.append(text(heading, px + 10, py + 8, 14, INK, 2))
    y = py + 34 if heading else py + 6
    if legend_entries:
        b, t, y = legend(legend_entries, px + 10, y)
        boxes += b
        texts += t
        y += 8
    if listing:
        # One short line each, close together: the 27 units fill the panel's height, so the
        # list has no heading; an abbreviation (the letters before the first blank) in bold in a
        # column of its own. LISTING_STEP keeps a line's descenders off the next line's accents.
        for i, line_text in enumerate(lines):
            code, rest = line_text.split(" ", 1)
            line_y = y + LISTING_STEP * i
            texts += [text(code, px + 4, line_y, 8, INK, 2), text(rest, px + 25, line_y, 8, INK, 0)]
    else:
        texts += paragraph(lines, px + 10, y, 28)
    if note:
        texts.append(text(note, fx + 8, fy + fh - 20, 10, INK, 0))
    return boxes, body, texts


def read_areas(content):
    """ISO code -> the country's area in km², as the country database gives it (data/paises.tbl)."""
    areas = {}
    for line in open(content + "/data/paises.tbl", encoding="utf-8"):
        match = re.search(r'\("Sigla" "([A-Z]+)"\).*\("Área" ([0-9.]+)\)', line)
        if match:
            areas[match.group(1)] = float(match.group(2))
    return areas


def read_states(content):
    states = read_shapes(content + "/maps/estados.tbl")
    known = {code for code, _, _, _ in BR.STATES}
    if set(states) != known:
        sys.exit("maps/estados.tbl does not hold the 27 units: %s" % sorted(set(states) ^ known))
    return states


def state_labels(project):
    """The abbreviations: inside each unit, or out at sea with a line to the unit; Brasília's mark."""
    shapes, texts = [], []
    for code, (lon, lat) in sorted(BR.STATE_LABELS.items()):
        x, y = project(lon, lat)
        texts.append(centred_text(code, x, y, 11, INK))
    for code, (label, place) in sorted(BR.OFFSHORE_LABELS.items()):
        lx, ly = project(*label)
        tx, ty = project(*place)
        # The line ends short of the letters, at the side facing the unit.
        ex = lx - 9 if tx < lx else lx + 9
        shapes.append(line_shape(INK, 1, [(tx, ty), (ex, ly)]))
        texts.append(centred_text(code, lx + (3 if tx < lx else -3), ly, 11, INK))
    bx, by = project(*BR.BRASILIA)
    shapes.append(ellipse(DF_MARK, round(bx) - 3, round(by) - 3, 7, 7))
    return shapes, texts


def zone_names(names, size=11):
    def draw(project):
        return [], [centred_text(name, *project(lon, lat), size, INK) for name, lon, lat in names]
    return draw


def rivers(project, width=2):
    shapes = [line_shape(RIVER, width, [project(*p) for p in points]) for _, points in BR.RIVERS]
    texts = []
    for name, lon, lat, size in BR.RIVER_NAMES:
        x, y = project(lon, lat)
        texts.append(text(name, round(x), round(y), size, (16, 48, 120), 2))
    return shapes, texts


def capricorn(project):
    """The tropic of Capricorn as a dashed line across the frame, named at its west end."""
    fx, fy, fw, fh = BRAZIL_FRAME
    _, y = project(-60, BR.CAPRICORN)
    shapes = [line_shape((80, 96, 128), 1, [(x, y), (x + 6, y)]) for x in range(fx + 2, fx + fw - 8, 10)]
    return shapes, [text("Trópico de Capricórnio", fx + 8, round(y) - 14, 10, (48, 64, 96), 0)]


def combined(*parts):
    def draw(project):
        shapes, texts = [], []
        for part in parts:
            s, t = part(project)
            shapes += s
            texts += t
        return shapes, texts
    return draw


def world_page(shapes, title, subtitle, paint, entries, lines):
    project = world_projection()
    boxes, texts = page_ground(title, subtitle)
    boxes += frame(*WORLD_FRAME, SEA) + frame(*WORLD_TEXT, PANEL)
    body = paint(project)
    x, y, w, h = WORLD_TEXT
    b, t, _ = legend(entries, x + 10, y + 8)
    boxes += b
    texts += t
    text_lines = paragraph(lines, x + 190, y + 6, 56)
    # Four 12-point lines a text's step apart fill the box under the map; a fifth would run out.
    if len(text_lines) > 4:
        sys.exit("%s: the text under the map takes %d lines, the box holds 4" % (title, len(text_lines)))
    texts += text_lines
    return boxes, body, texts


def pages(shapes, states):
    out = {}
    names = {code: name for code, name, _, _ in BR.STATES}
    region_of = {code: region for code, _, _, region in BR.STATES}
    region_colors = dict(zip(BR.REGIONS, REGION_COLORS))
    colors = political_colors(states)

    out["mbpolit"] = ("Brasil Político", "Atlas: Brasil político", brazil_page(
        shapes, states, "Brasil Político", "Os 26 estados e o Distrito Federal, onde fica Brasília, a capital do país",
        None, [],
        ["%s %s: %s" % (code, name, capital) if name != capital else "%s %s" % (code, name)
         for code, name, capital, _ in BR.STATES],
        colors.get, extra=state_labels, note=None, listing=True))

    out["mbregio"] = ("Regiões do Brasil", "Atlas: Regiões do Brasil", brazil_page(
        shapes, states, "Regiões do Brasil", "As cinco grandes regiões do IBGE, cada uma um grupo de estados",
        "As regiões", [(region_colors[r], r) for r in BR.REGIONS],
        ["%s: %s." % (r, ", ".join(c for c, _, _, rr in BR.STATES if rr == r)) for r in BR.REGIONS]
        + ["Maior região: o Norte; a mais populosa, o Sudeste."],
        lambda code: region_colors[region_of[code]], note=None,
        groups=[[c for c, _, _, rr in BR.STATES if rr == r] for r in BR.REGIONS],
        extra=zone_names([("Norte", -61.5, -5.0), ("Nordeste", -40.8, -7.0), ("Centro-Oeste", -53.5, -15.0),
                          ("Sudeste", -45.2, -19.6), ("Sul", -52.0, -27.0)], 13)))

    def relief_extra(project):
        marks, labels = [], []
        for name, lon, lat, dx, dy in BR.PEAKS:
            x, y = project(lon, lat)
            marks.append(peak_mark(project, lon, lat))
            labels.append(text(name, round(x) + dx, round(y) + dy, 10, INK, 2))
        return marks, labels

    out["mbrelev"] = ("Relevo do Brasil", "Atlas: Relevo do Brasil", brazil_page(
        shapes, states, "Relevo do Brasil", "Planaltos e planícies do país", "O relevo",
        BR.RELIEF_LEGEND,
        ["O relevo brasileiro é antigo e desgastado pela erosão: predominam planaltos e planícies, sem grandes "
         "cordilheiras.",
         "O ponto mais alto é o Pico da Neblina (AM), com 3.014 m; o segundo, o Pico 31 de Março (AM), com 2.992 m; "
         "o terceiro, o Pico da Bandeira (MG/ES), com 2.890 m."],
        lambda code: BR.RELIEF_GROUND[1], zones=BR.RELIEF,
        extra=combined(zone_names(BR.RELIEF_NAMES, 10), relief_extra)))

    out["mbclima"] = ("Clima do Brasil", "Atlas: Clima do Brasil", brazil_page(
        shapes, states, "Clima do Brasil", "Os tipos de clima do país", "Os climas",
        BR.CLIMATE_LEGEND,
        ["Quase todo o Brasil fica na zona tropical: faz calor o ano inteiro e as chuvas se concentram no verão.",
         "No Sul, abaixo do trópico de Capricórnio, os invernos são frios e pode gear e até nevar nas serras."],
        lambda code: BR.CLIMATE_GROUND[1], zones=BR.CLIMATES,
        extra=combined(capricorn, zone_names(BR.CLIMATE_NAMES, 10))))

    out["mbhidro"] = ("Hidrografia do Brasil", "Atlas: Hidrografia do Brasil", brazil_page(
        shapes, states, "Hidrografia do Brasil", "Os grandes rios e suas bacias", "Os rios",
        [(RIVER, "Rios principais")],
        ["A bacia Amazônica é a maior do mundo. O Amazonas, com mais de 6.000 km, leva ao mar cerca de um quinto "
         "da água doce que os rios do planeta despejam.",
         "O São Francisco nasce em Minas Gerais e corre para o norte antes de chegar ao mar.",
         "No rio Paraná fica a usina de Itaipu, do Brasil e do Paraguai."],
        lambda code: LAND, extra=rivers, note="Cursos simplificados"))

    out["mbveget2"] = ("Vegetação do Brasil", "Atlas: Vegetação do Brasil", brazil_page(
        shapes, states, "Vegetação do Brasil", "A vegetação original do país",
        "A vegetação", BR.VEGETATION_LEGEND,
        ["A Floresta Amazônica é a maior floresta tropical do mundo.",
         "A Mata Atlântica, que cobria o litoral, perdeu a maior parte da sua área desde a colonização."],
        lambda code: BR.VEGETATION_GROUND[1], zones=BR.VEGETATION))

    palette = POLITICAL

    def political(project):
        out_shapes = []
        for i, code in enumerate(sorted(shapes)):
            out_shapes += land(shapes[code], project, palette[i % len(palette)], 0.6, 1.0, (-180, -58, 180, 84))
        return out_shapes

    out["mdmundi"] = ("O Mundo Político", "Atlas: O mundo político", world_page(
        shapes, "O Mundo Político", "Os países e os continentes: clique no nome de um continente para ver o seu mapa.",
        political,
        [(palette[0], "Países (cores só"), (palette[1], "para distingui-los)")],
        ["A superfície da Terra tem cerca de 510 milhões de km²; as terras ocupam menos de um terço dela. Em "
         "1998 a ONU reunia 185 países-membros. O maior país é a Rússia; o mais populoso, a China."]))
    out["mdmundi"][2][2].extend(text(label, x, y, 10, INK, 2) for label, _, x, y, _, _ in world_spots())

    def belts(project):
        out_shapes = []
        for code in sorted(shapes):
            for color, south, north in ((ZONE_POLAR, 66.56, 84), (ZONE_TEMPERATE, 23.44, 66.56), (ZONE_TROPICAL, -23.44, 23.44),
                                        (ZONE_TEMPERATE, -58, -23.44)):
                out_shapes += land(shapes[code], project, color, 0.6, 1.0, (-180, south, 180, north))
        for lat in (66.56, 23.44, 0.0, -23.44):
            _, y = project(0, lat)
            out_shapes.append(polygon(INK if lat == 0.0 else (80, 96, 128), [(13, y), (627, y), (627, y + 1), (13, y + 1)]))
        return out_shapes

    out["mdecolo"] = ("As Zonas da Terra", "Atlas: As zonas da Terra", world_page(
        shapes, "As Zonas da Terra", "Zonas térmicas e grandes paisagens", belts,
        [(ZONE_TROPICAL, "Zona tropical"), (ZONE_TEMPERATE, "Zonas temperadas"), (ZONE_POLAR, "Zona polar")],
        ["Os trópicos (23°27') e os círculos polares (66°33') dividem a Terra em zonas: entre os trópicos, "
         "florestas e savanas quentes; nas temperadas, campos e florestas; nas polares, tundra e gelo."]))
    return out


# ---- The continents -------------------------------------------------------------------------------

# The continent's map sits in the frame at the left, its figures in the panel at the right, as on
# the pages of Brazil.
CONTINENT_OTHER = (226, 226, 212)
PEAK = (200, 60, 60)
ICE = (244, 248, 252)
# The political maps' colours, only to tell neighbours apart (the world's and the continents').
POLITICAL = [(236, 200, 120), (176, 208, 128), (232, 168, 144), (200, 184, 224), (248, 224, 144), (160, 200, 184)]


class Continent:
    """One continent page: its countries (ISO codes, counted and coloured), countries drawn in
    colour but counted with another continent, the box shown, its highest point and its longest
    river, the panel's figures and a note on the band at the foot. A figure's "{area}" is the sum
    of its countries' areas in the country database, in millions of km² to the tenth: a continent
    that is only its countries gives the area its countries' pages add up to."""

    def __init__(self, name, file, title, note, members, box, middle, peak, river, facts,
                 shared=(), shift=False, labels=(), polar_edge=None, region=False):
        self.name, self.file, self.title, self.note = name, file, title, note
        # A region's page (Central America and the Caribbean, part of North America) names its
        # countries the region's, not a continent's.
        self.region = region
        self.members, self.shared = members.split(), shared
        self.box, self.middle, self.shift, self.polar_edge = box, middle, shift, polar_edge
        self.peak, self.river, self.facts, self.labels = peak, river, facts, labels


def continent_projection(c):
    x, y, w, h = BRAZIL_FRAME
    if c.polar_edge is not None:
        return PolarProjection(c.polar_edge, x + 6, y + 6, w - 12, h - 12)
    west, south, east, north = c.box
    return Projection(west, south, east, north, x + 6, y + 6, w - 12, h - 12, c.middle)


def shifted(rings):
    """The rings for a map across the 180th meridian: a ring that crosses it has its western
    longitudes carried past 180, a ring wholly in the western hemisphere moves whole; a ring
    across the prime meridian stays where it is."""
    out = []
    for ring in rings:
        lons = [lon for lon, _ in ring]
        if max(lons) - min(lons) > 180 or max(lons) < 0:
            ring = [(lon + 360 if lon < 0 else lon, lat) for lon, lat in ring]
        out.append(ring)
    return out


def continent_map(shapes, c, project):
    """The lands in the frame: the continent's countries in the palette's colours (a dot marks
    one too small to be seen), every other land pale."""
    # Half a pixel: the outlines keep every bend the screen can show.
    tolerance = 0.5 / project.scale
    window = (-180, -90, 180, c.polar_edge) if c.polar_edge is not None else c.box
    coloured = c.members + list(c.shared)
    body, dots = [], []
    for code in sorted(shapes):
        rings = shifted(shapes[code]) if c.shift else shapes[code]
        inside = code in coloured
        color = POLITICAL[coloured.index(code) % len(POLITICAL)] if inside else CONTINENT_OTHER
        if inside and c.polar_edge is not None:
            color = ICE
        drawn = land(rings, project, color, tolerance, 0.0, window, c.polar_edge is None)
        body += drawn
        if inside and rings:
            ring = max(rings, key=ring_area)
            points = [project(*p) for p in ring]
            size = max(max(p[0] for p in points) - min(p[0] for p in points), max(p[1] for p in points) - min(p[1] for p in points))
            lon = sum(p[0] for p in ring) / len(ring)
            lat = sum(p[1] for p in ring) / len(ring)
            west, south, east, north = window
            # Under 3 pixels across, an island state's outline is lost among the sea's pixels.
            if size < 3 and west <= lon <= east and south <= lat <= north:
                x, y = project(lon, lat)
                dots.append(ellipse(INK, round(x) - 2, round(y) - 2, 5, 5))
    return body + dots


def peak_mark(project, lon, lat):
    x, y = project(lon, lat)
    return polygon(PEAK, [(x, y - 6), (x + 6, y + 4), (x - 6, y + 4)])


def continent_page(shapes, c, areas):
    project = continent_projection(c)
    boxes, texts = page_ground(c.title, c.note)
    boxes += frame(*BRAZIL_FRAME, SEA) + frame(*PANEL_FRAME, PANEL)
    body = continent_map(shapes, c, project)
    marks = []
    if c.river:
        name, points, dx, dy = c.river
        if c.shift:
            points = shifted([points])[0]
        marks += line(points, project, RIVER)
        x, y = project(*points[len(points) // 2])
        texts.append(text(name, round(x) + dx, round(y) + dy, 10, INK, 2))
    name, lon, lat, dx, dy = c.peak
    marks.append(peak_mark(project, lon, lat))
    x, y = project(lon, lat)
    texts.append(text(name, round(x) + dx, round(y) + dy, 10, INK, 2))
    for name, lon, lat, dx, dy in c.labels:
        x, y = project(lon, lat)
        texts.append(text(name, round(x) + dx, round(y) + dy, 10, INK, 0))
        if lat == -90:
            # The pole is a point, no outline's: a dot marks it.
            marks.append(ellipse(INK, round(x) - 2, round(y) - 2, 5, 5))
    px, py, pw, ph = PANEL_FRAME
    texts.append(text(c.title, px + 10, py + 8, 14, INK, 2))
    if c.polar_edge is not None:
        first = (ICE, "O continente gelado")
    else:
        first = (POLITICAL[0], "Países da região" if c.region else "Países do continente")
    entries = [first, (CONTINENT_OTHER, "Outras terras"), (PEAK, "Ponto mais alto")]
    if c.river:
        entries.append((RIVER, "Rio mais longo"))
    b, t, y = legend(entries, px + 10, py + 32)
    boxes += b
    texts += t
    # The figures under the legend, up to 12 lines 29 characters wide (the panel's inner width):
    # 17 pixels apart, a line's accents clear the descenders of the line above; a gap of 5
    # between the paragraphs keeps the last line above the panel's bottom.
    facts = [fact.replace("{area}", summed_area(c, areas)) if "{area}" in fact else fact for fact in c.facts]
    texts += paragraph(facts, px + 10, y + 4, 29, 17, 5)
    texts.append(text("Mapa simplificado", BRAZIL_FRAME[0] + 8, BRAZIL_FRAME[1] + BRAZIL_FRAME[3] - 20, 10, INK, 0))
    return boxes, body + marks, texts


AFRICA = ("DZ AO BJ BW BF BI CV CM CF TD KM CG CD CI DJ EG GQ ER SZ ET GA GM GH GN GW KE LS LR LY MG MW ML MR MU "
          "MA MZ NA NE NG RW ST SN SC SL SO ZA SD TZ TG TN UG ZM ZW")
EUROPE = ("AL DE AD AT BE BY BA BG HR DK SK SI ES EE FI FR GR HU IE IS IT LV LI LT LU MK MT MD MC YU NO NL PL PT GB "
          "CZ RO RU SM SE CH UA VA")
ASIA = ("AF SA AM AZ BH BD BN BT KH QA KZ CN CY KP KR AE PH GE YE IN ID IR IQ IL JP JO KW LA LB MY MV MM MN NP OM PK "
        "KG SG SY LK TH TJ TR TM UZ VN")
# North America holds Central America and the Caribbean, as the country database's "Continente"
# and the atlas's categories have it; the region has a page of its own too.
CENTRAL_AMERICA = "BZ CR SV GT HN NI PA AG BS BB CU DM GD HT JM DO LC KN VC TT"
NORTH_AMERICA = "CA US MX " + CENTRAL_AMERICA
SOUTH_AMERICA = "AR BO BR CL CO EC GY PY PE SR UY VE"
OCEANIA = "AU FJ KI MH FM NR NZ PW PG WS SB TO TV VU"

CONTINENTS = [
    Continent("mmafric", "Mmafric", "África", "O equador corta a África ao meio; ao norte fica o Saara, o maior deserto quente.",
              AFRICA, (-20, -36, 55, 38), 0,
              ("Kilimanjaro", 37.35, -3.07, 8, -6),
              ("Nilo", [(33.2, 0.4), (31.6, 4.85), (31.6, 9.5), (32.5, 15.6), (34.0, 17.7), (33.3, 19.5), (30.5, 19.2),
                        (31.3, 21.8), (32.9, 24.1), (32.6, 25.7), (31.2, 27.2), (31.2, 30.05), (31.0, 31.5)], 6, -4),
              ["Área: cerca de 30,3 milhões de km², um quinto das terras.",
               "Países: %d independentes." % len(AFRICA.split()),
               "Ponto mais alto: o Kilimanjaro, na Tanzânia, 5.895 m.",
               "Rio mais longo: o Nilo, cerca de 6.650 km.",
               "População: cerca de 770 milhões (1998, aproximada)."]),
    Continent("mmeurop", "Mmeurop", "Europa", "O segundo menor continente vai do Atlântico aos montes Urais.",
              EUROPE, (-25, 34, 62, 72), 52,
              ("Elbrus", 42.44, 43.35, -16, 6),
              ("Volga", [(32.9, 57.25), (35.9, 56.86), (39.9, 57.6), (44.0, 56.3), (49.1, 55.8), (50.1, 53.2), (46.0, 51.5),
                         (44.5, 48.7), (48.0, 46.35), (49.0, 45.8)], 6, -6),
              ["Área: cerca de 10 milhões de km², com a parte européia da Rússia.",
               "Países: %d, com a Rússia; a conta varia com os que ficam entre a Europa e a Ásia." % len(EUROPE.split()),
               "Ponto mais alto: o Elbrus, no Cáucaso russo, 5.642 m.",
               "Rio mais longo: o Volga, cerca de 3.530 km.",
               "População: cerca de 730 milhões (1998, aproximada)."]),
    Continent("mmasia", "Mmasia", "Ásia", "O maior continente da Terra: seis em cada dez pessoas do mundo vivem nele.",
              ASIA, (25, -11, 192, 78), 40,
              ("Everest", 86.93, 27.99, -52, 0),
              ("Yang-tsé", [(91.0, 33.4), (97.0, 33.0), (99.5, 28.5), (100.2, 26.9), (102.6, 26.1), (104.6, 28.8),
                            (106.5, 29.6), (111.3, 30.7), (114.3, 30.6), (117.0, 30.5), (118.8, 32.1), (121.5, 31.4)], -6, -20),
              ["Área: cerca de 44,6 milhões de km², quase um terço das terras.",
               "Países: %d, e a parte asiática da Rússia." % len(ASIA.split()),
               "Ponto mais alto: o Everest, no Himalaia, 8.848 m, o mais alto do mundo.",
               "Rio mais longo: o Yang-tsé, na China, cerca de 6.300 km.",
               "População: cerca de 3,5 bilhões (1998, aproximada)."],
              shared=("RU",), shift=True),
    Continent("mmamnor", "Mmamnor", "América do Norte", "O Canadá é o segundo maior país do mundo em área.",
              NORTH_AMERICA, (-170, 5, -20, 84), 50,
              ("McKinley", -151.0, 63.07, -12, 6),
              ("Mississípi-Missouri", [(-111.5, 45.9), (-109.0, 47.8), (-104.0, 48.0), (-100.8, 46.8), (-96.4, 42.5),
                                       (-94.6, 39.1), (-90.2, 38.8), (-89.2, 37.0), (-90.1, 35.1), (-91.1, 32.3),
                                       (-91.2, 30.45), (-90.07, 29.95), (-89.3, 29.1)], 6, -2),
              ["Área: cerca de {area} milhões de km², sem a Groenlândia (Dinamarca).",
               "Países: %d, com os %d da América Central e do Caribe." % (len(NORTH_AMERICA.split()),
                                                                         len(CENTRAL_AMERICA.split())),
               "Ponto mais alto: o monte McKinley, no Alasca, 6.194 m.",
               "Rio mais longo: o Mississípi-Missouri, mais de 6.000 km.",
               "População: cerca de 460 milhões (1998, aproximada)."],
              labels=(("Groenlândia", -42, 74, -30, -6),)),
    Continent("mmamcen", "Mmamcen", "América Central", "O canal do Panamá, aberto em 1914, liga o Atlântico ao Pacífico.",
              CENTRAL_AMERICA, (-93, 6, -59, 27), 17,
              ("Tajumulco", -91.9, 15.04, -10, 8),
              ("Coco", [(-86.6, 13.6), (-86.0, 14.0), (-85.0, 14.7), (-84.0, 14.8), (-83.15, 15.0)], -10, 4),
              ["Área: cerca de 750 mil km², no sul da América do Norte.",
               "Países: %d, sete no istmo e treze no Caribe." % len(CENTRAL_AMERICA.split()),
               "Ponto mais alto: o vulcão Tajumulco, na Guatemala, cerca de 4.200 m.",
               "Rio mais longo: o Coco, entre Honduras e Nicarágua, cerca de 680 km.",
               "População: cerca de 70 milhões (1998, aproximada)."],
              region=True),
    Continent("mmamsul", "Mmamsul", "América do Sul", "A cordilheira dos Andes acompanha toda a costa do Pacífico.",
              SOUTH_AMERICA, (-82, -56, -34, 13), -20,
              ("Aconcágua", -70.01, -32.65, 8, -6),
              ("Amazonas", [(-72.6, -15.5), (-73.8, -11.0), (-74.5, -8.4), (-73.5, -4.5), (-73.25, -3.75), (-69.9, -4.2),
                            (-67.5, -3.0), (-64.5, -3.3), (-62, -3.5), (-60, -3.2), (-58, -3.2), (-55.5, -2.1),
                            (-52.5, -1.6), (-50, -0.5)], -20, 4),
              ["Área: cerca de 17,8 milhões de km²; o Brasil tem quase a metade.",
               "Países: %d, e a Guiana Francesa (França)." % len(SOUTH_AMERICA.split()),
               "Ponto mais alto: o Aconcágua, nos Andes argentinos, cerca de 6.960 m.",
               "Rio mais longo: o Amazonas, mais de 6.400 km.",
               "População: cerca de 330 milhões (1998, aproximada)."]),
    Continent("mmocean", "Mmocean", "Oceania", "Milhares de ilhas no Pacífico: a Melanésia, a Micronésia e a Polinésia.",
              OCEANIA, (105, -50, 192, 4), -20,
              ("Puncak Jaya", 137.16, -4.08, -30, 6),
              ("Murray", [(148.2, -36.8), (146.9, -36.1), (144.7, -36.1), (143.6, -35.3), (142.2, -34.2), (140.8, -34.0),
                          (139.6, -34.1), (139.3, -34.9), (138.9, -35.55)], -14, 6),
              ["Área: cerca de 8,5 milhões de km²; a Austrália tem mais de nove décimos.",
               "Países: %d, muitos deles arquipélagos." % len(OCEANIA.split()),
               "Ponto mais alto: o Puncak Jaya, na Nova Guiné, 4.884 m.",
               "Rio mais longo: o Murray, na Austrália, cerca de 2.500 km.",
               "População: cerca de 30 milhões (1998, aproximada)."],
              shift=True),
    Continent("mmantar", "Mmantar", "Antártida", "O Tratado da Antártida, de 1959, reserva o continente à paz e à ciência.",
              "AQ", None, 0,
              ("Maciço Vinson", -85.6, -78.53, -40, 6), None,
              ["Área: cerca de 14 milhões de km², quase toda sob o gelo.",
               "Países: nenhum; sete países reivindicam partes dela.",
               "Ponto mais alto: o maciço Vinson, 4.897 m.",
               "Rios: nenhum permanente; o gelo guarda a maior parte da água doce da Terra.",
               "População: nenhuma fixa; alguns milhares de cientistas nas bases (aproximada)."],
              labels=(("Pólo Sul", 0, -90, 6, -6),), polar_edge=-52),
]


def continent_pages(shapes, areas):
    out = {}
    for c in CONTINENTS:
        out[c.name] = (c.title, "Atlas: " + c.title, continent_page(shapes, c, areas))
    return out


def summed_area(c, areas):
    """The continent's countries' areas summed, in millions of km² to the tenth, with a decimal
    comma ("21,3")."""
    missing = [code for code in c.members if code not in areas]
    if missing:
        sys.exit("data/paises.tbl gives no area for %s" % ", ".join(missing))
    return ("%.1f" % (sum(areas[code] for code in c.members) / 1e6)).replace(".", ",")


ZONE_TROPICAL = (120, 184, 80)
ZONE_TEMPERATE = (224, 208, 128)
ZONE_POLAR = (232, 240, 248)

# The continents' names on the world's political map, each a hot spot that opens the continent's
# page: (label, page, longitude, latitude of the label's middle). Antarctica lies south of the
# map's edge: its name sits on the bottom of the frame.
WORLD_LABELS = [("AMÉRICA DO NORTE", "mmamnor", -102, 50), ("AMÉRICA CENTRAL", "mmamcen", -118, 12),
                ("AMÉRICA DO SUL", "mmamsul", -60, -14), ("EUROPA", "mmeurop", 16, 54), ("ÁFRICA", "mmafric", 20, 4),
                ("ÁSIA", "mmasia", 95, 52), ("OCEANIA", "mmocean", 134, -26), ("ANTÁRTIDA", "mmantar", 0, -54)]


def world_spots():
    """The labels' places and their hot spots: (label, page, x, y, width, height), the text's
    corner at (x, y); a capital of the bold face is about 8 pixels wide and 14 high."""
    project = world_projection()
    spots = []
    for label, page, lon, lat in WORLD_LABELS:
        cx, cy = project(lon, lat)
        w, h = 8 * len(label) + 8, 18
        x = min(max(round(cx) - w // 2, WORLD_FRAME[0] + 2), WORLD_FRAME[0] + WORLD_FRAME[2] - w - 2)
        y = min(round(cy) - h // 2, WORLD_FRAME[1] + WORLD_FRAME[3] - h - 2)
        spots.append((label, page, x + 4, y + 2, w, h))
    return spots


# The pages' screens: (registered name, file base).
SCREENS = [("mbclima", "Mbclima"), ("mbhidro", "Mbhidro"), ("mbregio", "Mbregio"), ("mbrelev", "Mbrelev"),
           ("mbveget2", "Mbveget2"), ("mbpolit", "Mbpolit"), ("mdecolo", "mdecolo"), ("mdmundi", "mdmundi")] + \
    [(c.name, c.file) for c in CONTINENTS]

# The menu bar's icons along the band and the page's three buttons at the foot: (name, picture,
# the help text a pointer resting on the icon shows: the icons carry no words).
ICONS = [("MainHome", "icocasa", "Menu principal"), ("Velarim", "icoestrela", "Seções do Velarim"),
         ("Busca", "icolupa", "Busca por palavras"), ("Marcador", "icolivro", "Marcas"),
         ("Historico", "icoampulheta", "Histórico"), ("Internet", "icoglobo", "Internet"),
         ("GoBack", "icovoltar", "Voltar")]
BUTTONS = [("Copiar", "btcopiar"), ("Imprimir", "btimprimir"), ("Voltar", "btvoltar")]


def controls(spots=()):
    out = ""
    for i, (name, icon, help) in enumerate(ICONS):
        # Voltar is disabled whenever the history has nothing to go back to: it greys then, as the
        # labelled buttons do, instead of looking as if it could act.
        disabled = icon + "_off" if name == "GoBack" else icon
        out += ('  ("%s" (control ("Class" "Button") ("Name" "%s") ("Hot Spot" (rect %d 12 32 32)) ("UpImage" "%s.bmp")'
                ' ("Help" "%s")\n'
                '    ("DisabledImage" "%s.bmp")))\n' % (name, name, 340 + 40 * i, icon, help, disabled))
    for i, (name, stem) in enumerate(BUTTONS):
        out += ('  ("%s" (control ("Class" "Button") ("Name" "%s") ("Hot Spot" (rect %d 436 120 32))\n'
                '    ("UpImage" "%s_up.bmp") ("DownImage" "%s_down.bmp")\n'
                '    ("DisabledImage" "%s_off.bmp") ("RolloverImage" "%s_over.bmp")))\n'
                % (name, name, 250 + 130 * i, stem, stem, stem, stem))
    names = [name for name, *_ in ICONS + BUTTONS]
    # Hot spots whose "PopUpList" entry names another page: a click goes there.
    items = ""
    for i, (_, page, x, y, w, h) in enumerate(spots, 1):
        out += ('  ("Continente%d" (control ("Class" "HotSpot") ("Name" "Continente%d") ("Hot Spot" (rect %d %d %d %d))'
                ' ("PopUpId" %d)))\n' % (i, i, x - 4, y - 2, w, h, i))
        items += '      ("Item%d" "%s")\n' % (i, page)
        names.append("Continente%d" % i)
    if spots:
        out += '  ("PopUpList"\n    (table\n%s))\n' % items.rstrip("\n")
    return out + '  ("Control List" (list %s)))\n' % " ".join('(reference "%s")' % n for n in names)


def screen(name, title, history):
    kind = "continent" if name.startswith("mm") else "thematic"
    spots = world_spots() if name == "mdmundi" else ()
    more = ";\n; the continents' names open their pages (\"ValidForms\" lists them).\n" if spots else ".\n"
    return ("; The atlas's %s page \"%s\" (InfosForm): its picture, drawn by\n"
            "; pictures-atlas-infos.tbl (written by tools/atlas-infos.py), under the menu bar;\n"
            "; \"Copiar\" and \"Imprimir\" take the picture, \"Voltar\" goes back%s"
            "(table\n  (\"Class\" \"InfosForm\")\n  (\"Background Image\" \"%s.bmp\")\n  (\"History\" \"%s\")\n%s"
            % (kind, title, more, name, history, controls(spots)))


# ---- The movie ------------------------------------------------------------------------------------

MOVIE_BEGIN = "      ; Climas e Correntes: the world's outline written by tools/atlas-infos.py.\n"
MOVIE_END = "      ; End of Climas e Correntes.\n"


def movie(shapes):
    """an0058.avi: 320 x 240; the world between the title and the caption, warm currents (red)
    and cold ones (blue) as dots moving along the coasts, the trade winds and the westerlies as
    arrows over the oceans."""
    project = Projection(-180.0, -60.0, 180.0, 80.0, 0, 34, 320, 170)
    land_shapes = []
    for code in sorted(shapes):
        land_shapes += land(shapes[code], project, (112, 168, 88), 1.2, 4.0, (-180, -60, 180, 80))

    def at(lon, lat):
        x, y = project(lon, lat)
        return round(x) - 6, round(y) - 8

    warm, cold, wind = (220, 40, 32), (24, 64, 200), (255, 255, 255)
    slides = []
    for label, start, end, color in (
            ("\u2022 \u2022 \u2022", (-82, 25), (-30, 48), warm), ("\u2022 \u2022", (-35, -8), (-50, -36), warm),
            ("\u2022 \u2022", (124, 22), (160, 40), warm), ("\u2022 \u2022", (-76, -46), (-82, -8), cold),
            ("\u2022 \u2022", (10, -35), (6, -12), cold), ("\u2022 \u2022", (-130, 44), (-115, 20), cold),
            ("\u00ab \u00ab \u00ab", (-20, 14), (-62, 14), wind), ("\u00ab \u00ab \u00ab", (-100, 10), (-160, 10), wind),
            ("\u00bb \u00bb \u00bb", (-70, -48), (-10, -48), wind), ("\u00bb \u00bb \u00bb", (140, -46), (175, -46), wind)):
        (x1, y1), (x2, y2) = at(*start), at(*end)
        slides.append('(list "%s" %d %d %d %d %s %s)' % (label, x1, y1, x2, y2, font(14, 2), rgb(color)))
    texts = [text("Climas e Correntes", -1, 8, 16, (16, 48, 64), 2),
             text("\u2022 quentes", 20, 214, 12, warm, 2), text("\u2022 frias", 120, 214, 12, cold, 2),
             text("\u00bb ventos", 210, 214, 12, wind, 2)]
    return (MOVIE_BEGIN
            + '      (table ("File" "an0058.avi") ("Folder" "Movies") ("Width" 320) ("Height" 240) ("Fps" 10) ("Frames" 30)\n'
            + '        ("Picture" (table ("Color" (rgb 96 152 208)) ("Boxes" (list (list 0 0 320 32 (rgb 200 224 240)) (list 0 206 320 34 (rgb 16 48 64))))\n'
            + '                     ("Shapes" (list %s))\n' % " ".join(land_shapes)
            + '                     ("Texts" (list %s))))\n' % " ".join(texts)
            + '        ("Slides" (list %s)))\n' % " ".join(slides)
            + MOVIE_END)


# ---- Output ---------------------------------------------------------------------------------------

def picture(name, boxes, shapes, texts):
    return ('  ("%s.bmp"\n    (table ("Width" 640) ("Height" 480) ("Color" %s)\n      ("Boxes" (list %s))\n'
            '      ("Shapes" (list %s))\n      ("Texts" (list %s))))\n'
            % (name, rgb(GROUND), " ".join(boxes), " ".join(shapes), " ".join(texts)))


def main(content):
    shapes = read_shapes(content + "/maps/formas.tbl")
    built = pages(shapes, read_states(content))
    built.update(continent_pages(shapes, read_areas(content)))
    with open(content + "/pictures-atlas-infos.tbl", "w", encoding="utf-8") as f:
        f.write("; The atlas's thematic pages (InfosForm): Brazil's political map, regions, relief, climate,\n"
                "; rivers and vegetation, the world's political map and its great zones, and the eight\n"
                "; continents. Written by tools/atlas-infos.py from maps/formas.tbl; do not edit.\n(table\n")
        for name, _ in SCREENS:
            title, history, (boxes, body, texts) = built[name]
            f.write(picture(name, boxes, body, texts))
        f.write(")\n")
    for name, base in SCREENS:
        title, history, _ = built[name]
        with open("%s/screens/%s.frm" % (content, base), "w", encoding="utf-8") as f:
            f.write(screen(name, title, history))
    path = content + "/midias-filmes.tbl"
    source = open(path, encoding="utf-8").read()
    begin, end = source.find(MOVIE_BEGIN), source.find(MOVIE_END)
    if begin < 0 or end < begin:
        sys.exit("midias-filmes.tbl has no marker lines for an0058.avi")
    with open(path, "w", encoding="utf-8") as f:
        f.write(source[:begin] + movie(shapes) + source[end + len(MOVIE_END):])


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: atlas-infos.py CONTENT")
    main(sys.argv[1])
