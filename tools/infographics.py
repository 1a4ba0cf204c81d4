#!/usr/bin/env python3
"""Writes the drawn infographic pages of the media library's "Infográficos": each a 640 x 480
picture of vector shapes and labels in the infographics' look (pictures-infos.tbl's bands and
colours), its screen and its media item:

  content/almanac/pictures-infographics.tbl   the pages' pictures
  content/almanac/screens/<page>.frm          the pages' screens (InfosForm), one per page
  content/almanac/data/midias-infos.tbl       the pages' media items (kind 6), between its two
                                              marker lines (the rest of that file is hand-written)

Run once by hand, never by the build; the output is committed:

    tools/infographics.py content/almanac

With --check it writes nothing: it checks the pages and that the committed pictures are the
ones it would write (a test runs it so).

Before writing anything it checks every page the way a reader would look at it: each line of
text inside the panel or area it belongs to, no two lines over each other, no label's framed
ground over another label or a line of text, no text under 9 points, and enough contrast
between each line and the ground it is written on. The widths are those of the face the program
draws "Arial" with (Liberation Sans, the same metrics), at the program's 96 dots per inch. The
drawings are schematic: figures are public ones of 1998, the approximate ones said to be so on
the page.
"""

import importlib.util
import math
import os
import sys
import unicodedata

import screen_list

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("atlas_infos", os.path.join(HERE, "atlas-infos.py"))
atlas = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(atlas)

# ---- The look (pictures-infos.tbl's infographics) -------------------------------------------------

BAND = (80, 24, 72)
ACCENT = (232, 120, 200)
GROUND = (240, 226, 236)
PANEL = (255, 248, 252)
INK = (64, 16, 56)
BAND_INK = (255, 240, 252)
WHITE = (255, 255, 255)
BLACK = (24, 24, 32)

# The page's parts: the title band with the menu bar's icons from x 340, the drawing area, the
# foot band with the three buttons from x 250.
TITLE_AREA = (0, 0, 336, 56)
CONTENT = (0, 60, 640, 352)
FOOT_AREA = (0, 412, 246, 68)

# ---- Text metrics ---------------------------------------------------------------------------------

# Advance widths in thousandths of the em (the Arial metrics Liberation Sans keeps).
_REGULAR = dict(zip(" !\"#$%&'()*+,-./0123456789:;<=>?", [278, 278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584,
                                                        278, 333, 278, 278] + [556] * 10 + [278, 278, 584, 584, 584, 556]))
_REGULAR.update(zip("ABCDEFGHIJKLMNOPQRSTUVWXYZ", [667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722,
                                                   778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611]))
_REGULAR.update(zip("abcdefghijklmnopqrstuvwxyz", [556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556,
                                                   556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500]))
_REGULAR.update({"°": 400, "²": 333, "³": 333, "–": 556, "—": 1000, "•": 350, "×": 584, "«": 556, "»": 556, "½": 834,
                 "µ": 556, "ª": 370, "º": 365})
_BOLD = dict(_REGULAR)
_BOLD.update(zip("!\"&':;?", [333, 474, 722, 238, 333, 333, 611]))
_BOLD.update(zip("ABCDEFGHIJKLMNOPQRSTUVWXYZ", [722, 722, 722, 722, 667, 611, 778, 722, 278, 556, 722, 611, 833, 722,
                                                778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611]))
_BOLD.update(zip("abcdefghijklmnopqrstuvwxyz", [556, 611, 556, 611, 556, 333, 611, 611, 278, 278, 556, 278, 889, 611,
                                                611, 611, 611, 389, 556, 333, 611, 556, 778, 556, 556, 500]))


def em(size):
    """Points at 96 dots per inch, as the program sizes picture fonts."""
    return size * 96 / 72


def text_width(t, size, bold):
    table = _BOLD if bold else _REGULAR
    total = 0
    for c in t:
        base = unicodedata.normalize("NFD", c)[0]
        total += table.get(c, table.get(base, 600))
    # The disk build keeps a blank column between a figure's ink and its neighbour's, moving the
    # neighbour a pixel where they would touch: counted here for every figure beside a glyph.
    spaced = sum(1 for a, b in zip(t, t[1:]) if (a.isdigit() or b.isdigit()) and not (a.isspace() or b.isspace()))
    return math.ceil(total * em(size) / 1000) + spaced


def text_height(size):
    # The face's cell: its Windows ascent and descent, 2288 units of its 2048 to the em.
    return math.ceil(em(size) * 2288 / 2048)


def luminance(c):
    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (channel(v) for v in c)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


def wrap(t, width, size, bold=False):
    """Words on lines no wider than `width` pixels."""
    lines, current = [], ""
    for word in t.split():
        attempt = (current + " " + word).strip()
        if current and text_width(attempt, size, bold) > width:
            lines.append(current)
            current = word
        else:
            current = attempt
    if current:
        lines.append(current)
    return lines


# ---- A page ---------------------------------------------------------------------------------------

# Why: below 9 points a label is no longer readable on the program's 640 x 480 screens.
SMALLEST_POINTS = 9
# Why: the contrast a reader needs for small text (the common 4.5 : 1); large bold lines may
# have less.
SMALL_CONTRAST, LARGE_CONTRAST = 4.5, 3.0


class Page:
    def __init__(self, name, title, subtitle, caption, entries=(), ground=GROUND, foot=""):
        self.name, self.title, self.caption, self.entries = name, title, caption, list(entries)
        self.boxes = [atlas.box(0, 0, 640, 56, BAND), atlas.box(0, 56, 640, 4, ACCENT), atlas.box(0, 412, 640, 68, BAND),
                      atlas.box(0, 60, 640, 352, ground)]
        self.shapes, self.texts, self.placed, self.problems = [], [], [], []
        # The labels' framed grounds: each covers what lies under it, the other labels' ends too.
        self.labels = []
        # Where the drawing lies (its labels stay inside): the page's middle unless a page says.
        self.drawing = CONTENT
        self.ground = ground
        size = 24
        while text_width(title, size, True) > TITLE_AREA[2] - 28 and size > 16:
            size -= 1
        self.text(title, 20, 28 - text_height(size) // 2, size, BAND_INK, True, BAND, TITLE_AREA)
        if subtitle:
            self.text(subtitle, 16, 66, 11, INK if contrast(INK, ground) >= SMALL_CONTRAST else WHITE, False, ground)
        for i, line_text in enumerate(wrap(foot, FOOT_AREA[2] - 24, 9)):
            self.text(line_text, 12, 418 + 13 * i, 9, BAND_INK, False, BAND, FOOT_AREA)

    # Shapes, drawn in the order given (the picture's "Boxes" lie under all of them).
    def rect(self, x, y, w, h, c):
        self.shapes.append(atlas.polygon(c, [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]))

    def frame(self, x, y, w, h, edge, inside, width=1):
        self.rect(x, y, w, h, edge)
        self.rect(x + width, y + width, w - 2 * width, h - 2 * width, inside)

    def poly(self, c, points):
        self.shapes.append(atlas.polygon(c, points))

    def ellipse(self, c, x, y, w, h):
        self.shapes.append(atlas.ellipse(c, round(x), round(y), round(w), round(h)))

    def circle(self, c, cx, cy, r):
        self.ellipse(c, cx - r, cy - r, 2 * r, 2 * r)

    def segment(self, c, p, q, width=2):
        (x1, y1), (x2, y2) = p, q
        length = math.hypot(x2 - x1, y2 - y1) or 1
        nx, ny = -(y2 - y1) / length * width / 2, (x2 - x1) / length * width / 2
        self.poly(c, [(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)])

    def path(self, c, points, width=2):
        for p, q in zip(points, points[1:]):
            self.segment(c, p, q, width)
        if width > 2:
            for x, y in points[1:-1]:
                self.circle(c, x, y, width / 2)

    def arrow(self, c, p, q, width=3, head=10):
        (x1, y1), (x2, y2) = p, q
        length = math.hypot(x2 - x1, y2 - y1) or 1
        ux, uy = (x2 - x1) / length, (y2 - y1) / length
        bx, by = x2 - ux * head, y2 - uy * head
        self.segment(c, p, (bx, by), width)
        self.poly(c, [(x2, y2), (bx - uy * head * 0.6, by + ux * head * 0.6), (bx + uy * head * 0.6, by - ux * head * 0.6)])

    def arc(self, c, cx, cy, rx, ry, start, end, width=3, arrow=False, steps=24):
        """An elliptic arc from angle `start` to `end` (degrees, 0 to the right, clockwise on the
        screen), with a head at its end when `arrow`."""
        points = [(cx + rx * math.cos(math.radians(start + (end - start) * i / steps)),
                   cy + ry * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]
        if arrow:
            self.path(c, points[:-2], width)
            self.arrow(c, points[-3], points[-1], width)
        else:
            self.path(c, points, width)

    # Texts: each kept inside the area it belongs to, checked with the others by check().
    def text(self, t, x, y, size=10, color=INK, bold=False, ground=None, within=CONTENT):
        x, y = round(x), round(y)
        self.texts.append(atlas.text(t, x, y, size, color, 2 if bold else 0))
        self.placed.append((t, (x, y, text_width(t, size, bold), text_height(size)), size, bold, color,
                            self.ground if ground is None else ground, within))

    def centred(self, t, cx, y, size=10, color=INK, bold=False, ground=None, within=CONTENT):
        self.text(t, cx - text_width(t, size, bold) / 2, y, size, color, bold, ground, within)

    def tag(self, t, x, y, size=9, color=INK, ground=PANEL, edge=INK, bold=True, centre=False):
        """A label on its own little framed ground, legible over any drawing; (x, y) its corner or,
        when `centre`, the middle of its top. It stays inside the page's drawing."""
        w, h = text_width(t, size, bold) + 8, text_height(size) + 2
        if centre:
            x -= w / 2
        x, y = round(x), round(y)
        self.frame(x, y, w, h, edge, ground)
        self.labels.append((t, (x, y, w, h)))
        self.text(t, x + 4, y + 1, size, color, bold, ground, (x, y, w, h))
        ax, ay, aw, ah = self.drawing
        if x < ax or y < ay or x + w > ax + aw or y + h > ay + ah:
            self.problems.append('the label "%s" runs out of the drawing' % t)
        return x, y, w, h

    def panel(self, x, y, w, h, heading, paragraphs, size=10, step=None):
        """A framed panel with its heading on a band and its paragraphs wrapped inside it."""
        self.frame(x, y, w, h, INK, PANEL)
        step = step or text_height(size) + 1
        top = y + 4
        if heading:
            band_h = text_height(11) + 6
            self.rect(x + 1, y + 1, w - 2, band_h, BAND)
            self.text(heading, x + 8, y + 4, 11, BAND_INK, True, BAND, (x, y, w, band_h + 1))
            top = y + band_h + 5
        for words in paragraphs:
            bullet = words.startswith("• ")
            indent = 10 if bullet else 0
            lines = wrap(words[2:] if bullet else words, w - 16 - indent, size)
            for i, line_text in enumerate(lines):
                if bullet and i == 0:
                    self.text("•", x + 8, top, size, INK, False, PANEL, (x, y, w, h))
                self.text(line_text, x + 8 + indent, top, size, INK, False, PANEL, (x, y, w, h))
                top += step
            top += 3
        return top

    def scene(self, area, ground):
        """The drawing's area, filled with its ground; its labels stay inside it."""
        self.drawing = area
        self.rect(*area, ground)

    def tags(self, items):
        """Several labels: (text, x, y, points) each."""
        for t, x, y, size in items:
            self.tag(t, x, y, size)

    def notes(self, paragraphs, x=12, width=616, heading=None):
        """The page's text: a panel beside the drawing, from x, with its heading; without one, a
        panel across the foot of the page's middle, under a scene."""
        if heading:
            return self.panel(x, 88, width, 318, heading, paragraphs, size=10, step=14)
        return self.panel(12, 314, 616, 94, None, paragraphs, size=10, step=14)

    def check(self):
        problems = list(self.problems)
        for t, (x, y, w, h), size, bold, color, ground, (ax, ay, aw, ah) in self.placed:
            if x < ax + 2 or y < ay or x + w > ax + aw - 2 or y + h > ay + ah:
                problems.append('"%s" (%d, %d, %d x %d) runs out of its area (%d, %d, %d x %d)' % (t, x, y, w, h, ax, ay, aw, ah))
            try:
                t.encode("cp1252")
            except UnicodeEncodeError:
                problems.append('"%s" has a letter the disk\'s code page lacks' % t)
            if size < SMALLEST_POINTS:
                problems.append('"%s" is smaller than %d points' % (t, SMALLEST_POINTS))
            need = LARGE_CONTRAST if bold and size >= 14 else SMALL_CONTRAST
            if contrast(color, ground) < need:
                problems.append('"%s": contrast %.1f with its ground' % (t, contrast(color, ground)))
        boxes = [(t, b) for t, b, *_ in self.placed if t != "•"]
        for i, (t1, (x1, y1, w1, h1)) in enumerate(boxes):
            for t2, (x2, y2, w2, h2) in boxes[i + 1:]:
                # Lines of one paragraph share a pixel row of their cells; ink does not meet below 2.
                if x1 < x2 + w2 and x2 < x1 + w1 and y1 + 2 < y2 + h2 and y2 + 2 < y1 + h1:
                    problems.append('"%s" and "%s" overlap' % (t1, t2))
        # A label's ground hides the end of a text it is drawn over, whichever came first.
        def meet(a, b):
            return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]
        for i, (t1, frame1) in enumerate(self.labels):
            for t2, frame2 in self.labels[i + 1:]:
                if meet(frame1, frame2):
                    problems.append('the labels "%s" and "%s" overlap' % (t1, t2))
            # The labels' own lines are met above, label against label.
            for t2, box, *_, within in self.placed:
                if not any(within == frame for _, frame in self.labels) and meet(frame1, box):
                    problems.append('the label "%s" lies over "%s"' % (t1, t2))
        return ["%s: %s" % (self.name, p) for p in problems]

    def picture(self):
        return ('  ("%s.bmp"\n    (table ("Width" 640) ("Height" 480) ("Color" %s)\n      ("Boxes" (list %s))\n'
                '      ("Shapes" (list %s))\n      ("Texts" (list %s))))\n'
                % (self.name, atlas.rgb(GROUND), " ".join(self.boxes), " ".join(self.shapes), " ".join(self.texts)))


# ---- The pages ------------------------------------------------------------------------------------

PAGES = []
# The countries' outlines (maps/formas.tbl), for the pages that draw a map.
SHAPES = {}


def page(function):
    PAGES.append(function)
    return function


def entry(title, name=None):
    """A link to the entry headed `title` (its id the lower-cased name, `name` when it differs)."""
    return "{\\\\uldb %s}!\\\\{jump:VerbeteForm;%s\\\\}" % (title, (name or title).lower())


SKY = (200, 228, 248)
SPACE = (16, 16, 48)
SUN = (255, 200, 40)
SEA = (60, 120, 200)
ROCK = (150, 110, 80)
MAGMA = (232, 96, 32)
LEAF = (64, 150, 72)


@page
def earth_layers():
    p = Page("in0009", "As Camadas da Terra", "Um corte da Terra do centro à superfície (a crosta desenhada mais grossa do que é).",
             "A crosta, o manto e os núcleos externo e interno, com suas profundidades.",
             foot="Raio médio da Terra: cerca de 6.371 km. Profundidades e temperaturas aproximadas.")
    cx, cy, r = 178, 248, 150
    for radius, color in ((r, (120, 84, 56)), (r - 8, (214, 96, 48)), (r * 3480 / 6371, (240, 160, 48)),
                          (r * 1220 / 6371 + 6, (255, 230, 120))):
        p.circle(color, cx, cy, radius)
    # The depths along a radius to the right.
    p.segment(BLACK, (cx, cy), (cx + r, cy), 2)
    for depth in (0, 2900, 5150, 6371):
        x = cx + r - r * depth / 6371
        p.segment(BLACK, (x, cy - 5), (x, cy + 5), 2)
    # The continents and oceans on the crust at the top of the cut.
    p.arc(SEA, cx, cy, r - 2, r - 2, 200, 250, 4)
    p.arc(LEAF, cx, cy, r - 2, r - 2, 255, 300, 4)
    p.arc(SEA, cx, cy, r - 2, r - 2, 305, 340, 4)
    p.tag("Manto", cx, cy - 122, 10, centre=True)
    p.tag("Núcleo externo", cx, cy - 62, 10, centre=True)
    p.tag("Núcleo interno", cx, cy - 8, 10, centre=True)
    edge = (cx + r * math.cos(math.radians(-35)), cy + r * math.sin(math.radians(-35)))
    p.segment(INK, edge, (330, 146), 2)
    p.tag("Crosta", 330, 138, 10)
    p.tag("2.900 km", cx + r - r * 2900 / 6371 - 4, cy + 10, 9, centre=True)
    p.tag("5.150 km", cx + r - r * 5150 / 6371 + 8, cy + 30, 9, centre=True)
    p.panel(360, 176, 268, 228, "Do chão ao centro", [
        "• Crosta: de 5 a 70 km de espessura, mais fina sob os oceanos e mais grossa sob as cordilheiras.",
        "• Manto: rocha muito quente que se move devagar, até cerca de 2.900 km de profundidade.",
        "• Núcleo externo: ferro e níquel líquidos; seus movimentos criam o campo magnético da Terra.",
        "• Núcleo interno: uma esfera sólida de ferro e níquel, a mais de 5.000 °C."])
    return p


@page
def plates_and_volcanoes():
    p = Page("in010", "Placas e Vulcões", "Onde uma placa mergulha sob outra nascem cordilheiras e vulcões, como os Andes.",
             "Como o movimento das placas da crosta forma cordilheiras, vulcões e terremotos.",
             [entry("Argentina")], foot="Corte esquemático, fora de escala. As placas se movem poucos centímetros por ano.")
    p.drawing = (12, 88, 616, 220)
    x0, y0, w = 12, 88, 616
    p.rect(x0, y0, w, 72, SKY)
    p.rect(x0, 160, w, 148, (176, 72, 40))
    p.poly(SEA, [(x0, 160), (304, 160), (318, 204), (296, 200), (280, 190), (x0, 190)])
    p.poly((96, 80, 72), [(x0, 190), (280, 190), (330, 206), (430, 252), (540, 308), (470, 308), (410, 278),
                          (318, 230), (272, 214), (x0, 214)])
    p.poly((196, 164, 120), [(304, 160), (628, 160), (628, 238), (480, 238), (430, 252), (330, 206), (318, 204)])
    p.poly((150, 120, 90), [(330, 160), (360, 128), (382, 146), (398, 160)])
    p.poly((150, 120, 90), [(454, 160), (486, 124), (512, 142), (540, 116), (580, 160)])
    p.poly((120, 96, 80), [(390, 160), (420, 104), (440, 104), (470, 160)])
    p.poly(MAGMA, [(422, 104), (438, 104), (434, 112), (426, 112)])
    p.ellipse((180, 180, 190), 414, 88, 18, 12)
    p.ellipse((200, 200, 210), 426, 90, 22, 12)
    p.path(MAGMA, [(438, 262), (436, 220), (430, 170), (430, 110)], 5)
    p.ellipse(MAGMA, 414, 196, 34, 20)
    p.arrow(WHITE, (90, 202), (190, 202), 3)
    p.arrow(WHITE, (600, 200), (520, 200), 3)
    p.tags([
        ("Oceano Pacífico", 40, 166, 9), ("Placa de Nazca", 64, 218, 9), ("Placa Sul-Americana", 486, 176, 9)])
    p.segment(INK, (292, 152), (306, 176), 2)
    p.tags([
        ("Fossa", 250, 140, 9), ("Cordilheira dos Andes", 480, 92, 9), ("Vulcão", 350, 96, 9),
        ("Magma", 460, 206, 9), ("Manto", 40, 270, 9)])
    p.panel(12, 314, 616, 94, None, [
        "A crosta terrestre é partida em grandes placas que deslizam sobre o manto. Onde uma placa oceânica mergulha sob "
        "uma continental, a rocha derrete: o magma sobe e forma vulcões, e os trancos do choque causam terremotos.",
        "O Brasil fica no meio da Placa Sul-Americana, longe das bordas: por isso não tem vulcões ativos e os "
        "terremotos fortes são raros."])
    return p


def moon_phase(p, cx, cy, r, angle, waxing, lit=(240, 240, 220), dark=(60, 60, 84)):
    """The Moon as seen from the southern hemisphere: `angle` 0 new, 90 a quarter, 180 full; the
    waxing Moon lit on the left."""
    p.circle(dark, cx, cy, r)
    side = -1 if waxing else 1
    if angle <= 0:
        return
    if angle >= 180:
        p.circle(lit, cx, cy, r)
        return
    steps = 16
    limb = [(cx + side * r * math.sqrt(1 - t * t), cy + r * t) for t in (-1 + 2 * i / steps for i in range(steps + 1))]
    k = math.cos(math.radians(angle))
    terminator = [(cx + side * r * k * math.sqrt(1 - t * t), cy + r * t) for t in (1 - 2 * i / steps for i in range(steps + 1))]
    p.poly(lit, limb + terminator)


@page
def moon_phases():
    p = Page("in014", "As Fases da Lua", "A metade da Lua voltada para o Sol está sempre iluminada; o que muda é quanto dela vemos.",
             "Por que a Lua muda de forma ao longo do mês, vista do Brasil.", ground=SPACE,
             foot="Desenho fora de escala. A Lua gira em torno da Terra no mesmo sentido em que a Terra gira.")
    p.drawing = (12, 84, 376, 326)
    cx, cy, orbit = 210, 250, 118
    p.rect(12, 96, 26, 300, SUN)
    for y in range(112, 380, 40):
        p.arrow((255, 220, 120), (44, y), (70, y), 2, 8)
    p.tag("Luz do Sol", 16, 392, 9, ground=SUN, edge=SUN)
    p.arc((120, 120, 160), cx, cy, orbit, orbit, 0, 360, 1, steps=72)
    p.circle((60, 120, 200), cx, cy, 22)
    p.poly((20, 40, 90), [(cx + 22 * math.cos(math.radians(a)), cy + 22 * math.sin(math.radians(a))) for a in range(-90, 91, 10)])
    p.tag("Terra", cx, cy + 26, 9, centre=True)
    names = {180: ("Lua nova", -30, -36), 90: ("Quarto crescente", -50, 22), 0: ("Lua cheia", -26, 16), 270: ("Quarto minguante", -50, -40)}
    for a in range(0, 360, 45):
        mx, my = cx + orbit * math.cos(math.radians(a)), cy + orbit * math.sin(math.radians(a))
        p.circle((60, 60, 84), mx, my, 12)
        p.poly((240, 240, 220), [(mx + 12 * math.cos(math.radians(t)), my + 12 * math.sin(math.radians(t))) for t in range(90, 271, 15)])
        if a in names:
            name, dx, dy = names[a]
            p.tag(name, mx + dx, my + dy, 9)
    p.arrow((200, 200, 230), (cx + 92 * math.cos(math.radians(160)), cy + 92 * math.sin(math.radians(160))),
            (cx + 92 * math.cos(math.radians(120)), cy + 92 * math.sin(math.radians(120))), 2, 8)
    px, py, pw, ph = 392, 92, 236, 312
    p.frame(px, py, pw, ph, ACCENT, PANEL)
    p.text("Como a vemos do Brasil", px + 10, py + 6, 11, INK, True, PANEL, (px, py, pw, ph))
    for i, (name, angle, waxing) in enumerate((("Lua nova", 0, True), ("Quarto crescente", 90, True), ("Lua cheia", 180, True),
                                              ("Quarto minguante", 90, False))):
        x, y = px + 60 + (i % 2) * 116, py + 50 + (i // 2) * 66
        moon_phase(p, x, y, 17, angle, waxing)
        p.centred(name, x, y + 20, 9, INK, True, PANEL, (px, py, pw, ph))
    top = py + 170
    for words in ("A Lua leva cerca de 29 dias e meio para passar por todas as fases.",
                  "Ela não tem luz própria: reflete a luz do Sol.",
                  "No hemisfério sul, a Lua crescente tem o lado iluminado à esquerda e lembra a letra C; no "
                  "hemisfério norte, é o contrário."):
        for line_text in wrap(words, pw - 20, 10):
            p.text(line_text, px + 10, top, 10, INK, False, PANEL, (px, py, pw, ph))
            top += 15
        top += 5
    return p


@page
def eclipses():
    p = Page("in015", "Os Eclipses", "Quando o Sol, a Terra e a Lua se alinham, a sombra de um cai sobre o outro.",
             "O eclipse do Sol e o eclipse da Lua, e as sombras que os fazem.",
             [entry("Ceará")], foot="Desenho fora de escala: o Sol é cerca de 400 vezes maior que a Lua.")
    p.drawing = (12, 88, 372, 316)
    for top, title, solar in ((90, "Eclipse do Sol", True), (250, "Eclipse da Lua", False)):
        p.frame(12, top, 372, 154, INK, SPACE)
        p.text(title, 22, top + 6, 11, WHITE, True, SPACE, (12, top, 372, 154))
        mid = top + 84
        p.poly(SUN, [(max(13.0, 10 + 50 * math.cos(math.radians(a))), mid + 60 * math.sin(math.radians(a))) for a in range(-90, 91, 10)])
        if solar:
            moon, earth = (200, 10), (320, 40)
        else:
            earth, moon = (200, 34), (330, 12)
        # The penumbra and the umbra behind the body nearer the Sun.
        near = moon if solar else earth
        far = earth if solar else moon
        nx, nr = near
        reach = 382 if not solar else far[0]
        p.poly((70, 70, 100), [(nx, mid - nr), (reach, mid - nr - (reach - nx) * 0.18), (reach, mid + nr + (reach - nx) * 0.18), (nx, mid + nr)])
        tip = nx + (reach - nx) * (1.4 if solar else 1.2)
        end = min(tip, 382)
        narrowing = nr * max(0.0, 1 - (end - nx) / (tip - nx))
        p.poly((36, 36, 56), [(nx, mid - nr), (end, mid - narrowing), (end, mid + narrowing), (nx, mid + nr)])
        if solar:
            p.circle((60, 120, 200), earth[0], mid, earth[1])
            p.circle((24, 24, 36), earth[0] - earth[1] + 6, mid, 7)
            p.circle((200, 200, 200), moon[0], mid, moon[1])
            p.tag("Lua", moon[0], mid + 16, 9, centre=True)
            p.tag("Terra", earth[0], mid + earth[1] + 4, 9, centre=True)
            p.tag("Sombra", 246, mid - 44, 9, centre=True)
        else:
            p.circle((60, 120, 200), earth[0], mid, earth[1])
            p.circle((168, 64, 40), moon[0], mid, moon[1])
            p.tag("Terra", earth[0], mid + earth[1] + 4, 9, centre=True)
            p.tag("Lua", moon[0], mid + 16, 9, centre=True)
            p.tag("Sombra da Terra", 290, mid - 50, 9, centre=True)
        p.tag("Sol", 24, mid - 8, 9)
    p.panel(392, 90, 236, 314, "Sombras no céu", [
        "• Do Sol: a Lua passa entre o Sol e a Terra; onde cai a sua sombra, o dia escurece. Só acontece na Lua nova.",
        "• Da Lua: a Terra fica entre o Sol e a Lua, que entra na sombra da Terra e fica avermelhada. Só na Lua cheia.",
        "Em 29 de maio de 1919, em Sobral, no Ceará, fotos de um eclipse total ajudaram a confirmar a teoria da "
        "relatividade de Einstein.",
        "Em 3 de novembro de 1994, um eclipse total do Sol foi visto no Sul do Brasil."], size=10, step=14)
    return p


@page
def seasons():
    p = Page("in0019", "As Estações do Ano", "O eixo da Terra é inclinado: ao longo do ano, cada hemisfério recebe o Sol mais de frente.",
             "Por que há verão, outono, inverno e primavera: a inclinação do eixo da Terra.", ground=SPACE,
             foot="Datas do hemisfério sul. Órbita e tamanhos fora de escala.")
    p.drawing = (12, 84, 384, 326)
    cx, cy, rx, ry = 206, 244, 168, 104
    p.arc((120, 120, 170), cx, cy, rx, ry, 0, 360, 2, steps=90)
    p.circle(SUN, cx, cy, 30)
    p.tag("Sol", cx, cy + 34, 9, centre=True)
    tilt = math.radians(23.5)
    # The south pole leans to the left: at the right of the orbit it faces the Sun (December).
    seasons_at = [(0, "Verão", "21 ou 22 de dezembro", -58, 28), (270, "Outono", "20 ou 21 de março", -62, -58),
                  (180, "Inverno", "20 ou 21 de junho", -60, 28), (90, "Primavera", "22 ou 23 de setembro", -64, 26)]
    for angle, name, date, dx, dy in seasons_at:
        ex, ey = cx + rx * math.cos(math.radians(angle)), cy + ry * math.sin(math.radians(angle))
        p.circle((60, 120, 200), ex, ey, 16)
        # The night side faces away from the Sun.
        away = math.atan2(ey - cy, ex - cx)
        p.poly((20, 40, 90), [(ex + 16 * math.cos(away + math.radians(t)), ey + 16 * math.sin(away + math.radians(t)))
                              for t in range(-90, 91, 15)])
        ax, ay = 24 * math.sin(tilt), -24 * math.cos(tilt)
        p.segment(WHITE, (ex - ax, ey - ay), (ex + ax, ey + ay), 2)
        w = max(text_width(name, 10, True), text_width(date, 9, False)) + 10
        x, y = ex + dx, ey + dy
        x = min(max(x, 16), 384 - w)
        p.frame(round(x), round(y), w, 32, ACCENT, PANEL)
        p.text(name, x + 5, y + 1, 10, INK, True, PANEL, (round(x), round(y), w, 32))
        p.text(date, x + 5, y + 16, 9, INK, False, PANEL, (round(x), round(y), w, 32))
    p.panel(400, 92, 228, 312, "Sol de frente, sol de lado", [
        "O eixo da Terra tem uma inclinação de cerca de 23,5 graus em relação à sua órbita.",
        "Em dezembro, o hemisfério sul fica voltado para o Sol: os dias são longos e quentes e é verão no Brasil, "
        "enquanto é inverno na Europa.",
        "A Terra fica mais perto do Sol no começo de janeiro: não é a distância que faz as estações.",
        "Perto do equador, como na Amazônia, as estações quase não se notam."], size=10, step=14)
    return p




def zones(rings, project, pieces, tolerance):
    """Each cut (colour, west, south, east, north) is the country clipped to that box."""
    shapes = []
    for color, *window in pieces:
        shapes += atlas.land(rings, project, color, tolerance, 0.5, window)
    return shapes


def brazil_map(p, frame, box, pieces, base, neighbours=True):
    """Brazil cut into zones (colour, west, south, east, north) inside a framed map; returns the
    projection."""
    x, y, w, h = frame
    p.frame(x, y, w, h, INK, (168, 208, 236))
    west, south, east, north = box
    project = atlas.Projection(west, south, east, north, x + 4, y + 4, w - 8, h - 8, (south + north) / 2)
    shapes = []
    if neighbours:
        for code in ("AR", "BO", "PY", "UY", "PE", "CO", "VE", "GY", "SR", "EC", "CL", "GF", "FR"):
            shapes += atlas.land(SHAPES.get(code, []), project, (226, 226, 212), 0.08, 0.5, box)
    rings = [r for r in SHAPES["BR"] if atlas.ring_area(r) > 0.05]
    shapes += atlas.land(rings, project, base, 0.04) + zones(rings, project, pieces, 0.04)
    p.shapes += shapes
    return project


def legend(p, entries, x, y, width, size=10):
    for color, name in entries:
        p.frame(x, y + 2, 14, 12, INK, color)
        p.text(name, x + 20, y, size, INK, False, PANEL, (x, y - 2, width, 20))
        y += 18
    return y


@page
def time_zones():
    p = Page("in0016", "Os Fusos Horários do Brasil", "Os quatro fusos do país em 1998, contados a partir do meridiano de Greenwich.",
             "As quatro horas do Brasil em 1998, de Fernando de Noronha ao Acre.",
             [entry("Brasil"), entry("Acre")],
             foot="Mapa simplificado: as divisas dos fusos seguem as dos estados e, no Pará e no Amazonas, linhas próprias.")
    p.drawing = (12, 88, 372, 318)
    west4, west3, west5, west2 = (236, 200, 96), (120, 184, 96), (232, 150, 80), (96, 160, 220)
    pieces = [(west5, -74.5, -12, -66.6, -7.2), (west5, -74.5, -7.2, -69.6, -4.0),
              (west3, -52.5, -9.8, -30, 3), (west3, -55, -1, -49, 5), (west3, -50.5, -16, -30, -9.8),
              (west3, -52.8, -19.5, -30, -16), (west3, -51, -22.6, -30, -19.5), (west3, -54.6, -25.6, -30, -22.6),
              (west3, -58, -34.5, -30, -25.6)]
    project = brazil_map(p, (12, 88, 372, 318), (-74.5, -34.2, -31.0, 5.8), pieces, west4)
    nx, ny = project(-32.42, -3.85)
    p.circle(west2, nx, ny, 5)
    p.circle(INK, nx, ny, 2)
    p.tag("F. de Noronha", nx - 96, ny + 8, 9)
    for label, lon, lat in (("-5 h", -71.5, -7.0), ("-4 h", -60, -8), ("-3 h", -46, -13)):
        x, y = project(lon, lat)
        p.tag(label, x, y, 10, centre=True)
    for city, lon, lat, dx, dy in (("Rio Branco", -67.81, -9.97, -30, 6), ("Manaus", -60.02, -3.1, -20, 6),
                                   ("Brasília", -47.93, -15.78, -24, 6)):
        x, y = project(lon, lat)
        p.circle(INK, x, y, 3)
        p.text(city, x + dx, y + dy, 9, INK, True, (236, 200, 96) if city != "Brasília" else (120, 184, 96))
    px, py, pw, ph = 392, 88, 236, 318
    p.frame(px, py, pw, ph, INK, PANEL)
    p.text("Hora de Greenwich", px + 10, py + 6, 11, INK, True, PANEL, (px, py, pw, ph))
    y = legend(p, [(west2, "-2 h: Fernando de Noronha"), (west3, "-3 h: hora de Brasília"), (west4, "-4 h: Oeste e Norte"),
                   (west5, "-5 h: Acre e oeste do Amazonas")], px + 10, py + 30, pw - 20)
    top = y + 8
    for words in ("Quando é meio-dia em Brasília, são 13 horas em Fernando de Noronha, 11 horas em Manaus e 10 horas "
                  "em Rio Branco.",
                  "A hora de Brasília vale para o Sul, o Sudeste, o Nordeste, Goiás, o Distrito Federal, Tocantins, o Amapá e o leste do Pará.",
                  "No horário de verão, parte do país adianta os relógios em uma hora."):
        for line_text in wrap(words, pw - 20, 10):
            p.text(line_text, px + 10, top, 10, INK, False, PANEL, (px, py, pw, ph))
            top += 14
        top += 5
    return p


AMAZON_BASIN = [(-78.5, -1), (-77, 2), (-73, 3.5), (-67, 4), (-64, 4.5), (-60, 4.8), (-56, 2.5), (-52, 1.5), (-50, 0.5),
                (-49.5, -1.5), (-51.5, -4), (-52, -8), (-53, -13), (-55, -15.5), (-58, -16.5), (-62, -18), (-66, -19.5),
                (-69, -17), (-72, -15), (-75, -12), (-77, -8), (-79, -5)]


@page
def amazon_basin():
    p = Page("in0011", "A Bacia Amazônica", "O rio Amazonas e seus principais afluentes: a maior bacia hidrográfica do mundo.",
             "A maior bacia hidrográfica do mundo: o Amazonas, seus afluentes e a floresta.",
             [entry("Amazonas, rio", "Amazonas"), entry("Rio Negro")],
             foot="Mapa simplificado: a bacia e os rios passam por poucos pontos do seu curso.")
    p.drawing = (12, 88, 400, 318)
    x, y, w, h = 12, 88, 400, 318
    box = (-80.5, -21, -44, 6.5)
    p.frame(x, y, w, h, INK, (168, 208, 236))
    project = atlas.Projection(*box, x + 4, y + 4, w - 8, h - 8, -7)
    for code in ("BR", "PE", "CO", "VE", "BO", "EC", "GY", "SR", "PY", "AR", "CL", "GF", "FR"):
        p.shapes += atlas.land(SHAPES.get(code, []), project, (226, 220, 190) if code != "BR" else (236, 226, 190), 0.06, 0.5, box)
    p.poly((120, 184, 96), [project(*pt) for pt in AMAZON_BASIN])
    basin_rivers = ("Amazonas", "Negro", "Madeira", "Tapajós", "Xingu")
    for name, points in atlas.BR.RIVERS:
        if name in basin_rivers:
            p.shapes += atlas.line(points, project, (40, 96, 200), 3 if name == "Amazonas" else 2)
    p.shapes += atlas.line([(-73.5, -4.5), (-72.5, -4.3), (-69.9, -4.2)], project, (40, 96, 200), 3)
    p.shapes += atlas.line([(-75.5, -10.5), (-74.5, -8.4), (-73.5, -4.5)], project, (40, 96, 200), 2)
    p.shapes += atlas.line([(-74, -2), (-72, -1.5), (-69.5, -1.3), (-66, -2.5), (-64.5, -3.3)], project, (40, 96, 200), 2)
    # The Madeira and the Tapajós run side by side too close for a label between them: the
    # Madeira's goes west of its course, the Tapajós's below the point where its line begins.
    for label, lon, lat, dx, dy in (("Amazonas", -56.5, -2.4, -30, -20), ("Solimões", -67, -3.2, -26, 6), ("Negro", -65, 0, 6, -16),
                                    ("Madeira", -62.3, -7, -65, -4), ("Tapajós", -58.8, -10.5, -27, 4), ("Xingu", -53, -9, 6, -4),
                                    ("Japurá", -71, -1.5, -20, -18)):
        px, py = project(lon, lat)
        p.tag(label, px + dx, py + dy, 9)
    for city, lon, lat, dx, dy in (("Manaus", -60.02, -3.1, -18, 8), ("Belém", -48.5, -1.45, -48, 8), ("Iquitos", -73.25, -3.75, -22, 6)):
        px, py = project(lon, lat)
        p.circle((200, 40, 40), px, py, 3)
        p.tag(city, px + dx, py + dy, 9, ground=(255, 240, 200))
    ax, ay = project(-78, -18)
    p.tag("Oceano Pacífico", ax, ay, 9, ground=(168, 208, 236), edge=(168, 208, 236))
    ox, oy = project(-48, 4)
    p.tag("Oceano Atlântico", ox - 96, oy, 9, ground=(168, 208, 236), edge=(168, 208, 236))
    legend(p, [((120, 184, 96), "A bacia")], x + 8, y + h - 24, 120)
    p.notes([
        "A bacia ocupa cerca de 7 milhões de km², dos quais mais da metade no Brasil.",
        "O Amazonas nasce nos Andes do Peru; no Brasil, até Manaus, chama-se Solimões.",
        "Lança no Atlântico perto de 200 mil m³ de água por segundo, a maior vazão do mundo.",
        "Perto de Manaus, o Negro e o Solimões correm lado a lado sem se misturar: é o Encontro das Águas."], 420, 208, "Um mar de água doce")
    return p


# The biomes as boxes of longitude and latitude cut out of Brazil's outline (colour, west, south,
# east, north): a small map beside the cards needs no finer shapes.
BIOME_CUTS = [
    ((32, 120, 56), -75, -9, -48, 6), ((32, 120, 56), -66, -13, -52, -9),
    ((216, 192, 120), -44, -11, -37, -4.6), ((216, 192, 120), -43.6, -15.4, -39.6, -11),
    ((72, 168, 96), -37, -10, -34, -5), ((72, 168, 96), -41, -18.6, -38, -10), ((72, 168, 96), -48.6, -25.4, -39.6, -19),
    ((48, 136, 128), -54.4, -28.4, -49, -24),
    ((168, 208, 120), -58, -34, -50, -28.4),
    ((120, 180, 200), -58.3, -20.6, -55.4, -15.8),
]


@page
def biomes():
    p = Page("in0012", "As Paisagens do Brasil", "As grandes formações vegetais do país, da floresta equatorial aos campos do Sul.",
             "A floresta Amazônica, o cerrado, a caatinga, a mata Atlântica, o Pantanal e os campos do Sul.",
             [entry("Mato Grosso"), entry("Mato Grosso do Sul")],
             foot="Mapa simplificado: as formações vegetais originais, antes do desmatamento.")
    brazil_map(p, (12, 88, 256, 318), (-74.5, -34.2, -34.0, 5.8), BIOME_CUTS, (200, 180, 96), neighbours=False)
    cards = [((32, 120, 56), "Floresta Amazônica", "A maior floresta tropical do mundo cobre quase metade do país."),
             ((200, 180, 96), "Cerrado", "Árvores baixas e tortas no Brasil Central, onde nascem rios de várias bacias."),
             ((216, 192, 120), "Caatinga", "A mata do sertão do Nordeste, que perde as folhas na seca."),
             ((72, 168, 96), "Mata Atlântica", "Floresta da costa: restam menos de 10% da mata original."),
             ((120, 180, 200), "Pantanal", "Planície que alaga na cheia, em Mato Grosso e Mato Grosso do Sul."),
             ((168, 208, 120), "Campos do Sul", "Pampas de capim do Rio Grande do Sul, terra da criação de gado.")]
    for i, (color, name, words) in enumerate(cards):
        x, y = 276 + (i % 2) * 178, 88 + (i // 2) * 108
        w, h = 174, 102
        p.frame(x, y, w, h, INK, PANEL)
        p.rect(x + 1, y + 1, w - 2, 22, color)
        ink = WHITE if contrast(WHITE, color) >= SMALL_CONTRAST else INK
        p.text(name, x + 8, y + 4, 10, ink, True, color, (x, y, w, 24))
        top = y + 28
        for line_text in wrap(words, w - 16, 10):
            p.text(line_text, x + 8, top, 10, INK, False, PANEL, (x, y, w, h))
            top += 15
    return p


# The population of Brazil by age in 1996: each five-year group's share of the whole, in per
# cent (rounded, between the shares of the 1991 and 2000 censuses), and the men's share of it.
PYRAMID = [("0 a 4", 10.4, 51), ("5 a 9", 10.6, 51), ("10 a 14", 11.0, 50), ("15 a 19", 10.6, 50), ("20 a 24", 9.2, 50),
           ("25 a 29", 8.2, 49), ("30 a 34", 7.6, 49), ("35 a 39", 6.7, 49), ("40 a 44", 5.8, 49), ("45 a 49", 4.7, 49),
           ("50 a 54", 3.9, 48), ("55 a 59", 3.2, 48), ("60 a 64", 2.7, 47), ("65 a 69", 2.1, 46), ("70 a 74", 1.5, 45),
           ("75 a 79", 0.9, 43), ("80 ou +", 0.9, 40)]


@page
def population_pyramid():
    p = Page("in013", "A Pirâmide Etária do Brasil", "Homens e mulheres por idade, em parte de cada cem habitantes (1996).",
             "A população do Brasil por sexo e idade na Contagem de 1996.", [entry("Brasil")],
             foot="Contagem da População de 1996 (IBGE). Valores aproximados, arredondados.")
    men, women = (56, 96, 176), (216, 96, 150)
    mid, scale, step, top = 216, 26, 16, 104
    p.text("Homens", mid - 40 - text_width("Homens", 11, True), 86, 11, (40, 72, 150), True)
    p.text("Mulheres", mid + 40, 86, 11, (168, 48, 104), True)
    for i, (ages, share, male) in enumerate(reversed(PYRAMID)):
        y = top + i * step
        m, f = share * male / 100, share * (100 - male) / 100
        p.rect(mid - 30 - m * scale, y, m * scale, step - 3, men)
        p.rect(mid + 30, y, f * scale, step - 3, women)
        p.centred(ages, mid, y, 9, INK, False, GROUND, (mid - 30, y - 2, 60, step + 2))
    for pct in (2, 4):
        for side in (-1, 1):
            x = mid + side * (30 + pct * scale)
            p.segment(INK, (x, top + 17 * step - 1), (x, top + 17 * step + 4), 2)
            p.centred("%d%%" % pct, x, top + 17 * step + 4, 9, INK, False, GROUND)
    p.notes([
        "A Contagem de 1996 encontrou cerca de 157,1 milhões de brasileiros.",
        "Metade tinha menos de 25 anos: a base larga mostra um país jovem.",
        "Como nascem menos crianças do que antes, a base já começa a se estreitar.",
        "As mulheres são maioria entre os mais velhos: vivem mais, em média."], 420, 208, "157 milhões")
    return p


def tree(p, x, ground, height=70):
    p.rect(x - 5, ground - height * 0.5, 10, height * 0.5, (120, 80, 40))
    for dx, dy, r in ((0, -0.72, 0.3), (-0.22, -0.55, 0.24), (0.22, -0.55, 0.24)):
        p.circle(LEAF, x + dx * height, ground + dy * height, r * height)


def factory(p, x, ground):
    p.rect(x, ground - 40, 70, 40, (150, 120, 110))
    p.poly((150, 120, 110), [(x, ground - 40), (x + 20, ground - 56), (x + 20, ground - 40), (x + 40, ground - 56), (x + 40, ground - 40)])
    p.rect(x + 50, ground - 88, 12, 48, (120, 90, 80))
    for i, (dx, dy, r) in enumerate(((56, -96, 9), (64, -110, 11), (76, -124, 13))):
        p.circle((150, 150, 160), x + dx, ground + dy, r)


def cow(p, x, ground):
    p.rect(x - 24, ground - 16, 5, 16, (90, 60, 40))
    p.rect(x + 16, ground - 16, 5, 16, (90, 60, 40))
    p.ellipse((250, 250, 245), x - 30, ground - 40, 58, 28)
    p.ellipse((60, 50, 40), x - 10, ground - 36, 16, 12)
    p.ellipse((250, 250, 245), x + 20, ground - 50, 22, 18)
    p.circle(INK, x + 34, ground - 43, 2)


@page
def carbon_cycle():
    p = Page("in0020", "O Ciclo do Carbono", "O carbono passa do ar aos seres vivos, ao mar e às rochas, e volta ao ar.",
             "Fotossíntese, respiração, decomposição, queima e o mar: o caminho do carbono.",
             foot="Desenho esquemático. Gás carbônico do ar em 1998: cerca de 365 partes por milhão.")
    p.drawing = (12, 88, 616, 220)
    p.rect(12, 88, 616, 126, SKY)
    p.rect(12, 214, 420, 30, (120, 176, 88))
    p.rect(12, 244, 420, 62, (150, 112, 76))
    p.rect(432, 214, 196, 92, SEA)
    p.ellipse((40, 32, 28), 180, 268, 110, 28)
    p.ellipse((40, 32, 28), 300, 276, 60, 20)
    p.circle(SUN, 46, 118, 20)
    tree(p, 90, 216, 90)
    cow(p, 190, 216)
    factory(p, 300, 216)
    p.ellipse((110, 80, 40), 40, 208, 40, 10)
    dark, light = (40, 80, 40), (255, 255, 255)
    p.arrow(dark, (140, 120), (110, 152), 3)
    p.tag("Fotossíntese", 120, 100, 9)
    p.arrow(INK, (204, 166), (222, 124), 3)
    p.tag("Respiração", 212, 100, 9)
    p.arrow(INK, (370, 128), (396, 102), 3)
    p.tag("Queima de combustíveis", 330, 150, 9)
    p.arrow(light, (58, 222), (58, 262), 3)
    p.tag("Decomposição", 16, 270, 9)
    p.arrow(light, (330, 270), (344, 232), 3)
    p.tag("Carvão e petróleo", 208, 284, 9)
    p.arrow(INK, (520, 150), (520, 206), 3)
    p.arrow(INK, (560, 206), (560, 150), 3)
    p.tag("Trocas com o mar", 490, 124, 9)
    p.tag("Algas e plâncton", 474, 250, 9)
    p.panel(12, 312, 616, 96, None, [
        "O carbono circula entre o ar, onde está como gás carbônico, os seres vivos, o mar e as rochas. As plantas o "
        "tiram do ar na fotossíntese; animais e plantas o devolvem ao respirar, e os restos mortos, ao se decompor.",
        "Desde a Revolução Industrial, a queima de carvão, petróleo e gás aumentou em cerca de 30% o gás carbônico do "
        "ar. Em 1997, o Protocolo de Kyoto fixou metas para os países ricos reduzirem essas emissões."], size=10, step=14)
    return p


@page
def nitrogen_cycle():
    p = Page("in0021", "O Ciclo do Nitrogênio", "O nitrogênio do ar chega às plantas com a ajuda de bactérias e de raios.",
             "Como o nitrogênio do ar passa ao solo, às plantas, aos animais e volta ao ar.",
             foot="Desenho esquemático, fora de escala. As bactérias só se vêem ao microscópio.")
    p.drawing = (12, 88, 616, 220)
    p.rect(12, 88, 616, 126, SKY)
    p.rect(12, 214, 616, 92, (150, 112, 76))
    p.rect(12, 214, 616, 8, (120, 176, 88))
    for dx, dy, r in ((0, 0, 22), (24, -8, 26), (52, 0, 22)):
        p.circle((150, 150, 170), 60 + dx, 112 + dy, r)
    p.poly((255, 220, 40), [(86, 128), (72, 160), (84, 160), (70, 196), (100, 150), (88, 150), (100, 128)])
    # A bean plant with the nodules on its roots.
    p.rect(238, 150, 4, 66, (60, 130, 60))
    for dx, dy in ((-18, 160), (18, 170), (-16, 184), (16, 196)):
        p.ellipse(LEAF, 240 + (dx if dx > 0 else dx - 6), dy - 6, 24, 12)
    p.path((230, 210, 170), [(240, 222), (226, 250), (214, 280)], 3)
    p.path((230, 210, 170), [(240, 222), (256, 252), (268, 278)], 3)
    for x, y in ((226, 250), (216, 274), (256, 252), (266, 272), (240, 240)):
        p.circle((240, 150, 160), x, y, 5)
    cow(p, 420, 216)
    p.ellipse((110, 80, 40), 520, 208, 60, 12)
    p.arrow(INK, (140, 100), (210, 100), 3)
    p.tags([
        ("Nitrogênio do ar (78%)", 216, 92, 9), ("Raios", 104, 156, 9),
        ("Bactérias fixadoras nas raízes", 276, 262, 9)])
    p.arrow(INK, (290, 172), (384, 184), 3)
    p.tag("Animais comem plantas", 300, 150, 9)
    p.arrow((255, 255, 255), (470, 226), (520, 226), 3)
    p.tag("Decompositores", 462, 236, 9)
    p.arrow((255, 255, 255), (440, 286), (330, 286), 3)
    p.tag("Nitratos no solo", 330, 290, 9)
    p.arrow(INK, (590, 204), (590, 120), 3)
    p.tag("Bactérias devolvem o nitrogênio ao ar", 362, 98, 9)
    p.panel(12, 312, 616, 96, None, [
        "O ar tem cerca de 78% de nitrogênio, mas as plantas não o aproveitam assim: dependem de bactérias do solo e das "
        "raízes, e dos raios, que o transformam em compostos como os nitratos. Das plantas, ele passa aos animais.",
        "O nitrogênio faz parte das proteínas e do DNA de todos os seres vivos. O feijão e a soja abrigam bactérias "
        "fixadoras nas raízes e enriquecem o solo."], size=10, step=14)
    return p


@page
def photosynthesis():
    p = Page("in0022", "A Fotossíntese", "Com a luz do Sol, a folha faz açúcar de gás carbônico e água, e solta oxigênio.",
             "Como as plantas fazem o seu alimento com luz, água e gás carbônico.",
             foot="Desenho esquemático: a folha ampliada e um cloroplasto, muito menor que um grão de areia.")
    p.drawing = (12, 88, 432, 318)
    p.rect(12, 88, 616, 318, SKY)
    p.circle(SUN, 50, 126, 28)
    leaf = [(100 + 200 * t, 250 - 110 * math.sin(math.pi * t)) for t in (i / 20 for i in range(21))] + \
           [(100 + 200 * t, 250 + 90 * math.sin(math.pi * t)) for t in (1 - i / 20 for i in range(21))]
    p.poly((72, 160, 72), leaf)
    p.segment((150, 210, 120), (100, 250), (300, 250), 3)
    for t in (0.25, 0.45, 0.65):
        x = 100 + 200 * t
        p.segment((150, 210, 120), (x, 250), (x + 40, 250 - 70 * math.sin(math.pi * t)), 2)
        p.segment((150, 210, 120), (x, 250), (x + 40, 250 + 60 * math.sin(math.pi * t)), 2)
    p.path((100, 150, 60), [(100, 250), (60, 280), (40, 330)], 5)
    p.arrow((230, 170, 20), (80, 150), (150, 200), 4)
    p.tag("Luz do Sol", 96, 136, 10)
    p.arrow(INK, (40, 250), (96, 250), 4)
    p.tag("Gás carbônico do ar", 20, 222, 10)
    p.arrow((40, 96, 200), (64, 390), (106, 272), 4)
    p.tag("Água das raízes", 76, 360, 10)
    p.arrow(INK, (250, 180), (300, 130), 4)
    p.tag("Oxigênio", 292, 108, 10)
    p.arrow((160, 90, 30), (230, 300), (270, 346), 4)
    p.tag("Açúcar: alimento da planta", 196, 350, 10)
    p.frame(330, 168, 110, 110, INK, (200, 236, 190))
    p.text("Cloroplasto", 336, 172, 9, INK, True, (200, 236, 190), (330, 168, 110, 110))
    p.ellipse((40, 140, 60), 344, 196, 82, 64)
    for i in range(4):
        p.rect(356 + i * 16, 212, 10, 32, (20, 90, 40))
    p.segment(INK, (300, 214), (330, 214), 2)
    p.notes([
        "Gás carbônico + água + luz = açúcar + oxigênio.",
        "A clorofila, que dá a cor verde às folhas, capta a luz.",
        "Quase todo o oxigênio do ar vem de plantas, algas e algumas bactérias que fazem fotossíntese.",
        "De dia a planta faz fotossíntese; respira de dia e de noite."], 448, 180, "A fábrica verde")
    return p


RED = (200, 40, 50)
BLUE = (60, 90, 190)


@page
def heart():
    p = Page("in0023", "O Coração", "O coração visto de frente: seu lado direito aparece à esquerda do desenho.",
             "As quatro cavidades do coração e o caminho do sangue.", foot="Desenho esquemático. Vermelho: sangue rico em "
             "oxigênio; azul: sangue que volta do corpo.")
    p.drawing = (12, 84, 396, 324)
    cx, cy = 200, 250
    p.rect(cx - 86, 96, 28, 120, BLUE)
    p.rect(cx - 86, 230, 28, 160, BLUE)
    p.arc(RED, cx + 10, 150, 46, 40, 180, 360, 18)
    p.rect(cx + 44, 150, 18, 60, RED)
    p.path(BLUE, [(cx - 10, 170), (cx - 20, 120), (cx - 60, 110)], 16)
    p.path(BLUE, [(cx - 10, 170), (cx + 10, 118), (cx + 80, 112)], 14)
    p.path(RED, [(cx + 110, 184), (cx + 70, 188)], 12)
    p.path(RED, [(cx + 110, 208), (cx + 70, 204)], 12)
    heart_shape = [(cx - 90, 200), (cx - 84, 172), (cx - 60, 156), (cx - 20, 160), (cx + 10, 150), (cx + 60, 152), (cx + 86, 172),
                   (cx + 90, 210), (cx + 70, 270), (cx + 30, 330), (cx + 4, 376), (cx - 30, 340), (cx - 70, 280)]
    p.poly((176, 48, 56), heart_shape)
    p.poly((110, 130, 210), [(cx - 74, 188), (cx - 58, 170), (cx - 14, 176), (cx - 14, 224), (cx - 70, 224)])
    p.poly((90, 110, 200), [(cx - 70, 232), (cx - 10, 232), (cx - 6, 330), (cx - 30, 320), (cx - 62, 270)])
    p.poly((236, 110, 110), [(cx + 6, 176), (cx + 56, 168), (cx + 76, 186), (cx + 74, 224), (cx + 6, 224)])
    p.poly((226, 80, 80), [(cx + 6, 232), (cx + 72, 232), (cx + 56, 280), (cx + 18, 346), (cx + 8, 340)])
    for x in (cx - 40, cx + 40):
        p.rect(x - 14, 225, 28, 6, (250, 230, 200))
    p.tags([
        ("Veia cava", cx - 150, 100, 9), ("Aorta", cx + 70, 96, 9), ("Artéria pulmonar", cx + 84, 128, 9),
        ("Veias pulmonares", cx + 96, 160, 9), ("Átrio direito", cx - 160, 180, 9),
        ("Ventrículo direito", cx - 188, 262, 9), ("Átrio esquerdo", cx + 96, 226, 9),
        ("Ventrículo esquerdo", cx + 66, 300, 9), ("Valvas", cx - 20, 236, 9)])
    p.notes([
        "O lado direito manda aos pulmões o sangue que volta do corpo; o esquerdo manda a todo o corpo o sangue que "
        "chega dos pulmões.",
        "Em repouso, o coração de um adulto bate cerca de 70 vezes por minuto.",
        "As valvas abrem e fecham a cada batida, para o sangue não voltar: é o som que o médico ouve.",
        "O primeiro transplante de coração do Brasil foi feito em 1968, em São Paulo."], 412, 216, "Duas bombas em uma")
    return p


SKIN = (240, 200, 170)
BONE = (245, 240, 220)


@page
def ear():
    p = Page("in024", "O Ouvido", "O caminho do som, da orelha até o nervo que leva a mensagem ao cérebro.",
             "O ouvido externo, o médio e o interno, e como ouvimos.", foot="Corte esquemático do ouvido direito, "
             "ampliado e fora de escala.")
    p.scene((12, 88, 392, 318), (250, 236, 228))
    p.poly(SKIN, [(30, 150), (50, 120), (80, 118), (96, 140), (92, 190), (100, 214), (96, 240), (84, 290), (60, 320),
                  (40, 310), (44, 270), (30, 230)])
    p.rect(90, 200, 104, 28, (220, 170, 140))
    p.ellipse((248, 222, 214), 194, 168, 84, 92)
    p.ellipse((200, 140, 150), 188, 184, 8, 60)
    p.path((230, 150, 160), [(236, 250), (262, 300), (290, 340)], 10)
    ossicle = (190, 160, 100)
    p.poly(ossicle, [(192, 186), (212, 180), (228, 214), (214, 220)])
    p.ellipse(ossicle, 218, 178, 24, 20)
    p.poly(ossicle, [(236, 196), (262, 200), (262, 220), (236, 214)])
    p.path((226, 190, 150), [(270, 140), (266, 126), (280, 116), (294, 126), (290, 146)], 6)
    p.path((226, 190, 150), [(284, 150), (300, 138), (316, 146), (314, 164)], 6)
    p.path((226, 190, 150), [(276, 160), (262, 170), (266, 186)], 6)
    for r, color in ((34, (226, 190, 150)), (26, (250, 230, 210)), (19, (226, 190, 150)), (12, (250, 230, 210)), (6, (226, 190, 150))):
        p.circle(color, 304 - (34 - r) // 3, 226, r)
    p.path((236, 210, 80), [(336, 220), (360, 206), (396, 200)], 7)
    for x1, x2, name in ((30, 184, "Ouvido externo"), (188, 262, "Ouvido médio"), (268, 396, "Ouvido interno")):
        p.segment(INK, (x1, 92), (x2, 92), 2)
        p.centred(name, (x1 + x2) / 2, 94, 9, INK, True, (250, 236, 228))
    p.tag("Orelha", 20, 328, 9)
    p.tag("Canal auditivo", 100, 232, 9)
    p.segment(INK, (190, 180), (176, 162), 2)
    p.tag("Tímpano", 138, 146, 9)
    p.tag("Martelo", 170, 268, 9)
    p.segment(INK, (204, 266), (204, 212), 2)
    p.tag("Bigorna", 226, 160, 9, centre=True)
    p.tag("Estribo", 240, 226, 9)
    p.tag("Canais semicirculares", 300, 110, 9, centre=True)
    p.tag("Cóclea", 296, 266, 9, centre=True)
    p.tag("Nervo auditivo", 306, 184, 9)
    p.tag("Trompa de Eustáquio", 240, 352, 9)
    p.notes([
        "O som faz vibrar o tímpano. Três ossinhos levam a vibração à cóclea, cheia de líquido, onde células a transformam "
        "em sinais para o nervo auditivo.",
        "O estribo, com cerca de 3 mm, é o menor osso do corpo.",
        "Os canais semicirculares cuidam do equilíbrio.",
        "A trompa de Eustáquio liga o ouvido médio à garganta e iguala a pressão, como na descida de um avião."], 412, 216, "Do ar ao cérebro")
    return p


@page
def eye():
    p = Page("in0025", "O Olho", "A luz atravessa a córnea e o cristalino e forma na retina uma imagem invertida.",
             "As partes do olho e como se forma a imagem que vemos.", foot="Corte esquemático do olho visto de lado, "
             "fora de escala.")
    p.scene((12, 88, 392, 318), (236, 240, 250))
    cx, cy = 250, 250
    p.rect(326, 238, 70, 26, (236, 210, 90))
    p.circle((200, 190, 190), cx, cy, 96)
    p.circle((252, 250, 246), cx, cy, 90)
    p.arc((200, 70, 70), cx, cy, 86, 86, -64, 64, 5)
    p.ellipse((190, 220, 250), 142, 200, 30, 100)
    p.rect(168, 190, 8, 44, (140, 90, 50))
    p.rect(168, 266, 8, 44, (140, 90, 50))
    p.ellipse((200, 216, 250), 176, 222, 30, 56)
    # The object, an arrow, and its image upside down on the retina; the rays cross in the lens.
    p.rect(40, 196, 6, 108, (60, 140, 60))
    p.poly((60, 140, 60), [(30, 206), (43, 186), (56, 206)])
    p.path((240, 170, 20), [(43, 190), (191, 250), (334, 308)], 2)
    p.path((240, 170, 20), [(43, 300), (191, 250), (334, 196)], 2)
    p.rect(330, 198, 5, 92, (60, 140, 60))
    p.poly((60, 140, 60), [(322, 288), (332, 308), (342, 288)])
    p.tag("Córnea", 108, 124, 9)
    p.segment(INK, (136, 138), (150, 206), 2)
    p.tag("Íris", 150, 328, 9)
    p.segment(INK, (166, 328), (172, 310), 2)
    p.tag("Pupila", 120, 254, 9)
    p.tag("Cristalino", 176, 144, 9)
    p.segment(INK, (196, 160), (192, 222), 2)
    p.tags([
        ("Humor vítreo", 230, 238, 9), ("Retina", 306, 140, 9), ("Nervo óptico", 314, 270, 9),
        ("Objeto", 20, 320, 9), ("Imagem", 300, 356, 9)])
    p.segment(INK, (330, 352), (332, 306), 2)
    p.notes([
        "A íris abre e fecha a pupila conforme a luz; o cristalino muda de forma para focalizar perto ou longe.",
        "Na retina, os cones percebem as cores e os bastonetes enxergam com pouca luz.",
        "A imagem se forma de cabeça para baixo: é o cérebro que a desvira.",
        "No míope, a imagem se forma antes da retina, e as lentes dos óculos a levam para o lugar."], 412, 216, "Uma câmera viva")
    return p


def bone(p, a, b, width=8):
    p.segment(BONE, a, b, width)
    p.circle(BONE, a[0], a[1], width * 0.8)
    p.circle(BONE, b[0], b[1], width * 0.8)


@page
def skeleton():
    ground = (64, 80, 112)
    p = Page("in0026", "O Esqueleto", "Os principais ossos do corpo humano, que sustentam, protegem e movem o corpo.",
             "Os principais ossos do esqueleto humano.", ground=ground,
             foot="Desenho esquemático: o esqueleto visto de frente, sem as mãos e os pés em detalhe.")
    p.drawing = (12, 84, 384, 324)
    cx = 200
    p.ellipse(BONE, cx - 22, 90, 44, 50)
    p.ellipse(ground, cx - 14, 106, 10, 10)
    p.ellipse(ground, cx + 4, 106, 10, 10)
    p.rect(cx - 14, 128, 28, 12, BONE)
    for y in range(142, 266, 9):
        p.rect(cx - 5, y, 10, 7, BONE)
    for i in range(6):
        y = 160 + i * 13
        p.arc(BONE, cx, y, 40 - i * 2, 18, 200, 340, 4)
        p.arc(BONE, cx, y + 6, 40 - i * 2, 14, 200, 340, 0.1)
    bone(p, (cx - 4, 152), (cx - 44, 146), 6)
    bone(p, (cx + 4, 152), (cx + 44, 146), 6)
    bone(p, (cx - 48, 152), (cx - 60, 220), 8)
    bone(p, (cx + 48, 152), (cx + 60, 220), 8)
    bone(p, (cx - 60, 224), (cx - 70, 290), 6)
    bone(p, (cx + 60, 224), (cx + 70, 290), 6)
    p.ellipse(BONE, cx - 80, 292, 20, 26)
    p.ellipse(BONE, cx + 60, 292, 20, 26)
    p.poly(BONE, [(cx - 40, 268), (cx + 40, 268), (cx + 30, 300), (cx, 292), (cx - 30, 300)])
    bone(p, (cx - 26, 300), (cx - 30, 350), 9)
    bone(p, (cx + 26, 300), (cx + 30, 350), 9)
    bone(p, (cx - 30, 358), (cx - 30, 396), 7)
    bone(p, (cx + 30, 358), (cx + 30, 396), 7)
    p.ellipse(BONE, cx - 44, 396, 22, 10)
    p.ellipse(BONE, cx + 22, 396, 22, 10)
    for name, x, y in (("Crânio", 100, 100), ("Clavícula", 270, 130), ("Costelas", 270, 176), ("Coluna vertebral", 90, 238),
                       ("Úmero", 270, 200), ("Rádio e ulna", 280, 254), ("Pelve", 270, 286), ("Fêmur", 250, 320),
                       ("Patela", 120, 340), ("Tíbia e fíbula", 250, 370)):
        p.tag(name, x, y, 9)
    p.notes([
        "O esqueleto de um adulto tem 206 ossos; o de um recém-nascido, cerca de 300, que se juntam no crescimento.",
        "O fêmur, na coxa, é o maior osso do corpo; o estribo, no ouvido, o menor.",
        "Mais da metade dos ossos fica nas mãos e nos pés.",
        "Dentro dos ossos, a medula produz as células do sangue."], 400, 228, "Duzentos e seis ossos")
    return p


@page
def cell():
    p = Page("in0027", "A Célula", "Uma célula animal aberta, com as partes que a fazem viver.",
             "As partes de uma célula animal: membrana, citoplasma, núcleo e organelas.",
             foot="Desenho esquemático, muito ampliado: uma célula comum mede centésimos de milímetro.")
    p.scene((12, 88, 380, 318), (232, 240, 250))
    p.ellipse((200, 120, 150), 24, 100, 356, 296)
    p.ellipse((252, 226, 230), 30, 106, 344, 284)
    p.ellipse((150, 110, 190), 150, 190, 110, 96)
    p.ellipse((190, 160, 220), 156, 196, 98, 84)
    p.circle((110, 70, 150), 212, 232, 14)
    for x, y in ((80, 200), (290, 300), (110, 320)):
        p.ellipse((210, 110, 60), x, y, 46, 22)
        p.path((250, 190, 130), [(x + 8, y + 11), (x + 16, y + 5), (x + 24, y + 16), (x + 32, y + 6), (x + 38, y + 11)], 2)
    for i in range(4):
        p.arc((110, 150, 210), 300, 184 + i * 9, 30, 12, 200, 340, 4)
    p.path((120, 170, 120), [(140, 150), (160, 140), (180, 156), (200, 142), (226, 154), (248, 144)], 4)
    p.path((120, 170, 120), [(270, 210), (286, 230), (276, 252), (292, 270)], 4)
    for x, y in ((150, 160), (175, 168), (205, 152), (240, 160), (280, 222), (282, 262), (120, 260), (96, 290), (320, 250)):
        p.circle((60, 60, 90), x, y, 3)
    p.circle((230, 240, 250), 110, 130, 16)
    for name, x, y in (("Membrana", 24, 388), ("Citoplasma", 60, 236), ("Núcleo", 170, 292), ("Nucléolo", 232, 212),
                       ("Mitocôndria", 296, 336), ("Retículo", 140, 118), ("Complexo de Golgi", 270, 162),
                       ("Ribossomos", 290, 274), ("Vacúolo", 70, 158)):
        p.tag(name, x, y, 9)
    p.notes([
        "Todos os seres vivos são feitos de células; o corpo humano tem trilhões delas.",
        "O núcleo guarda o DNA e comanda a célula; as mitocôndrias produzem a energia que ela usa.",
        "A célula das plantas tem ainda uma parede rígida e cloroplastos.",
        "O inglês Robert Hooke deu o nome de célula, em 1665, às pequenas caixas que viu na cortiça."], 400, 228, "A menor parte viva")
    return p


BASES = [("A", "Adenina", (220, 60, 60)), ("T", "Timina", (240, 190, 40)), ("C", "Citosina", (60, 140, 220)),
         ("G", "Guanina", (60, 170, 90))]


@page
def dna():
    ground = (24, 32, 64)
    p = Page("in028", "O DNA", "A molécula da vida: duas fitas enroladas em hélice, unidas por pares de bases.",
             "A dupla hélice do DNA e as quatro bases que escrevem os genes.", ground=ground,
             foot="Desenho esquemático: um fio de DNA tem cerca de dois milionésimos de milímetro de largura.")
    p.drawing = (12, 88, 616, 160)
    pairs = [(0, 1), (2, 3), (1, 0), (3, 2), (0, 1), (2, 3), (3, 2), (1, 0), (0, 1), (2, 3), (1, 0), (3, 2)]
    x0, x1, mid, amp = 40, 600, 170, 58
    for i in range(56):
        x = x0 + (x1 - x0) * i / 55
        phase = 2 * math.pi * (x - x0) / 280
        top, bottom = mid - amp * math.cos(phase), mid + amp * math.cos(phase)
        if i % 2 == 0 and abs(top - bottom) > 12:
            a, b = pairs[(i // 2) % len(pairs)]
            half = (top + bottom) / 2
            p.segment(BASES[a][2], (x, top), (x, half), 6)
            p.segment(BASES[b][2], (x, half), (x, bottom), 6)
    steps = [(x0 + (x1 - x0) * i / 80, 2 * math.pi * (x1 - x0) * i / 80 / 280) for i in range(81)]
    p.path((200, 200, 230), [(x, mid - amp * math.cos(ph)) for x, ph in steps], 5)
    p.path((150, 170, 220), [(x, mid + amp * math.cos(ph)) for x, ph in steps], 5)
    p.tag("Fita", 330, 92, 9)
    p.tag("Par de bases", 440, 226, 9)
    px, py = 12, 250
    p.frame(px, py, 196, 156, ACCENT, PANEL)
    p.text("As quatro bases", px + 10, py + 6, 11, INK, True, PANEL, (px, py, 196, 156))
    for i, (letter, name, color) in enumerate(BASES):
        y = py + 30 + i * 22
        p.rect(px + 10, y + 2, 22, 14, color)
        p.text("%s: %s" % (letter, name), px + 40, y, 10, INK, False, PANEL, (px, py, 196, 156))
    p.text("A liga-se a T; C, a G.", px + 10, py + 122, 10, INK, True, PANEL, (px, py, 196, 156))
    p.panel(216, 250, 412, 156, None, [
        "O DNA guarda as instruções de cada ser vivo. A ordem das bases forma os genes, como letras formam palavras.",
        "Em 1953, Watson e Crick descreveram a sua forma de dupla hélice.",
        "Cada célula humana guarda perto de 2 metros de DNA, bem enrolado no núcleo.",
        "Em 1997 foi anunciada a ovelha Dolly, o primeiro mamífero clonado de uma célula adulta."], size=10, step=14)
    return p


@page
def itaipu():
    p = Page("in029", "A Usina de Itaipu", "Como uma usina hidrelétrica transforma a força da água em eletricidade.",
             "A usina hidrelétrica de Itaipu, no rio Paraná, e como ela gera energia.",
             [entry("Paraná"), entry("Rio Paraná"), entry("Paraguai")],
             foot="Corte esquemático, fora de escala. Dados da usina em 1998.")
    p.drawing = (12, 88, 616, 220)
    p.rect(12, 88, 616, 214, SKY)
    p.rect(12, 302, 616, 6, (120, 100, 80))
    p.poly((60, 110, 190), [(12, 130), (250, 130), (250, 302), (12, 302)])
    p.poly((160, 160, 160), [(240, 110), (270, 110), (330, 302), (240, 302)])
    p.path((90, 90, 100), [(246, 250), (300, 286), (360, 286)], 14)
    p.rect(350, 240, 90, 62, (200, 190, 170))
    p.circle((60, 60, 70), 380, 286, 14)
    for a in range(0, 360, 45):
        p.segment((220, 220, 220), (380, 286), (380 + 12 * math.cos(math.radians(a)), 286 + 12 * math.sin(math.radians(a))), 2)
    p.rect(370, 250, 20, 22, (200, 60, 50))
    p.poly((60, 110, 190), [(440, 282), (628, 282), (628, 302), (440, 302)])
    p.segment((90, 90, 100), (390, 250), (520, 140), 2)
    p.poly((110, 110, 120), [(520, 110), (530, 110), (546, 250), (504, 250)])
    p.segment((110, 110, 120), (500, 130), (552, 130), 3)
    p.segment((90, 90, 100), (550, 130), (628, 150), 2)
    p.arrow(WHITE, (140, 230), (230, 250), 3)
    p.arrow(WHITE, (460, 292), (540, 292), 3)
    p.tags([
        ("Reservatório", 60, 150, 10), ("Barragem", 214, 96, 10), ("Conduto forçado", 170, 266, 9),
        ("Turbina", 334, 306 - 40, 9), ("Gerador", 396, 230, 9), ("Linhas de transmissão", 470, 94, 9),
        ("Rio Paraná", 548, 262, 9)])
    p.notes([
        "A água do reservatório desce pelo conduto forçado, gira a turbina, e o gerador transforma o giro em "
        "eletricidade. Itaipu, do Brasil e do Paraguai, começou a ser construída em 1975 e a gerar em 1984.",
        "Tem 18 unidades de 700 MW, 12.600 MW ao todo: é a maior usina hidrelétrica do mundo. A barragem principal "
        "chega a 196 m de altura."])
    return p


@page
def panama_canal():
    p = Page("in0030", "O Canal do Panamá", "De um oceano ao outro: os navios sobem 26 metros por eclusas e descem do outro lado.",
             "O canal que liga o Atlântico ao Pacífico, com suas eclusas e o lago Gatún.",
             foot="Perfil esquemático do canal, do Atlântico ao Pacífico; alturas exageradas.")
    p.scene((12, 88, 616, 220), SKY)
    land = (150, 180, 110)
    sea_level, lake = 270, 190
    # The profile: the Atlantic, Gatún's three steps, the lake and the cut, Pedro Miguel's step,
    # Miraflores lake, Miraflores' two steps and the Pacific.
    water = [(12, sea_level), (110, sea_level), (110, 243), (140, 243), (140, 217), (170, 217), (170, lake), (410, lake),
             (410, 215), (440, 215), (490, 215), (490, 243), (520, 243), (520, sea_level), (628, sea_level), (628, 308), (12, 308)]
    p.poly(land, [(12, 300), (100, 300), (100, 250), (180, 200), (400, 200), (460, 226), (530, 250), (540, 300), (628, 300),
                  (628, 308), (12, 308)])
    p.poly(SEA, water)
    for x in (110, 140, 170, 410, 490, 520):
        p.rect(x - 3, 150 if x in (170, 410) else 190, 6, 150 if x in (170, 410) else 110, (90, 90, 100))
    p.poly((230, 230, 235), [(260, 180), (330, 180), (340, 194), (250, 194)])
    p.rect(280, 168, 30, 12, (230, 230, 235))
    p.rect(296, 154, 6, 14, (200, 60, 50))
    p.arrow(WHITE, (40, 285), (90, 285), 3)
    p.arrow(WHITE, (560, 285), (610, 285), 3)
    p.tag("Oceano Atlântico", 20, 240, 9)
    p.tag("Eclusas de Gatún", 96, 120, 9)
    p.segment(INK, (140, 136), (140, 214), 2)
    p.tags([
        ("Lago Gatún: 26 m acima do mar", 186, 220, 9), ("Corte Gaillard", 340, 150, 9),
        ("Pedro Miguel", 380, 118, 9)])
    p.segment(INK, (410, 134), (410, 148), 2)
    p.tag("Miraflores", 470, 150, 9)
    p.segment(INK, (500, 166), (505, 210), 2)
    p.tag("Oceano Pacífico", 520, 244, 9)
    p.notes([
        "Aberto em 15 de agosto de 1914, o canal tem cerca de 80 km e atravessa o istmo do Panamá. A travessia leva de "
        "8 a 10 horas; contornando a América do Sul, um navio de Nova York a San Francisco andaria mais de 12 mil km a mais.",
        "Construído pelos Estados Unidos, o canal passa ao Panamá em 31 de dezembro de 1999, como manda o tratado de 1977."])
    return p


@page
def printing_press():
    wood = (150, 100, 60)
    p = Page("in0031", "A Prensa de Gutenberg", "Tipos móveis de metal, tinta e uma prensa de rosca: assim nasceu o livro impresso.",
             "A prensa de tipos móveis de Gutenberg, de meados do século XV.",
             [entry("Família real")], foot="Desenho esquemático de uma prensa de madeira do século XV.")
    p.scene((12, 88, 400, 318), (246, 236, 214))
    p.rect(60, 100, 20, 290, wood)
    p.rect(250, 100, 20, 290, wood)
    p.rect(50, 100, 230, 24, wood)
    p.rect(50, 210, 230, 18, wood)
    p.rect(40, 380, 250, 14, wood)
    for i in range(6):
        y = 128 + i * 12
        p.poly((120, 120, 130), [(150, y), (180, y + 4), (180, y + 10), (150, y + 6)])
    p.rect(160, 124, 10, 80, (100, 100, 110))
    p.segment((80, 60, 40), (165, 180), (300, 200), 6)
    p.rect(120, 228, 90, 14, (130, 130, 140))
    p.rect(100, 244, 130, 8, (250, 250, 240))
    p.rect(96, 252, 138, 20, (70, 70, 80))
    p.rect(80, 272, 170, 10, wood)
    p.frame(300, 240, 100, 120, INK, PANEL)
    for r in range(3):
        for c in range(4):
            p.frame(310 + c * 22, 270 + r * 26, 20, 22, (90, 90, 100), (170, 170, 180))
    for i, letter in enumerate("LIVR"):
        p.text(letter, 315 + i * 22, 272, 10, INK, True, (170, 170, 180), (310 + i * 22, 270, 20, 22))
    p.text("Tipos móveis", 306, 246, 9, INK, True, PANEL, (300, 240, 100, 120))
    p.tags([
        ("Rosca", 190, 132, 9), ("Alavanca", 300, 204, 9), ("Platina", 214, 228, 9), ("Papel", 30, 238, 9),
        ("Tipos com tinta", 100, 286, 9)])
    p.notes([
        "Por volta de 1450, em Mogúncia, na Alemanha, Gutenberg juntou tipos móveis de metal, tinta a óleo e uma prensa "
        "parecida com as de uva.",
        "A Bíblia de Gutenberg, pronta por volta de 1455, tem 42 linhas por página.",
        "No Brasil, a imprensa só foi permitida em 1808, com a Imprensa Régia, no Rio de Janeiro."], 420, 208, "Livros para muitos")
    return p


@page
def steam_engine():
    p = Page("in0032", "A Máquina a Vapor", "O vapor empurra o pistão, e o vaivém do pistão gira o volante.",
             "Como o vapor de água move uma máquina: caldeira, cilindro, pistão e volante.",
             foot="Desenho esquemático de uma máquina de ação simples.")
    p.scene((12, 88, 420, 318), (236, 232, 224))
    p.rect(30, 330, 130, 50, (60, 50, 50))
    for x in (50, 80, 110, 140):
        p.poly((240, 120, 30), [(x - 12, 376), (x, 338), (x + 12, 376)])
    p.ellipse((170, 80, 60), 26, 220, 138, 116)
    p.rect(92, 150, 12, 80, (120, 120, 130))
    p.rect(92, 150, 120, 12, (120, 120, 130))
    p.rect(200, 150, 12, 60, (120, 120, 130))
    p.frame(180, 200, 56, 130, (60, 60, 70), (220, 220, 230))
    p.rect(186, 250, 44, 20, (100, 100, 110))
    p.rect(204, 130, 8, 120, (80, 80, 90))
    p.path((80, 80, 90), [(208, 130), (300, 120), (340, 200)], 6)
    p.circle((90, 90, 100), 340, 260, 60)
    p.circle((236, 232, 224), 340, 260, 48)
    for a in range(0, 180, 45):
        p.segment((90, 90, 100), (340 + 50 * math.cos(math.radians(a)), 260 + 50 * math.sin(math.radians(a))),
                  (340 - 50 * math.cos(math.radians(a)), 260 - 50 * math.sin(math.radians(a))), 5)
    p.circle((60, 60, 70), 340, 260, 8)
    p.rect(240, 320, 60, 50, (120, 160, 200))
    p.path((120, 120, 130), [(220, 330), (260, 330)], 8)
    p.tags([
        ("Fornalha", 46, 386, 9), ("Caldeira", 60, 272, 9), ("Vapor", 120, 166, 9), ("Cilindro", 240, 214, 9),
        ("Pistão", 236, 252, 9), ("Volante", 316, 330, 9), ("Condensador", 310, 360, 9)])
    p.notes([
        "A água fervida na caldeira vira vapor, que empurra o pistão dentro do cilindro.",
        "Em 1769, James Watt patenteou o condensador separado, que poupava muito carvão.",
        "A máquina a vapor moveu as fábricas da Revolução Industrial, os trens e os navios.",
        "A primeira ferrovia do Brasil, de Mauá, foi inaugurada em 1854."], 440, 188, "A força do vapor")
    return p


def handset(p, x, y):
    p.poly((40, 40, 50), [(x, y), (x + 80, y), (x + 90, y + 16), (x + 70, y + 16), (x + 64, y + 8), (x + 16, y + 8),
                          (x + 10, y + 16), (x - 10, y + 16)])
    p.rect(x - 6, y + 24, 92, 40, (40, 40, 50))
    p.rect(x + 18, y + 32, 44, 24, (200, 200, 190))


@page
def telephone():
    p = Page("in0033", "O Telefone", "A voz vira corrente elétrica, passa pela central e volta a ser som no outro aparelho.",
             "Como a voz viaja pelo telefone: microfone, fio, central e fone.",
             foot="Desenho esquemático de uma ligação entre dois telefones fixos.")
    p.scene((12, 88, 616, 220), (232, 236, 246))
    handset(p, 50, 180)
    handset(p, 500, 180)
    p.rect(270, 150, 100, 100, (170, 160, 150))
    for r in range(3):
        for c in range(4):
            p.rect(280 + c * 22, 160 + r * 26, 14, 16, (230, 230, 240))
    p.path((60, 60, 70), [(130, 236), (200, 236), (200, 260), (270, 260)], 3)
    p.path((60, 60, 70), [(370, 260), (440, 260), (440, 236), (510, 236)], 3)
    for x in (150, 180, 460, 490):
        p.path((240, 160, 20), [(x, 250), (x + 6, 242), (x + 12, 258), (x + 18, 250)], 2)
    p.tags([
        ("Microfone", 36, 146, 9), ("Fone", 540, 146, 9), ("Central telefônica", 262, 120, 9),
        ("Corrente elétrica", 150, 270, 9), ("Fio", 430, 270, 9), ("Voz", 20, 190, 9), ("Som", 590, 190, 9)])
    p.notes([
        "No microfone, a voz faz vibrar uma lâmina que varia a corrente elétrica; no fone, um ímã faz outra lâmina "
        "vibrar do mesmo jeito e repete a voz. A central liga as duas linhas.",
        "Graham Bell patenteou o telefone em 1876; no mesmo ano, D. Pedro II viu o invento na exposição da Filadélfia. "
        "Em julho de 1998, as empresas do sistema Telebrás foram privatizadas."])
    return p


def computer(p, x, y):
    p.frame(x, y, 70, 52, (60, 60, 70), (120, 170, 220))
    p.rect(x + 28, y + 52, 14, 8, (60, 60, 70))
    p.rect(x - 6, y + 60, 82, 16, (200, 200, 190))


@page
def internet():
    p = Page("in034", "A Internet em 1998", "Do computador de casa aos sites do mundo inteiro, pela linha do telefone.",
             "Como um computador de casa chega à Internet em 1998: modem, provedor e a rede de redes.",
             foot="Desenho esquemático. Números de 1998, aproximados.")
    p.scene((12, 88, 616, 220), (232, 236, 246))
    computer(p, 30, 170)
    p.frame(120, 214, 44, 18, (60, 60, 70), (200, 200, 190))
    p.circle((40, 200, 60), 130, 223, 3)
    p.path((60, 60, 70), [(100, 238), (120, 238)], 3)
    p.path((60, 60, 70), [(164, 223), (250, 223)], 3)
    p.frame(250, 176, 70, 90, (60, 60, 70), (170, 160, 150))
    for r in range(4):
        p.rect(258, 186 + r * 18, 54, 10, (90, 200, 120))
    p.path((200, 60, 60), [(320, 220), (380, 220)], 6)
    for dx, dy, r in ((0, 0, 40), (50, -20, 44), (100, 0, 40), (50, 22, 36)):
        p.circle((200, 214, 240), 440 + dx, 210 + dy, r)
    for x, y in ((420, 190), (470, 176), (510, 206), (450, 226)):
        p.frame(x, y, 24, 30, (60, 60, 70), (230, 230, 240))
    p.path((100, 110, 150), [(432, 205), (482, 191), (522, 221), (462, 241), (432, 205)], 2)
    p.tags([
        ("Computador", 30, 136, 9), ("Modem", 116, 186, 9), ("Linha telefônica", 150, 236, 9),
        ("Provedor de acesso", 230, 140, 9), ("Rede principal", 300, 236, 9),
        ("Servidores do mundo inteiro", 420, 270, 9)])
    p.notes([
        "A Internet é uma rede de redes: computadores que conversam pelas mesmas regras, o TCP/IP. Em casa, o modem "
        "liga para o provedor pela linha do telefone, a até 56 kbit/s.",
        "A World Wide Web foi criada em 1991, no CERN. No Brasil, o acesso comercial começou em 1995; em 1998, os "
        "usuários são cerca de 2 milhões, e mais de 100 milhões no mundo."])
    return p


@page
def airplane():
    p = Page("in0035", "Como Voa o Avião", "A asa desvia o ar para baixo e é empurrada para cima: é a sustentação.",
             "As quatro forças do vôo: sustentação, peso, tração e arrasto.",
             [entry("Avião"), entry("Santos-Dumont")],
             foot="Desenho esquemático: o perfil de uma asa cortada e as forças sobre o avião.")
    p.scene((12, 88, 616, 220), SKY)
    wing = [(60 + 220 * t, 200 - 46 * math.sin(math.pi * t ** 0.6)) for t in (i / 24 for i in range(25))] + \
           [(60 + 220 * t, 200 + 10 * math.sin(math.pi * t ** 0.6)) for t in (1 - i / 24 for i in range(25))]
    for y, bend in ((122, -18), (150, -24), (240, 10), (266, 6)):
        p.path(WHITE, [(24, y), (60, y), (170, y + bend), (280, y + bend // 2 + 18), (330, y + 24)], 2)
    p.poly((120, 130, 150), wing)
    p.arrow((40, 140, 60), (170, 170), (170, 100), 5)
    p.arrow((200, 60, 50), (170, 214), (170, 290), 5)
    p.tags([
        ("Ar mais rápido", 230, 118, 9), ("Ar mais lento", 230, 270, 9), ("Sustentação", 180, 94, 9),
        ("Peso", 180, 284, 9)])
    cx, cy = 480, 200
    p.poly((240, 240, 245), [(cx - 100, cy - 6), (cx + 80, cy - 8), (cx + 104, cy), (cx + 80, cy + 8), (cx - 100, cy + 6)])
    p.poly((200, 200, 210), [(cx - 10, cy - 8), (cx + 30, cy - 8), (cx - 30, cy - 70), (cx - 46, cy - 70)])
    p.poly((200, 200, 210), [(cx - 90, cy - 6), (cx - 70, cy - 6), (cx - 96, cy - 38), (cx - 106, cy - 38)])
    p.arrow((40, 140, 60), (cx, cy - 10), (cx, cy - 80), 4)
    p.arrow((200, 60, 50), (cx, cy + 10), (cx, cy + 80), 4)
    p.arrow((40, 80, 200), (cx + 108, cy), (cx + 138, cy), 4)
    p.arrow((140, 90, 40), (cx - 104, cy), (cx - 134, cy), 4)
    p.tag("Tração", cx + 84, cy + 14, 9)
    p.tag("Arrasto", cx - 140, cy + 14, 9)
    p.notes([
        "O motor puxa o avião para a frente; o ar que passa pela asa é desviado para baixo, e a asa é empurrada para "
        "cima. Quando a sustentação vence o peso, o avião sobe; a tração vence o arrasto, o ar que o freia.",
        "Em 23 de outubro de 1906, Santos-Dumont voou com o 14-Bis em Paris, diante de juízes e do público."])
    return p


@page
def chagas():
    p = Page("in0036", "A Doença de Chagas", "O barbeiro transmite o parasita que Carlos Chagas descobriu em 1909.",
             "Como o barbeiro transmite a doença de Chagas, e a casa de pau-a-pique onde ele se esconde.",
             [entry("Carlos Chagas")],
             foot="Desenho esquemático; o parasita só se vê ao microscópio.")
    p.scene((12, 88, 400, 318), (240, 232, 214))
    p.poly((190, 150, 110), [(30, 230), (130, 160), (230, 230)])
    p.rect(46, 230, 168, 110, (200, 170, 130))
    for x, y in ((70, 260), (150, 250), (100, 300), (180, 310)):
        p.path((120, 90, 60), [(x, y), (x + 10, y + 6), (x + 4, y + 14)], 2)
    p.rect(110, 280, 36, 60, (120, 80, 50))
    p.ellipse((60, 40, 30), 290, 120, 60, 30)
    for i in range(3):
        p.segment((60, 40, 30), (300 + i * 16, 132), (290 + i * 18, 112), 2)
        p.segment((60, 40, 30), (300 + i * 16, 140), (290 + i * 18, 160), 2)
    p.poly((220, 150, 40), [(296, 128), (338, 128), (338, 140), (296, 140)])
    p.segment((60, 40, 30), (350, 136), (366, 130), 3)
    p.ellipse(SKIN, 300, 250, 80, 50)
    p.circle((200, 40, 50), 340, 264, 6)
    for x, y in ((320, 330), (340, 350), (360, 330)):
        p.path((160, 60, 160), [(x, y), (x + 8, y - 6), (x + 16, y), (x + 24, y - 6)], 3)
    p.arrow(INK, (240, 200), (284, 150), 3)
    p.arrow(INK, (330, 160), (336, 240), 3)
    p.arrow(INK, (340, 300), (340, 318), 3)
    p.tags([
        ("Barbeiro", 300, 92, 9), ("Casa de pau-a-pique", 60, 350, 9),
        ("O inseto se esconde nas frestas", 40, 190, 9), ("Pica à noite", 250, 200, 9),
        ("O parasita entra no sangue", 230, 372, 9)])
    p.notes([
        "Em 1909, em Lassance, Minas Gerais, Carlos Chagas descreveu a doença, o parasita que a causa e o inseto que o "
        "transmite: um feito raro na história da medicina.",
        "O parasita sai nas fezes do barbeiro e entra pela picada; com os anos, pode atacar o coração.",
        "Casas de alvenaria, com paredes rebocadas, não dão abrigo ao barbeiro."], 420, 208, "Uma descoberta brasileira")
    return p


# ---- Output ---------------------------------------------------------------------------------------

ITEMS_BEGIN = "      ; The drawn infographics: written by tools/infographics.py.\n"
ITEMS_END = "      ; End of the drawn infographics.\n"


def screen(p):
    return ("; The infographic \"%s\" (InfosForm): its picture, drawn by pictures-infographics.tbl\n"
            "; (written by tools/infographics.py), under the menu bar; \"Copiar\" and \"Imprimir\" take\n"
            "; the picture, \"Voltar\" goes back.\n"
            "(table\n  (\"Class\" \"InfosForm\")\n  (\"Background Image\" \"%s.bmp\")\n  (\"History\" \"Infográfico: %s\")\n%s"
            % (p.title, p.name, p.title, atlas.controls()))


def item(p):
    return ('      (table ("Nome" "%s") ("Tipo" 6) ("Arquivo" "%s")\n        ("Legenda" "%s")\n        ("Verbetes" "%s"))\n'
            % (p.title, p.name, p.caption, "\\\\par ".join(p.entries)))


def pictures_text(pages):
    return ("; The drawn infographic pages (InfosForm) of the media library's \"Infográficos\". Written by\n"
            "; tools/infographics.py; do not edit.\n(table\n" + "".join(p.picture() for p in pages) + ")\n")


def main(content, check_only=False):
    SHAPES.update(atlas.read_shapes(content + "/maps/formas.tbl"))
    pages = [make() for make in PAGES]
    problems = [problem for p in pages for problem in p.check()]
    names = [p.name for p in pages]
    if len(set(names)) != len(names):
        problems.append("a page name is used twice")
    try:
        registered = {row.name for row in screen_list.read(content + "/screens.txt")}
    except screen_list.ScreenListError as error:
        sys.exit(str(error))
    problems += ["%s is not registered" % n for n in names if n not in registered]
    if problems:
        sys.exit("\n".join(problems))
    if check_only:
        check_committed(content + "/pictures-infographics.tbl", pictures_text(pages))
        return
    with open(content + "/pictures-infographics.tbl", "w", encoding="utf-8") as f:
        f.write(pictures_text(pages))
    for p in pages:
        with open("%s/screens/%s.frm" % (content, p.name), "w", encoding="utf-8") as f:
            f.write(screen(p))
    path = content + "/data/midias-infos.tbl"
    source = open(path, encoding="utf-8").read()
    begin, end = source.find(ITEMS_BEGIN), source.find(ITEMS_END)
    if begin < 0 or end < begin:
        sys.exit("midias-infos.tbl has no marker lines for the drawn infographics")
    with open(path, "w", encoding="utf-8") as f:
        f.write(source[:begin + len(ITEMS_BEGIN)] + "".join(item(p) for p in pages) + source[end:])


def check_committed(path, text):
    """Ends the check unless the committed file holds `text`: the pictures on the disk must be the
    ones that passed the checks."""
    with open(path, encoding="utf-8") as f:
        if f.read() != text:
            sys.exit("%s is not what the tool writes: run it again" % os.path.basename(path))


def run(main):
    """Runs main(content, check_only) as the command line asks: [--check] CONTENT."""
    if len(sys.argv) == 3 and sys.argv[1] == "--check":
        main(sys.argv[2], check_only=True)
    elif len(sys.argv) == 2:
        main(sys.argv[1])
    else:
        sys.exit("usage: %s [--check] CONTENT" % os.path.basename(sys.argv[0]))


if __name__ == "__main__":
    run(main)
