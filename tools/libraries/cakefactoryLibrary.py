"""The castle's cake factory: the machine window "CakePopup" (a conveyor that carries the
cake under four hydraulic arms, a lever that starts again from the raw dough, the four
choice menus, the friend's wish in a thought balloon), every part of every cake, and the
result pictures "CakeResult" that the comparison shows with four item marks.

The window is drawn in stage coordinates (1088 x 680). Cakes stand on their origin, the
middle of their base (tools/cakeart.py draws them).
"""

import math

from cakeart import (FLAVORS, FORMS, HOME_X, HOME_Y, ORNAMENTS, TOPPING_COLORS, TOPPINGS, body, circle_path,
                     decoration, dough, home_button, icing, outline)
from libgen import (child, circle, clip, ellipse, fill, path, polygon, rect, round_rect, shape, sprite, star_points,
                    stop, text)
from worldart import (LILAC, LILAC_DARK, MINT, MINT_DARK, ORANGE, ORANGE_DARK, PINK, PINK_DARK, SKY, SKY_DARK,
                      WHITE, YELLOW, YELLOW_DARK, sparkle)

LIBRARY = "assets/cakefactoryLibrary"

INK = 0x6B3A5B
STEEL, STEEL_DARK, STEEL_LIGHT = 0xB9C4DA, 0x7F8CA8, 0xE3E9F4
BELT, BELT_DARK = 0x5D6B8C, 0x3F4A66

# Where things stand on the stage.
BEAM_Y = 96
ARM_X = [300, 440, 580, 720]
START_X, END_X = 190, 860
BELT_Y = 452  # the top of the belt, where cakes stand
CAKE_SCALE = 0.75
MENU_Y = 604
LEVER_X, LEVER_Y = 172, 318
CHARACTER_X, NPC_X, PEOPLE_Y = 78, 1004, 300
BALLOON_X, BALLOON_Y = 900, 150

# The conveyor: step n carries the cake from where it stands to the next station in
# STEP_FRAMES frames, then rests on a frame labelled "station" + n.
STEP_FRAMES = 16
STOPS = [START_X] + ARM_X + [END_X]

ARMS = [("flavorArm", MINT, MINT_DARK), ("formArm", SKY, SKY_DARK), ("toppingArm", PINK, PINK_DARK),
        ("ornamentsArm", LILAC, LILAC_DARK)]
# The arm's timeline: rest on 1, going down, working, done (back up), rest again.
ARM_DOWN, ARM_WORK, ARM_DONE, ARM_LAST = 2, 12, 36, 46
ARM_REST_Y, ARM_LOW_Y = 58, 168

MENUS = [("flavor", "Sabor", FLAVORS, MINT, MINT_DARK), ("form", "Forma", FORMS, SKY, SKY_DARK),
         ("topping", "Cobertura", TOPPINGS, PINK, PINK_DARK), ("ornaments", "Enfeite", ORNAMENTS, LILAC, LILAC_DARK)]
MENU_OPEN, MENU_LAST = 6, 11
# Each arm and menu is a class of its own, so that its labels and choices can be checked.
ARM_CLASSES = ["FlavorArm", "FormArm", "ToppingArm", "OrnamentsArm"]
MENU_CLASSES = ["FlavorMenu", "FormMenu", "ToppingMenu", "OrnamentsMenu"]
TILE, TILE_STEP = 62, 70


# ---------------------------------------------------------------- the cake parts

def template(form):
    """A cake of that form: the code fills its three holders."""
    return sprite(children=[child(name="cake", inline=sprite()), child(name="topping", inline=sprite()),
                            child(name="ornament", inline=sprite())])


def part_classes():
    out = {"Pasta" + flavor: dough(flavor) for flavor in ["Regular"] + FLAVORS}
    for form in FORMS:
        out["Template" + form] = template(form)
        for flavor in FLAVORS:
            out["Cake" + form + flavor] = body(form, flavor)
        for topping in TOPPINGS:
            out["Topping" + form + topping] = icing(form, topping)
        for ornament in ORNAMENTS:
            out["Decoration" + form + ornament] = decoration(form, ornament)
    return out


# ---------------------------------------------------------------- pieces of the machine

def bolt(x, y, r=5):
    return [circle(x, y, r, fill(STEEL_LIGHT), (2, STEEL_DARK)), circle(x - 1, y - 1, r * 0.4, fill(WHITE, 0.8))]


def machine():
    """The frame of the machine: the beam the arms hang from, two columns, the belt's bed."""
    items = [
        # Back panel: a soft card the machine stands on, so that it reads over the castle.
        round_rect(150, 60, 790, 470, 46, fill(0xFFF4FA), (6, 0xF7B6D4)),
        round_rect(172, 82, 746, 16, 8, fill(WHITE, 0.7)),
        # Columns.
        round_rect(168, BEAM_Y - 10, 36, BELT_Y - BEAM_Y + 70, 16, fill(STEEL), (4, STEEL_DARK)),
        round_rect(886, BEAM_Y - 10, 36, BELT_Y - BEAM_Y + 70, 16, fill(STEEL), (4, STEEL_DARK)),
        round_rect(176, BEAM_Y, 8, BELT_Y - BEAM_Y + 40, 4, fill(WHITE, 0.45)),
        # The beam, pink with a white shine.
        round_rect(160, BEAM_Y - 30, 770, 52, 26, fill(PINK), (5, PINK_DARK)),
        round_rect(182, BEAM_Y - 22, 726, 12, 6, fill(WHITE, 0.45)),
    ]
    for x in ARM_X:
        items += [round_rect(x - 30, BEAM_Y + 8, 60, 26, 10, fill(STEEL), (4, STEEL_DARK))] + bolt(x - 16, BEAM_Y + 21) + \
            bolt(x + 16, BEAM_Y + 21)
    # Candy dots along the beam.
    for k in range(11):
        x = 200 + k * 69
        items.append(circle(x, BEAM_Y - 4, 6, fill((YELLOW, MINT, SKY, LILAC, WHITE)[k % 5])))
    # Legs and feet of the belt.
    for x in (250, 840):
        items += [round_rect(x - 14, BELT_Y + 30, 28, 58, 10, fill(STEEL), (4, STEEL_DARK)),
                  round_rect(x - 34, BELT_Y + 82, 68, 18, 9, fill(STEEL_DARK))]
    # A mat at the end of the belt where the finished cake stands.
    items += [ellipse(END_X - 70, BELT_Y - 12, 140, 26, fill(YELLOW, 0.55))]
    return shape(*items)


def station_marks():
    items = []
    for k, (x, (_, body_rgb, dark)) in enumerate(zip(ARM_X, ARMS)):
        items += [polygon([(x - 12, BELT_Y + 46), (x + 12, BELT_Y + 46), (x, BELT_Y + 32)], fill(body_rgb), (3, dark))]
    return shape(*items)


def belt_art(offset):
    """The belt seen from the front; its stripes stand `offset` along (the pulley moves them)."""
    items = [round_rect(START_X - 44, BELT_Y, END_X - START_X + 88, 40, 20, fill(BELT), (4, BELT_DARK)),
             round_rect(START_X - 34, BELT_Y + 4, END_X - START_X + 68, 8, 4, fill(WHITE, 0.25))]
    stripes = []
    x = START_X - 20 + offset
    while x < END_X + 20:
        stripes.append("M %.1f %.1f L %.1f %.1f L %.1f %.1f L %.1f %.1f Z" % (
            x, BELT_Y + 14, x + 10, BELT_Y + 14, x + 4, BELT_Y + 34, x - 6, BELT_Y + 34))
        x += 34
    items.append(path(" ".join(stripes), fill(BELT_DARK, 0.7)))
    return shape(*items)


def wheel(r=17):
    spokes = " ".join("M 0 0 L %.1f %.1f" % (r * 0.8 * math.cos(math.radians(a)), r * 0.8 * math.sin(math.radians(a)))
                      for a in range(0, 360, 60))
    return shape(circle(0, 0, r, fill(STEEL), (4, STEEL_DARK)), path(spokes, None, (3, STEEL_DARK)),
                 circle(0, 0, 5, fill(YELLOW), (2, YELLOW_DARK)))


def pulley():
    """`esteira` with its `roldana`: the wheels turn and the stripes run for one step."""
    frames = STEP_FRAMES + 1
    # Four stripe positions shown in turn make the belt run; the wheels turn all along.
    kids = []
    for f in range(1, frames + 1):
        kids.append(child(inline=belt_art(((f - 1) % 4) * 34 / 4), frames=[f, f]))
    for x in (START_X - 22, END_X + 22):
        kids.append(child(inline=wheel(), x=x, y=BELT_Y + 20,
                          keyframes=[{"frame": 1, "rotation": 0, "tween": True}, {"frame": frames, "rotation": 340}]))
    roldana = clip(frames, actions=[stop(1), stop(frames)], children=kids)
    return sprite(children=[child(name="roldana", inline=roldana)])


def smoke():
    """A puff of white around the cake, from frame 1; empty on its last frame, where it stops."""
    puffs = []
    for k, (dx, dy, r) in enumerate(((-60, -20, 22), (60, -24, 20), (-30, -70, 18), (34, -74, 22), (0, -100, 16))):
        puffs.append(child(inline=shape(circle(0, 0, r, fill(WHITE, 0.9)), circle(-r * 0.3, -r * 0.3, r * 0.4,
                                                                                     fill(WHITE))),
                           x=dx, y=dy, frames=[1, 15],
                           keyframes=[{"frame": 1, "scale": 0.3, "alpha": 1, "tween": True},
                                      {"frame": 15, "scale": 1.4, "alpha": 0, "x": dx * 1.5, "y": dy * 1.3}]))
    for k in range(6):
        a = math.radians(k * 60 + 15)
        puffs.append(child(inline=shape(sparkle(0, 0, 9, YELLOW)), x=80 * math.cos(a), y=-50 + 50 * math.sin(a),
                           frames=[3, 14], keyframes=[{"frame": 3, "scale": 0.4, "alpha": 1, "tween": True},
                                                      {"frame": 14, "scale": 1.2, "alpha": 0}]))
    return clip(16, actions=[stop(16)], children=puffs)


def conveyor():
    """`cakeArea`: "step" n carries `cakeClip` to the next station, which rests on "station" n."""
    labels, actions, keys = {}, [], []
    frame = 1
    for n in range(1, 6):
        labels["step%d" % n] = frame
        keys.append({"frame": frame, "x": STOPS[n - 1], "tween": True})
        rest = frame + STEP_FRAMES
        labels["station%d" % n] = rest
        keys.append({"frame": rest, "x": STOPS[n]})
        actions.append(stop(rest))
        frame = rest + 1
    actions.insert(0, stop(1))
    cake_clip = sprite(children=[child(name="cake", inline=sprite(), scale=CAKE_SCALE),
                                 child(name="smoke", inline=smoke(), y=-30)])
    return clip(frame - 1, labels=labels, actions=actions,
                children=[child(name="cakeClip", inline=cake_clip, y=BELT_Y, keyframes=keys)])


# ---------------------------------------------------------------- the arms

def arm_head(name, body_rgb, dark):
    """The tool at the end of each arm, drawn around its top (the end of the rod)."""
    if name == "flavorArm":  # a mixing bowl that pours batter
        return [path("M -40 0 L 40 0 C 40 34 22 50 0 50 C -22 50 -40 34 -40 0 Z", fill(body_rgb), (4, dark)),
                round_rect(-46, -8, 92, 14, 7, fill(WHITE), (4, dark)),
                ellipse(-22, 14, 20, 12, fill(WHITE, 0.45)),
                path("M -8 50 L 8 50 L 4 60 L -4 60 Z", fill(dark))]
    if name == "formArm":  # a press with a heart cutter
        heart = [(x * 26, y * 16 + 40) for x, y in outline("Heart", 28)]
        return [round_rect(-46, 0, 92, 26, 10, fill(body_rgb), (4, dark)),
                round_rect(-38, 4, 76, 8, 4, fill(WHITE, 0.5)),
                polygon(heart, fill(WHITE), (4, dark))]
    if name == "toppingArm":  # a piping bag
        return [path("M -34 0 L 34 0 L 8 56 L -8 56 Z", fill(body_rgb), (4, dark)),
                round_rect(-38, -6, 76, 14, 7, fill(WHITE), (4, dark)),
                path("M -8 56 L 8 56 L 0 70 Z", fill(STEEL), (3, STEEL_DARK)),
                ellipse(-20, 10, 12, 26, fill(WHITE, 0.4))]
    # ornamentsArm: a sprinkler disc
    holes = " ".join(circle_path(x, 34, 4) for x in (-24, -8, 8, 24))
    return [path("M -44 0 L 44 0 L 34 32 C 20 44 -20 44 -34 32 Z", fill(body_rgb), (4, dark)),
            path(holes, fill(dark)),
            round_rect(-48, -6, 96, 14, 7, fill(WHITE), (4, dark)),
            circle(-26, 10, 6, fill(WHITE, 0.5))]


def arm_work(name, body_rgb):
    """What pours or falls while the arm works, below its tool."""
    if name == "flavorArm":
        return [round_rect(-5, 60, 10, 82, 5, fill(0xF3DDB0)), ellipse(-16, 136, 32, 14, fill(0xF3DDB0))]
    if name == "formArm":
        return [sparkle(-50, 60, 12, YELLOW), sparkle(52, 50, 10, WHITE)]
    if name == "toppingArm":
        return [path("M -6 70 C -10 90 10 100 0 128 C -4 110 -14 96 -6 70 Z", fill(body_rgb))]
    dots = []
    for k in range(10):
        dots.append(round_rect(-26 + (k * 13) % 52, 52 + (k * 23) % 80, 4, 9, 2,
                               fill((PINK, YELLOW, MINT, SKY, WHITE)[k % 5])))
    return dots


def arm(name, body_rgb, dark):
    """An arm on its mount (origin): down on "DESCENDO", at work on "TRABALHANDO", back up on
    "SUCESSO"; it rests on frames 1 and ARM_LAST."""
    low, rest = ARM_LOW_Y, ARM_REST_Y
    head_keys = [{"frame": 1, "y": rest}, {"frame": ARM_DOWN, "y": rest, "tween": True}]
    # While it works the tool moves: the press presses, the bag and the disc sway.
    for k in range(ARM_WORK, ARM_DONE, 4):
        if name == "formArm":
            head_keys += [{"frame": k, "y": low, "rotation": 0, "tween": True},
                          {"frame": k + 2, "y": low + 14, "rotation": 0, "tween": True}]
        else:
            head_keys += [{"frame": k, "y": low, "rotation": -6, "tween": True},
                          {"frame": k + 2, "y": low, "rotation": 6, "tween": True}]
    head_keys += [{"frame": ARM_DONE, "y": low, "rotation": 0, "tween": True}, {"frame": ARM_LAST, "y": rest}]
    rod_keys = [{"frame": 1, "scaleY": rest / 100}, {"frame": ARM_DOWN, "scaleY": rest / 100, "tween": True},
                {"frame": ARM_WORK, "scaleY": low / 100}, {"frame": ARM_DONE, "scaleY": low / 100, "tween": True},
                {"frame": ARM_LAST, "scaleY": rest / 100}]
    rod = shape(rect(-9, 0, 18, 100, fill(STEEL), (3, STEEL_DARK)), rect(-5, 0, 4, 100, fill(WHITE, 0.5)))
    head = sprite(graphics=arm_head(name, body_rgb, dark))
    work = shape(*arm_work(name, body_rgb))
    done = shape(*[sparkle(x, y, r, YELLOW) for x, y, r in ((-56, 40, 14), (58, 24, 12), (0, -24, 10))])
    return clip(ARM_LAST, labels={"DESCENDO": ARM_DOWN, "TRABALHANDO": ARM_WORK, "SUCESSO": ARM_DONE},
                actions=[stop(1), stop(ARM_LAST)], children=[
                    child(name="rod", inline=rod, y=30, keyframes=[dict(k) for k in rod_keys]),
                    child(name="work", inline=work, frames=[ARM_WORK, ARM_DONE - 1], y=low,
                          keyframes=[{"frame": ARM_WORK, "alpha": 0, "tween": True},
                                     {"frame": ARM_WORK + 4, "alpha": 1}]),
                    child(name="tool", inline=head, keyframes=head_keys),
                    child(name="done", inline=done, frames=[ARM_DONE, ARM_DONE + 8], y=low,
                          keyframes=[{"frame": ARM_DONE, "scale": 0.4, "alpha": 1, "tween": True},
                                     {"frame": ARM_DONE + 8, "scale": 1.3, "alpha": 0}]),
                ])


# ---------------------------------------------------------------- the lever

def lever():
    """`alavanca`: pulled down and back when pressed (played from frame 1)."""
    box = shape(round_rect(-34, 20, 68, 56, 16, fill(ORANGE), (4, ORANGE_DARK)),
                round_rect(-24, 28, 48, 10, 5, fill(WHITE, 0.45)),
                circle(0, 56, 9, fill(ORANGE_DARK)))
    stick = shape(round_rect(-6, -70, 12, 76, 6, fill(STEEL), (3, STEEL_DARK)),
                  circle(0, -76, 20, fill(0xF0414F), (4, 0xB82633)), circle(-6, -82, 6, fill(WHITE, 0.7)))
    # A hit area as large as the whole lever, so that a press anywhere on it counts.
    hit = shape(round_rect(-40, -104, 80, 184, 24, fill(WHITE, 0.01)))
    d = clip(14, actions=[stop(1), stop(14)], children=[
        child(inline=hit),
        child(name="stick", inline=stick, y=34, keyframes=[
            {"frame": 1, "rotation": -18, "tween": True}, {"frame": 5, "rotation": 38, "tween": True},
            {"frame": 9, "rotation": 38, "tween": True}, {"frame": 14, "rotation": -18}]),
        child(inline=box),
    ])
    d["buttonMode"] = True
    return d


# ---------------------------------------------------------------- the menus

def tile(rgb, dark, art, name):
    """A choice: a white tile with the picture of the value, which sinks when pressed."""
    back = [round_rect(-TILE / 2, -TILE / 2 + 4, TILE, TILE, 18, fill(dark)),
            round_rect(-TILE / 2, -TILE / 2, TILE, TILE, 18, fill(WHITE), (4, dark))]

    def face(scale, dy):
        return child(inline=sprite(graphics=back, children=art), scale=scale, y=dy)
    return child(name=name, inline={"type": "button", "up": face(1, 0), "over": face(1.06, 0), "down": face(0.94, 4),
                                    # The hit areas of neighbouring tiles meet: no press between
                                    # two tiles goes unanswered.
                                    "hit": child(inline=shape(rect(-TILE_STEP / 2, -TILE_STEP / 2 + 2, TILE_STEP,
                                                                   TILE_STEP, fill(0))))})


def choice_art(kind, value):
    if kind == "flavor":
        return [child(inline=dough(value), scale=0.36, y=14)]
    if kind == "form":
        pts = [(x * 24, y * 24) for x, y in outline(value)]
        return [child(inline=shape(polygon(pts, fill(PINK), (4, PINK_DARK)),
                                   polygon([(x * 0.5 - 6, y * 0.5 - 6) for x, y in pts], fill(WHITE, 0.4))))]
    if kind == "topping":
        body_rgb, shade = TOPPING_COLORS[value]
        drop = "M 0 -24 C 10 -8 20 2 20 10 C 20 22 10 28 0 28 C -10 28 -20 22 -20 10 C -20 2 -10 -8 0 -24 Z"
        return [child(inline=shape(path(drop, fill(body_rgb), (4, shade)), ellipse(-12, 2, 8, 14, fill(WHITE, 0.5))),
                      y=-2)]
    # An ornament on a small round white cake top.
    return [child(inline=shape(ellipse(-26, -12, 52, 30, fill(0xFFF3E6), (3, 0xE6CDB8))), y=8),
            child(inline=decoration("Circle", value), scale=0.34, x=0, y=27)]


def menu(kind, word, values, rgb, dark):
    """A panel of choices: opens on frames 1..MENU_OPEN (where it stops), closes after."""
    rows = 2 if len(values) > 8 else 1
    per_row = math.ceil(len(values) / rows)
    w = per_row * TILE_STEP + 40
    h = rows * TILE_STEP + 34
    panel = [round_rect(-w / 2, -h / 2 + 6, w, h, 30, fill(dark, 0.35)),
             round_rect(-w / 2, -h / 2, w, h, 30, fill(WHITE), (5, rgb)),
             round_rect(-w / 2 + 10, -h / 2 + 8, w - 20, 12, 6, fill(rgb, 0.25)),
             round_rect(-70, -h / 2 - 22, 140, 36, 18, fill(rgb), (4, dark))]
    tiles = []
    for i, value in enumerate(values):
        r, c = divmod(i, per_row)
        x = (c - (per_row - 1) / 2) * TILE_STEP
        y = (r - (rows - 1) / 2) * TILE_STEP + 6
        t = tile(rgb, dark, choice_art(kind, value), value)
        t["x"], t["y"] = round(x, 1), round(y, 1)
        tiles.append(t)
    tiles.append(child(inline=text(word, 20, WHITE, True, "center", 140, 30), x=-70, y=-h / 2 - 19,
                       mouseEnabled=False))
    holder = sprite(graphics=panel, children=tiles)
    # A panel of two rows stands higher, so that it ends above the stage's bottom.
    lift = -20 if rows == 2 else 0
    keys = [{"frame": 1, "y": lift, "scale": 0.6, "alpha": 0, "tween": True},
            {"frame": 4, "y": lift, "scale": 1.06, "alpha": 1, "tween": True},
            {"frame": MENU_OPEN, "y": lift, "scale": 1, "alpha": 1, "tween": True},
            {"frame": MENU_LAST, "y": lift, "scale": 0.8, "alpha": 0}]
    return clip(MENU_LAST, actions=[stop(MENU_OPEN), stop(MENU_LAST)],
                children=[child(name="choices", inline=holder, keyframes=keys)])


# ---------------------------------------------------------------- the window

def balloon():
    """The friend's thought: a cloud with the wished cake in `cakeArea.cake`."""
    puffs = [(-80, 0, 52), (-30, -34, 58), (34, -34, 56), (82, 0, 50), (40, 36, 50), (-36, 36, 52), (0, 0, 70)]
    items = [circle(x, y + 6, r, fill(0xE9B7D0)) for x, y, r in puffs]
    items += [circle(x, y, r, fill(WHITE)) for x, y, r in puffs]
    items += [circle(60, 104, 16, fill(WHITE), (3, 0xE9B7D0)), circle(80, 134, 9, fill(WHITE), (3, 0xE9B7D0))]
    items += [polygon(star_points(-96, -52, 12, 5), fill(YELLOW)), polygon(star_points(104, -44, 9, 4), fill(PINK))]
    # The wish stands in `cakeArea` as the child's cake stands in the conveyor's holder, so
    # that both come out alike when the comparison takes them.
    area = sprite(children=[child(name="cake", inline=sprite(), scale=CAKE_SCALE)])
    return sprite(graphics=items, children=[child(name="cakeArea", inline=area, y=52)])


def people_spot():
    """Where a character stands: a soft shadow under the feet; the code fills the holder."""
    return sprite(graphics=[ellipse(-60, 118, 120, 26, fill(INK, 0.15))])


def cake_popup():
    kids = [
        child(name="machine", inline=machine()),
        child(name="esteira", inline=pulley()),
        child(name="marks", inline=station_marks()),
    ]
    for k, (name, _, _) in enumerate(ARMS):
        kids.append(child(name=name, cls=ARM_CLASSES[k], x=ARM_X[k], y=BEAM_Y + 20))
    kids += [
        child(name="cakeArea", cls="CakeConveyor"),
        child(name="alavanca", inline=lever(), x=LEVER_X, y=LEVER_Y),
        child(name="character", inline=people_spot(), x=CHARACTER_X, y=PEOPLE_Y),
        child(name="npc", inline=people_spot(), x=NPC_X, y=PEOPLE_Y),
        child(name="expectedBalloon", inline=balloon(), x=BALLOON_X, y=BALLOON_Y),
    ]
    for k, (kind, _, _, _, _) in enumerate(MENUS):
        kids.append(child(name=kind, cls=MENU_CLASSES[k], x=544, y=MENU_Y, visible=False))
    kids.append(child(name="back", inline=home_button(), x=HOME_X, y=HOME_Y))
    return clip(1, actions=[stop(1)], children=kids)


# ---------------------------------------------------------------- the result picture

def item_icon(k):
    """The small pictures of item k (1 flavour, 2 form, 3 topping, 4 ornament), one per value,
    named after it, each the menu's own picture of that value: the code shows the one of the
    cake the result picture holds."""
    kind, values = [("flavor", FLAVORS), ("form", FORMS), ("topping", TOPPINGS), ("ornament", ORNAMENTS)][k - 1]
    return sprite(children=[child(name=value, inline=sprite(children=choice_art(kind, value)), scale=0.55)
                            for value in values])


def mark(k):
    """Item k: frame 1 right (a green check), frame 2 wrong (an orange cross); `icon` pops."""
    def badge(rgb, dark, wrong):
        sign = ("M -6 -6 L 6 6 M 6 -6 L -6 6" if wrong else "M -7 0 L -2 6 L 8 -6")
        return shape(circle(0, 0, 12, fill(rgb), (3, WHITE)), path(sign, None, (4, WHITE)))
    pop = [{"frame": 1, "scale": 0.2, "tween": True}, {"frame": 5, "scale": 1.3, "tween": True}, {"frame": 8, "scale": 1}]
    icon = clip(8, actions=[stop(8)], children=[
        child(name="right", inline=badge(MINT_DARK, MINT_DARK, False), frames=[1, 8], keyframes=pop)])
    icon_wrong = clip(8, actions=[stop(8)], children=[
        child(name="wrong", inline=badge(ORANGE, ORANGE_DARK, True), frames=[1, 8], keyframes=pop)])
    chip = shape(circle(0, 0, 21, fill(WHITE), (3, 0xF7B6D4)))
    return clip(2, actions=[stop(1), stop(2)], children=[
        child(inline=chip),
        child(name="itemIcon", inline=item_icon(k)),
        child(name="icon", inline=icon, frames=1, x=15, y=-15),
        child(name="icon", inline=icon_wrong, frames=2, x=15, y=-15),
    ])


def verdict_burst():
    """`correct`: confetti round the cake when all is right; rests empty on frame 1."""
    kids = []
    for k in range(10):
        a = math.radians(k * 36)
        kids.append(child(inline=shape(sparkle(0, 0, 10, (YELLOW, PINK, MINT, SKY, LILAC)[k % 5])), frames=[2, 20],
                          keyframes=[{"frame": 2, "x": 0, "y": -40, "scale": 0.3, "alpha": 1, "tween": True},
                                     {"frame": 20, "x": 96 * math.cos(a), "y": -40 + 80 * math.sin(a), "scale": 1.2,
                                      "alpha": 0}]))
    return clip(20, actions=[stop(1), stop(20)], children=kids)


def cake_result():
    words = ["Sabor", "Forma", "Cobertura", "Enfeite"]
    kids = [child(name="replace", inline=sprite(), y=36), child(name="correct", inline=verdict_burst())]
    for k in range(1, 5):
        x = -78 + (k - 1) * 52
        # The labels only count the items (the code hides them).
        kids.append(child(name="txt%d" % k, inline=text(words[k - 1], 12, INK, True, "center", 60, 18), x=x - 30,
                          y=104, visible=False))
        kids.append(child(name="error%d" % k, inline=mark(k), x=x, y=82))
    return sprite(children=kids)


def classes():
    out = {"CakePopup": cake_popup(), "CakeResult": cake_result(), "CakeConveyor": conveyor()}
    for k, (name, body_rgb, dark) in enumerate(ARMS):
        out[ARM_CLASSES[k]] = arm(name, body_rgb, dark)
    for k, (kind, word, values, rgb, dark) in enumerate(MENUS):
        out[MENU_CLASSES[k]] = menu(kind, word, values, rgb, dark)
    out.update(part_classes())
    return out
