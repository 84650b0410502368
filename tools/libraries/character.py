"""The library of the club's character: the three body poses with their slots, every avatar
part and piece of clothing in the classes the character view asks for, their thumbnails,
the prize shoes' gift pictures and the avatar creation window.

The aliases come from the content rows of the database (data/*.sql), so the art list
cannot drift from the data. Colour layers (`cor1`, `cor2`) are drawn in light neutral tones:
the code tints them, which replaces their colour and keeps their opacity; shading, outlines
and patterns lie in untinted layers above them, in translucent black or white, so they
darken or lighten whatever colour the child picks.

Coordinates: a pose stands with its feet on y = 0, centred on x = 0. The head, hair and
accessories share one placement in every pose (head centre at HEAD), the torso another
(neck base at NECK); limbs and sleeves are placed from the pose's joint angles.
"""

import math
import pathlib
import sqlite3

from libgen import (child, circle, clip, ellipse, fill, linear, path, polygon, radial, rect,
                    round_rect, shape, sprite, star_points, stop, text)
from palette import (EYE, INK, LILAC, LILAC_DARK, MINT, MINT_DARK, ORANGE, ORANGE_DARK, PINK,
                     PINK_DARK, PINK_PALE, SKY, SKY_DARK, WHITE, YELLOW, YELLOW_DARK)

LIBRARY = "assets/character"
ROOT = pathlib.Path(__file__).resolve().parents[2]

W, H = 1088, 680

NEUTRAL = 0xF2EDE8          # colour layers: the tint replaces it
LINE = (2.4, 0x000000, 0.22)  # outlines over tinted layers: a little darker than the fill
THIN = (1.6, 0x000000, 0.2)
SHADE = fill(0x000000, 0.10)
GLOSS = fill(WHITE, 0.45)

POSES = ("pose1", "pose2", "pose3")
HEAD = (0, -232)   # head centre
NECK = (0, -160)   # base of the neck, origin of the torso and of the shirt body
SHOULDER_X, SHOULDER_Y = 29, -150
HIP_X, HIP_Y = 16, -90
ARM_UPPER, ARM_LOWER, THIGH, SHIN = 36, 32, 40, 40

# Joint angles in degrees (positive turns the lower end towards -x). "R" is the child's
# right side, drawn at x < 0: (upper, lower) for arms and legs.
POSE_ANGLES = {
    # standing, arms open: "ta-da!"
    "pose1": {"armR": (36, 24), "armL": (-36, -24), "legR": (4, 2), "legL": (-4, -2)},
    # waving with one hand up beside the head
    "pose2": {"armR": (100, 145), "armL": (-36, -22), "legR": (6, 3), "legL": (-3, -1)},
    # a happy hop, arms flung out, one foot kicked up
    "pose3": {"armR": (80, 100), "armL": (-80, -100), "legR": (6, 3), "legL": (-34, 18)},
}


def round2(v):
    return round(v, 2)


def tip(x, y, rotation, length):
    a = math.radians(rotation)
    return x - length * math.sin(a), y + length * math.cos(a)


def skeleton(pose):
    """Placements (x, y, rotation) of every limb of a pose, by instance name."""
    a = POSE_ANGLES[pose]
    out = {}
    for side, sx, arm_names, leg_names in (
            ("R", -1, ("bracoDireito", "anteBracoDireito", "maoDireita"),
             ("coxaDireita", "canelaDireita", "peDireito")),
            ("L", 1, ("bracoEsquerdo", "antebracoEsquerdo", "maoEsquerda"),
             ("coxaEsquerda", "canelaEsquerda", "peEsquerdo"))):
        up, low = a["arm" + side]
        s = (sx * SHOULDER_X, SHOULDER_Y)
        e = tip(s[0], s[1], up, ARM_UPPER)
        out[arm_names[0]] = (s[0], s[1], up)
        out[arm_names[1]] = (e[0], e[1], low)
        h = tip(e[0], e[1], low, ARM_LOWER)
        out[arm_names[2]] = (h[0], h[1], low)
        up, low = a["leg" + side]
        hip = (sx * HIP_X, HIP_Y)
        k = tip(hip[0], hip[1], up, THIGH)
        out[leg_names[0]] = (hip[0], hip[1], up)
        out[leg_names[1]] = (k[0], k[1], low)
        f = tip(k[0], k[1], low, SHIN)
        out[leg_names[2]] = (f[0], f[1], low * 0.5)
    return out


def placed(cls, name, at, **extra):
    x, y, r = at
    return child(cls, name, x=round2(x), y=round2(y), rotation=round2(r), **extra)


def tinted_layers(figures, name="cor1", line=LINE, neutral=NEUTRAL):
    """A colour layer and, above it, the same outline in translucent dark."""
    fills = [dict(f, fill=fill(neutral)) for f in figures]
    kids = [child(name=name, inline=shape(*fills))]
    if line:
        lines = [dict(f, stroke={"width": line[0], "color": "0x%06X" % line[1], "alpha": line[2]})
                 for f in figures]
        kids.append(child(name="linha", inline=shape(*lines), mouseEnabled=False))
    return kids


def bare(figures):
    """Figures without fill or stroke, to be coloured by tinted_layers."""
    return [dict(f) for f in figures]


def geo_ellipse(x, y, w, h):
    return {"ellipse": [round2(x), round2(y), round2(w), round2(h)]}


def geo_rrect(x, y, w, h, r):
    return {"roundRect": [round2(x), round2(y), round2(w), round2(h), round2(r)]}


def geo_circle(x, y, r):
    return {"circle": [round2(x), round2(y), round2(r)]}


def geo_path(d):
    return {"path": d}


def geo_poly(points):
    return {"polygon": [[round2(x), round2(y)] for x, y in points]}


# ---------------------------------------------------------------- the catalogue

def catalogue():
    """(avatar rows, item rows, prize shoes) from the database's own SQL."""
    db = sqlite3.connect(":memory:")
    for script in sorted((ROOT / "data").glob("*.sql")):
        db.executescript(script.read_text(encoding="utf-8"))
    avatars = db.execute("SELECT avatar_type, avatar_alias FROM avatar ORDER BY avatar_id").fetchall()
    items = db.execute("SELECT item_type, item_alias, item_palette FROM item ORDER BY item_id").fetchall()
    prizes = [r[0] for r in db.execute(
        "SELECT achievement_desc FROM achievements WHERE achievement_title = 'AchievementPoints' "
        "ORDER BY achievement_id")]
    db.close()
    return avatars, items, prizes


def family(alias, known, fallback):
    """The drawing of an alias: its own when known, else one chosen by its letter, so a
    row added later still gets a distinct picture."""
    if alias in known:
        return known[alias]
    keys = sorted(known)
    return known[keys[sum(map(ord, alias)) % len(keys)]] if keys else fallback


# ---------------------------------------------------------------- body

def body_classes():
    c = {}
    # Head: face and ears take the skin colour; cheeks, slots and eyebrows lie above.
    face = [geo_ellipse(-92, -8, 24, 32), geo_ellipse(68, -8, 24, 32), geo_ellipse(-80, -74, 160, 148)]
    brows = clip(children=[child(name="cor1", inline=shape(
        path("M -48 -34 Q -34 -44 -20 -36", None, (6, NEUTRAL)),
        path("M 20 -36 Q 34 -44 48 -34", None, (6, NEUTRAL))))])
    slot = sprite()
    # The outline goes round the face and only the outer rim of each ear.
    head_line = [ellipse(-80, -74, 160, 148, None, LINE),
                 path("M -79 -7 C -98 -9 -98 25 -79 23", None, LINE),
                 path("M 79 -7 C 98 -9 98 25 79 23", None, LINE),
                 path("M -84 2 Q -90 8 -84 16", None, (2.5, 0x000000, 0.12)),
                 path("M 84 2 Q 90 8 84 16", None, (2.5, 0x000000, 0.12))]
    c["CorpoCabeca"] = clip(children=[
        child(name="cor1", inline=shape(*[dict(f, fill=fill(NEUTRAL)) for f in face])),
        child(name="linha", inline=shape(*head_line), mouseEnabled=False),
        child(name="sombra", inline=shape(path("M -70 30 Q 0 90 70 30 Q 60 74 0 74 Q -60 74 -70 30 Z",
                                               fill(0x000000, 0.06))), mouseEnabled=False),
        child(name="bochechas", inline=shape(ellipse(-66, 26, 30, 18, fill(0xFF7FA0, 0.28)),
                                             ellipse(36, 26, 30, 18, fill(0xFF7FA0, 0.28)))),
        child(name="maquiagemDireita", inline=slot, x=-51, y=35),
        child(name="maquiagemEsquerda", inline=slot, x=51, y=35),
        child(name="eyes", inline=slot),
        child(name="delineador", inline=slot),
        child(name="sombrancelhas", inline=brows),
        child(name="nariz", inline=slot, y=30),
        child(name="boca", inline=slot, y=50),
    ])
    torso = [geo_rrect(-12, -22, 24, 30, 9),
             geo_path("M -24 0 C -33 0 -37 8 -36 18 L -34 72 Q -34 80 -26 80 L 26 80 Q 34 80 34 72 "
                      "L 36 18 C 37 8 33 0 24 0 Z")]
    c["CorpoDorso"] = clip(children=tinted_layers(torso))
    c["CorpoBraco"] = clip(children=tinted_layers([geo_rrect(-11, -8, 22, ARM_UPPER + 14, 11)]))
    c["CorpoAntebraco"] = clip(children=tinted_layers([geo_rrect(-10, -6, 20, ARM_LOWER + 10, 10)]))
    c["CorpoMao"] = clip(children=tinted_layers([geo_ellipse(-12, -4, 24, 24),
                                                 geo_ellipse(-15, -1, 9, 13)]))
    c["CorpoCoxa"] = clip(children=tinted_layers([geo_rrect(-13, -8, 26, THIGH + 14, 12)]))
    c["CorpoCanela"] = clip(children=tinted_layers([geo_rrect(-11, -6, 22, SHIN + 10, 10)]))
    c["CorpoPe"] = clip(children=tinted_layers([geo_ellipse(-19, -4, 30, 16)]))
    return c


def pose_clip(pose):
    sk = skeleton(pose)
    slot = sprite()
    kids = [child(name="shadow", inline=shape(ellipse(-64, -4, 128, 20, fill(0x000000, 0.14)),
                                              ellipse(-44, 0, 88, 10, fill(0x000000, 0.08)))),
            child(name="cabeloCostas", inline=slot, x=HEAD[0], y=HEAD[1])]
    for side in ("Direit", "Esquerd"):
        leg = ("coxa%sa" % side, "canela%sa" % side, "pe%so" % side)
        kids.append(placed("CorpoCoxa", leg[0], sk[leg[0]]))
        kids.append(placed("CorpoCanela", leg[1], sk[leg[1]]))
        x, y, r = sk[leg[2]]
        kids.append(child("CorpoPe", leg[2], x=round2(x), y=round2(y), rotation=round2(r),
                          scaleX=1 if side == "Direit" else -1))
    for names in (("bracoDireito", "anteBracoDireito", "maoDireita"),
                  ("bracoEsquerdo", "antebracoEsquerdo", "maoEsquerda")):
        kids.append(placed("CorpoBraco", names[0], sk[names[0]]))
        kids.append(placed("CorpoAntebraco", names[1], sk[names[1]]))
        x, y, r = sk[names[2]]
        kids.append(child("CorpoMao", names[2], x=round2(x), y=round2(y), rotation=round2(r),
                          scaleX=1 if "Direit" in names[2] else -1))
    kids.append(child("CorpoDorso", "dorso", x=NECK[0], y=NECK[1]))
    kids.append(child(name="pants", inline=slot))
    for name, foot in (("sapatoDireito", "peDireito"), ("sapatoEsquerdo", "peEsquerdo")):
        x, y, r = sk[foot]
        kids.append(child(name=name, inline=slot, x=round2(x), y=round2(y), rotation=round2(r)))
    kids.append(child(name="shirt", inline=slot))
    kids.append(child("CorpoCabeca", "cabeca", x=HEAD[0], y=HEAD[1]))
    kids.append(child(name="cabeloFrente", inline=slot, x=HEAD[0], y=HEAD[1]))
    kids.append(child(name="acessorio", inline=slot))
    return clip(1, actions=[stop(1)], children=kids)


# ---------------------------------------------------------------- hair (head coordinates)

def cap(fringe, top=-100, side=90, low=16):
    """The front hair over the top of the head, closed by its fringe (drawn right to left)."""
    return ("M %s %s C %s -50 -64 %s 0 %s C 64 %s %s -50 %s %s %s Z"
            % (-side, low, -side - 10, top, top, top, side + 10, side, low, fringe))


SIDE_LOCKS = "Q 82 78 74 70 L 70 -14 "
HAIR = {
    # long and straight with blunt bangs
    "A_penteado": {
        "back": [geo_path("M -96 -20 C -112 -112 112 -112 96 -20 L 106 104 Q 60 122 0 114 "
                          "Q -60 122 -106 104 Z")],
        "front": [geo_path(cap(SIDE_LOCKS + "Q 56 -26 40 -26 Q 28 -34 14 -26 Q 0 -34 -14 -26 "
                               "Q -28 -34 -40 -26 Q -56 -26 -70 -14 L -74 70 Q -82 78 -90 70",
                               low=70))],
        "strands": ["M -36 -84 Q -20 -60 -24 -34", "M 40 -84 Q 56 -60 52 -30"]},
    # a chin-length bob with a side-swept fringe
    "B_penteado": {
        "back": [geo_path("M -100 -10 C -110 -112 110 -112 100 -10 L 102 48 Q 92 64 72 60 L -72 60 "
                          "Q -92 64 -102 48 Z")],
        "front": [geo_path(cap("Q 88 50 80 42 L 74 -6 Q 36 -10 8 -44 Q -20 -14 -70 -14 L -78 42 "
                               "Q -86 50 -94 40", side=94, low=40))],
        "strands": ["M 10 -92 Q 30 -64 60 -30", "M -50 -80 Q -60 -50 -70 -20"]},
    # two round puffs with hair ties
    "C_penteado": {
        "back": [geo_circle(-104, -28, 40), geo_circle(104, -28, 40), geo_ellipse(-92, -102, 184, 150)],
        "front": [geo_path(cap("Q 80 -20 60 -40 Q 30 -50 4 -72 L -4 -72 Q -30 -50 -60 -40 Q -80 -20 -88 20",
                               low=20))],
        "strands": ["M -20 -92 Q -40 -74 -56 -48", "M 20 -92 Q 40 -74 56 -48"],
        "ties": [(-86, -34), (86, -34)]},
    # a high ponytail that swings to one side
    "D_penteado": {
        "back": [geo_path("M 30 -96 C 116 -132 160 -40 128 44 C 118 74 98 64 104 32 C 114 -20 92 -58 40 -70 Z"),
                 geo_ellipse(-92, -102, 184, 150)],
        "front": [geo_path(cap("Q 82 -30 60 -46 Q 20 -58 -30 -42 Q -50 -32 -60 -10 Q -76 0 -88 16"))],
        "strands": ["M -40 -88 Q -10 -80 30 -60", "M 60 -80 Q 80 -50 84 -10"],
        "ties": [(52, -86)]},
    # a big cloud of curls
    "E_penteado": {
        "back": [geo_circle(round2(100 * math.cos(math.radians(a))), round2(-20 + 92 * math.sin(math.radians(a))), 36)
                 for a in range(-200, 30, 23)] + [geo_ellipse(-100, -110, 200, 170)],
        "front": [geo_path(cap("Q 80 -20 70 -40 Q 56 -30 46 -46 Q 30 -34 16 -50 Q 0 -36 -16 -50 "
                               "Q -30 -34 -46 -46 Q -56 -30 -70 -40 Q -80 -20 -88 16"))]
                 + [geo_circle(x, y, 16) for x, y in ((-64, -44), (-34, -56), (0, -60), (34, -56), (64, -44))],
        "strands": ["M -50 -90 Q -40 -80 -50 -70", "M 20 -96 Q 30 -86 22 -76", "M 60 -80 Q 70 -70 62 -60"],
        # little spirals that make the cloud read as curls
        "back_marks": ["M %s %s q 10 -10 16 2 q 2 10 -8 10" % (round2(100 * math.cos(math.radians(a))) - 8,
                                                             round2(-20 + 92 * math.sin(math.radians(a))))
                       for a in range(-200, 30, 23)],
        "marks": ["M %s %s q 7 -7 12 1 q 1 7 -6 7" % (x - 6, y) for x, y in ((-64, -44), (-34, -56), (0, -60),
                                                                           (34, -56), (64, -44), (-40, -84), (30, -88))]},
    # two long braids with bows
    "F_penteado": {
        "back": [geo_ellipse(-92, -102, 184, 150)]
                + [geo_ellipse(sx * 82 - 16 + sx * k * 1.5, 10 + k * 24, 32, 30) for sx in (-1, 1) for k in range(5)],
        "front": [geo_path(cap("Q 84 -16 62 -38 Q 30 -46 4 -74 L -4 -74 Q -30 -46 -62 -38 Q -84 -16 -88 16"))],
        "strands": ["M -14 -90 Q -40 -70 -64 -40", "M 14 -90 Q 40 -70 64 -40"],
        "ties": [(-88, 136), (94, 136)]},
    # a round bun on top
    "G_penteado": {
        "back": [geo_ellipse(-90, -100, 180, 146)],
        "front": [geo_circle(0, -118, 34),
                  geo_path(cap("Q 84 -30 60 -52 Q 0 -70 -60 -52 Q -84 -30 -86 10", low=10, top=-98, side=86))],
        "strands": ["M -16 -136 Q 0 -128 14 -138", "M -40 -88 Q -20 -78 0 -76"],
        "ties": [(0, -88)]},
    # short and spiky
    "H_penteado": {
        "back": [geo_ellipse(-92, -98, 184, 130)],
        "front": [geo_path(cap("L 78 -20 L 66 -12 L 56 -42 L 38 -26 L 26 -50 L 8 -30 L -8 -52 L -22 -30 "
                               "L -40 -48 L -50 -22 L -66 -36 L -74 -8", top=-104, low=10)),
                  geo_path("M -14 -100 L 2 -128 L 16 -98 Z")],
        "strands": ["M -30 -94 L -20 -70", "M 30 -94 L 24 -68"]},
    # long and wavy with a side parting
    "I_penteado": {
        "back": [geo_path("M -98 -20 C -112 -112 112 -112 98 -20 C 112 20 92 40 108 70 C 122 100 96 122 110 144 "
                          "Q 60 156 0 148 Q -60 156 -110 144 C -96 122 -122 100 -108 70 C -92 40 -112 20 -98 -20 Z")],
        "front": [geo_path(cap("Q 84 70 76 60 C 74 20 72 -10 60 -30 C 30 -10 -20 -30 -44 -58 C -58 -30 -70 0 -76 60 "
                               "Q -84 70 -92 60", side=92, low=60))],
        "strands": ["M -44 -86 Q -60 -50 -80 40", "M 60 -80 Q 80 -40 84 40"]},
    # two space buns on top
    "J_penteado": {
        "back": [geo_ellipse(-92, -100, 184, 150), geo_ellipse(-96, 0, 40, 60), geo_ellipse(56, 0, 40, 60)],
        "front": [geo_circle(-60, -96, 30), geo_circle(60, -96, 30),
                  geo_path(cap("Q 80 -18 62 -30 Q 44 -22 30 -34 Q 14 -26 0 -36 Q -14 -26 -30 -34 "
                               "Q -44 -22 -62 -30 Q -80 -18 -88 14", low=14))],
        "strands": ["M -70 -110 Q -56 -100 -50 -84", "M 70 -110 Q 56 -100 50 -84"]},
}


def hair_classes(alias):
    h = family(alias, HAIR, HAIR["A_penteado"])
    c = {}
    base = "Arte" + alias
    c[base + "_atras_cor1"] = shape(*[dict(f, fill=fill(NEUTRAL)) for f in h["back"]])
    # Hair outlines lie beneath the hair, twice as wide: only the rim round the whole
    # shape shows, without seams where curls, buns and locks overlap.
    c[base + "_atras_linha"] = shape(*[dict(f, stroke={"width": LINE[0] * 2, "color": "0x000000", "alpha": 0.2})
                                      for f in h["back"]])
    c[base + "_frente_cor1"] = shape(*[dict(f, fill=fill(NEUTRAL)) for f in h["front"]])
    c[base + "_frente_linha"] = shape(*[dict(f, stroke={"width": LINE[0] * 2, "color": "0x000000", "alpha": 0.22})
                                       for f in h["front"]])
    c[base + "_frente_cor2"] = shape(*[path(d, None, (6, 0xFFFFFF)) for d in h["strands"]])
    extras = [path("M -54 -78 Q -16 -98 26 -90", None, (7, WHITE, 0.38))]
    back_ties = []
    for x, y in h.get("ties", ()):
        # ties low on long hair hang behind the body with the hair they hold
        tie = [circle(x, y, 10, fill(PINK), (2.5, PINK_DARK)), circle(x - 3, y - 3, 3.5, fill(WHITE, 0.6))]
        if y > 40:
            back_ties += tie
        else:
            extras += tie
    curl = (3, 0x000000, 0.16)
    extras = [path(d, None, curl) for d in h.get("marks", ())] + extras
    back_ties = [path(d, None, curl) for d in h.get("back_marks", ())] + back_ties
    c[base + "_frente_brilho"] = shape(*extras)
    c[base + "_atras_brilho"] = shape(*(back_ties or [circle(0, 0, 0.1, fill(WHITE, 0))]))
    for pose in POSES:
        c["%s_%s_atras" % (alias, pose)] = clip(children=[
            child(base + "_atras_linha", "linha"), child(base + "_atras_cor1", "cor1"),
            child(base + "_atras_brilho", "brilho")])
        c["%s_%s_frente" % (alias, pose)] = clip(children=[
            child(base + "_frente_linha", "linha"), child(base + "_frente_cor1", "cor1"),
            child(base + "_frente_cor2", "cor2"), child(base + "_frente_brilho", "brilho")])
    return c


# ---------------------------------------------------------------- face (head coordinates)

EYE_X, EYE_Y = 34, 8
EYES = {
    "A_olho": {"w": 34, "h": 40, "iris": (26, 28), "pupil": 7, "shine": 6},   # round
    "B_olho": {"w": 40, "h": 32, "iris": (24, 24), "pupil": 6.5, "shine": 5},  # wide and gentle
    "C_olho": {"w": 34, "h": 48, "iris": (28, 36), "pupil": 8, "shine": 7.5},  # big and sparkly
}
INK_EYE = EYE


def eye_classes(alias):
    e = family(alias, EYES, EYES["A_olho"])
    w, h = e["w"], e["h"]
    iw, ih = e["iris"]
    base = "Arte" + alias
    c = {}
    c[base + "_branco"] = shape(ellipse(-w / 2, -h / 2, w, h, fill(WHITE), (2, 0x000000, 0.18)))
    c[base + "_iris"] = shape(ellipse(-iw / 2, -ih / 2 + 3, iw, ih, fill(NEUTRAL)))
    s = e["shine"]
    c[base + "_pupila"] = shape(
        ellipse(-iw / 2, -ih / 2 + 3, iw, ih, None, (2, 0x000000, 0.3)),
        ellipse(-iw / 2 + 3, ih / 2 - 5, iw - 6, 6, fill(WHITE, 0.25)),
        circle(0, 4, e["pupil"], fill(INK_EYE)),
        circle(-iw * 0.2, -ih * 0.12, s, fill(WHITE)),
        circle(iw * 0.22, ih * 0.22, s * 0.45, fill(WHITE, 0.9)),
        path("M %s %s Q 0 %s %s %s" % (-w / 2 - 1, -h * 0.05, -h / 2 - 5, w / 2 + 1, -h * 0.05),
             None, (4, INK_EYE)))
    # The lid covers the eye down to its dark upper line: skin-coloured it shapes the eye,
    # tinted with eye shadow it shows the colour right above the lashes.
    lid_y = round2(-h * 0.05)
    c[base + "_palpebra"] = shape(path(
        "M %s %s Q 0 %s %s %s Q 0 %s %s %s Z" % (-w / 2 - 4, lid_y, round2(-h / 2 - 30), w / 2 + 4, lid_y,
                                               round2(-h / 2 - 5), -w / 2 - 4, lid_y), fill(NEUTRAL)))
    # Lashes at the outer corner (x < 0), one frame per size.
    frames = []
    for size, count, length in ((1, 2, 7), (2, 3, 10), (3, 4, 14)):
        lashes = []
        for k in range(count):
            a = math.radians(200 + k * 22)
            x0, y0 = (w / 2) * math.cos(a), (h / 2) * math.sin(a) * 0.9
            x1, y1 = x0 + length * math.cos(a - 0.2), y0 + length * math.sin(a - 0.2)
            lashes.append(path("M %s %s Q %s %s %s %s" % (round2(x0), round2(y0), round2((x0 + x1) / 2 - 2),
                                                         round2((y0 + y1) / 2), round2(x1), round2(y1)),
                               None, (2.6 + size * 0.4, INK_EYE)))
        frames.append(child(inline=shape(*lashes), frames=[size, size]))
    c[base + "_cilios"] = clip(3, actions=[stop(1)], children=frames)
    glitter_y = -h / 2 - 7

    def one_eye(lash_name):
        return clip(children=[
            child(base + "_branco", "branco"),
            child(base + "_iris", "cor1"),
            child(base + "_palpebra", "cor2"),
            child(base + "_pupila", "pupila", mouseEnabled=False),
            child(name="glitter", inline=sprite(), y=round2(glitter_y)),
            child(name=lash_name, inline=sprite(children=[child(base + "_cilios")])),
        ])

    c[alias + "s"] = clip(children=[
        child(name="olhoDireito", inline=one_eye("ciliosDireito"), x=-EYE_X, y=EYE_Y),
        child(name="olhoEsquerdo", inline=one_eye("ciliosEsquerdo"), x=EYE_X, y=EYE_Y, scaleX=-1)])
    c[alias + "_delineador1"] = clip(children=[child(name="vazio", inline=sprite())])
    wings = []
    for sx in (-1, 1):
        cx = sx * EYE_X
        wings.append(path("M %s %s Q %s %s %s %s L %s %s" % (
            round2(cx - sx * (w / 2 + 2)), round2(EYE_Y - h * 0.05), round2(cx), round2(EYE_Y - h / 2 - 6),
            round2(cx + sx * (w / 2 + 2)), round2(EYE_Y - h * 0.1),
            round2(cx + sx * (w / 2 + 12)), round2(EYE_Y - h * 0.3)), None, (4.5, 0x140A0C)))
    c[alias + "_delineador2"] = clip(children=[child(name="traco", inline=shape(*wings))])
    return c


NOSES = {
    "A_nariz": [ellipse(-7, -5, 14, 9, fill(0x000000, 0.14)), circle(-2, -3, 2, fill(WHITE, 0.5))],
    "B_nariz": [path("M -8 0 Q 0 9 8 0", None, (3.2, 0x000000, 0.25)), circle(-4, -4, 1.8, fill(WHITE, 0.5))],
    "C_nariz": [path("M 2 -14 Q 10 2 1 6 Q -5 7 -7 2", None, (3, 0x000000, 0.24))],
    "D_nariz": [ellipse(-6, -4, 12, 8, fill(0x000000, 0.16))]
               # freckles on the cheeks, below the eyes
               + [circle(sx * (30 + dx), 6 + dy, 2.2, fill(0x9A4E2E, 0.4))
                  for sx in (-1, 1) for dx, dy in ((0, 0), (7, 3), (-3, 5), (8, -2))],
    "E_nariz": [ellipse(-11, -6, 22, 12, fill(0x000000, 0.1)), circle(-5, 0, 2.4, fill(0x000000, 0.2)),
                circle(5, 0, 2.4, fill(0x000000, 0.2)), circle(0, -4, 2.2, fill(WHITE, 0.45))],
}

MOUTH_IN, TONGUE = 0x8E2F45, 0xFF7E9A
MOUTHS = {
    # a closed smile
    "A_boca": {"under": [], "lips": [path("M -17 -3 Q 0 16 17 -3 Q 0 5 -17 -3 Z", fill(NEUTRAL))],
               "line": [path("M -17 -3 Q 0 8 17 -3", None, (2, 0x6E2233, 0.6))]},
    # an open laugh with a tongue
    "B_boca": {"under": [path("M -17 -4 Q 0 24 17 -4 Q 0 0 -17 -4 Z", fill(MOUTH_IN)),
                         ellipse(-8, 6, 16, 9, fill(TONGUE))],
               "lips": [path("M -17 -4 Q 0 24 17 -4 Q 0 0 -17 -4 Z", None, (4, NEUTRAL))], "line": []},
    # a big grin with teeth
    "C_boca": {"under": [path("M -21 -5 Q 0 24 21 -5 Z", fill(MOUTH_IN)),
                         path("M -18 -4 L 18 -4 Q 16 2 0 2 Q -16 2 -18 -4 Z", fill(WHITE)),
                         ellipse(-7, 9, 14, 6, fill(TONGUE))],
               "lips": [path("M -21 -5 Q 0 24 21 -5 Z", None, (3.5, NEUTRAL))], "line": []},
    # a small surprised "o"
    "D_boca": {"under": [ellipse(-7, -6, 14, 15, fill(MOUTH_IN)), ellipse(-4, 2, 8, 5, fill(TONGUE))],
               "lips": [ellipse(-7, -6, 14, 15, None, (4, NEUTRAL))], "line": []},
    # a cat smile
    "E_boca": {"under": [path("M -5 2 Q 0 10 5 2 Z", fill(TONGUE))],
               "lips": [path("M -15 -3 Q -8 7 0 0 Q 8 7 15 -3", None, (4, NEUTRAL))],
               "line": [path("M -15 -3 Q -8 7 0 0 Q 8 7 15 -3", None, (1.5, 0x6E2233, 0.5))]},
}


def nose_classes(alias):
    return {alias: clip(children=[child(name="arte", inline=shape(*family(alias, NOSES, NOSES["A_nariz"])))])}


def mouth_classes(alias):
    m = family(alias, MOUTHS, MOUTHS["A_boca"])
    kids = []
    if m["under"]:
        kids.append(child(name="dentro", inline=shape(*m["under"])))
    kids.append(child(name="cor1", inline=shape(*m["lips"])))
    if m["line"]:
        kids.append(child(name="linha", inline=shape(*m["line"])))
    return {alias: clip(children=kids)}


def makeup_classes():
    blush = clip(children=[child(name="arte", inline=shape(
        ellipse(-20, -12, 40, 24, radial([(0, NEUTRAL, 0.75), (255, NEUTRAL, 0)], (-20, -20, 40, 40))),
        ellipse(-13, -7, 26, 14, fill(NEUTRAL, 0.35))))])
    sparkles = []
    for x, y, r, c in ((-10, 0, 5, WHITE), (2, -4, 3.5, YELLOW), (12, 1, 4.5, WHITE), (-2, 3, 2.2, PINK_PALE),
                       (7, -7, 2, WHITE)):
        sparkles.append(polygon(star_points(x, y, r, r * 0.35, 4), fill(c, 0.95)))
    glitter = clip(children=[child(name="brilho", inline=shape(*sparkles))])
    return {"blushAvatar": blush, "GlitterTexture": glitter}


# ---------------------------------------------------------------- clothes

def neckline(depth=8):
    return "M -14 -2 Q 0 %s 14 -2 " % depth


TEE = neckline() + ("L 26 -4 C 36 -4 40 6 40 16 L 39 78 Q 39 86 31 86 L -31 86 Q -39 86 -39 78 "
                    "L -40 16 C -40 6 -36 -4 -26 -4 Z")
RUFFLE_HEM = (neckline() + "L 26 -4 C 36 -4 40 6 40 16 L 40 78 " +
              " ".join("Q %s 94 %s 82" % (40 - 10 * k - 5, 40 - 10 * (k + 1)) for k in range(8)) +
              " L -40 16 C -40 6 -36 -4 -26 -4 Z")
HOODIE = neckline(10) + ("L 28 -4 C 40 -4 44 6 44 18 L 42 84 Q 42 92 32 92 L -32 92 Q -42 92 -42 84 "
                         "L -44 18 C -44 6 -40 -4 -28 -4 Z")


def bodice(skirt):
    return (neckline() + "L 26 -4 C 36 -4 40 6 40 16 L 38 56 " + skirt +
            " L -38 56 L -40 16 C -40 6 -36 -4 -26 -4 Z")


def scallops(x0, x1, y, n, depth):
    step = (x1 - x0) / n
    return " ".join("Q %s %s %s %s" % (round2(x0 + step * (k + 0.5)), round2(y + depth), round2(x0 + step * (k + 1)), y)
                    for k in range(n))


def zigzag(x0, x1, y, n, depth):
    step = (x1 - x0) / n
    return " ".join("L %s %s L %s %s" % (round2(x0 + step * (k + 0.5)), round2(y + depth), round2(x0 + step * (k + 1)), y)
                    for k in range(n))


SLEEVES = {
    "short": ([geo_rrect(-14, -12, 28, 30, 12)], []),
    "long": ([geo_rrect(-14, -12, 28, ARM_UPPER + 18, 12)], [geo_rrect(-12, -6, 24, ARM_LOWER - 2, 10)]),
    "puff": ([geo_ellipse(-19, -16, 38, 32)], []),
    "none": ([], []),
}

DOT_GRID = [(x, y) for y in (14, 34, 54, 74) for x in range(-30, 31, 15) if (x // 15 + y // 20) % 2 == 0]


def flower(x, y, r):
    out = [circle(x + r * math.cos(math.radians(a)), y + r * math.sin(math.radians(a)), r * 0.75, fill(WHITE, 0.7))
           for a in range(0, 360, 72)]
    return out + [circle(x, y, r * 0.6, fill(YELLOW))]


def heart(x, y, s, f):
    return path("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % (
        x, y + 6 * s, x - 12 * s, y - 2 * s, x - 6 * s, y - 12 * s, x, y - 5 * s,
        x + 6 * s, y - 12 * s, x + 12 * s, y - 2 * s, x, y + 6 * s), f)


SHIRTS = {
    "A_camisa": {"body": [geo_path(TEE)], "sleeve": "short",
                 "detail": [polygon(star_points(0, 40, 13, 6), fill(WHITE, 0.6)),
                            path(neckline(), None, (3, 0x000000, 0.15))]},
    "B_camisa": {"body": [geo_path(TEE)], "sleeve": "short",
                 "detail": [rect(-39, y, 78, 7, fill(WHITE, 0.5)) for y in (14, 32, 50, 68)]},
    "C_camisa": {"body": [geo_path(RUFFLE_HEM)], "sleeve": "puff",
                 "detail": [circle(x, 2 + abs(x) * 0.1, 6, fill(WHITE, 0.55)) for x in (-16, -8, 0, 8, 16)]
                           + [circle(0, y, 2.6, fill(0x000000, 0.18)) for y in (24, 40, 56)]},
    "D_camisa": {"body": [geo_path(TEE)], "sleeve": "short",
                 "detail": [circle(x, y, 5, fill(WHITE, 0.6)) for x, y in DOT_GRID]
                           + [path("M -14 -2 Q -16 10 -4 10 Q 0 4 0 6 Q 0 4 4 10 Q 16 10 14 -2", fill(WHITE, 0.85))]},
    "E_camisa": {"body": [geo_ellipse(-30, -14, 60, 24), geo_path(HOODIE)], "sleeve": "long",
                 "detail": [heart(0, 30, 1.3, fill(WHITE, 0.7)),
                            path("M -24 62 L 24 62 L 28 84 L -28 84 Z", SHADE, (2, 0x000000, 0.15)),
                            path("M -6 4 L -8 22", None, (2.5, WHITE, 0.8)), path("M 6 4 L 8 22", None, (2.5, WHITE, 0.8))],
                 "cuff": True},
    # dresses: the alias holds "vestido", which makes the character hide its trousers
    "A_vestido": {"body": [geo_path(bodice("C 52 80 66 110 74 128 Q 76 137 66 137 L -66 137 Q -76 137 -74 128 "
                                            "C -66 110 -52 80 -38 56"))], "sleeve": "puff",
                  "detail": [path("M -38 56 Q 0 62 38 56", None, (3, 0x000000, 0.14))]
                            + flower(-30, 96, 6) + flower(24, 112, 6) + flower(-6, 78, 5) + flower(44, 88, 5)
                            + flower(-52, 122, 5) + flower(4, 20, 5)},
    "B_vestido": {"body": [geo_path(bodice("C 50 70 60 86 64 96 " + "C 74 108 80 118 80 126 " + scallops(80, -80, 126, 8, 12) +
                                            " C -80 118 -74 108 -64 96 C -60 86 -50 70 -38 56"))], "sleeve": "puff",
                  "detail": [path("M -62 96 " + scallops(-62, 62, 96, 6, 10), None, (3, 0x000000, 0.15)),
                             path("M 0 56 C -18 44 -26 64 0 58 C 26 64 18 44 0 56 Z", fill(0x000000, 0.16)),
                             circle(0, 57, 5, fill(WHITE, 0.7))]
                            + [circle(x, 110 + (k % 2) * 8, 2.5, fill(WHITE, 0.8)) for k, x in enumerate(range(-60, 61, 20))]},
    "C_vestido": {"body": [geo_path(bodice("L 70 68 " + "L 86 90 " +
                                            zigzag(86, -86, 92, 12, 10) + " L -70 68"))], "sleeve": "none",
                  "detail": [path("M -76 76 " + zigzag(-76, 76, 78, 10, 10), None, (2.5, WHITE, 0.6)),
                             path("M -60 66 " + zigzag(-60, 60, 64, 8, 8), None, (2.5, WHITE, 0.5)),
                             path("M -14 -2 L -20 -2 L -22 20", None, (3, WHITE, 0.55)),
                             polygon(star_points(0, 22, 7, 3), fill(WHITE, 0.75))]},
    "D_vestido": {"body": [geo_path(bodice("C 56 90 74 130 84 152 Q 86 160 76 160 L -76 160 Q -86 160 -84 152 "
                                            "C -74 130 -56 90 -38 56"))], "sleeve": "puff",
                  "detail": [rect(-38, 52, 76, 7, fill(YELLOW)),
                             path("M -84 150 Q 0 162 84 150", None, (6, YELLOW)),
                             path("M 0 60 Q -30 110 -50 156", None, (2.5, WHITE, 0.45)),
                             path("M 0 60 Q 30 110 50 156", None, (2.5, WHITE, 0.45)),
                             polygon(star_points(0, 30, 10, 4.5), fill(YELLOW), (1.5, YELLOW_DARK))]
                            + [polygon(star_points(x, y, 4, 1.6, 4), fill(WHITE, 0.9))
                               for x, y in ((-40, 100), (30, 90), (-14, 130), (56, 136), (10, 112))]},
}

PANTS = {
    "A_calca": {"hip": [geo_path("M -35 -10 L 35 -10 L 37 18 Q 20 26 0 20 Q -20 26 -37 18 Z")],
                "thigh": [geo_rrect(-15, -10, 30, THIGH + 16, 12)], "shin": [geo_rrect(-13, -4, 26, SHIN - 2, 11)],
                "detail": [path("M -35 -2 L 35 -2", None, (2, 0x000000, 0.15)),
                           path("M -26 0 Q -22 10 -12 10", None, (2, WHITE, 0.45)),
                           path("M 26 0 Q 22 10 12 10", None, (2, WHITE, 0.45))],
                "shin_detail": [rect(-13, SHIN - 12, 26, 5, fill(WHITE, 0.3))]},
    "B_short": {"hip": [geo_path("M -35 -10 L 35 -10 L 37 18 Q 20 26 0 20 Q -20 26 -37 18 Z")],
                "thigh": [geo_rrect(-16, -10, 32, 26, 11)], "shin": [],
                "detail": [path("M -35 -2 L 35 -2", None, (2, 0x000000, 0.15))],
                "thigh_detail": [rect(-16, 11, 32, 4, fill(WHITE, 0.45))]},
    "C_saia": {"hip": [geo_path("M -34 -10 L 34 -10 C 44 8 58 30 64 46 Q 66 54 56 54 L -56 54 Q -66 54 -64 46 "
                                "C -58 30 -44 8 -34 -10 Z")], "thigh": [], "shin": [],
               "detail": [path("M -34 -2 L 34 -2", None, (3, 0x000000, 0.14)),
                          path("M -62 46 Q 0 56 62 46", None, (4, WHITE, 0.5))]
                         + [path("M %s 2 L %s 50" % (x, x * 1.6), None, (2, 0x000000, 0.1)) for x in (-20, 0, 20)]},
    "D_saia": {"hip": [geo_path("M -34 -10 L 34 -10 L 56 24 " + "L 68 36 " +
                                zigzag(68, -68, 40, 12, 9) + " L -56 24 Z")], "thigh": [], "shin": [],
               "detail": [path("M -60 30 " + zigzag(-60, 60, 32, 10, 8), None, (2.5, WHITE, 0.55)),
                          path("M -46 14 " + zigzag(-46, 46, 16, 8, 7), None, (2.5, WHITE, 0.45)),
                          rect(-34, -10, 68, 8, fill(WHITE, 0.35))]},
    "E_calca": {"hip": [geo_path("M -35 -10 L 35 -10 L 37 18 Q 20 26 0 20 Q -20 26 -37 18 Z")],
                "thigh": [geo_rrect(-15, -10, 30, THIGH + 16, 12)],
                "shin": [geo_path("M -13 -4 L 13 -4 L 19 %s Q 19 %s 13 %s L -13 %s Q -19 %s -19 %s Z"
                                  % (SHIN - 4, SHIN + 2, SHIN + 2, SHIN + 2, SHIN + 2, SHIN - 4))],
                "detail": [polygon(star_points(-18, 8, 6, 2.6), fill(WHITE, 0.7)), heart(18, 8, 0.7, fill(WHITE, 0.7))],
                "thigh_detail": [rect(-3, -8, 6, THIGH + 10, fill(WHITE, 0.4))],
                "shin_detail": [rect(-3, -4, 6, SHIN - 2, fill(WHITE, 0.4))]},
}


def cloth_layers(base, placements, detail_placements):
    """Children of a garment: its colour layer (pieces placed by class), outline and detail."""
    cor = clip(children=[child(cls + "_cor1", x=round2(x), y=round2(y), rotation=round2(r))
                         for cls, (x, y, r) in placements])
    line = sprite(children=[child(cls + "_linha", x=round2(x), y=round2(y), rotation=round2(r))
                            for cls, (x, y, r) in placements])
    detail = sprite(children=[child(cls, x=round2(x), y=round2(y), rotation=round2(r))
                              for cls, (x, y, r) in detail_placements])
    return [child(name="cor1", inline=cor), child(name="linha", inline=line, mouseEnabled=False),
            child(name="detalhe", inline=detail, mouseEnabled=False)]


def piece(c, name, figures):
    """A garment piece as two shared classes: its fill and its outline."""
    c[name + "_cor1"] = shape(*[dict(f, fill=fill(NEUTRAL)) for f in figures])
    c[name + "_linha"] = shape(*[dict(f, stroke={"width": LINE[0], "color": "0x000000", "alpha": LINE[2]})
                                 for f in figures])


def shirt_classes(alias):
    s = family(alias, SHIRTS, SHIRTS["A_camisa"])
    base = "Arte" + alias
    c = {}
    piece(c, base + "_corpo", s["body"])
    upper, lower = SLEEVES[s["sleeve"]]
    if upper:
        piece(c, base + "_manga", upper)
    if lower:
        piece(c, base + "_punho", lower)
    c[base + "_detalhe"] = shape(*s["detail"])
    if s.get("cuff"):
        c[base + "_punho_detalhe"] = shape(rect(-12, ARM_LOWER - 14, 24, 6, fill(WHITE, 0.35)))
    for pose in POSES:
        sk = skeleton(pose)
        parts = [(base + "_corpo", (NECK[0], NECK[1], 0))]
        details = [(base + "_detalhe", (NECK[0], NECK[1], 0))]
        for arm, fore in (("bracoDireito", "anteBracoDireito"), ("bracoEsquerdo", "antebracoEsquerdo")):
            if upper:
                parts.append((base + "_manga", sk[arm]))
            if lower:
                parts.append((base + "_punho", sk[fore]))
                if s.get("cuff"):
                    details.append((base + "_punho_detalhe", sk[fore]))
        c["%s_%s" % (alias, pose)] = clip(children=cloth_layers(base, parts, details))
    return c


def pants_classes(alias):
    p = family(alias, PANTS, PANTS["A_calca"])
    base = "Arte" + alias
    c = {}
    piece(c, base + "_quadril", p["hip"])
    if p["thigh"]:
        piece(c, base + "_coxa", p["thigh"])
    if p["shin"]:
        piece(c, base + "_canela", p["shin"])
    c[base + "_detalhe"] = shape(*p["detail"])
    for key in ("thigh_detail", "shin_detail"):
        if key in p:
            c[base + "_" + key] = shape(*p[key])
    for pose in POSES:
        sk = skeleton(pose)
        parts, details = [], [(base + "_detalhe", (0, HIP_Y, 0))]
        for thigh, shin in (("coxaDireita", "canelaDireita"), ("coxaEsquerda", "canelaEsquerda")):
            if p["thigh"]:
                parts.append((base + "_coxa", sk[thigh]))
                if "thigh_detail" in p:
                    details.append((base + "_thigh_detail", sk[thigh]))
            if p["shin"]:
                parts.append((base + "_canela", sk[shin]))
                if "shin_detail" in p:
                    details.append((base + "_shin_detail", sk[shin]))
        parts.append((base + "_quadril", (0, HIP_Y, 0)))
        c["%s_%s" % (alias, pose)] = clip(children=cloth_layers(base, parts, details))
    return c


# ---------------------------------------------------------------- shoes (foot coordinates: ankle at
# the origin, toe towards -x; the other foot is the same art mirrored)

SNEAKER = "M 13 -8 Q 13 -12 6 -12 L -6 -12 Q -22 -10 -27 2 Q -30 12 -20 13 L 10 13 Q 15 13 15 6 Z"
FLAT = "M 13 0 Q 12 -4 4 -4 L -8 -4 Q -24 -2 -27 5 Q -29 12 -20 13 L 10 13 Q 15 13 14 6 Z"
BOOT = "M 14 -36 L -13 -36 L -13 -10 Q -24 -8 -28 2 Q -30 12 -20 13 L 11 13 Q 15 13 15 6 Z"
TALL_BOOT = "M 15 -46 L -14 -46 L -13 -10 Q -24 -8 -28 2 Q -30 12 -20 13 L 11 13 Q 15 13 15 6 Z"
SOLE = round_rect(-29, 9, 45, 6, 3, fill(WHITE), (1.5, 0x000000, 0.15))

SHOES = {
    "A_sapato": {"body": [geo_path(SNEAKER)], "detail": [
        SOLE, path("M -22 2 Q -26 8 -20 9 L -12 9 Q -10 2 -22 2 Z", fill(WHITE, 0.6)),
        path("M -4 -10 L 6 -4 M -8 -6 L 2 0", None, (2.5, WHITE, 0.9))]},
    "B_sapato": {"body": [geo_rrect(-28, 7, 44, 7, 3.5), geo_rrect(-20, -4, 7, 14, 3.5), geo_rrect(-6, -8, 7, 18, 3.5),
                          geo_rrect(-8, -10, 22, 6, 3)],
                 "detail": [circle(-16.5, -1, 2.5, fill(YELLOW)), circle(10, -7, 2.5, fill(YELLOW))]},
    "C_sapato": {"body": [geo_path(FLAT)], "detail": [
        path("M -20 -2 C -26 -10 -30 0 -21 1 C -14 -8 -10 4 -20 1 Z", fill(WHITE, 0.85), (1.2, 0x000000, 0.2)),
        circle(-20, 0, 2.5, fill(PINK)), path("M -24 10 Q -4 14 12 10", None, (2, 0x000000, 0.15))]},
    "D_sapato": {"body": [geo_path(BOOT)], "detail": [
        rect(-29, 9, 45, 5, fill(0x000000, 0.2)), rect(-7, -34, 5, 38, fill(WHITE, 0.45)),
        circle(-20, 4, 3.5, fill(WHITE, 0.5))]},
    "E_sapato": {"body": [geo_path(SNEAKER)], "detail": [
        SOLE, polygon(star_points(-4, 0, 8, 3.5), fill(YELLOW), (1.2, YELLOW_DARK)),
        path("M 4 -10 L 12 -6", None, (2.5, WHITE, 0.9))]},
    "F_sapato": {"body": [geo_path(FLAT), geo_rrect(-8, -10, 6, 14, 3)], "detail": [
        circle(-5, -7, 3, fill(YELLOW), (1, YELLOW_DARK)),
        path("M -22 4 Q -16 -1 -8 1", None, (3.5, WHITE, 0.7)), circle(6, 5, 2, fill(WHITE, 0.8))]},
    "G_sapato": {"body": [geo_path(TALL_BOOT)], "detail": [
        rect(-14, -46, 29, 10, fill(WHITE, 0.3)), rect(-29, 9, 45, 5, fill(0x000000, 0.22)),
        path("M -2 -30 L 8 -26 M -2 -22 L 8 -18 M -2 -14 L 8 -10", None, (2, 0x000000, 0.25))]},
    "H_sapato": {"body": [geo_path(FLAT)], "alpha": 0.72, "detail": [
        path("M -22 4 Q -16 -1 -8 1", None, (3, WHITE, 0.8)),
        polygon([(8, 13), (14, 13), (13, 22), (9, 22)], fill(WHITE, 0.6))]
        + [polygon(star_points(x, y, r, r * 0.35, 4), fill(WHITE)) for x, y, r in ((-12, 2, 5), (2, -2, 4), (-22, 8, 3))]},
    "I_sapato": {"body": [geo_path(FLAT), geo_poly([(8, 12), (15, 12), (14, 22), (10, 22)])], "detail": [
        path("M -12 -3 L -6 -9 L 0 -3 L -6 3 Z", fill(PINK), (1.2, PINK_DARK)), circle(-7, -5, 1.5, fill(WHITE)),
        path("M -22 4 Q -16 -1 -8 1", None, (3, WHITE, 0.6))]},
    "J_sapato": {"body": [geo_path(SNEAKER)], "detail": [
        SOLE, path("M 14 -10 C 26 -22 34 -14 30 -8 C 36 -6 32 2 18 -2 Z", fill(WHITE, 0.9), (1.2, 0x000000, 0.2)),
        polygon(star_points(-10, 0, 6, 2.6), fill(YELLOW)), polygon(star_points(2, -6, 4, 1.8), fill(YELLOW))]},
    "K_sapato": {"body": [geo_rrect(-29, 8, 46, 6, 3), geo_path("M -14 10 L -6 -6 L 2 10 L -1 10 L -6 0 L -11 10 Z")],
                 "detail": [circle(-6, -6, 3, fill(WHITE, 0.8))]},
    "L_sapato": {"body": [geo_ellipse(-32, -12, 50, 27), geo_ellipse(-20, -34, 10, 26), geo_ellipse(-8, -34, 10, 26)],
                 "detail": [ellipse(-18, -30, 5, 16, fill(0xFF9EC0)), ellipse(-6, -30, 5, 16, fill(0xFF9EC0)),
                            circle(-20, -2, 2.2, fill(INK_EYE)), circle(-8, -2, 2.2, fill(INK_EYE)),
                            circle(-14, 3, 2.5, fill(PINK)), ellipse(-30, 6, 46, 8, fill(0x000000, 0.1))]},
}


def shoe_classes(alias):
    s = family(alias, SHOES, SHOES["A_sapato"])
    base = "Arte" + alias
    c = {}
    c[base + "_cor1"] = shape(*[dict(f, fill=fill(NEUTRAL, s.get("alpha", 1))) for f in s["body"]])
    c[base + "_linha"] = shape(*[dict(f, stroke={"width": 2, "color": "0x000000", "alpha": 0.25}) for f in s["body"]])
    c[base + "_detalhe"] = shape(*s["detail"])
    for suffix, sx in (("_peEsquerdo", 1), ("_peDireito", -1)):
        c[alias + suffix] = clip(children=[
            child(base + "_cor1", "cor1", scaleX=sx), child(base + "_linha", "linha", scaleX=sx),
            child(base + "_detalhe", "detalhe", scaleX=sx)])
    return c


# ---------------------------------------------------------------- accessories (pose coordinates)

HX, HY = HEAD
NX, NY = NECK
ACCESSORIES = {
    "A_laco": {"body": [geo_path("M %s %s C %s %s %s %s %s %s Z" % (HX + 56, HY - 74, HX + 30, HY - 100, HX + 22, HY - 60, HX + 56, HY - 74)),
                        geo_path("M %s %s C %s %s %s %s %s %s Z" % (HX + 56, HY - 74, HX + 84, HY - 96, HX + 94, HY - 58, HX + 56, HY - 74)),
                        geo_circle(HX + 56, HY - 74, 9)],
               "detail": [circle(HX + 40, HY - 82, 4, fill(WHITE, 0.5)), circle(HX + 74, HY - 82, 4, fill(WHITE, 0.5))]},
    "B_tiara": {"body": [geo_path("M %s %s Q %s %s %s %s" % (HX - 84, HY - 30, HX, HY - 128, HX + 84, HY - 30))],
                "stroke": 9,
                "detail": [path("M -8 -6 L 0 -16 L 8 -6 L 0 4 Z", fill(PINK), (1.5, PINK_DARK))]},
    "C_oculos": {"body": [geo_circle(HX - EYE_X, HY + EYE_Y, 27), geo_circle(HX + EYE_X, HY + EYE_Y, 27),
                          geo_path("M %s %s Q %s %s %s %s" % (HX - 8, HY + 2, HX, HY - 6, HX + 8, HY + 2))],
                 "stroke": 6,
                 "detail": [circle(HX - EYE_X, HY + EYE_Y, 24, fill(0x4A2F3A, 0.35)), circle(HX + EYE_X, HY + EYE_Y, 24, fill(0x4A2F3A, 0.35)),
                            path("M %s %s L %s %s" % (HX - 48, HY - 2, HX - 34, HY - 12), None, (5, WHITE, 0.6)),
                            path("M %s %s L %s %s" % (HX + 20, HY - 2, HX + 34, HY - 12), None, (5, WHITE, 0.6))]},
    "D_chapeu": {"body": [geo_ellipse(HX - 132, HY - 86, 264, 46), geo_path(
                     "M %s %s C %s %s %s %s %s %s Z" % (HX - 70, HY - 66, HX - 74, HY - 150, HX + 74, HY - 150, HX + 70, HY - 66))],
                 "detail": [path("M %s %s Q %s %s %s %s" % (HX - 72, HY - 80, HX, HY - 70, HX + 72, HY - 80), None, (12, PINK)),
                            path("M %s %s Q %s %s %s %s" % (HX - 100, HY - 70, HX, HY - 52, HX + 100, HY - 70), None, (3, 0x000000, 0.12))]
                           + flower(HX + 48, HY - 80, 8)},
    "E_colar": {"body": [geo_circle(NX + 22 * math.cos(math.radians(a)), NY - 2 + 16 * math.sin(math.radians(a)), 5.5)
                         for a in range(10, 171, 20)],
                "detail": [circle(NX + 22 * math.cos(math.radians(a)) - 1.8, NY - 4 + 16 * math.sin(math.radians(a)), 2, fill(WHITE, 0.9))
                           for a in range(10, 171, 20)]},
    "F_bolsa": {"body": [geo_path("M %s %s L %s %s" % (-SHOULDER_X + 4, SHOULDER_Y - 2, 46, -104))],
                "stroke": 5,
                "extra": [geo_poly(star_points(50, -88, 24, 12))],
                "detail": [circle(44, -96, 4, fill(WHITE, 0.6)), circle(56, -86, 2.5, fill(0x000000, 0.3))]},
    "G_coroa": {"body": [geo_poly([(HX - 40, HY - 78), (HX - 46, HY - 118), (HX - 22, HY - 96), (HX, HY - 128),
                                   (HX + 22, HY - 96), (HX + 46, HY - 118), (HX + 40, HY - 78)])],
                "detail": [circle(HX, HY - 90, 6, fill(PINK), (1.5, PINK_DARK)), circle(HX - 24, HY - 86, 4, fill(SKY)),
                           circle(HX + 24, HY - 86, 4, fill(MINT)), circle(HX, HY - 128, 4, fill(WHITE)),
                           circle(HX - 46, HY - 118, 3.5, fill(WHITE)), circle(HX + 46, HY - 118, 3.5, fill(WHITE))]},
}


def accessory_classes(alias):
    a = family(alias, ACCESSORIES, ACCESSORIES["A_laco"])
    base = "Arte" + alias
    c = {}
    width = a.get("stroke")
    if width:   # drawn as lines: a band, a frame or a strap
        body = [dict(f, stroke={"width": width, "color": "0x%06X" % NEUTRAL}) for f in a["body"]]
        body += [dict(f, fill=fill(NEUTRAL)) for f in a.get("extra", [])]
        line = [dict(f, stroke={"width": 1.5, "color": "0x000000", "alpha": 0.25}) for f in a.get("extra", [])]
    else:
        body = [dict(f, fill=fill(NEUTRAL)) for f in a["body"]]
        line = [dict(f, stroke={"width": 2, "color": "0x000000", "alpha": 0.22}) for f in a["body"]]
    detail = list(a["detail"])
    if alias.startswith("B_tiara") or a is ACCESSORIES["B_tiara"]:
        detail = [dict(d) for d in detail]
        detail = [path("M %s %s L %s %s L %s %s L %s %s Z" % (HX - 8, HY - 80, HX, HY - 92, HX + 8, HY - 80, HX, HY - 70),
                       fill(PINK), (1.5, PINK_DARK)),
                  circle(HX - 2, HY - 84, 2, fill(WHITE))]
    c[alias] = clip(children=[child(name="cor1", inline=shape(*body)),
                              child(name="linha", inline=shape(*(line or [circle(0, 0, 0.1, fill(0, 0))]))),
                              child(name="detalhe", inline=shape(*detail))])
    return c


# ---------------------------------------------------------------- thumbnails and gifts

SKIN_SAMPLE, IRIS_SAMPLE, LIPS_SAMPLE = 0xFAD5CB, 0x8A5A2B, 0xE0607E


def face_patch(r=21):
    return [circle(0, 2, r, fill(SKIN_SAMPLE), (2, 0xD9A58F))]


def thumb_skin():
    return clip(children=tinted_layers([geo_circle(0, 0, 21)]) + [child(name="rosto", inline=shape(
        circle(-7, -2, 3, fill(INK_EYE)), circle(7, -2, 3, fill(INK_EYE)),
        circle(-6, -3, 1, fill(WHITE)), circle(8, -3, 1, fill(WHITE)),
        ellipse(-15, 4, 8, 5, fill(0xFF7FA0, 0.35)), ellipse(7, 4, 8, 5, fill(0xFF7FA0, 0.35)),
        path("M -6 8 Q 0 13 6 8", None, (2, 0x6E2233, 0.7)),
        ellipse(-12, -16, 12, 6, fill(WHITE, 0.45))))])


def thumb_hair(alias):
    base = "Arte" + alias
    s = 0.19
    return clip(children=[
        child(name="atras", inline=clip(children=[child(base + "_atras_cor1", "cor1")]), scale=s, y=-1),
        child(name="rosto", inline=shape(ellipse(-13.6, -13.6, 27.2, 25.2, fill(SKIN_SAMPLE)),
                                         circle(-5.8, 0.5, 2, fill(INK_EYE)), circle(5.8, 0.5, 2, fill(INK_EYE)),
                                         path("M -3 6 Q 0 8 3 6", None, (1.2, 0x6E2233, 0.7))), y=-1),
        child(name="frente", inline=clip(children=[child(base + "_frente_linha", "linha"),
                                                   child(base + "_frente_cor1", "cor1")]), scale=s, y=-1)])


def thumb_eyes(alias):
    base = "Arte" + alias
    eyes = []
    for sx in (-1, 1):
        eyes.append(child(inline=clip(children=[child(base + "_branco"), child(base + "_iris", "iris", tint="0x%06X" % IRIS_SAMPLE),
                                                child(base + "_pupila"), child(base + "_cilios")]),
                          x=sx * 11, y=2, scaleX=-0.5 * sx, scaleY=0.5))
    return clip(children=[child(name="rosto", inline=shape(*face_patch()))] + eyes)


def thumb_nose(alias):
    # The freckled nose is shown smaller, so that its freckles stay inside the card.
    scale = 0.7 if alias == "D_nariz" else 1.5
    return clip(children=[child(name="rosto", inline=shape(*face_patch())),
                          child(alias, "nariz", scale=scale, y=2)])


def thumb_mouth(alias):
    m = family(alias, MOUTHS, MOUTHS["A_boca"])
    kids = [child(name="rosto", inline=shape(*face_patch()))]
    if m["under"]:
        kids.append(child(inline=shape(*m["under"]), scale=1.2, y=2))
    kids.append(child(name="labios", inline=shape(*m["lips"]), scale=1.2, y=2, tint="0x%06X" % LIPS_SAMPLE))
    if m["line"]:
        kids.append(child(inline=shape(*m["line"]), scale=1.2, y=2))
    return clip(children=kids)


ACC_VIEW = {"A_laco": (56, -306, 0.55), "B_tiara": (0, -290, 0.26), "C_oculos": (0, -224, 0.34),
            "D_chapeu": (0, -330, 0.17), "E_colar": (0, -156, 0.75), "F_bolsa": (18, -110, 0.34),
            "G_coroa": (0, -335, 0.4)}


def thumb_item(kind, alias):
    if kind == "shi":
        dress = "vestido" in alias
        return clip(children=[child(alias + "_pose1", scale=0.28 if dress else 0.34,
                                    y=round2((90 if dress else 120) * (0.28 if dress else 0.34)))])
    if kind == "pan":
        p = family(alias, PANTS, PANTS["A_calca"])
        centre, s = (54, 0.42) if p["shin"] else (72, 0.52) if p["thigh"] else (66, 0.36)
        return clip(children=[child(alias + "_pose1", scale=s, y=round2(centre * s))])
    if kind == "sho":
        return clip(children=[child(alias + "_peEsquerdo", x=-8, y=6, scale=0.5),
                              child(alias + "_peDireito", x=8, y=6, scale=0.5)])
    known = {k: v for k, v in ACC_VIEW.items()}
    a = family(alias, ACCESSORIES, None)
    view = known.get(alias) or next((v for k, v in known.items() if ACCESSORIES[k] is a), (0, -250, 0.3))
    cx, cy, s = view
    return clip(children=[child(alias, x=round2(-cx * s), y=round2(-cy * s), scale=s)])


def gift(alias, palette):
    base = "Arte" + alias
    colour = palette[0] if palette else "0xFF5FA2"
    rays = []
    for k in range(12):
        a = math.radians(k * 30)
        rays.append(polygon([(0, 0), (86 * math.cos(a - 0.12), 86 * math.sin(a - 0.12)),
                             (86 * math.cos(a + 0.12), 86 * math.sin(a + 0.12))], fill(YELLOW, 0.35)))
    shoes = []
    for sx, x in ((1, -24), (-1, 24)):
        shoes.append(child(inline=clip(children=[child(base + "_cor1", tint=colour), child(base + "_linha"),
                                                 child(base + "_detalhe")]),
                           x=x, y=16, scaleX=1.35 * sx, scaleY=1.35))
    return clip(children=[
        child(name="fundo", inline=shape(circle(0, 0, 70, radial([(0, WHITE, 1), (200, PINK_PALE, 1), (255, 0xFFC4E1, 1)],
                                                                 (-70, -70, 140, 140)), (5, PINK)),
                                         *rays)),
        *shoes,
        child(name="brilhos", inline=shape(*[polygon(star_points(x, y, r, r * 0.4), fill(c), (1.5, YELLOW_DARK))
                                              for x, y, r, c in ((-52, -40, 12, YELLOW), (50, -46, 9, WHITE),
                                                                 (56, 40, 8, YELLOW), (-50, 44, 7, WHITE))]))])


# ---------------------------------------------------------------- the avatar creation window

THUMB, THUMB_STEP, STRIP_X = 54, 59, 640
ROWS = (("Pele", 98), ("Cabelo", 178), ("Olhos", 258), ("Nariz", 338), ("Boca", 418))
# Swatches 52 wide, 4 apart, clear of the finish button at the right.
PALETTE_X, PALETTE_Y, SWATCHES, SWATCH_STEP, SWATCH_R = 552, 572, 8, 56, 26


def button(art, hit, scale_over=1.06):
    def face(s, dy=0):
        return child(inline=sprite(children=[child(name="art", inline=shape(*art), mouseEnabled=False)]), scale=s, y=dy)
    return {"type": "button", "up": face(1), "over": face(scale_over), "down": face(0.94, 3),
            "hit": child(inline=shape(*hit))}


def glossy_circle(r, body, dark):
    return [circle(0, 4, r, fill(dark)), circle(0, 0, r, fill(body), (4, WHITE)),
            ellipse(-r * 0.6, -r * 0.78, r * 1.2, r * 0.6, fill(WHITE, 0.45))]


def arrow_button(direction):
    d = 1 if direction == "next" else -1
    art = glossy_circle(24, PINK, PINK_DARK) + [polygon([(-7 * d, -11), (10 * d, 0), (-7 * d, 11)], fill(WHITE),
                                                        (3, WHITE))]
    return button(art, [circle(0, 0, 28, fill(0))])


def thumb_holder():
    card = [round_rect(0, 3, THUMB, THUMB, 14, fill(PINK_DARK, 0.35)),
            round_rect(0, 0, THUMB, THUMB, 14, fill(WHITE), (3, PINK)),
            round_rect(6, 4, THUMB - 12, 12, 6, fill(PINK_PALE, 0.8))]
    # The art is cut to the card, so that no hairstyle or freckle spills over its frame.
    window = shape(round_rect(2, 2, THUMB - 4, THUMB - 4, 12, fill(WHITE)))
    # The chosen one: a thick pink ring and a little check badge, shown by the code.
    # Drawn inside the card, so that the thumbnails keep their room from each other.
    chosen = shape(round_rect(2, 2, THUMB - 4, THUMB - 4, 13, None, (4, PINK_DARK)),
                   circle(THUMB - 10, 10, 8, fill(PINK_DARK), (2, WHITE)),
                   path("M %s 10 L %s 13.5 L %s 6" % (THUMB - 14, THUMB - 11, THUMB - 6), None, (2.5, WHITE)))
    return clip(children=[child(name="fundo", inline=shape(*card)),
                          child(name="snapWindow", inline=window),
                          child(name="snapSkin", inline=sprite(), x=THUMB / 2, y=THUMB / 2, mask="snapWindow"),
                          child(name="snapHair", inline=sprite(), x=THUMB / 2, y=THUMB / 2),
                          child(name="escolhido", inline=chosen, visible=False, mouseEnabled=False)])


def category_icon(kind, x, y):
    c = [circle(x, y, 27, fill(WHITE), (4, LILAC))]
    if kind == "Pele":
        c += [path("M %s %s C %s %s %s %s %s %s C %s %s %s %s %s %s Z" % (x, y - 16, x + 14, y, x + 12, y + 14, x, y + 14,
                                                                         x - 12, y + 14, x - 14, y, x, y - 16),
                   fill(0xF2B59C), (2.5, 0xC98266)), circle(x - 4, y + 4, 3, fill(WHITE, 0.6))]
    elif kind == "Cabelo":
        c += [round_rect(x - 16, y - 12, 32, 9, 4, fill(ORANGE), (2, ORANGE_DARK))]
        c += [rect(x - 14 + k * 6, y - 4, 3, 14, fill(ORANGE)) for k in range(5)]
    elif kind == "Olhos":
        c += [ellipse(x - 16, y - 10, 32, 20, fill(WHITE), (2.5, INK)), circle(x, y, 7, fill(SKY)), circle(x, y, 3.5, fill(INK_EYE)),
              circle(x - 2, y - 2, 1.6, fill(WHITE))]
    elif kind == "Nariz":
        c += [path("M %s %s Q %s %s %s %s Q %s %s %s %s" % (x + 2, y - 14, x + 12, y + 6, x + 2, y + 9, x - 8, y + 11, x - 9, y + 4),
                   None, (4, 0xC98266))]
    else:
        c += [path("M %s %s Q %s %s %s %s Q %s %s %s %s Z" % (x - 16, y - 2, x, y + 16, x + 16, y - 2, x, y + 4, x - 16, y - 2),
                   fill(0xF0607E), (2, 0xC03A5A))]
    return c


def window_avatar():
    bg = [rect(-200, -200, W + 400, H + 400, linear([(0, 0xFFE9F4, 1), (255, 0xE9DDFF, 1)], (0, 0, W, H), 90))]
    for k, (x, y, r) in enumerate(((40, 620, 30), (1030, 60, 26), (520, 40, 16), (1060, 400, 18), (-20, 300, 22),
                                   (480, 650, 14))):
        bg.append(polygon(star_points(x, y, r, r * 0.45), fill((YELLOW, WHITE, PINK)[k % 3], 0.6)))
    for x, y, s in ((300, 30, 0.9), (980, 640, 1.1), (560, 330, 0.6)):
        bg.append(heart(x, y, s * 2, fill(PINK, 0.22)))
    # the stage where the character stands, and the panel of choices
    # The name plate sits below the HUD's star and gem counters, which cover the top left.
    bg += [round_rect(100, 92, 400, 554, 44, fill(WHITE, 0.85), (6, PINK)),
           ellipse(140, 520, 320, 84, fill(LILAC, 0.25)),
           round_rect(130, 108, 340, 54, 27, fill(PINK), (4, PINK_DARK)),
           round_rect(144, 114, 312, 16, 8, fill(WHITE, 0.35)),
           round_rect(516, 60, 536, 450, 40, fill(WHITE, 0.9), (6, LILAC))]
    for x, y, r in ((140, 200, 8), (450, 210, 6), (150, 440, 5), (460, 420, 9)):
        bg.append(polygon(star_points(x, y, r, r * 0.4), fill(YELLOW)))
    kids = [child(name="fundo", inline=shape(*bg), mouseEnabled=False),
            child(name="posicaoAvatar", inline=sprite(), x=300, y=566),
            child(name="avatarNome", inline=text("Menina", 30, WHITE, True, "center", 320, 44), x=140, y=112)]
    for kind, y in ROWS:
        kids.append(child(name="icone" + kind, inline=shape(*category_icon(kind, 0, 0)), x=546, y=y + THUMB / 2,
                          mouseEnabled=False))
        kids.append(child(name="trilho" + kind, inline=shape(
            round_rect(STRIP_X - 8, y - 6, THUMB_STEP * 5 + 11, THUMB + 12, 20, fill(LILAC, 0.14))), mouseEnabled=False))
        kids.append(child(name="quadrados" + kind, inline=sprite(), x=STRIP_X, y=y))
        gap = THUMB_STEP - THUMB
        kids.append(child(name="mascara" + kind, inline=clip(graphics=[
            rect(-gap / 2, -4, THUMB_STEP * 5, THUMB + 10, fill(0xFFFFFF))]), x=STRIP_X, y=y))
        kids.append(child(name="ant" + kind, inline=arrow_button("prev"), x=STRIP_X - 36, y=y + THUMB / 2))
        kids.append(child(name="prox" + kind, inline=arrow_button("next"), x=STRIP_X + THUMB_STEP * 5 + 30, y=y + THUMB / 2))
    palette = [child(name="fundo", inline=shape(round_rect(-34, -34, SWATCH_STEP * (SWATCHES - 1) + 68, 68, 34,
                                                           fill(WHITE), (4, PINK))), mouseEnabled=False)]
    for i in range(1, SWATCHES + 1):
        x = (i - 1) * SWATCH_STEP
        palette.append(child(name="_%d" % i, inline=shape(circle(x, 0, 21, fill(NEUTRAL))), mouseEnabled=False))
        # The press area carries the swatch's rim and shine: a slot without a colour hides
        # whole, with nothing grey left behind.
        palette.append(child(name="c%d" % i, inline=sprite([circle(0, 0, SWATCH_R, fill(WHITE, 0.01)),
                                                            circle(0, 0, 21, None, (2.5, 0x000000, 0.15)),
                                                            ellipse(-12, -15, 24, 10, fill(WHITE, 0.45))],
                                                           buttonMode=True), x=x))
    palette.append(child(name="mPicker", inline=shape(circle(0, 0, 24, None, (5, PINK_DARK)),
                                                       circle(0, 0, 28, None, (3, WHITE))), mouseEnabled=False))
    kids.append(child(name="pallete", inline=sprite(children=palette), x=PALETTE_X, y=PALETTE_Y))
    check = glossy_circle(46, MINT, MINT_DARK) + [path("M -20 2 L -6 16 L 22 -14", None, (11, WHITE))]
    kids.append(child(name="avatarFinalizar", inline=button(check, [circle(0, 0, 50, fill(0))]), x=1020, y=608))
    # Down at the left, clear of the HUD's counters, which cover the top left.
    back = glossy_circle(34, SKY, SKY_DARK) + [path("M 12 -14 L -8 0 L 12 14", None, (9, WHITE))]
    kids.append(child(name="back", inline=button(back, [circle(0, 0, 38, fill(0))]), x=50, y=600))
    return clip(1, actions=[stop(1)], children=kids)


# ---------------------------------------------------------------- the library

def classes():
    avatars, items, prizes = catalogue()
    c = {}
    c.update(body_classes())
    for pose in POSES:
        c[pose] = pose_clip(pose)
    c.update(makeup_classes())
    c["btnThumbSelect"] = thumb_holder()
    c["WindowAvatar"] = window_avatar()
    c["pele_thumb"] = thumb_skin()
    builders = {"hair": (hair_classes, thumb_hair), "eyes": (eye_classes, thumb_eyes),
                "nose": (nose_classes, thumb_nose), "mouth": (mouth_classes, thumb_mouth)}
    for kind, alias in avatars:
        if kind in builders:
            make, thumb = builders[kind]
            c.update(make(alias))
            c[alias + "_thumb"] = thumb(alias)
        elif kind == "skin":
            c[alias + "_thumb"] = thumb_skin()
    wear = {"acc": accessory_classes, "shi": shirt_classes, "pan": pants_classes, "sho": shoe_classes}
    palettes = {}
    for kind, alias, palette in items:
        c.update(wear[kind](alias))
        c[alias + "_thumb"] = thumb_item(kind, alias)
        palettes[alias] = json_list(palette)
    for alias in prizes:
        if alias in palettes:
            c[alias + "_gift"] = gift(alias, palettes[alias])
    return c


def json_list(text_):
    import json
    try:
        return [str(v) for v in json.loads(text_)] if text_ else []
    except ValueError:
        return []
