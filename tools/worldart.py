"""Drawing helpers shared by the world map, the four places and their backdrops: the
palette (from palette.py), trees, flowers and clouds, the interactive spot layout (idle, overIn, overHold,
overOut, hitArea), the birds, the character and mascot spots and the tutorial boxes.

Spot art is drawn with its origin at the middle of its base, so a spot grows upwards
from the ground. Character, mascot and friend spots mark where the feet stand.
"""

import math

from libgen import (child, circle, clip, container, ellipse, fill, linear, notice, path, polygon, radial,
                    rect, round_rect, shape, sprite, star_points, stop, text)

# The palette's colours are offered here too: the world's sources import them with the helpers.
from palette import (EYE, GRASS, GRASS_DARK, GRASS_LIGHT, LILAC, LILAC_DARK, MINT,  # noqa: F401
                     MINT_DARK, ORANGE, ORANGE_DARK, PINK, PINK_DARK, PINK_PALE, SAND, SAND_DARK,
                     SKY, SKY_DARK, WHITE, WOOD, WOOD_DARK, YELLOW, YELLOW_DARK)

W, H, BLEED = 1088, 680, 200
CX, CY = W / 2, H / 2


def full_rect(paint):
    """A rectangle over the stage and its bleed."""
    return rect(-BLEED, -BLEED, W + 2 * BLEED, H + 2 * BLEED, paint)


def sky(top=0x6EC1F2, bottom=0xE4F6FF, horizon=420):
    return full_rect(linear([(0, top, 1), (255, bottom, 1)], (0, -BLEED, W, horizon + BLEED), 90))


def cloud(x, y, s, alpha=0.95):
    return [ellipse(x, y + 18 * s, 130 * s, 48 * s, fill(WHITE, alpha)),
            circle(x + 42 * s, y + 22 * s, 30 * s, fill(WHITE, alpha)),
            circle(x + 80 * s, y + 20 * s, 24 * s, fill(WHITE, alpha))]


def sun(x, y, r):
    items = [circle(x, y, r * 1.5, radial([(0, 0xFFF6C2, 0.8), (255, 0xFFF6C2, 0)],
                                          (x - r * 1.5, y - r * 1.5, r * 3, r * 3)))]
    for i in range(12):
        a = math.radians(i * 30)
        items.append(polygon([(x + r * 1.25 * math.cos(a - 0.1), y + r * 1.25 * math.sin(a - 0.1)),
                              (x + r * 1.75 * math.cos(a), y + r * 1.75 * math.sin(a)),
                              (x + r * 1.25 * math.cos(a + 0.1), y + r * 1.25 * math.sin(a + 0.1))],
                             fill(0xFFD95A, 0.85)))
    items += [circle(x, y, r, fill(0xFFE27A), (r * 0.1, 0xFFC94A)),
              ellipse(x - r * 0.55, y - r * 0.6, r * 0.6, r * 0.35, fill(WHITE, 0.5))]
    return items


def hill(x0, y0, cx, cy, x1, y1, paint, bottom=H + BLEED):
    """A rolling hill from (x0, y0) over (cx, cy) to (x1, y1), filled down to `bottom`."""
    return path("M {} {} Q {} {} {} {} L {} {} L {} {} Z".format(x0, y0, cx, cy, x1, y1, x1, bottom, x0, bottom),
                paint)


def flower(x, y, r, petal, centre=YELLOW, stem=True):
    items = []
    if stem:
        items.append(path("M {} {} Q {} {} {} {}".format(x, y + r * 3.2, x - r * 0.6, y + r * 1.6, x, y),
                          None, (max(1.5, r * 0.3), GRASS_DARK)))
        items.append(ellipse(x - r * 1.3, y + r * 1.8, r * 1.2, r * 0.6, fill(GRASS_DARK)))
    for k in range(5):
        a = math.radians(k * 72 - 90)
        items.append(circle(x + r * math.cos(a), y + r * math.sin(a), r * 0.8, fill(petal)))
    items.append(circle(x, y, r * 0.6, fill(centre)))
    items.append(circle(x - r * 0.2, y - r * 0.2, r * 0.2, fill(WHITE, 0.6)))
    return items


def flower_bed(x0, x1, y, count, seed, r=7):
    """A row of flowers in the club's colours, spread evenly with a little wobble."""
    colours = (PINK, YELLOW, WHITE, LILAC, ORANGE, 0xFF9BC8)
    items = []
    for i in range(count):
        t = (i + 0.5) / count
        wobble = math.sin(seed * 12.9898 + i * 78.233)
        px = x0 + (x1 - x0) * t + wobble * 6
        py = y + math.cos(seed * 4.1 + i * 2.7) * 6
        petal = colours[(i + seed) % len(colours)]
        items += flower(px, py, r * (0.85 + 0.3 * abs(wobble)), petal, ORANGE if petal == YELLOW else YELLOW)
    return items


def round_tree(x, y, s, crown=GRASS, dark=GRASS_DARK, fruit=None):
    """A soft round tree standing on (x, y)."""
    items = [ellipse(x - 45 * s, y - 10 * s, 90 * s, 20 * s, fill(0x3D7A35, 0.25)),
             round_rect(x - 10 * s, y - 70 * s, 20 * s, 72 * s, 8 * s, fill(WOOD), (3 * s, WOOD_DARK)),
             circle(x - 28 * s, y - 92 * s, 34 * s, fill(crown), (3 * s, dark)),
             circle(x + 28 * s, y - 92 * s, 34 * s, fill(crown), (3 * s, dark)),
             circle(x, y - 122 * s, 42 * s, fill(crown), (3 * s, dark)),
             circle(x - 22 * s, y - 96 * s, 26 * s, fill(crown)),
             circle(x + 20 * s, y - 100 * s, 26 * s, fill(crown)),
             ellipse(x - 26 * s, y - 150 * s, 30 * s, 16 * s, fill(WHITE, 0.35))]
    if fruit is not None:
        for fx, fy in ((-30, -96), (18, -130), (30, -84), (-6, -108)):
            items.append(circle(x + fx * s, y + fy * s, 6 * s, fill(fruit), (1.5 * s, WHITE, 0.8)))
    return items


def lollipop_tree(x, y, s, candy):
    """A lollipop planted like a tree, standing on (x, y)."""
    r = 36 * s
    cy = y - 90 * s
    return [ellipse(x - 30 * s, y - 8 * s, 60 * s, 16 * s, fill(0x3D7A35, 0.25)),
            round_rect(x - r * 0.12, cy, r * 0.24, 90 * s, r * 0.12, fill(0xF3E1C0), (3 * s, 0xC9A978)),
            circle(x, cy, r, fill(candy), (r * 0.1, WHITE)),
            circle(x, cy, r * 0.55, None, (r * 0.18, WHITE, 0.6)),
            circle(x, cy, r * 0.15, fill(WHITE, 0.8)),
            ellipse(x - r * 0.6, cy - r * 0.72, r * 0.55, r * 0.3, fill(WHITE, 0.55))]


def bush(x, y, s, body=GRASS, dark=GRASS_DARK, berries=PINK):
    items = [circle(x - 22 * s, y - 16 * s, 22 * s, fill(body), (2.5 * s, dark)),
             circle(x + 22 * s, y - 16 * s, 22 * s, fill(body), (2.5 * s, dark)),
             circle(x, y - 28 * s, 26 * s, fill(body), (2.5 * s, dark)),
             rect(x - 40 * s, y - 18 * s, 80 * s, 18 * s, fill(body))]
    for bx, by in ((-20, -22), (4, -38), (22, -18)):
        items.append(circle(x + bx * s, y + by * s, 4.5 * s, fill(berries)))
    return items


def heart(cx, cy, s, rgb, edge=None, alpha=None):
    d = ("M {0} {1} C {2} {3} {4} {5} {0} {6} C {7} {5} {8} {3} {0} {1} Z"
         .format(round(cx, 2), round(cy - 0.35 * s, 2), round(cx - 0.55 * s, 2), round(cy - 1.05 * s, 2),
                 round(cx - 1.25 * s, 2), round(cy - 0.1 * s, 2), round(cy + 0.9 * s, 2),
                 round(cx + 1.25 * s, 2), round(cx + 0.55 * s, 2)))
    return path(d, fill(rgb, alpha), (s * 0.12, edge) if edge is not None else None)


def star(cx, cy, r, body=YELLOW, edge=YELLOW_DARK):
    return [polygon(star_points(cx, cy, r, r * 0.5), fill(body), (max(1, r * 0.14), edge)),
            ellipse(cx - r * 0.4, cy - r * 0.55, r * 0.34, r * 0.2, fill(WHITE, 0.7))]


def sparkle(cx, cy, r, rgb=WHITE, alpha=0.95):
    return polygon(star_points(cx, cy, r, r * 0.28, 4, -90), fill(rgb, alpha))


def sign(x, y, w, h, body, dark, word, size=22):
    """A small rounded sign board with a short word; returns (figures, children)."""
    figures = [round_rect(x - w / 2, y - h / 2 + 4, w, h, h / 2, fill(dark)),
               round_rect(x - w / 2, y - h / 2, w, h, h / 2, fill(body), (3, WHITE)),
               round_rect(x - w / 2 + 10, y - h / 2 + 5, w - 20, h * 0.25, h * 0.12, fill(WHITE, 0.4))]
    label = child(inline=text(word, size, WHITE, True, "center", w, h), x=x - w / 2, y=y - size * 0.72,
                  mouseEnabled=False)
    return figures, [label]


# ---------------------------------------------------------------- spots

def _scale_key(frame, sx, sy=None, y=0.0, rotation=0.0, tween=True):
    k = {"frame": frame, "scaleX": round(sx, 4), "scaleY": round(sy if sy is not None else sx, 4),
         "y": round(y, 2), "rotation": round(rotation, 2)}
    if tween:
        k["tween"] = True
    return k


def _bob_keys(frames, amplitude, phase):
    """An idle bob in whole pixels, one step every few frames: moves of whole pixels let
    the renderer blit the art's cached raster instead of drawing it again each frame."""
    steps = 12
    keys = []
    for i in range(steps):
        frame = 1 + i * frames // steps
        y = -round(amplitude * (1 - math.cos(2 * math.pi * (i / steps + phase))) / 2)
        keys.append({"frame": frame, "y": float(y), "scaleX": 1, "scaleY": 1, "rotation": 0})
    return keys


def _phase(name):
    return (sum(ord(c) for c in name) % 12) / 12


def _glow(hit):
    x, y, w, h = hit
    return shape(ellipse(x - w * 0.3, y - h * 0.2, w * 1.6, h * 1.4,
                         radial([(0, 0xFFFBE0, 1), (120, 0xFFE37A, 0.85), (200, 0xFFC94A, 0.35), (255, 0xFFC94A, 0)],
                                (x - w * 0.3, y - h * 0.2, w * 1.6, h * 1.4))))


def _sparkles(hit):
    x, y, w, _ = hit
    return shape(sparkle(x + w * 0.05, y + 18, 15, 0xFFB800), sparkle(x + w * 0.95, y + 34, 12, PINK),
                 sparkle(x + w * 0.8, y - 6, 10, 0xFFB800),
                 polygon(star_points(x + w * 0.18, y - 4, 11, 5), fill(YELLOW), (2, YELLOW_DARK)))


def spot(art_class, hit, style="grow"):
    """A clip laid out for the hover animation: frames idle, overIn, overHold, overOut and
    hitArea. At each state frame the first child clip is that state's animation of the art
    (a class of the same library); the hitArea frame holds the hit shape first.

    style "grow": the art swells and glows under the pointer and bounces while held;
    style "wiggle": a decoration that sways and hops (for anim_ clips);
    style "hang": the same for things on a wall or hanging, which cast no ground shadow.
    """
    x, y, w, h = hit
    base = []
    if style != "hang":
        base.append(child(name="groundShadow", inline=shape(ellipse(x + w * 0.08, -10, w * 0.84, 20,
                                                                     fill(0x3A1030, 0.18))),
                          frames=[1, 4], mouseEnabled=False))
    if style == "grow":
        idle = clip(72, children=[child(name="art", cls=art_class,
                                        keyframes=_bob_keys(72, 3, _phase(art_class)))])
        over_in = clip(9, actions=[stop(9)], children=[
            child(name="glow", inline=_glow(hit), keyframes=[
                {"frame": 1, "alpha": 0, "tween": True}, {"frame": 6, "alpha": 1}]),
            child(name="art", cls=art_class, keyframes=[
                _scale_key(1, 1), _scale_key(4, 1.06, 0.94), _scale_key(7, 1.16, 1.2, -8),
                _scale_key(9, 1.12, 1.12, -4, tween=False)])])
        over_hold = clip(24, children=[
            # The glow breathes by its opacity alone, so that one raster of it serves the
            # whole hold.
            child(name="glow", inline=_glow(hit), keyframes=[
                {"frame": 1, "alpha": 0.75, "tween": True}, {"frame": 12, "alpha": 1, "tween": True},
                {"frame": 24, "alpha": 0.75}]),
            child(name="art", cls=art_class, keyframes=[
                _scale_key(1, 1.12, 1.12, -4), _scale_key(8, 1.15, 1.1, -10), _scale_key(14, 1.1, 1.15, -2),
                _scale_key(24, 1.12, 1.12, -4, tween=False)]),
            child(name="sparkles", inline=_sparkles(hit), mouseEnabled=False, keyframes=[
                {"frame": 1, "alpha": 0.2, "tween": True}, {"frame": 12, "alpha": 1, "tween": True},
                {"frame": 24, "alpha": 0.2}])])
        over_out = clip(7, actions=[stop(7)], children=[
            child(name="glow", inline=_glow(hit), keyframes=[
                {"frame": 1, "alpha": 1, "tween": True}, {"frame": 6, "alpha": 0}]),
            child(name="art", cls=art_class, keyframes=[
                _scale_key(1, 1.12, 1.12, -4), _scale_key(4, 0.96, 1.04), _scale_key(7, 1, tween=False)])])
    else:
        idle = clip(90, children=[child(name="art", cls=art_class,
                                        keyframes=_bob_keys(90, 2, _phase(art_class)))])
        over_in = clip(12, actions=[stop(12)], children=[child(name="art", cls=art_class, keyframes=[
            _scale_key(1, 1), _scale_key(3, 1.1, 0.88), _scale_key(6, 0.94, 1.12, -14, -6),
            _scale_key(9, 1.04, 0.97, 0, 5), _scale_key(12, 1, tween=False)])])
        over_hold = clip(30, children=[child(name="art", cls=art_class, keyframes=[
            _scale_key(1, 1, rotation=0), _scale_key(8, 1, rotation=-4), _scale_key(22, 1, rotation=4),
            _scale_key(30, 1, rotation=0, tween=False)])])
        over_out = clip(6, actions=[stop(6)], children=[child(name="art", cls=art_class, keyframes=[
            _scale_key(1, 1, rotation=-2), _scale_key(6, 1, tween=False)])])
    hit_shape = shape(round_rect(x, y, w, h, min(w, h) * 0.2, fill(0xFF00FF, 0.3)))
    labels = {"idle": 1, "overIn": 2, "overHold": 3, "overOut": 4, "hitArea": 5}
    return clip(5, labels=labels, actions=[stop(1)], children=[
        *base,
        child(name="idleAnim", inline=idle, frames=1),
        child(name="overInAnim", inline=over_in, frames=2),
        child(name="overHoldAnim", inline=over_hold, frames=3),
        child(name="overOutAnim", inline=over_out, frames=4),
        child(name="hit", inline=hit_shape, frames=5),
    ])


# ---------------------------------------------------------------- birds

def _bird_body(rgb, dark, wing):
    """A round little bird facing right; `wing` is "folded", "up" or "down"."""
    items = [polygon([(-16, -2), (-30, -10), (-28, 4)], fill(dark)),
             ellipse(-18, -16, 34, 28, fill(rgb), (2.5, dark)),
             circle(12, -20, 11, fill(rgb), (2.5, dark)),
             ellipse(-8, -6, 18, 9, fill(WHITE, 0.55)),
             polygon([(21, -22), (30, -19), (21, -16)], fill(ORANGE), (1.5, ORANGE_DARK)),
             circle(15, -23, 2.6, fill(EYE)), circle(15.8, -23.8, 0.9, fill(WHITE)),
             circle(8, -16, 3, fill(PINK, 0.6))]
    if wing == "folded":
        items.append(ellipse(-12, -14, 20, 12, fill(dark, 0.8)))
        items += [rect(-4, 9, 2, 6, fill(ORANGE_DARK)), rect(3, 9, 2, 6, fill(ORANGE_DARK))]
    elif wing == "up":
        items.append(path("M -10 -12 Q -20 -42 2 -38 Q -2 -22 4 -12 Z", fill(dark, 0.9)))
    else:
        items.append(path("M -10 -8 Q -22 14 0 12 Q 0 0 4 -8 Z", fill(dark, 0.9)))
    return shape(*items)


def bird_clip(final, notices, route, rgb, dark):
    """A bird that rests on frame 1, flies along `route` [(frame, x, y, facing)] (relative to
    its resting place), sends its notices [(frame, notice)] and stops at `final`, back where
    it started."""
    flap = clip(6, children=[child(inline=_bird_body(rgb, dark, "up"), frames=[1, 3]),
                             child(inline=_bird_body(rgb, dark, "down"), frames=[4, 6])])
    keys = []
    for i, (frame, x, y, facing) in enumerate(route):
        k = {"frame": frame, "x": x, "y": y, "scaleX": facing}
        if i + 1 < len(route):
            k["tween"] = True  # a change of facing between two keys reads as the bird turning round
        keys.append(k)
    actions = [stop(1)] + [notice(f, n) for f, n in notices] + [stop(final)]
    actions.sort(key=lambda a: a["frame"])
    return clip(final, actions=actions, children=[
        child(name="perched", inline=_bird_body(rgb, dark, "folded"), frames=1),
        child(name="flying", inline=flap, frames=[2, final - 1], keyframes=keys),
        child(name="landed", inline=_bird_body(rgb, dark, "folded"), frames=final),
    ])


# ---------------------------------------------------------------- spots of people

def slot(name, x, y, scale=1.0):
    """An empty spot where code puts the character, the mascot or a friend (at the feet)."""
    d = child(name=name, inline=container(), x=x, y=y)
    if scale != 1:
        d["scale"] = scale
    return d


def speak_button(r=29):
    """The small speaker button of every bubble and window with text: a sky-blue candy with a
    speaker and its sound waves; its face grows under the pointer and sinks when pressed."""
    s = r * 0.5
    icon = [polygon([(-s * 1.0, -s * 0.35), (-s * 0.45, -s * 0.35), (s * 0.15, -s * 0.9), (s * 0.15, s * 0.9),
                     (-s * 0.45, s * 0.35), (-s * 1.0, s * 0.35)], fill(WHITE), (s * 0.16, WHITE))]
    for rr in (0.5, 0.9):
        a = math.radians(50)
        ox = s * 0.25
        icon.append(path("M {:.2f} {:.2f} A {r} {r} 0 0 1 {:.2f} {:.2f}".format(
            ox + s * rr * math.cos(-a), s * rr * math.sin(-a), ox + s * rr * math.cos(a), s * rr * math.sin(a),
            r=round(s * rr, 2)), None, (s * 0.2, WHITE)))
    art = [circle(0, r * 0.1, r, fill(SKY_DARK)),
           circle(0, 0, r, fill(WHITE), (r * 0.07, SKY_DARK)),
           circle(0, 0, r * 0.84, radial([(0, SKY, 1), (150, SKY, 1), (255, SKY_DARK, 1)],
                                         (-r * 1.2, -r * 1.3, r * 2.4, r * 2.6))),
           ellipse(-r * 0.55, -r * 0.72, r * 1.1, r * 0.5, fill(WHITE, 0.45))] + icon

    def face(scale, dy=0):
        return child(inline=sprite(children=[child(name="art", inline=shape(*art), mouseEnabled=False)]),
                     scale=scale, y=dy)
    return {"type": "button", "up": face(1), "over": face(1.08), "down": face(0.92, 3),
            "hit": child(inline=shape(circle(0, 0, r * 1.1, fill(0))))}


def tutorial_box(name, x, y, message, w=380, h=130, tail="left", size=21, rise=0):
    """A speech bubble with the text field winMsg, hidden until the tutorial shows it. (x, y)
    is the tip of its tail and the bubble's origin, so that code may move it to another spot.
    With tail "left" or "right" the bubble sits above the tip, leaning that way; with "west"
    it sits to the right of the tip (the tail points left), with "east" to its left. The
    bubble itself takes no pointer input: only its speaker button btnSpeak does. With "west"
    or "east", `rise` lifts the bubble over its tip, for a tall bubble near the stage's
    bottom."""
    if tail in ("left", "right"):
        bx = -60 if tail == "left" else -w + 60
        by = -h - 30
        tx = 14 if tail == "left" else -14
        tail_out = [(tx - 18, by + h - 6), (0, 0), (tx + 18, by + h - 6)]
        tail_in = [(tx - 14, by + h - 8), (2 if tail == "left" else -2, -10), (tx + 14, by + h - 8)]
    else:
        bx = 26 if tail == "west" else -26 - w
        by = -h / 2 - rise
        edge = bx + (6 if tail == "west" else w - 6)
        tail_out = [(edge, -18), (0, 0), (edge, 18)]
        inner = bx + (8 if tail == "west" else w - 8)
        tail_in = [(inner, -14), (10 if tail == "west" else -10, 0), (inner, 14)]
    figures = [round_rect(bx + 4, by + 8, w, h, 34, fill(0x7A2A55, 0.22)),
               polygon(tail_out, fill(WHITE), (5, PINK)),
               round_rect(bx, by, w, h, 34, fill(WHITE), (5, PINK)),
               polygon(tail_in, fill(WHITE)),
               round_rect(bx + 12, by + 10, w - 24, 16, 8, fill(PINK_PALE, 0.8))]
    # The speaker button stands inside the bubble at the end of its tail (on the left but for
    # a tail pointing right), the text beside it, a little star in the other top corner.
    speaker_left = tail != "east"
    figures += star(bx + w - 22 if speaker_left else bx + 22, by + 22, 9)
    msg = text(message, size, 0x7A2A55, True, "center", w - 96, h - 36, multiline=True, wordWrap=True)
    return child(name=name, inline=sprite(figures, [child(name="winMsg", inline=msg,
                                                          x=bx + (68 if speaker_left else 28), y=by + 24),
                                                    child(name="btnSpeak", inline=speak_button(26),
                                                          x=bx + 38 if speaker_left else bx + w - 38,
                                                          y=by + h / 2)]),
                 x=x, y=y, visible=False, mouseEnabled=False)


def exit_button(x=76, y=604):
    """The way back to the world map: a round mint button with a little map and an arrow."""
    r = 46

    def face(scale, dy=0):
        items = [circle(0, r * 0.1, r, fill(MINT_DARK)),
                 circle(0, 0, r, fill(WHITE), (r * 0.07, MINT_DARK)),
                 circle(0, 0, r * 0.84, radial([(0, MINT, 1), (150, MINT, 1), (255, MINT_DARK, 1)],
                                               (-r * 1.2, -r * 1.3, r * 2.4, r * 2.6))),
                 # A folded map.
                 polygon([(-24, -14), (-8, -20), (8, -14), (24, -20), (24, 14), (8, 20), (-8, 14), (-24, 20)],
                         fill(0xFFF4CC), (3, YELLOW_DARK)),
                 path("M -8 -20 L -8 14 M 8 -14 L 8 20", None, (2.5, YELLOW_DARK)),
                 path("M -18 8 Q -10 -8 0 2 T 16 -10", None, (3, PINK)),
                 circle(16, -10, 4, fill(PINK_DARK)),
                 ellipse(-r * 0.55, -r * 0.72, r * 1.1, r * 0.5, fill(WHITE, 0.45))]
        return child(inline=shape(*items), scale=scale, y=dy)
    return child(name="exit_scene", x=x, y=y, inline={
        "type": "button", "up": face(1), "over": face(1.08), "down": face(0.94, 4),
        "hit": child(inline=shape(circle(0, 0, r * 1.08, fill(0))))})


# ---------------------------------------------------------------- rooms

def wallpaper(y1, base, stripe, motif=None, motif_rgb=WHITE, step=68):
    """A wall from the top of the bleed down to y1, with soft stripes and a repeated motif
    ("heart", "star" or "dot")."""
    items = [rect(-BLEED, -BLEED, W + 2 * BLEED, y1 + BLEED, fill(base))]
    x = -BLEED
    while x < W + BLEED:
        items.append(rect(x, -BLEED, step / 2, y1 + BLEED, fill(stripe)))
        x += step
    if motif:
        row = 0
        y = -BLEED + 40
        while y < y1 - 30:
            x = -BLEED + (step / 2 if row % 2 else 0) + step / 4
            while x < W + BLEED:
                if motif == "heart":
                    items.append(heart(x, y, 7, motif_rgb, alpha=0.55))
                elif motif == "star":
                    items.append(polygon(star_points(x, y, 8, 3.6), fill(motif_rgb, 0.55)))
                else:
                    items.append(circle(x, y, 4, fill(motif_rgb, 0.6)))
                x += step
            y += 70
            row += 1
    return items


def wood_floor(y0, light=0xF2C894, dark=0xDDAA6E):
    items = [rect(-BLEED, y0, W + 2 * BLEED, H + BLEED - y0, fill(light))]
    k = 0
    y = y0 + 34
    while y < H + BLEED:
        items.append(path("M {} {} L {} {}".format(-BLEED, y, W + BLEED, y), None, (3, dark, 0.8)))
        x = -BLEED + (k % 2) * 110
        while x < W + BLEED:
            items.append(path("M {} {} L {} {}".format(x, y - 34, x, y), None, (2.5, dark, 0.6)))
            x += 220
        y += 34 + k * 4
        k += 1
    items.append(rect(-BLEED, y0 - 4, W + 2 * BLEED, 18, fill(WHITE)))
    items.append(rect(-BLEED, y0 + 12, W + 2 * BLEED, 5, fill(dark, 0.6)))
    return items


def tiled_floor(y0, a, b, size=64):
    items = [rect(-BLEED, y0, W + 2 * BLEED, H + BLEED - y0, fill(a))]
    row = 0
    y = y0
    while y < H + BLEED:
        x = -BLEED + (row % 2) * size
        while x < W + BLEED:
            items.append(rect(x, y, min(size, W + BLEED - x), min(size, H + BLEED - y), fill(b)))
            x += 2 * size
        y += size
        row += 1
    items.append(rect(-BLEED, y0 - 4, W + 2 * BLEED, 16, fill(WHITE)))
    return items


def garden_window(x, y, w, h, frame_rgb=WHITE, curtain=PINK, curtain_dark=PINK_DARK):
    """A window onto a sunny garden, with curtains tied at the sides."""
    items = [round_rect(x - 14, y - 14, w + 28, h + 28, 24, fill(frame_rgb), (5, curtain_dark)),
             round_rect(x, y, w, h, 14, linear([(0, 0x8ED3F7, 1), (255, 0xDDF4FF, 1)], (x, y, w, h), 90))]
    items += cloud(x + w * 0.1, y + h * 0.12, 0.6) + cloud(x + w * 0.55, y + h * 0.05, 0.45)
    items += [path("M {} {} Q {} {} {} {} L {} {} L {} {} Z".format(x, y + h * 0.72, x + w / 2, y + h * 0.55,
                                                                      x + w, y + h * 0.7, x + w, y + h, x, y + h),
                   fill(GRASS))]
    items += round_tree(x + w * 0.75, y + h * 0.8, 0.55, fruit=PINK)
    items += flower_bed(x + 10, x + w * 0.55, y + h * 0.86, 5, 2, 5)
    for k in range(7):
        fx = x + 8 + k * (w - 16) / 6
        items.append(round_rect(fx - 3, y + h * 0.78, 6, h * 0.2, 3, fill(WHITE)))
    items += [rect(x + w / 2 - 4, y, 8, h, fill(frame_rgb)), rect(x, y + h * 0.45 - 4, w, 8, fill(frame_rgb))]
    for side in (-1, 1):
        cx = x - 20 if side < 0 else x + w + 20
        items.append(path("M {} {} Q {} {} {} {} Q {} {} {} {} Q {} {} {} {} Z".format(
            cx, y - 30, cx - side * 70, y - 30, cx - side * 46, y + h * 0.45, cx - side * 20, y + h * 0.6,
            cx - side * 50, y + h + 20, cx + side * 22, y + h + 22, cx + side * 26, y - 30), fill(curtain),
            (4, curtain_dark)))
        items.append(round_rect(cx - side * 30 - 12, y + h * 0.44, 24, 12, 6, fill(YELLOW), (2, YELLOW_DARK)))
    items.append(round_rect(x - 60, y - 44, w + 120, 18, 9, fill(WOOD), (3, WOOD_DARK)))
    items.append(round_rect(x - 24, y + h + 10, w + 48, 16, 8, fill(frame_rgb), (4, curtain_dark)))
    return items


def bunting(x0, x1, y, sag=30, colours=(PINK, YELLOW, MINT, SKY, LILAC)):
    items = [path("M {} {} Q {} {} {} {}".format(x0, y, (x0 + x1) / 2, y + sag * 2, x1, y), None, (3, 0xC98FAE))]
    n = int((x1 - x0) / 46)
    for k in range(n):
        t = (k + 0.5) / n
        px = x0 + (x1 - x0) * t
        py = y + 4 * sag * t * (1 - t)
        items.append(polygon([(px - 16, py), (px + 16, py), (px, py + 30)], fill(colours[k % len(colours)]),
                             (2, WHITE)))
    return items


def picture_frame(x, y, w, h, rgb, motif):
    items = [round_rect(x, y, w, h, 10, fill(rgb), (4, WOOD_DARK)),
             round_rect(x + 8, y + 8, w - 16, h - 16, 6, fill(WHITE))]
    cx, cy = x + w / 2, y + h / 2
    if motif == "heart":
        items.append(heart(cx, cy, min(w, h) * 0.22, PINK, PINK_DARK))
    elif motif == "star":
        items += star(cx, cy, min(w, h) * 0.28)
    else:
        items += flower(cx, cy, min(w, h) * 0.12, LILAC, YELLOW, stem=False)
    return items


def potted_plant(s=1.0, pot=ORANGE, pot_dark=ORANGE_DARK):
    return [path("M {} {} L {} 0 L {} 0 L {} {} Z".format(-30 * s, -56 * s, -22 * s, 22 * s, 30 * s, -56 * s),
                 fill(pot), (3 * s, pot_dark)),
            round_rect(-34 * s, -64 * s, 68 * s, 14 * s, 6 * s, fill(pot), (3 * s, pot_dark)),
            ellipse(-40 * s, -150 * s, 34 * s, 90 * s, fill(GRASS), (3 * s, GRASS_DARK)),
            ellipse(6 * s, -160 * s, 34 * s, 100 * s, fill(GRASS), (3 * s, GRASS_DARK)),
            ellipse(-16 * s, -180 * s, 30 * s, 120 * s, fill(GRASS_LIGHT), (3 * s, GRASS_DARK))] + \
        flower(-2 * s, -176 * s, 9 * s, PINK, YELLOW, stem=False)


def polish_bottle(x, y, rgb, s=1.0):
    """A nail polish bottle standing on (x, y)."""
    return [round_rect(x - 11 * s, y - 26 * s, 22 * s, 26 * s, 8 * s, fill(rgb), (2 * s, 0x7A2A55, 0.5)),
            round_rect(x - 5 * s, y - 42 * s, 10 * s, 17 * s, 3 * s, fill(0x5A4A5E)),
            ellipse(x - 7 * s, y - 22 * s, 5 * s, 12 * s, fill(WHITE, 0.55))]


def place_scene(background, spots, people, extra_below=(), extra_above=(), exit_at=(76, 604)):
    """A place: its backdrop class, its spots [(name, art class, x, y, hit, style)], the spots
    of people [(name, x, y, scale)], decorations beneath and above, and the way out."""
    kids = [child(name="background", cls=background)]
    kids += list(extra_below)
    for name, _, x, y, _, _ in spots:
        kids.append(child(name=name, cls=SPOT_PREFIX + name, x=x, y=y))
    for name, x, y, scale in people:
        kids.append(slot(name, x, y, scale))
    kids += list(extra_above)
    kids.append(exit_button(*exit_at))
    return clip(1, children=kids)


SPOT_PREFIX = "Spot_"


def spot_classes(spots):
    """The hover layout of every spot [(name, art class, x, y, hit, style)], as classes named
    "Spot_" + the spot's name, so that the contract check can see their frame labels."""
    return {SPOT_PREFIX + name: spot(art, hit, style) for name, art, _, _, hit, style in spots}


def still_scene(background, spots, extra=()):
    """The backdrop of a place for its games: the place's picture with its spots at rest."""
    kids = [child(name="background", cls=background)]
    for name, art, x, y, _, _ in spots:
        kids.append(child(name=name, cls=art, x=x, y=y))
    kids += list(extra)
    return sprite(children=kids)
