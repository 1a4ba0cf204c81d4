#!/usr/bin/env python3
"""Writes the atlas's content from the country database and Natural Earth's country shapes:

  content/almanac/maps/formas.tbl       every country's outline (rings of longitude, latitude in
                                        hundredths of a degree), from which `diskbuild atlas`
                                        draws the country and continent maps
  content/almanac/data/atlas.tbl        the atlas records: the continents, the world, every
                                        country of data/paises.tbl and two regional maps
  content/almanac/data/midias-atlas.tbl the maps' and flags' media items (a flag for each
                                        country tools/convert-flags.py drew one for)
  content/almanac/pictures-atlas.tbl    the atlas screens' pictures

Run once by hand, never by the build; the output is committed:

    npm pack world-atlas@2.0.2 i18n-iso-countries@7.14.0   (and unpack both)
    tools/convert-atlas.py world-atlas/countries-50m.json world-atlas/countries-10m.json \
        i18n-iso-countries/codes.json content/almanac

After data/paises.tbl changes, `tools/convert-atlas.py content/almanac` writes the records, media
items, map list and pictures again from the outlines already in maps/formas.tbl.

The shapes are Natural Earth's 1:50m countries (public domain, packaged by world-atlas under the
ISC licence); a country too small for that scale (Tuvalu) comes from the 1:10m set. Shared
borders are simplified once, on the arcs, so neighbours keep meeting. The maps show the world
of 1998: the states that were one then are merged into one outline (their shared borders
dropped), as `MERGED` lists.
"""

import json
import math
import os
import re
import sys

from country_years import population_label
from currency_names import currency_text
from topology_shapes import decode_arcs, merged_geometry, polygons_of, ring_points

TOLERANCE = 0.03  # degrees: finer than a pixel on the smallest country maps that still show land

# The atlas's categories: 1 the world and the continents, then one per continent.
CATEGORIES = ["Continentes", "Europa", "Ásia", "África", "América do Norte", "América do Sul", "Oceania"]
CONTINENT_MAPS = [
    # name, file, (west, south, east, north)
    ("Europa", "m_europa.bmp", (-25.0, 34.0, 45.0, 72.0)),
    ("Ásia", "m_asia.bmp", (25.0, -11.0, 150.0, 60.0)),
    ("África", "m_africa.bmp", (-20.0, -36.0, 55.0, 38.0)),
    ("América do Norte", "m_amnort.bmp", (-170.0, 5.0, -50.0, 75.0)),
    ("América do Sul", "m_amsul.bmp", (-82.0, -56.0, -34.0, 13.0)),
    ("Oceania", "m_oceani.bmp", (110.0, -48.0, 180.0, 0.0)),
]
# The regional maps of the two largest countries, opened from their country's page.
REGIONAL_MAPS = [
    ("Estados Unidos, costa leste", "US", "m_us_l.bmp", (-92.0, 24.0, -66.0, 48.0),
     "A costa atlântica, da Nova Inglaterra à Flórida.", (-77.0, 38.9)),
    ("Federação Russa, parte ocidental", "RU", "m_ru_o.bmp", (26.0, 42.0, 62.0, 70.0),
     "A Rússia européia, do mar Báltico aos montes Urais.", (37.6, 55.8)),
]
# The regional maps of a continent, in its category: name, continent, file, box, text. They
# follow every other record, so that the maps' record numbers stay those they had before.
CONTINENT_REGIONS = [
    ("América Central", "América do Norte", "m_amcen.bmp", (-93.0, 6.0, -59.0, 27.0),
     "Mapa político da região: o istmo e as ilhas do Caribe, no sul da América do Norte."),
]
# Capitals the atlas page qualifies as the references of 1998 did, naming the database's capitals
# (its values, "La Paz; Sucre") and saying what each is: Bolivia's government sits in La Paz, its
# constitution names Sucre.
ATLAS_CAPITALS = {"BO": "La Paz (governo) e Sucre (constitucional)"}
# Further data a country's "Mais dados" adds after the database's: Israel's capital is Jerusalem,
# but most embassies were in Tel Aviv.
ATLAS_MORE = {"IL": [("Sede da maioria das embaixadas", "Tel Aviv")]}
# The states of 1998 made of today's outlines (by ISO code, or by name for a place without one):
# Yugoslavia (Serbia, Montenegro and Kosovo), Sudan (with South Sudan) and China (with Hong
# Kong, Chinese since July 1997).
MERGED = {"YU": ["RS", "ME", "Kosovo"], "SD": ["SD", "SS"], "CN": ["CN", "HK"]}

# The locator under and beside the screen's small world map (content/almanac/screens/AtlasFrm.frm):
# the x marker slides along the row below it, the y marker along the column at its right.
LOCATOR_X, LOCATOR_Y, LOCATOR_W, LOCATOR_H = 24, 328, 192, 96
MARKER = 9  # the markers' size; they point at the place with their middle


def marker_place(lon, lat):
    x = LOCATOR_X + round((lon + 180.0) / 360.0 * LOCATOR_W) - MARKER // 2
    y = LOCATOR_Y + round((90.0 - lat) / 180.0 * LOCATOR_H) - MARKER // 2
    return x, y


def simplify(points, tolerance):
    if len(points) < 3:
        return points
    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        first, last = stack.pop()
        ax, ay = points[first]
        bx, by = points[last]
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy)
        best, index = -1.0, -1
        for i in range(first + 1, last):
            px, py = points[i]
            if length == 0.0:
                d = math.hypot(px - ax, py - ay)
            else:
                d = abs(dy * (px - ax) - dx * (py - ay)) / length
            if d > best:
                best, index = d, i
        if index >= 0 and best > tolerance:
            keep[index] = True
            stack.append((first, index))
            stack.append((index, last))
    return [p for p, k in zip(points, keep) if k]


def rings_of(geometry, arcs):
    rings = []
    for polygon in polygons_of(geometry):
        for ring in polygon:
            quantized = []
            for lon, lat in ring_points(ring, arcs):
                q = (round(lon * 100), round(lat * 100))
                if not quantized or quantized[-1] != q:
                    quantized.append(q)
            if len(quantized) > 1 and quantized[0] == quantized[-1]:
                quantized.pop()
            if len(set(quantized)) >= 3:
                rings.append(quantized)
    return rings


def ring_area(ring):
    return abs(sum(ring[i][0] * ring[i - 1][1] - ring[i - 1][0] * ring[i][1] for i in range(len(ring)))) / 2.0


def across_date_line(ring):
    """The ring in one piece: a ring cut by the 180° meridian holds longitudes near both -180°
    and +180° (Russia's Chukotka, Fiji's islands), and its western ones are moved 360° east, so
    that its box and its area are those of the land and not of the whole width of the map."""
    xs = [p[0] for p in ring]
    if max(xs) - min(xs) <= 18000:
        return ring
    return [(x + 36000 if x < 0 else x, y) for x, y in ring]


def country_centre(rings):
    # The middle of the largest ring's box (the main landmass): where the locator points.
    ring = max((across_date_line(r) for r in rings), key=ring_area)
    xs = [p[0] for p in ring]
    ys = [p[1] for p in ring]
    lon = (min(xs) + max(xs)) / 200.0
    return (lon - 360.0 if lon > 180.0 else lon), (min(ys) + max(ys)) / 200.0


def read_countries(path):
    text = open(path, encoding="utf-8").read()
    countries = []
    for line in text.splitlines():
        line = line.strip()
        if not line.startswith("(table (\"Nome\""):
            continue
        fields = dict(re.findall(r'\("([^"]+)" ("[^"]*"|[-0-9.]+)\)', line))
        country = {k: (v[1:-1] if v.startswith('"') else v) for k, v in fields.items()}
        countries.append(country)
    return countries


def rtf(text):
    return text.replace("\\", "\\\\\\\\").replace("{", "\\\\{").replace("}", "\\\\}")


def thousands(value):
    number = float(value)
    # Below one unit (the Vatican's area) the decimals are the figure.
    if 0 < number < 1:
        return ("%.2f" % number).replace(".", ",")
    return "{:,}".format(int(number)).replace(",", ".")


def country_text(c, name):
    lines = ["{\\\\b %s}" % rtf(name)]
    capital = ATLAS_CAPITALS.get(c["Sigla"], c.get("Capital"))
    if capital:
        lines.append("Capital: %s" % rtf(capital))
    if c.get("População"):
        # The figure and its year (and source, where not the World Bank's) in the atlas page's
        # narrow box.
        lines.append("População: %s (%s)" % (thousands(c["População"]), population_label(c["Sigla"])))
    if c.get("Área"):
        area = thousands(c["Área"])
        lines.append("Área: %s km²" % area)
    lines.append("Continente: %s" % rtf(c["Continente"]))
    return "\\\\par ".join(lines)


def more_text(c, name):
    lines = ["{\\\\b %s: outros dados}" % rtf(name)]
    for key, label in [("Região", "Região"), ("Moeda", "Moeda"), ("Domínio", "Domínio na Internet"),
                       ("DDI", "Código telefônico internacional"), ("Sem saída para o mar", "Sem saída para o mar"),
                       ("Blocos econômicos", "Blocos econômicos")]:
        if c.get(key):
            value = c[key]
            if key == "DDI":
                value = "+" + value
            elif key == "Moeda":
                value = currency_text(value)
            lines.append("%s: %s" % (label, rtf(value)))
    for label, value in ATLAS_MORE.get(c["Sigla"], []):
        lines.append("%s: %s" % (label, rtf(value)))
    return "\\\\par ".join(lines)


# ---- Drawing ----------------------------------------------------------------------------------

# The "no flag" picture's size: the flags' (tools/convert-flags.py).
W, H = 107, 80


def rgb(c):
    return "(rgb %d %d %d)" % c


def box(x, y, w, h, c):
    return "(list %d %d %d %d %s)" % (x, y, w, h, rgb(c))


def polygon(c, *xy):
    return '(list "polygon" %s %s)' % (rgb(c), " ".join(str(round(v)) for v in xy))


# ---- The screens' pictures -------------------------------------------------------------------

GROUND = (214, 234, 214)
PANEL = (246, 252, 240)
INK = (16, 56, 32)
BAND_INK = (240, 255, 240)
ACCENT = (200, 224, 96)
# Each category's band and the colour of the map's name on it.
CATEGORY_BANDS = [(16, 80, 48), (32, 64, 120), (128, 48, 24), (136, 96, 16), (24, 96, 104), (56, 104, 32), (16, 96, 144)]
CATEGORY_INKS = [(240, 255, 240), (232, 240, 255), (255, 236, 220), (255, 244, 208), (224, 252, 252), (236, 255, 220), (224, 244, 255)]


def font(size, style=2):
    return '(font "Arial" %d %d)' % (size, style)


def text_item(text, x, y, size, color, style=2):
    return '(list "%s" %d %d %s %s)' % (text, x, y, font(size, style), rgb(color))


def picture(name, w, h, color, boxes=(), shapes=(), texts=(), border=None, bits8=False):
    out = '  ("%s"\n    (table ("Width" %d) ("Height" %d) ("Color" %s)' % (name, w, h, rgb(color))
    if bits8:
        out += ' ("Bits" 8)'
    if border:
        out += ' ("Border" %s)' % rgb(border)
    if boxes:
        out += '\n      ("Boxes" (list %s))' % " ".join(boxes)
    if shapes:
        out += '\n      ("Shapes" (list %s))' % " ".join(shapes)
    if texts:
        out += '\n      ("Texts" (list %s))' % " ".join(texts)
    return out + "))\n"


def button(stem, label, w, h):
    states = [("up", (212, 208, 200), (0, 0, 0)), ("down", (184, 180, 172), (0, 0, 96)),
              ("off", (212, 208, 200), (150, 146, 140)), ("over", (244, 228, 170), (0, 0, 0))]
    out = ""
    for state, face, ink in states:
        light, shadow = ((128, 128, 128), (255, 255, 255)) if state == "down" else ((255, 255, 255), (128, 128, 128))
        boxes = [box(1, 1, w - 2, 1, light), box(1, 1, 1, h - 2, light), box(1, h - 2, w - 2, 1, shadow), box(w - 2, 1, 1, h - 2, shadow)]
        out += picture("%s_%s.bmp" % (stem, state), w, h, face, boxes, (), [text_item(label, -1, -1, 12, ink)], border=(40, 40, 48))
    return out


# The screens' buttons: file stem, label, size.
BUTTONS = [
    ("at_anterior", "< Anterior", 92, 28), ("at_proximo", "Próximo >", 92, 28), ("at_maisdados", "Mais dados", 104, 28),
    ("at_vermapa", "Ver o mapa", 104, 28), ("at_copiar", "Copiar", 104, 28), ("at_imprimir", "Imprimir", 104, 28),
    ("at_verbete", "Verbete", 104, 24), ("at_hino", "Hino", 104, 24), ("at_costaleste", "Costa leste", 104, 24),
    ("at_ocidental", "Parte oeste", 104, 24),
    ("at_indice", "Índice", 104, 28), ("at_asia", "Ásia", 88, 24), ("at_africa", "África", 88, 24),
    ("at_europa", "Europa", 88, 24), ("at_oceania", "Oceania", 88, 24), ("at_americas", "Américas", 88, 24),
    ("at_brasil", "Brasil", 104, 28),
    ("at_mundo", "Mundo", 104, 28), ("at_fechar", "Fechar", 104, 28), ("at_temas", "Temas", 84, 28),
]

# The pop-up menus' grounds: the menus draw their items as text on them in the look's face (Arial
# 12), one line of it (16 pixels) apart, below a top margin; each ground is as high as the menu
# that opens on it (the menu places itself above its button by that height).
MENU_HEIGHTS = {"brasil": 124, "mundo": 90, "americas": 56, "temas": 158}


def screen_pictures():
    out = ""
    for i, (band, ink) in enumerate(zip(CATEGORY_BANDS, CATEGORY_INKS)):
        boxes = [box(0, 0, 640, 56, band), box(0, 56, 640, 3, ACCENT), box(12, 64, 224, 372, INK), box(13, 65, 222, 370, PANEL),
                 box(238, 62, 396, 300, INK), box(239, 63, 394, 298, (168, 208, 236)),
                 box(0, 440, 640, 40, band), box(0, 438, 640, 2, ACCENT), box(22, 326, 196, 100, INK)]
        texts = [text_item(CATEGORIES[i], 250, 372, 17, INK), text_item("Atlas do Velarim 98", 250, 398, 12, INK, 0)]
        out += picture("at_fundo%d.bmp" % (i + 1), 640, 480, GROUND, boxes, (), texts, bits8=True)
    out += picture("at_home.bmp", 640, 480, GROUND,
                   [box(0, 0, 640, 56, CATEGORY_BANDS[0]), box(0, 56, 640, 3, ACCENT), box(78, 98, 484, 244, INK),
                    box(0, 440, 640, 40, CATEGORY_BANDS[0]), box(0, 438, 640, 2, ACCENT)],
                   (), [text_item("Atlas", 20, 12, 26, BAND_INK), text_item("Escolha um continente, o índice ou um tema", -1, 352, 13, INK, 0)],
                   bits8=True)
    out += picture("at_secao.bmp", 220, 30, GROUND, (), (), [text_item("Mapas do mundo", 0, 4, 17, INK)])
    out += picture("at_marcx.bmp", 9, 9, PANEL, (), [polygon((200, 32, 32), 4, 0, 8, 8, 0, 8)])
    out += picture("at_marcy.bmp", 9, 9, PANEL, (), [polygon((200, 32, 32), 0, 4, 8, 0, 8, 8)])
    out += picture("at_semband.bmp", W, H, (232, 232, 226), (),
                   (), [text_item("Sem", -1, H // 2 - 18, 11, (96, 96, 96), 0), text_item("bandeira", -1, H // 2 - 2, 11, (96, 96, 96), 0)],
                   border=(150, 146, 140))
    for stem, label, w, h in BUTTONS:
        out += button(stem, label, w, h)
    for name, items in HOME_MENUS:
        out += picture("at_menu_%s.bmp" % name, 180, MENU_HEIGHTS[name], PANEL, (), (), (), border=INK)
    out += picture("at_contlst.bmp", 180, 190, PANEL, (), (), (), border=INK)
    # The map page's theme menu ("Temas"), drawn like the home screen's.
    out += picture("at_menu_temas.bmp", 180, MENU_HEIGHTS["temas"], PANEL, (), (), (), border=INK)
    return out


# The home screen's pop-up menus other than the lists: (button name, items).
HOME_MENUS = [
    ("brasil", ["Político", "Regiões", "Relevo", "Clima", "Hidrografia", "Vegetação", "Brasil"]),
    ("mundo", ["MPolítico", "Ecológico", "Continentes", "Mundo", "Climas e Correntes"]),
    ("americas", ["América do Norte", "América Central", "América do Sul"]),
]


# The map page's theme menu ("Temas"): the themes of both home menus.
THEME_MENU = ["Político", "Regiões", "Relevo", "Clima", "Hidrografia", "Vegetação", "MPolítico", "Ecológico",
              "Climas e Correntes"]


# ---- Output ---------------------------------------------------------------------------------

def main(source50, source10, codes_path, content):
    codes = {c[0]: c[2] for c in json.load(open(codes_path))}
    numeric_to_alpha = {v: k for k, v in codes.items()}

    shapes = []
    seen = set()
    part_of = {part: state for state, parts in MERGED.items() for part in parts}
    for path in (source50, source10):
        topology = json.load(open(path))
        raw = decode_arcs(topology)
        arcs = [simplify(a, TOLERANCE) for a in raw]
        geometries = topology["objects"]["countries"]["geometries"]
        members = {}
        for geometry in geometries:
            numeric = geometry.get("id")
            alpha = numeric_to_alpha.get(numeric, "") if numeric else ""
            key = alpha or geometry["properties"]["name"]
            if key in part_of:
                members.setdefault(part_of[key], []).append(geometry)
        for geometry in geometries:
            numeric = geometry.get("id")
            alpha = numeric_to_alpha.get(numeric, "") if numeric else ""
            key = alpha or geometry["properties"]["name"]
            if key in part_of:
                # The state of 1998 takes the first part's place; the other parts go into it.
                if key != MERGED[part_of[key]][0]:
                    continue
                alpha = key = part_of[key]
                geometry = merged_geometry(members[alpha], raw)
            if key in seen or (path == source10 and alpha != "TV"):
                continue
            rings = rings_of(geometry, arcs) or rings_of(geometry, raw)
            if not rings:
                continue
            seen.add(key)
            shapes.append((alpha, rings))

    with open(content + "/maps/formas.tbl", "w", encoding="utf-8") as f:
        f.write("; The countries' outlines for the atlas's maps: Natural Earth's 1:50m countries (public domain;\n")
        f.write("; Tuvalu from the 1:10m set), as packaged by world-atlas 2.0.2 (ISC); each item is the ISO\n")
        f.write("; code (\"\" for a territory without one) and its rings of longitude, latitude in hundredths\n")
        f.write("; of a degree. Written by tools/convert-atlas.py. Do not edit.\n(table\n  (\"Formas\"\n    (list\n")
        for alpha, rings in shapes:
            f.write('      (list "%s"' % alpha)
            for ring in rings:
                f.write(" (list %s)" % " ".join("%d %d" % p for p in ring))
            f.write(")\n")
        f.write(")))\n")

    write_records(content, {alpha: rings for alpha, rings in shapes if alpha})


def read_outlines(path):
    """The outlines formas.tbl holds: ISO code -> rings of (longitude, latitude) in hundredths."""
    outlines = {}
    source = open(path, encoding="utf-8").read()
    for match in re.finditer(r'\(list "([A-Z]*)" ((?:\(list [-0-9 ]+\) ?)+)\)', source):
        if not match.group(1):
            continue
        rings = []
        for ring in re.findall(r"\(list ([-0-9 ]+)\)", match.group(2)):
            v = [int(n) for n in ring.split()]
            rings.append(list(zip(v[0::2], v[1::2])))
        outlines[match.group(1)] = rings
    return outlines


def write_records(content, outlines):
    """The atlas's records, media items, map list and screen pictures, from data/paises.tbl and
    the countries' outlines."""
    countries = read_countries(content + "/data/paises.tbl")
    records, media, maps = [], [], []
    records.append(('Mundo', 1, "noflag", "mundo.bmp", "{\\\\b O mundo}\\\\par Os países e os oceanos.", "", marker_place(0, 0)))
    for name, file, bounds in CONTINENT_MAPS:
        west, south, east, north = bounds
        maps.append((file, "", bounds))
        media.append((name + ", mapa", 8, file, "O continente e seus países."))
        records.append((name, 1, "noflag", file, "{\\\\b %s}\\\\par Mapa político do continente." % rtf(name), "",
                        marker_place((west + east) / 2, (south + north) / 2)))
    category_of = {name: i + 1 for i, name in enumerate(CATEGORIES)}
    for c in countries:
        alpha = c["Sigla"]
        name = c["Nome"]
        category = category_of[c["Continente"]]
        file = "mapbras.bmp" if alpha == "BR" else "m_%s.bmp" % alpha.lower()
        # Brazil's map shows its states (maps/estados.tbl); it is already a media item of its own,
        # "Brasil, mapa político" (data/midias.tbl).
        maps.append((file, alpha, None))
        if alpha != "BR":
            media.append((name + ", mapa", 8, file, "Mapa de localização: o país e seus vizinhos."))
        if alpha == "BR":
            flag = "bandbras.bmp"
        elif alpha == "JP":
            flag = "bandjap.bmp"
        elif os.path.exists("%s/bandeiras/b_%s.png" % (content, alpha.lower())):
            # The flags tools/convert-flags.py wrote.
            flag = "b_%s.bmp" % alpha.lower()
            media.append((name + ", bandeira", 2, flag, "A bandeira nacional (desenho ilustrativo)."))
        else:
            flag = "noflag"
        lon, lat = country_centre(outlines[alpha])
        records.append((name, category, flag, file, country_text(c, name), more_text(c, name), marker_place(lon, lat)))
        for regional, country, rfile, bounds, text, (rlon, rlat) in REGIONAL_MAPS:
            if country == alpha:
                maps.append((rfile, alpha, bounds))
                media.append((regional + ", mapa", 8, rfile, rtf(text)))
                records.append((regional, category, flag, rfile, "{\\\\b %s}\\\\par %s" % (rtf(regional), rtf(text)), "",
                                marker_place(rlon, rlat)))
    for name, continent, file, bounds, text in CONTINENT_REGIONS:
        west, south, east, north = bounds
        maps.append((file, "", bounds))
        media.append((name + ", mapa", 8, file, "A região e seus países."))
        records.append((name, category_of[continent], "noflag", file, "{\\\\b %s}\\\\par %s" % (rtf(name), rtf(text)), "",
                        marker_place((west + east) / 2, (south + north) / 2)))

    with open(content + "/data/atlas.tbl", "w", encoding="utf-8") as f:
        f.write("""; The atlas: written by tools/convert-atlas.py from data/paises.tbl (do not edit by hand; change
; the script). The build derives the archive "Atlas", its indexes and the category lists. Each
; item's atlas id is its record number (its position here, from 0).
;   "Nome"       the map's name
;   "Categoria"  1 the world and the continents, 2 Europe, 3 Asia, 4 Africa, 5 North and Central
;                America, 6 South America, 7 Oceania (category 1 has the "BLoc" markers)
;   "Bandeira"   the flag's media file, or "noflag"
;   "Mapa"       the map's media file
;   "Hino"       the anthem's sound, "" for none
;   "Texto"      the country's data in rich text; "Mais" further data, "" for none
;   "X", "Y"     the locator markers' places on the screen: x of the one under the small world
;                map, y of the one beside it
(table
  ("Atlas"
    (list
""")
        for name, category, flag, file, text, more, (x, y) in records:
            f.write('      (table ("Nome" "%s") ("Categoria" %d) ("Bandeira" "%s") ("Mapa" "%s") ("Hino" "")\n'
                    '        ("Texto" "%s")\n        ("Mais" "%s") ("X" %d) ("Y" %d))\n'
                    % (name, category, flag, file, text, more, x, y))
        f.write(")))\n")

    with open(content + "/data/midias-atlas.tbl", "w", encoding="utf-8") as f:
        f.write("""; The atlas's maps (kind 8, drawn by `diskbuild atlas` from maps/formas.tbl) and flags (kind 2,
; the pictures of bandeiras/, written by tools/convert-flags.py). Written by tools/convert-atlas.py; the layout is data/midias.tbl's.
(table
  ("Midias"
    (list
""")
        for name, kind, file, caption in media:
            f.write('      (table ("Nome" "%s") ("Tipo" %d) ("Arquivo" "%s")\n        ("Legenda" "%s") ("Verbetes" ""))\n'
                    % (name, kind, file, caption))
        f.write(")))\n")

    with open(content + "/maps/atlas.tbl", "w", encoding="utf-8") as f:
        f.write("""; The atlas's maps for `diskbuild atlas`: each file's country (its ISO code, "" for a continent)
; and the box shown (west, south, east, north in degrees; none: the country's own, with a margin).
; Written by tools/convert-atlas.py.
(table
  ("Mapas"
    (list
""")
        f.write('      (list "at_loc.bmp" "" (list -180 -90 180 90) %d %d)\n' % (LOCATOR_W, LOCATOR_H))
        for file, alpha, bounds in maps:
            box_text = "(list %s)" % " ".join("%g" % b for b in bounds) if bounds else "nil"
            f.write('      (list "%s" "%s" %s)\n' % (file, alpha, box_text))
        f.write(")))\n")

    with open(content + "/pictures-atlas.tbl", "w", encoding="utf-8") as f:
        f.write("; The atlas's screens: grounds, buttons, markers, menus. Written by tools/convert-atlas.py;\n")
        f.write("; the layout is pictures.tbl's.\n(table\n")
        f.write(screen_pictures())
        f.write(")\n")


if __name__ == "__main__":
    if len(sys.argv) == 2:
        # The records again from the outlines already converted (after data/paises.tbl changed).
        write_records(sys.argv[1], read_outlines(sys.argv[1] + "/maps/formas.tbl"))
    elif len(sys.argv) == 5:
        main(*sys.argv[1:])
    else:
        sys.exit("usage: convert-atlas.py countries-50m.json countries-10m.json codes.json CONTENT\n"
                 "       convert-atlas.py CONTENT   (the records only, from maps/formas.tbl)")
