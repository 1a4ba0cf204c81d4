#!/usr/bin/env python3
"""Writes the pictures of the quiz game's 30 scenes (Media/jogo00.bmp to jogo29.bmp): each a
640 x 480 picture in the quiz's look (content/style's "jogo": the band, the accent line, the
ground and the panels), with the scene's title on the band, its own words in a panel on the left
above the question buttons, and its own drawing in a framed card on the right:

  content/almanac/pictures-jogo.tbl   the scenes' pictures

The titles (and the words of the start, rules, final and end scenes) are those of the quiz's
content, content/almanac/jogo/jogo.tbl; the drawings and each scene's words are here.

Run once by hand, never by the build; the output is committed:

    tools/quiz-scenes.py content/almanac

With --check it writes nothing: it checks the scenes and that the committed pictures are the ones
it would write (a test runs it so).

Before writing anything it checks every scene as tools/infographics.py checks its pages: each
line of text inside the panel or card it belongs to, no two lines over each other, no text under
9 points, enough contrast with its ground; and that no text lies where a screen's buttons are
drawn (content/almanac/screens/Jogo*.frm).
"""

import importlib.util
import math
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("infographics", os.path.join(HERE, "infographics.py"))
info = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(info)
atlas = info.atlas

# ---- The look (content/style/style.tbl, "jogo") ---------------------------------------------------

BAND = (0, 96, 112)
BAND_INK = (255, 255, 255)
ACCENT = (255, 128, 64)
GROUND = (208, 240, 240)
PANEL = (244, 255, 255)
INK = (0, 56, 64)
WHITE = (255, 255, 255)
BLACK = (24, 24, 32)

# The scene's parts: the title band, the words on the left (above the question buttons, which
# stand from y 170 at x 60 to 180), the drawing's card on the right, the foot band under the
# buttons Voltar, Sair, Placar and Próximo (y 430 to 462).
PANEL_AREA = (16, 72, 208, 92)
CARD = (236, 72, 392, 340)
FOOT = (0, 420, 640, 60)

SKY = (176, 220, 244)
SEA = (64, 128, 200)
DEEP = (32, 80, 160)
GRASS = (112, 176, 88)
LEAF = (56, 136, 64)
DARK_LEAF = (32, 96, 48)
TRUNK = (120, 80, 48)
SAND = (236, 212, 150)
STONE = (196, 184, 160)
ROOF = (176, 64, 48)
GOLD = (240, 192, 40)
RED = (200, 40, 40)
BLUE = (40, 80, 184)
SUN = (255, 200, 40)
SNOW = (250, 250, 255)
ROCK = (128, 112, 100)
SPACE = (16, 20, 56)


class Scene(info.Page):
    """One scene: the band with its title, the panel of its words, the card of its drawing."""

    def __init__(self, number, title, words, card=SKY):
        self.name = "jogo%02d" % number
        self.number, self.title = number, title
        self.boxes = [atlas.box(0, 0, 640, 56, BAND), atlas.box(0, 56, 640, 4, ACCENT), atlas.box(*FOOT, BAND),
                      atlas.box(0, FOOT[1] - 3, 640, 3, ACCENT)]
        self.shapes, self.texts, self.placed, self.problems, self.labels = [], [], [], [], []
        self.ground = GROUND
        self.drawing = (0, 0, 640, 480)
        size = 24
        while info.text_width(title, size, True) > 520 and size > 16:
            size -= 1
        self.text(title, 20, 28 - info.text_height(size) // 2, size, BAND_INK, True, BAND, (0, 0, 560, 56))
        if 2 <= number <= 27:
            label = "Tela %d" % number
            self.text(label, 620 - info.text_width(label, 12, True), 20, 12, BAND_INK, True, BAND, (560, 0, 80, 56))
        # The words: a panel on the left, its lines wrapped to it, as tall as they need (at least
        # down to the question buttons' row).
        x, y, w, h = PANEL_AREA
        lines = [(line_text, i == 0) for i, paragraph in enumerate(words)
                 for line_text in info.wrap(paragraph, w - 20, 10, i == 0)]
        h = max(h, 12 + 15 * len(lines) + 4 * (len(words) - 1))
        self.frame(x, y, w, h, INK, PANEL, 2)
        top, previous = y + 6, True
        for line_text, bold in lines:
            if previous and not bold:
                top += 4
            self.text(line_text, x + 10, top, 10, INK, bold, PANEL, (x, y, w, h))
            top += 15
            previous = bold
        # The card of the drawing, with its ground; the labels stay inside it.
        cx, cy, cw, ch = CARD
        self.frame(cx, cy, cw, ch, INK, card, 2)
        self.drawing = (cx + 2, cy + 2, cw - 4, ch - 4)
        self.ground = card

    def text(self, t, x, y, size=10, color=INK, bold=False, ground=None, within=None):
        super().text(t, x, y, size, color, bold, ground, within or self.drawing)

    def centred(self, t, cx, y, size=10, color=INK, bold=False, ground=None, within=None):
        self.text(t, cx - info.text_width(t, size, bold) / 2, y, size, color, bold, ground, within)

    def label(self, t, x, y, size=10, centre=True):
        """A label on its own framed ground, legible over the drawing; (x, y) the middle of its top
        when `centre`, else its corner."""
        return self.tag(t, x, y, size, INK, PANEL, INK, True, centre)

    def at(self, dx, dy):
        """A point of the card from its corner."""
        return CARD[0] + dx, CARD[1] + dy

    def picture(self):
        return ('  ("%s.bmp"\n    (table ("Width" 640) ("Height" 480) ("Color" %s)\n      ("Boxes" (list %s))\n'
                '      ("Shapes" (list %s))\n      ("Texts" (list %s))))\n'
                % (self.name, atlas.rgb(GROUND), " ".join(self.boxes), " ".join(self.shapes), " ".join(self.texts)))


# ---- Drawing helpers ------------------------------------------------------------------------------

def ground_strip(s, colour, top):
    """The card's lower part from `top` (a card y) down, in one colour."""
    x, y, w, h = CARD
    s.rect(x + 2, y + top, w - 4, h - top - 2, colour)


def sun(s, cx, cy, r=22, rays=True):
    if rays:
        for a in range(0, 360, 30):
            c, d = math.cos(math.radians(a)), math.sin(math.radians(a))
            s.segment(SUN, (cx + c * (r + 4), cy + d * (r + 4)), (cx + c * (r + 14), cy + d * (r + 14)), 3)
    s.circle(SUN, cx, cy, r)


def tree(s, x, base, height, crown=LEAF):
    s.rect(x - 5, base - height * 0.45, 10, height * 0.45, TRUNK)
    s.circle(crown, x, base - height * 0.62, height * 0.3)
    s.circle(crown, x - height * 0.18, base - height * 0.5, height * 0.22)
    s.circle(crown, x + height * 0.18, base - height * 0.5, height * 0.22)


def star(s, c, cx, cy, r):
    points = []
    for i in range(10):
        a = math.radians(-90 + 36 * i)
        rr = r if i % 2 == 0 else r * 0.42
        points.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    s.poly(c, points)


def question_mark(s, c, cx, cy, size):
    """A bold question mark, `size` pixels high, its middle at (cx, cy)."""
    k = size / 100
    s.arc(c, cx, cy - 22 * k, 24 * k, 22 * k, 190, 400, 14 * k, steps=20)
    s.path(c, [(cx + 21 * k, cy - 12 * k), (cx, cy + 4 * k), (cx, cy + 18 * k)], 14 * k)
    s.circle(c, cx, cy + 40 * k, 8 * k)


def caravel(s, x, y, k=1.0):
    """A caravel, its keel's middle at (x, y)."""
    s.poly(TRUNK, [(x - 70 * k, y - 20 * k), (x + 70 * k, y - 20 * k), (x + 50 * k, y), (x - 50 * k, y)])
    s.rect(x - 2 * k, y - 110 * k, 4 * k, 90 * k, (90, 60, 36))
    s.poly(SNOW, [(x - 40 * k, y - 100 * k), (x + 40 * k, y - 100 * k), (x + 44 * k, y - 30 * k), (x - 44 * k, y - 30 * k)])
    s.rect(x - 4 * k, y - 82 * k, 8 * k, 34 * k, RED)
    s.rect(x - 16 * k, y - 69 * k, 32 * k, 8 * k, RED)
    s.poly(RED, [(x, y - 124 * k), (x + 16 * k, y - 118 * k), (x, y - 112 * k)])


def waves(s, y, colour, x0=None, x1=None, step=28):
    x0 = CARD[0] + 10 if x0 is None else x0
    x1 = CARD[0] + CARD[2] - 24 if x1 is None else x1
    for x in range(round(x0), round(x1), step):
        s.arc(colour, x + 10, y, 10, 5, 180, 360, 2, steps=8)


def map_rings(s, codes, project, colour, tolerance=0.25, min_area=0.5):
    for code in codes:
        s.shapes += atlas.land(SHAPES.get(code, []), project, colour, tolerance, min_area)


# ---- The scenes -----------------------------------------------------------------------------------

SCENES = {}
SHAPES = {}


def scene(number):
    def register(function):
        SCENES[number] = function
        return function
    return register


@scene(0)
def start(t, sub):
    s = Scene(0, t, [sub, "Vinte e seis telas de perguntas, do Brasil ao sistema solar. Clique em Próximo "
                          "para começar ou para continuar um jogo salvo."], SEA)
    project = atlas.Projection(-170.0, -58.0, 180.0, 80.0, CARD[0] + 10, CARD[1] + 40, CARD[2] - 20, CARD[3] - 80)
    for code in SHAPES:
        s.shapes += atlas.land(SHAPES[code], project, (224, 216, 168), 0.6, 2.0, wrap=False,
                               window=(-170, -58, 180, 80))
    # The journey: from Brazil round the world, dot by dot.
    stops = [(-47.9, -15.8), (-9.1, 38.7), (31.2, 30.0), (77.2, 28.6), (139.7, 35.7), (151.2, -33.9)]
    points = [project(*p) for p in stops]
    for (x1, y1), (x2, y2) in zip(points, points[1:]):
        for i in range(1, 8):
            s.circle(RED, x1 + (x2 - x1) * i / 8, y1 + (y2 - y1) * i / 8, 2)
    for x, y in points:
        s.circle(RED, x, y, 5)
        s.circle(WHITE, x, y, 2)
    s.circle(ACCENT, CARD[0] + 338, CARD[1] + 286, 34)
    question_mark(s, WHITE, CARD[0] + 338, CARD[1] + 284, 56)
    s.label("Partida: Brasília", points[0][0], points[0][1] + 12, 10)
    return s


@scene(1)
def rules(t, sub):
    s = Scene(1, t, [sub, "As regras voltam a qualquer hora: botão Placar, depois Regras."], PANEL)
    x0, y0 = CARD[0], CARD[1]
    steps = [("1. Escolha uma pergunta", 24), ("2. Escolha o nível", 96), ("3. Responda", 228)]
    for text, dy in steps:
        s.text(text, x0 + 20, y0 + dy, 12, INK, True, PANEL)
    # A question button.
    s.frame(x0 + 40, y0 + 48, 120, 30, INK, (212, 208, 200))
    s.centred("Pergunta 1", x0 + 100, y0 + 55, 11, BLACK, True, (212, 208, 200))
    s.arrow(ACCENT, (x0 + 180, y0 + 63), (x0 + 230, y0 + 63), 4, 12)
    # The three levels as steps, each higher and worth more, their names under them.
    for i, (name, points, colour) in enumerate([("Fácil", "10", (24, 110, 56)), ("Difícil", "20", (168, 88, 16)),
                                                ("Muito Difícil", "30", (160, 24, 32))]):
        left, height = x0 + 30 + 118 * i, 34 + 20 * i
        s.rect(left, y0 + 196 - height, 110, height, colour)
        s.centred(points + " pontos", left + 55, y0 + 196 - height + 8, 11, WHITE, True, colour)
        s.centred(name, left + 55, y0 + 200, 10, INK, True, PANEL)
    # A right answer and the title.
    s.frame(x0 + 20, y0 + 256, 24, 28, INK, (24, 110, 56))
    s.poly(WHITE, [(x0 + 24, y0 + 270), (x0 + 30, y0 + 278), (x0 + 40, y0 + 260), (x0 + 42, y0 + 263),
                   (x0 + 30, y0 + 282), (x0 + 22, y0 + 272)])
    s.text("Certa: os pontos do nível", x0 + 52, y0 + 262, 10, INK, False, PANEL)
    trophy(s, x0 + 340, y0 + 330, 0.42)
    s.text("Campeão:", x0 + 220, y0 + 290, 11, INK, True, PANEL)
    s.text("770 pontos", x0 + 220, y0 + 308, 11, INK, True, PANEL)
    return s


@scene(2)
def brazil_regions(t, sub):
    s = Scene(2, t, ["Você conhece o Brasil?", "Seus estados, suas capitais e a divisão do país em regiões."], (168, 208, 236))
    states = atlas.read_states(CONTENT)
    project = atlas.Projection(-74.5, -34.2, -34.0, 5.8, CARD[0] + 20, CARD[1] + 12, CARD[2] - 40, CARD[3] - 24, -15.0)
    # The states apart in the political map's colours: the regions and the capital are the
    # player's to find.
    colours = atlas.political_colors(states)
    for code, rings in sorted(states.items()):
        s.shapes += atlas.land(rings, project, colours[code], 0.08, 0.01)
    s.label("Brasil", *project(-53.0, -1.5), 11)
    return s


@scene(3)
def rivers(t, sub):
    s = Scene(3, t, ["Rios do Brasil e do mundo.", "Caminhos de água que levam gente, peixes e mercadorias do interior até o mar."], SKY)
    ground_strip(s, GRASS, 110)
    x0, y0 = CARD[0], CARD[1]
    s.poly(ROCK, [(x0 + 2, y0 + 110), (x0 + 60, y0 + 50), (x0 + 110, y0 + 90), (x0 + 150, y0 + 60), (x0 + 200, y0 + 110)])
    s.poly(SNOW, [(x0 + 48, y0 + 62), (x0 + 60, y0 + 50), (x0 + 74, y0 + 64), (x0 + 62, y0 + 60)])
    # The river winds from the hills to the sea on the right.
    course = [(x0 + 60, y0 + 112), (x0 + 90, y0 + 150), (x0 + 60, y0 + 190), (x0 + 110, y0 + 240), (x0 + 200, y0 + 250),
              (x0 + 260, y0 + 290), (x0 + 330, y0 + 300)]
    s.path(SEA, course, 4)
    s.path(SEA, course[3:], 10)
    s.rect(x0 + 320, y0 + 262, 70, 76, SEA)
    waves(s, y0 + 286, WHITE, x0 + 326, x0 + 382, 22)
    for x in (x0 + 230, x0 + 270, x0 + 330, x0 + 360):
        tree(s, x, y0 + 200, 60)
    # A boat on the lower river.
    s.poly(TRUNK, [(x0 + 176, y0 + 244), (x0 + 214, y0 + 244), (x0 + 206, y0 + 254), (x0 + 184, y0 + 254)])
    s.poly(SNOW, [(x0 + 194, y0 + 216), (x0 + 194, y0 + 242), (x0 + 212, y0 + 242)])
    sun(s, x0 + 330, y0 + 44, 18)
    s.label("Nascente", x0 + 60, y0 + 20, 10)
    s.label("Foz", x0 + 356, y0 + 234, 10)
    return s


@scene(4)
def oceans(t, sub):
    s = Scene(4, t, ["Água por todo lado!", "Quase três quartos da Terra estão cobertos de água salgada."], SKY)
    ground_strip(s, SEA, 130)
    x0, y0 = CARD[0], CARD[1]
    s.rect(x0 + 2, y0 + 230, CARD[2] - 4, 108, DEEP)
    for y in (150, 180, 210):
        waves(s, y0 + y, (150, 196, 240))
    caravel(s, x0 + 120, y0 + 132, 0.7)
    # A whale's tail and a fish under the waves.
    s.poly((60, 70, 96), [(x0 + 280, y0 + 138), (x0 + 290, y0 + 110), (x0 + 300, y0 + 126), (x0 + 310, y0 + 104),
                          (x0 + 312, y0 + 116), (x0 + 300, y0 + 140)])
    for fx, fy in ((x0 + 90, y0 + 270), (x0 + 250, y0 + 300), (x0 + 300, y0 + 256)):
        s.ellipse(ACCENT, fx - 14, fy - 7, 28, 14)
        s.poly(ACCENT, [(fx + 10, fy), (fx + 22, fy - 8), (fx + 22, fy + 8)])
    sun(s, x0 + 340, y0 + 50, 20)
    s.label("Superfície", x0 + 200, y0 + 190, 10)
    s.label("Fundo do mar", x0 + 200, y0 + 310, 10)
    return s


@scene(5)
def mountains(t, sub):
    s = Scene(5, t, ["Lá do alto.", "Das cordilheiras aos picos mais altos do Brasil e do mundo."], SKY)
    x0, y0 = CARD[0], CARD[1]
    ground_strip(s, GRASS, 290)
    for left, top, width, colour in ((0, 150, 200, (150, 140, 130)), (150, 40, 240, ROCK), (250, 130, 140, (150, 140, 130))):
        peak = (x0 + left + width / 2, y0 + top)
        s.poly(colour, [(x0 + left + 2, y0 + 292), peak, (x0 + left + width, y0 + 292)])
        s.poly(SNOW, [(peak[0] - width * 0.12, peak[1] + 30), peak, (peak[0] + width * 0.12, peak[1] + 30),
                      (peak[0], peak[1] + 22)])
    # A flag on the highest summit.
    s.rect(x0 + 269, y0 + 14, 3, 28, BLACK)
    s.poly(RED, [(x0 + 272, y0 + 14), (x0 + 292, y0 + 20), (x0 + 272, y0 + 26)])
    s.label("O cume", x0 + 330, y0 + 40, 10, centre=False)
    s.label("Altitude em metros", x0 + 110, y0 + 300, 10)
    return s


@scene(6)
def body(t, sub):
    s = Scene(6, t, ["Conheça-se por dentro.", "Ossos, músculos e órgãos trabalham juntos, dia e noite."], PANEL)
    x0, y0 = CARD[0], CARD[1]
    cx = x0 + 196
    skin = (232, 184, 150)
    s.circle(skin, cx, y0 + 56, 30)
    s.rect(cx - 8, y0 + 84, 16, 14, skin)
    s.poly(skin, [(cx - 48, y0 + 96), (cx + 48, y0 + 96), (cx + 40, y0 + 206), (cx - 40, y0 + 206)])
    s.poly(skin, [(cx - 48, y0 + 96), (cx - 76, y0 + 200), (cx - 62, y0 + 204), (cx - 38, y0 + 120)])
    s.poly(skin, [(cx + 48, y0 + 96), (cx + 76, y0 + 200), (cx + 62, y0 + 204), (cx + 38, y0 + 120)])
    s.poly(skin, [(cx - 40, y0 + 204), (cx - 4, y0 + 204), (cx - 10, y0 + 320), (cx - 34, y0 + 320)])
    s.poly(skin, [(cx + 40, y0 + 204), (cx + 4, y0 + 204), (cx + 10, y0 + 320), (cx + 34, y0 + 320)])
    # The lungs and the stomach.
    s.ellipse((232, 140, 150), cx - 38, y0 + 106, 32, 60)
    s.ellipse((232, 140, 150), cx + 6, y0 + 106, 32, 60)
    s.ellipse((220, 150, 110), cx - 10, y0 + 172, 36, 22)
    s.segment(INK, (cx + 24, y0 + 183), (cx + 110, y0 + 183), 2)
    s.label("Estômago", cx + 140, y0 + 173, 10)
    s.segment(INK, (cx - 30, y0 + 124), (cx - 110, y0 + 124), 2)
    s.label("Pulmões", cx - 140, y0 + 114, 10)
    s.segment(INK, (cx + 20, y0 + 56), (cx + 110, y0 + 56), 2)
    s.label("Cérebro", cx + 140, y0 + 46, 10)
    return s


@scene(7)
def solar_system(t, sub):
    s = Scene(7, t, ["Uma volta pelo espaço.", "O Sol e os nove planetas que giram em torno dele."], SPACE)
    x0, y0 = CARD[0], CARD[1]
    cy = y0 + 170
    # The Sun at the left, the planets in their order outwards (not to scale), on two rows so
    # that the large ones keep apart.
    s.circle(SUN, x0 + 52, cy, 42)
    planets = [(4, (180, 170, 160)), (6, (236, 200, 130)), (6, (80, 140, 220)), (5, (210, 90, 60)),
               (15, (216, 170, 120)), (12, (232, 208, 150)), (9, (150, 210, 230)), (9, (90, 120, 230)),
               (3, (200, 190, 180))]
    for i in range(40):
        sx, sy = x0 + 16 + (i * 97) % 360, y0 + 14 + (i * 53) % 310
        if abs(sy - cy) > 64:
            s.circle(WHITE, sx, sy, 1)
    places = []
    for i, (r, colour) in enumerate(planets):
        x, y = x0 + 122 + 31 * i, cy + (-1) ** i * 30
        if i == 5:
            s.ellipse((200, 180, 130), x - r * 2, y - 4, r * 4, 8)
        s.circle(colour, x, y, r)
        places.append((x, y))
    s.label("Terra", places[2][0], places[2][1] + 14, 10)
    s.label("Sol", x0 + 52, cy + 50, 10)
    return s


@scene(8)
def discoveries(t, sub):
    s = Scene(8, t, ["Terra à vista!", "Nos séculos XV e XVI as caravelas cruzaram oceanos nunca navegados pelos europeus."], SKY)
    ground_strip(s, SEA, 220)
    x0, y0 = CARD[0], CARD[1]
    for y in (240, 270, 300):
        waves(s, y0 + y, (150, 196, 240))
    caravel(s, x0 + 150, y0 + 236)
    caravel(s, x0 + 300, y0 + 214, 0.5)
    # The compass rose.
    cx, cy = x0 + 330, y0 + 70
    s.circle(PANEL, cx, cy, 40)
    s.poly(RED, [(cx, cy - 38), (cx + 8, cy), (cx, cy + 38), (cx - 8, cy)])
    s.poly(INK, [(cx - 38, cy), (cx, cy - 8), (cx + 38, cy), (cx, cy + 8)])
    s.label("N", cx, cy - 64, 10)
    return s


@scene(9)
def colony(t, sub):
    s = Scene(9, t, ["Os primeiros séculos.", "Três séculos de colônia portuguesa: vilas, igrejas e fazendas."], SKY)
    ground_strip(s, GRASS, 250)
    x0, y0 = CARD[0], CARD[1]
    # A white church with its bell tower.
    s.rect(x0 + 60, y0 + 130, 140, 120, SNOW)
    s.poly(ROOF, [(x0 + 52, y0 + 132), (x0 + 130, y0 + 80), (x0 + 208, y0 + 132)])
    s.rect(x0 + 200, y0 + 70, 50, 180, SNOW)
    s.poly(ROOF, [(x0 + 194, y0 + 72), (x0 + 225, y0 + 34), (x0 + 256, y0 + 72)])
    s.frame(x0 + 214, y0 + 96, 22, 30, INK, (60, 60, 70))
    s.frame(x0 + 112, y0 + 190, 36, 60, INK, TRUNK)
    s.frame(x0 + 84, y0 + 150, 20, 26, INK, (120, 170, 220))
    s.frame(x0 + 156, y0 + 150, 20, 26, INK, (120, 170, 220))
    s.rect(x0 + 128, y0 + 92, 4, 24, GOLD)
    s.rect(x0 + 122, y0 + 98, 16, 4, GOLD)
    # Sugar cane beside it.
    for i in range(7):
        x = x0 + 290 + 12 * i
        s.segment(LEAF, (x, y0 + 250), (x + 4, y0 + 170), 4)
        s.segment(DARK_LEAF, (x + 3, y0 + 190), (x + 16, y0 + 176), 2)
    s.label("Cana-de-açúcar", x0 + 326, y0 + 270, 10)
    return s


@scene(10)
def empire(t, sub):
    s = Scene(10, t, ["Tempo de imperadores.", "De 1822 a 1889 o Brasil foi uma monarquia, com dois imperadores."], (120, 40, 56))
    x0, y0 = CARD[0], CARD[1]
    cx, cy = x0 + 196, y0 + 150
    # A cushion and the crown on it.
    s.poly((40, 120, 72), [(cx - 120, cy + 110), (cx + 120, cy + 110), (cx + 100, cy + 150), (cx - 100, cy + 150)])
    s.rect(cx - 100, cy + 150, 200, 20, (30, 96, 56))
    s.poly(GOLD, [(cx - 90, cy + 100), (cx - 100, cy), (cx - 50, cy + 40), (cx, cy - 30), (cx + 50, cy + 40),
                  (cx + 100, cy), (cx + 90, cy + 100)])
    s.rect(cx - 92, cy + 80, 184, 22, (220, 164, 24))
    for dx, colour in ((-60, RED), (0, (40, 120, 200)), (60, RED)):
        s.circle(colour, cx + dx, cy + 91, 7)
    for px, py in ((cx - 100, cy), (cx, cy - 30), (cx + 100, cy)):
        s.circle(SNOW, px, py, 7)
    s.rect(cx - 3, cy - 64, 6, 30, GOLD)
    s.rect(cx - 12, cy - 54, 24, 6, GOLD)
    s.label("1822 a 1889", cx, y0 + 20, 11)
    return s


@scene(11)
def republic(t, sub):
    s = Scene(11, t, ["Um novo regime.", "O fim do Império e os primeiros presidentes do país."], SKY)
    ground_strip(s, (200, 200, 190), 270)
    x0, y0 = CARD[0], CARD[1]
    # A palace with columns and the flag on its roof.
    s.rect(x0 + 70, y0 + 150, 252, 120, STONE)
    s.poly((170, 156, 130), [(x0 + 60, y0 + 152), (x0 + 196, y0 + 96), (x0 + 332, y0 + 152)])
    s.rect(x0 + 60, y0 + 150, 272, 8, (150, 136, 110))
    for i in range(7):
        s.rect(x0 + 88 + 36 * i, y0 + 164, 14, 100, SNOW)
    s.rect(x0 + 60, y0 + 264, 272, 8, (150, 136, 110))
    s.rect(x0 + 194, y0 + 40, 4, 60, BLACK)
    s.rect(x0 + 198, y0 + 40, 60, 40, (0, 150, 64))
    s.poly((250, 220, 40), [(x0 + 228, y0 + 43), (x0 + 255, y0 + 60), (x0 + 228, y0 + 77), (x0 + 201, y0 + 60)])
    s.circle((30, 50, 140), x0 + 228, y0 + 60, 10)
    return s


@scene(12)
def antiquity(t, sub):
    s = Scene(12, t, ["Há milhares de anos...", "Egípcios, gregos e romanos: povos que deixaram obras de pé até hoje."], (248, 224, 168))
    x0, y0 = CARD[0], CARD[1]
    ground_strip(s, SAND, 230)
    sun(s, x0 + 70, y0 + 60, 24)
    for left, top, width in ((110, 110, 200), (40, 160, 130), (260, 170, 110)):
        s.poly((214, 170, 96), [(x0 + left, y0 + 232), (x0 + left + width / 2, y0 + top), (x0 + left + width, y0 + 232)])
        s.poly((184, 140, 72), [(x0 + left + width / 2, y0 + top), (x0 + left + width, y0 + 232),
                                (x0 + left + width * 0.62, y0 + 232)])
    # A Greek column in front.
    s.rect(x0 + 330, y0 + 180, 40, 10, STONE)
    s.rect(x0 + 336, y0 + 190, 28, 110, SNOW)
    for i in range(3):
        s.rect(x0 + 342 + 7 * i, y0 + 192, 2, 106, STONE)
    s.rect(x0 + 330, y0 + 300, 40, 10, STONE)
    s.label("Pirâmides", x0 + 150, y0 + 290, 10)
    return s


@scene(13)
def middle_ages(t, sub):
    s = Scene(13, t, ["Tempo de castelos.", "Castelos, reis e mosteiros: mil anos de história européia."], SKY)
    ground_strip(s, GRASS, 270)
    x0, y0 = CARD[0], CARD[1]
    grey, dark = (170, 170, 176), (130, 130, 140)
    s.rect(x0 + 100, y0 + 140, 190, 130, grey)
    for left in (70, 260):
        s.rect(x0 + left, y0 + 90, 60, 180, dark)
        for i in range(3):
            s.rect(x0 + left + 2 + 21 * i, y0 + 78, 14, 14, dark)
        s.poly(ROOF, [(x0 + left - 4, y0 + 80), (x0 + left + 30, y0 + 30), (x0 + left + 64, y0 + 80)])
    for i in range(6):
        s.rect(x0 + 134 + 24 * i, y0 + 128, 14, 14, grey)
    s.poly((70, 50, 40), [(x0 + 170, y0 + 270), (x0 + 170, y0 + 210), (x0 + 195, y0 + 190), (x0 + 220, y0 + 210),
                          (x0 + 220, y0 + 270)])
    s.rect(x0 + 99, y0 + 18, 3, 30, BLACK)
    s.poly(BLUE, [(x0 + 102, y0 + 18), (x0 + 124, y0 + 24), (x0 + 102, y0 + 30)])
    s.rect(x0 + 289, y0 + 18, 3, 30, BLACK)
    s.poly(RED, [(x0 + 292, y0 + 18), (x0 + 314, y0 + 24), (x0 + 292, y0 + 30)])
    s.rect(x0 + 2, y0 + 290, CARD[2] - 4, 20, SEA)
    return s


@scene(14)
def inventions(t, sub):
    s = Scene(14, t, ["Grandes idéias.", "Da imprensa ao avião: invenções que mudaram a vida de todos."], (40, 48, 72))
    x0, y0 = CARD[0], CARD[1]
    cx, cy = x0 + 140, y0 + 130
    for a in range(0, 360, 30):
        c, d = math.cos(math.radians(a)), math.sin(math.radians(a))
        s.segment(SUN, (cx + c * 70, cy + d * 70), (cx + c * 96, cy + d * 96), 4)
    s.circle((255, 236, 140), cx, cy, 60)
    s.poly((255, 236, 140), [(cx - 34, cy + 40), (cx + 34, cy + 40), (cx + 22, cy + 84), (cx - 22, cy + 84)])
    s.path((200, 150, 40), [(cx - 16, cy + 40), (cx - 8, cy), (cx, cy + 20), (cx + 8, cy), (cx + 16, cy + 40)], 3)
    for i in range(3):
        s.rect(cx - 24, cy + 86 + 12 * i, 48, 9, (170, 170, 180))
    # Two gears.
    for gx, gy, r in ((x0 + 300, y0 + 110, 46), (x0 + 292, y0 + 216, 32)):
        for a in range(0, 360, 30):
            c, d = math.cos(math.radians(a)), math.sin(math.radians(a))
            s.circle((150, 160, 180), gx + c * r, gy + d * r, 8)
        s.circle((150, 160, 180), gx, gy, r)
        s.circle((40, 48, 72), gx, gy, r * 0.35)
    s.label("A lâmpada elétrica", cx, y0 + 296, 10)
    return s


@scene(15)
def chemistry(t, sub):
    s = Scene(15, t, ["No laboratório.", "Tudo é feito de átomos, que se juntam em moléculas."], PANEL)
    x0, y0 = CARD[0], CARD[1]
    s.rect(x0 + 2, y0 + 250, CARD[2] - 4, 14, TRUNK)
    # An Erlenmeyer flask and a tube with their liquids.
    s.poly((200, 220, 230), [(x0 + 90, y0 + 110), (x0 + 120, y0 + 110), (x0 + 120, y0 + 160), (x0 + 170, y0 + 248),
                             (x0 + 40, y0 + 248), (x0 + 90, y0 + 160)])
    s.poly((60, 180, 120), [(x0 + 66, y0 + 200), (x0 + 144, y0 + 200), (x0 + 166, y0 + 244), (x0 + 44, y0 + 244)])
    for bx, by in ((x0 + 100, y0 + 188), (x0 + 112, y0 + 172), (x0 + 104, y0 + 150)):
        s.circle((160, 230, 190), bx, by, 5)
    s.rect(x0 + 196, y0 + 120, 30, 128, (200, 220, 230))
    s.rect(x0 + 200, y0 + 180, 22, 64, (200, 80, 160))
    # An atom: its nucleus and electrons on their orbits.
    ox, oy = x0 + 310, y0 + 140
    for rx, ry in ((56, 20), (20, 56)):
        s.arc(INK, ox, oy, rx, ry, 0, 360, 2, steps=40)
    s.circle(RED, ox, oy, 10)
    for ex, ey in ((ox + 56, oy), (ox, oy - 56), (ox - 56, oy)):
        s.circle(BLUE, ex, ey, 6)
    s.label("Átomo", ox, y0 + 212, 10)
    return s


@scene(16)
def physics(t, sub):
    s = Scene(16, t, ["Por que as coisas acontecem?", "Luz, som, força e movimento: as leis que regem o mundo."], (32, 36, 56))
    x0, y0 = CARD[0], CARD[1]
    # White light through a prism, out as the colours of the rainbow.
    s.segment(SNOW, (x0 + 20, y0 + 190), (x0 + 150, y0 + 160), 5)
    s.poly((200, 220, 240), [(x0 + 180, y0 + 80), (x0 + 250, y0 + 220), (x0 + 110, y0 + 220)])
    colours = [(230, 40, 40), (250, 140, 30), (250, 230, 40), (60, 180, 70), (50, 110, 230), (80, 50, 170), (150, 60, 200)]
    for i, c in enumerate(colours):
        s.segment(c, (x0 + 210, y0 + 164 + 3 * i), (x0 + 380, y0 + 120 + 18 * i), 6)
    s.label("Luz branca", x0 + 70, y0 + 120, 10)
    s.label("As cores do arco-íris", x0 + 290, y0 + 270, 10)
    return s


@scene(17)
def animals(t, sub):
    s = Scene(17, t, ["Bicho por bicho.", "Mamíferos, aves, peixes, répteis e anfíbios: a vida em todas as formas."], (150, 200, 120))
    x0, y0 = CARD[0], CARD[1]
    # A branch and a toucan on it.
    s.segment(TRUNK, (x0 + 20, y0 + 250), (x0 + 370, y0 + 210), 12)
    for lx in (60, 140, 320):
        s.ellipse(DARK_LEAF, x0 + lx, y0 + 220, 40, 18)
    bx, by = x0 + 200, y0 + 150
    s.ellipse(BLACK, bx - 34, by - 40, 68, 100)
    s.ellipse(SNOW, bx - 4, by - 34, 34, 40)
    s.circle(BLACK, bx + 14, by - 44, 24)
    s.poly((250, 150, 30), [(bx + 30, by - 56), (bx + 130, by - 40), (bx + 34, by - 24)])
    s.poly(RED, [(bx + 110, by - 43), (bx + 130, by - 40), (bx + 112, by - 36)])
    s.circle(SNOW, bx + 20, by - 50, 6)
    s.circle(BLUE, bx + 20, by - 50, 3)
    s.poly(BLACK, [(bx - 20, by + 50), (bx, by + 50), (bx - 14, by + 110), (bx - 30, by + 106)])
    s.path((250, 150, 30), [(bx - 6, by + 58), (bx - 4, by + 76)], 3)
    s.label("Tucano", bx + 80, by + 6, 10)
    return s


@scene(18)
def plants(t, sub):
    s = Scene(18, t, ["O mundo verde.", "Do capim à sequóia: elas fazem o próprio alimento com a luz do Sol."], SKY)
    ground_strip(s, (150, 110, 70), 240)
    x0, y0 = CARD[0], CARD[1]
    sun(s, x0 + 340, y0 + 50, 24)
    # A tree with its roots under the ground.
    tx = x0 + 150
    s.rect(tx - 12, y0 + 150, 24, 92, TRUNK)
    for dx in (-50, -20, 20, 50):
        s.path(TRUNK, [(tx, y0 + 240), (tx + dx * 0.6, y0 + 270), (tx + dx, y0 + 300)], 4)
    for cx, cy, r in ((tx, y0 + 100, 60), (tx - 50, y0 + 130, 40), (tx + 50, y0 + 130, 40)):
        s.circle(LEAF, cx, cy, r)
    # A flower.
    fx, fy = x0 + 300, y0 + 190
    s.segment(DARK_LEAF, (fx, fy), (fx, y0 + 240), 4)
    for a in range(0, 360, 60):
        s.circle((240, 120, 170), fx + 12 * math.cos(math.radians(a)), fy + 12 * math.sin(math.radians(a)), 9)
    s.circle(GOLD, fx, fy, 7)
    s.label("Flor", fx, y0 + 250, 10)
    s.label("Folhas", tx, y0 + 20, 10)
    return s


@scene(19)
def music(t, sub):
    s = Scene(19, t, ["Música, maestro!", "Do samba ao clássico: ritmos, instrumentos e compositores."], PANEL)
    x0, y0 = CARD[0], CARD[1]
    for i in range(5):
        s.rect(x0 + 20, y0 + 60 + 12 * i, 352, 2, INK)
    for i, (dx, step) in enumerate(((60, 3), (110, 1), (160, 4), (210, 2), (260, 5), (310, 3))):
        nx, ny = x0 + dx, y0 + 108 - 6 * step
        s.ellipse(INK, nx - 8, ny - 6, 16, 12)
        s.rect(nx + 6, ny - 40, 2, 40, INK)
    # A guitar.
    gx, gy = x0 + 150, y0 + 240
    s.circle((200, 130, 60), gx - 40, gy + 10, 46)
    s.circle((200, 130, 60), gx + 10, gy, 36)
    s.circle((60, 30, 10), gx - 20, gy + 4, 14)
    s.poly((90, 50, 20), [(gx + 30, gy - 8), (gx + 190, gy - 52), (gx + 194, gy - 40), (gx + 34, gy + 4)])
    s.rect(gx + 186, gy - 62, 22, 26, (90, 50, 20))
    # A drum.
    s.ellipse((200, 60, 60), x0 + 300, y0 + 230, 70, 80)
    s.ellipse((240, 230, 210), x0 + 300, y0 + 222, 70, 24)
    s.label("Violão", gx - 30, y0 + 306, 10)
    return s


@scene(20)
def literature(t, sub):
    s = Scene(20, t, ["Boa leitura!", "Poetas e romancistas do Brasil e de Portugal."], (120, 72, 40))
    x0, y0 = CARD[0], CARD[1]
    # An open book.
    cx, top = x0 + 196, y0 + 90
    s.poly((60, 30, 20), [(cx - 170, top + 10), (cx + 170, top + 10), (cx + 176, top + 206), (cx - 176, top + 206)])
    s.poly((252, 246, 228), [(cx - 162, top), (cx - 4, top + 16), (cx - 4, top + 196), (cx - 164, top + 186)])
    s.poly((252, 246, 228), [(cx + 162, top), (cx + 4, top + 16), (cx + 4, top + 196), (cx + 164, top + 186)])
    for i in range(9):
        s.rect(cx - 146, top + 30 + 16 * i, 126, 2, (150, 140, 120))
        s.rect(cx + 20, top + 30 + 16 * i, 126, 2, (150, 140, 120))
    # A quill.
    s.poly(SNOW, [(x0 + 300, y0 + 20), (x0 + 350, y0 + 30), (x0 + 266, y0 + 116), (x0 + 258, y0 + 112)])
    s.segment(BLACK, (x0 + 258, y0 + 112), (x0 + 250, y0 + 126), 2)
    s.label("Livros", x0 + 90, y0 + 40, 11)
    return s


@scene(21)
def painting(t, sub):
    s = Scene(21, t, ["Arte em cores.", "Cores, formas e os pintores que fizeram escola."], (236, 226, 208))
    x0, y0 = CARD[0], CARD[1]
    # The easel with a landscape on its canvas.
    s.segment(TRUNK, (x0 + 130, y0 + 30), (x0 + 70, y0 + 320), 6)
    s.segment(TRUNK, (x0 + 130, y0 + 30), (x0 + 190, y0 + 320), 6)
    s.segment(TRUNK, (x0 + 130, y0 + 30), (x0 + 130, y0 + 320), 5)
    s.frame(x0 + 40, y0 + 60, 180, 140, TRUNK, SKY, 5)
    s.rect(x0 + 45, y0 + 150, 170, 45, GRASS)
    s.circle(SUN, x0 + 180, y0 + 96, 16)
    s.poly(LEAF, [(x0 + 60, y0 + 150), (x0 + 110, y0 + 106), (x0 + 160, y0 + 150)])
    s.rect(x0 + 60, y0 + 200, 140, 8, TRUNK)
    # The palette with its paints.
    px, py = x0 + 300, y0 + 220
    s.ellipse((210, 170, 110), px - 70, py - 48, 140, 96)
    s.circle((236, 226, 208), px + 34, py + 20, 12)
    for dx, dy, c in ((-40, -18, RED), (-10, -30, GOLD), (22, -22, BLUE), (-44, 14, LEAF), (-12, 22, SNOW)):
        s.circle(c, px + dx, py + dy, 10)
    s.label("Paleta", px, y0 + 290, 10)
    return s


@scene(22)
def sports(t, sub):
    s = Scene(22, t, ["Em forma!", "Futebol, vôlei, atletismo: os jogos e as Olimpíadas."], (72, 150, 72))
    x0, y0 = CARD[0], CARD[1]
    # The pitch from above.
    line = SNOW
    s.frame(x0 + 30, y0 + 30, 332, 230, line, (72, 150, 72), 3)
    s.rect(x0 + 195, y0 + 30, 3, 230, line)
    s.circle(line, x0 + 196, y0 + 145, 40)
    s.circle((72, 150, 72), x0 + 196, y0 + 145, 37)
    s.frame(x0 + 30, y0 + 95, 50, 100, line, (72, 150, 72), 3)
    s.frame(x0 + 312, y0 + 95, 50, 100, line, (72, 150, 72), 3)
    s.rect(x0 + 20, y0 + 125, 12, 40, SNOW)
    s.rect(x0 + 360, y0 + 125, 12, 40, SNOW)
    # The ball.
    bx, by = x0 + 250, y0 + 190
    s.circle(SNOW, bx, by, 14)
    for a in range(0, 360, 72):
        s.circle(BLACK, bx + 8 * math.cos(math.radians(a)), by + 8 * math.sin(math.radians(a)), 3)
    s.circle(BLACK, bx, by, 4)
    s.label("Campo de futebol", x0 + 196, y0 + 290, 10)
    return s


@scene(23)
def languages(t, sub):
    s = Scene(23, t, ["Como se diz?", "Milhares de línguas são faladas no mundo; o português é uma das maiores."], SKY)
    x0, y0 = CARD[0], CARD[1]
    gx, gy, r = x0 + 196, y0 + 170, 90
    s.circle(SEA, gx, gy, r)
    # The Atlantic's shores in the square the globe holds, under its meridians and parallels.
    side = r * 1.4
    project = atlas.Projection(-90.0, -50.0, 40.0, 60.0, gx - side / 2, gy - side / 2, side, side)
    for code in SHAPES:
        s.shapes += atlas.land(SHAPES[code], project, GRASS, 1.0, 4.0, wrap=False, window=(-90, -50, 40, 60))
    for k in (0.35, 0.7):
        s.arc((150, 196, 240), gx, gy, r * k, r, 0, 360, 1, steps=48)
        s.arc((150, 196, 240), gx, gy, r, r * k, 0, 360, 1, steps=48)
    s.segment((150, 196, 240), (gx, gy - r), (gx, gy + r), 1)
    s.segment((150, 196, 240), (gx - r, gy), (gx + r, gy), 1)
    words = [("Olá!", 60, 50), ("Hello!", 300, 44), ("¡Hola!", 40, 250), ("Bonjour!", 300, 250), ("Ciao!", 196, 20),
             ("Hallo!", 196, 290)]
    for word, bx, by in words:
        x, y, w, h = s.tag(word, x0 + bx, y0 + by, 12, INK, PANEL, INK, True, True)
    return s


@scene(24)
def flags(t, sub):
    s = Scene(24, t, ["Cada país, uma bandeira.", "Cores, estrelas e escudos: cada país conta sua história na bandeira."], SKY)
    ground_strip(s, GRASS, 290)
    x0, y0 = CARD[0], CARD[1]
    for i, stripes in enumerate(([(0, 60, 160), WHITE, (220, 30, 40)], None, [(0, 140, 70), WHITE, (210, 40, 50)])):
        px = x0 + 40 + 120 * i
        s.rect(px, y0 + 60, 5, 230, (90, 90, 96))
        s.circle(GOLD, px + 2, y0 + 58, 5)
        if stripes:
            for j, c in enumerate(stripes):
                s.rect(px + 5 + 30 * j, y0 + 70, 30, 64, c)
        else:
            s.rect(px + 5, y0 + 70, 90, 64, SNOW)
            s.circle((200, 20, 40), px + 50, y0 + 102, 20)
    s.label("França", x0 + 90, y0 + 146, 10)
    s.label("Japão", x0 + 210, y0 + 146, 10)
    s.label("Itália", x0 + 330, y0 + 146, 10)
    return s


@scene(25)
def continents(t, sub):
    s = Scene(25, t, ["Volta ao mundo.", "Seis continentes habitados e cerca de duzentos países."], (168, 208, 236))
    x0, y0 = CARD[0], CARD[1]
    project = atlas.Projection(-170.0, -58.0, 180.0, 80.0, x0 + 8, y0 + 30, CARD[2] - 16, CARD[3] - 60)
    colours = [(atlas.AFRICA, (232, 176, 80)), (atlas.EUROPE, (200, 120, 200)), (atlas.ASIA, (228, 220, 120)),
               (atlas.NORTH_AMERICA + " " + atlas.CENTRAL_AMERICA, (120, 184, 96)),
               (atlas.SOUTH_AMERICA, (96, 160, 96)), (atlas.OCEANIA, (236, 140, 100))]
    coloured = set()
    for members, colour in colours:
        for code in members.split():
            coloured.add(code)
            s.shapes += atlas.land(SHAPES.get(code, []), project, colour, 0.6, 1.0, wrap=False,
                                   window=(-170, -58, 180, 80))
    for code in SHAPES:
        if code not in coloured:
            s.shapes += atlas.land(SHAPES[code], project, (220, 216, 200), 0.6, 1.0, wrap=False,
                                   window=(-170, -58, 180, 80))
    for name, lon, lat in (("América", -100, 45), ("África", 20, 5), ("Europa", 15, 62), ("Ásia", 95, 55),
                           ("Oceania", 134, -24), ("América", -58, -12)):
        x, y = project(lon, lat)
        s.label(name, x, y - 8, 10)
    return s


@scene(26)
def mathematics(t, sub):
    s = Scene(26, t, ["Faça as contas!", "Números, contas e figuras: a língua das ciências."], (40, 88, 64))
    x0, y0 = CARD[0], CARD[1]
    chalk = (240, 244, 236)
    s.frame(x0 + 14, y0 + 14, CARD[2] - 28, CARD[3] - 50, TRUNK, (40, 88, 64), 8)
    s.text("2 + 2 = 4", x0 + 40, y0 + 40, 16, chalk, True, (40, 88, 64))
    s.text("a² + b² = c²", x0 + 210, y0 + 40, 16, chalk, True, (40, 88, 64))
    # A triangle, a hexagon and a circle, in chalk.
    s.path(chalk, [(x0 + 50, y0 + 240), (x0 + 150, y0 + 240), (x0 + 50, y0 + 130), (x0 + 50, y0 + 240)], 3)
    hx, hy = x0 + 220, y0 + 186
    s.path(chalk, [(hx + 44 * math.cos(math.radians(a)), hy + 44 * math.sin(math.radians(a))) for a in range(0, 361, 60)], 3)
    s.arc(chalk, x0 + 320, y0 + 186, 40, 40, 0, 360, 3, steps=36)
    s.segment(chalk, (x0 + 320, y0 + 186), (x0 + 360, y0 + 186), 2)
    s.rect(x0 + 60, y0 + 318, 60, 8, (250, 250, 250))
    s.label("Triângulo", x0 + 100, y0 + 254, 10)
    s.label("Círculo", x0 + 320, y0 + 234, 10)
    return s


@scene(27)
def environment(t, sub):
    s = Scene(27, t, ["Nosso planeta.", "Florestas, rios e ar limpo: cuidar da Terra é cuidar de nós."], SKY)
    ground_strip(s, GRASS, 200)
    x0, y0 = CARD[0], CARD[1]
    sun(s, x0 + 60, y0 + 56, 22)
    s.poly(SEA, [(x0 + 200, y0 + 200), (x0 + 240, y0 + 200), (x0 + 300, y0 + 338), (x0 + 170, y0 + 338)])
    for i, (x, h) in enumerate(((40, 90), (90, 120), (140, 80), (300, 110), (350, 90), (330, 130))):
        tree(s, x0 + x, y0 + 220 + (i % 2) * 30, h, LEAF if i % 2 else DARK_LEAF)
    for bx, by in ((x0 + 180, y0 + 60), (x0 + 214, y0 + 80), (x0 + 250, y0 + 52)):
        s.path(INK, [(bx - 10, by), (bx, by + 6), (bx + 10, by)], 2)
    s.label("Mata preservada", x0 + 110, y0 + 300, 10)
    return s


@scene(28)
def final_question(t, sub):
    s = Scene(28, t, [sub, "Escolha a resposta. Quer ajuda? Clique em Dica."], SEA)
    x0, y0 = CARD[0], CARD[1]
    project = atlas.Projection(-82.0, -56.0, -34.0, 13.0, x0 + 60, y0 + 16, 270, CARD[3] - 70, -20.0)
    # The continent in one colour, without its borders: the answer is the player's.
    codes = atlas.SOUTH_AMERICA.split() + ["GF", "FK"]
    map_rings(s, codes, project, (236, 220, 150), 0.15, 0.2)
    s.circle(ACCENT, x0 + 320, y0 + 270, 40)
    question_mark(s, WHITE, x0 + 320, y0 + 268, 64)
    return s


@scene(29)
def end(t, sub):
    s = Scene(29, t, [sub, "Clique em Final para voltar ao menu principal, ou jogue de novo!"], (40, 60, 120))
    x0, y0 = CARD[0], CARD[1]
    trophy(s, x0 + 196, y0 + 290, 1.0)
    colours = [RED, GOLD, (80, 200, 120), (120, 180, 255), (240, 120, 200)]
    for i in range(60):
        cx, cy = x0 + 16 + (i * 137) % 356, y0 + 12 + (i * 89) % 250
        # Around the cup, not over it.
        if x0 + 120 < cx + 8 and cx < x0 + 272 and cy + 5 > y0 + 70:
            continue
        s.rect(cx, cy, 8, 5, colours[i % len(colours)])
    s.label("Parabéns pela viagem!", x0 + 196, y0 + 310, 11)
    return s


def trophy(s, cx, base, k):
    """A gold cup standing on (cx, base), `k` its scale."""
    s.rect(cx - 50 * k, base - 24 * k, 100 * k, 24 * k, (90, 60, 36))
    s.rect(cx - 30 * k, base - 44 * k, 60 * k, 20 * k, GOLD)
    s.rect(cx - 8 * k, base - 90 * k, 16 * k, 46 * k, GOLD)
    s.arc(GOLD, cx - 60 * k, base - 170 * k, 24 * k, 30 * k, 90, 270, 8 * k, steps=12)
    s.arc(GOLD, cx + 60 * k, base - 170 * k, 24 * k, 30 * k, -90, 90, 8 * k, steps=12)
    s.poly(GOLD, [(cx - 64 * k, base - 210 * k), (cx + 64 * k, base - 210 * k), (cx + 50 * k, base - 130 * k),
                  (cx + 18 * k, base - 90 * k), (cx - 18 * k, base - 90 * k), (cx - 50 * k, base - 130 * k)])
    star(s, (255, 244, 180), cx, base - 160 * k, 24 * k)


# ---- Output ---------------------------------------------------------------------------------------

def read_titles(path):
    """The scenes' titles and subtitles in the quiz's content: number -> (title, subtitle)."""
    source = open(path, encoding="utf-8").read()
    titles = {}
    for m in re.finditer(r'\(table \("Tela" (\d+)\) \("Titulo" "([^"]*)"\)(?: \("Subtitulo" "([^"]*)"\))?', source):
        titles[int(m.group(1))] = (m.group(2), m.group(3) or "")
    return titles


def button_spots(content, number):
    """The hot spots of a scene's buttons: (x, y, w, h) each."""
    path = "%s/screens/Jogo%02d.frm" % (content, number)
    return [tuple(int(v) for v in m.groups()) for m in
            re.finditer(r'\("Hot Spot" \(rect (\d+) (\d+) (\d+) (\d+)\)\)', open(path, encoding="utf-8").read())]


def main(content, check_only=False):
    global CONTENT
    CONTENT = content
    SHAPES.update(atlas.read_shapes(content + "/maps/formas.tbl"))
    titles = read_titles(content + "/jogo/jogo.tbl")
    problems = []
    if sorted(titles) != list(range(30)) or sorted(SCENES) != list(range(30)):
        problems.append("jogo.tbl and this tool must both have the scenes 0 to 29")
    scenes = []
    for number in sorted(SCENES):
        title, subtitle = titles.get(number, ("", ""))
        s = SCENES[number](title, subtitle)
        problems += s.check()
        # The buttons are drawn over the picture: no text of it may lie under one.
        for bx, by, bw, bh in button_spots(content, number):
            for t, (x, y, w, h), *_ in s.placed:
                if x < bx + bw and bx < x + w and y < by + bh and by < y + h:
                    problems.append('%s: "%s" lies under a button' % (s.name, t))
        scenes.append(s)
    if problems:
        sys.exit("\n".join(problems))
    text = ("; The quiz game's 30 scenes (JogoForm's backgrounds). Written by tools/quiz-scenes.py; do not\n"
            "; edit.\n(table\n" + "".join(s.picture() for s in scenes) + ")\n")
    if check_only:
        info.check_committed(content + "/pictures-jogo.tbl", text)
        return
    with open(content + "/pictures-jogo.tbl", "w", encoding="utf-8") as f:
        f.write(text)


CONTENT = ""

if __name__ == "__main__":
    info.run(main)
