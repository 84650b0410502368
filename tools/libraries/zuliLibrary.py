"""The club's mascot, Zuli: a round lilac puff with long bunny ears, a star on a curly
antenna and big shiny eyes, in four poses (waving, hopping, pointing, cheering).

Each pose clip stands with its feet on the origin, about 180 units tall, and has its ground
shadow as the child `shadow`, which the outline leaves out.
"""

import math

from libgen import child, circle, clip, ellipse, fill, path, polygon, radial, shape, star_points, stop
from palette import EYE, LILAC, PINK, PINK_DARK, WHITE, YELLOW, YELLOW_DARK
from worldart import heart, sparkle

LIBRARY = "assets/zuliLibrary"

BODY, BODY_LIGHT, BODY_DARK = LILAC, 0xD9C4FF, 0x7E52CC
EAR_INNER = 0xFF9BC8
BELLY = 0xF4ECFF
CX, CY, RX, RY = 0, -66, 58, 56  # the puff's centre and radii


def _ear():
    """A long ear standing up from its base at the origin."""
    return shape(path("M -16 4 C -26 -40 -20 -86 0 -92 C 20 -86 26 -40 16 4 Z", fill(BODY), (4, BODY_DARK)),
                 path("M -8 -4 C -14 -36 -10 -70 0 -76 C 10 -70 14 -36 8 -4 Z", fill(EAR_INNER)),
                 ellipse(-10, -80, 8, 22, fill(WHITE, 0.45)))


def _paw():
    """A little round paw on a short arm, hanging from its shoulder at the origin."""
    return shape(path("M -8 -4 Q -12 16 -4 26 L 6 26 Q 12 14 8 -4 Z", fill(BODY), (3.5, BODY_DARK)),
                 circle(1, 28, 12, fill(BODY), (3.5, BODY_DARK)),
                 circle(-3, 26, 3, fill(EAR_INNER)), circle(5, 25, 3, fill(EAR_INNER)))


def _torso():
    items = [ellipse(-34, -14, 30, 16, fill(BODY), (3.5, BODY_DARK)),   # feet
             ellipse(4, -14, 30, 16, fill(BODY), (3.5, BODY_DARK)),
             ellipse(-28, -10, 14, 6, fill(EAR_INNER, 0.7)), ellipse(12, -10, 14, 6, fill(EAR_INNER, 0.7)),
             # the tail, a little puff at the back
             circle(CX + RX - 2, CY + 30, 13, fill(BODY_LIGHT), (3, BODY_DARK)),
             ellipse(CX - RX, CY - RY, RX * 2, RY * 2,
                     radial([(0, BODY_LIGHT, 1), (140, BODY, 1), (255, 0x9D72EE, 1)],
                            (CX - RX * 1.4, CY - RY * 1.5, RX * 2.4, RY * 2.6)), (4.5, BODY_DARK)),
             # fluffy tufts on the crown
             path("M -14 -118 Q -8 -134 0 -120 Q 8 -136 14 -118", fill(BODY), (3.5, BODY_DARK)),
             ellipse(CX - 30, CY - 4, 60, 54, fill(BELLY)),
             ellipse(CX - 38, CY - 46, 34, 18, fill(WHITE, 0.5))]
    return shape(*items)


def _eyes(frames=96):
    """Big shiny eyes that blink now and then."""
    def open_eye(x):
        return [ellipse(x - 13, CY - 26, 26, 32, fill(WHITE), (2.5, BODY_DARK)),
                ellipse(x - 9, CY - 20, 19, 24, fill(EYE)),
                ellipse(x - 5, CY - 18, 9, 10, fill(WHITE)),
                circle(x + 4, CY - 2, 2.6, fill(WHITE, 0.9))]

    def shut_eye(x):
        return [path("M {} {} Q {} {} {} {}".format(x - 12, CY - 10, x, CY - 2, x + 12, CY - 10), None, (4, EYE))]
    opened = shape(*(open_eye(-20) + open_eye(20)))
    shut = shape(*(shut_eye(-20) + shut_eye(20)))
    return clip(frames, children=[child(name="open", inline=opened, frames=[1, frames - 5]),
                                  child(name="shut", inline=shut, frames=[frames - 4, frames - 1]),
                                  child(name="open2", inline=opened, frames=frames)])


def _lips(mood):
    if mood == "open":
        return [path("M -12 -50 Q 0 -30 12 -50 Z", fill(0xC2366F), (3, EYE)),
                ellipse(-5, -42, 10, 6, fill(0xFF8FB8))]
    if mood == "talk":
        return [ellipse(-9, -54, 18, 16, fill(0xC2366F), (3, EYE)),
                ellipse(-5, -46, 10, 6, fill(0xFF8FB8))]
    return [path("M -10 -50 Q 0 -40 10 -50", None, (3.5, EYE))]


def _face(mood):
    """The cheeks and the mouth: frame "rest" the pose's own mouth, frame "talk" a round open
    one, shown in turn while the voice speaks."""
    cheeks = [ellipse(-50, CY + 6, 20, 12, fill(PINK, 0.45)), ellipse(30, CY + 6, 20, 12, fill(PINK, 0.45))]
    return clip(2, labels={"rest": 1, "talk": 2}, actions=[stop(1), stop(2)], children=[
        child(name="cheeks", inline=shape(*cheeks)),
        child(name="rest", inline=shape(*_lips(mood)), frames=1),
        child(name="talk", inline=shape(*_lips("talk")), frames=2)])


def _antenna(frames):
    """A curly antenna with a glowing star, swaying gently."""
    stalk = shape(path("M 0 0 C 10 -12 -10 -22 2 -36", None, (4, BODY_DARK)),
                  circle(2, -44, 16, radial([(0, 0xFFF6B8, 0.9), (255, 0xFFF6B8, 0)], (-14, -60, 32, 32))),
                  polygon(star_points(2, -44, 12, 5.5), fill(YELLOW), (2.5, YELLOW_DARK)),
                  ellipse(-3, -52, 6, 4, fill(WHITE, 0.8)))
    half = frames // 2
    return child(name="antenna", inline=stalk, x=0, y=CY - RY + 2, keyframes=[
        {"frame": 1, "rotation": -8, "tween": True}, {"frame": half, "rotation": 8, "tween": True},
        {"frame": frames, "rotation": -8}])


def _ears(frames, lift=0):
    half = frames // 2
    return [child(name="earLeft", inline=_ear(), x=-24, y=CY - RY + 14, keyframes=[
                {"frame": 1, "rotation": -18 - lift, "tween": True},
                {"frame": half, "rotation": -24 - lift, "tween": True}, {"frame": frames, "rotation": -18 - lift}]),
            child(name="earRight", inline=_ear(), x=24, y=CY - RY + 14, keyframes=[
                {"frame": 1, "rotation": 18 + lift, "tween": True},
                {"frame": half, "rotation": 22 + lift, "tween": True}, {"frame": frames, "rotation": 18 + lift}])]


def _body(frames, left_paw, right_paw, mood="smile", lift=0):
    """The mascot above its feet; the paws follow [(frame, rotation)] keys."""
    def paw(name, x, keys):
        kf = [{"frame": f, "rotation": r, "tween": i + 1 < len(keys)} for i, (f, r) in enumerate(keys)]
        return child(name=name, inline=_paw(), x=x, y=CY + 6, keyframes=kf)
    return clip(frames, children=[
        *_ears(frames, lift),
        _antenna(frames),
        child(name="torso", inline=_torso()),
        child(name="eyes", inline=_eyes()),
        child(name="mouth", inline=_face(mood)),
        paw("pawLeft", -RX + 8, left_paw),
        paw("pawRight", RX - 8, right_paw),
    ])


def _shadow():
    return child(name="shadow", inline=shape(ellipse(-54, -9, 108, 18, fill(0x3A1030, 0.22))))


def pose_waving():
    n = 36
    body = _body(n, [(1, 10)], [(1, -150), (9, -120), (18, -155), (27, -120), (36, -150)], "open")
    return clip(n, children=[_shadow(), child(name="body", inline=body)])


def pose_hopping():
    n = 24
    body = _body(n, [(1, 150), (12, 165), (24, 150)], [(1, -150), (12, -165), (24, -150)], "open", lift=-10)
    hop = [{"frame": 1, "y": 0, "scaleX": 1.08, "scaleY": 0.92, "tween": True},
           {"frame": 4, "y": 0, "scaleX": 0.96, "scaleY": 1.06, "tween": True},
           {"frame": 12, "y": -30, "scaleX": 1, "scaleY": 1, "tween": True},
           {"frame": 20, "y": 0, "scaleX": 0.97, "scaleY": 1.04, "tween": True},
           {"frame": 24, "y": 0, "scaleX": 1.08, "scaleY": 0.92}]
    shadow = _shadow()
    shadow["keyframes"] = [{"frame": 1, "scale": 1, "alpha": 1, "tween": True},
                           {"frame": 12, "scale": 0.7, "alpha": 0.6, "tween": True},
                           {"frame": 24, "scale": 1, "alpha": 1}]
    return clip(n, children=[shadow, child(name="body", inline=body, keyframes=hop)])


def pose_pointing():
    n = 60
    body = _body(n, [(1, 15), (30, 20), (60, 15)], [(1, -100), (30, -92), (60, -100)], "smile")
    tilt = [{"frame": 1, "rotation": 0, "tween": True}, {"frame": 30, "rotation": 5, "tween": True},
            {"frame": 60, "rotation": 0}]
    idea = shape(sparkle(0, 0, 14, YELLOW), sparkle(22, 14, 8, WHITE), sparkle(-16, 18, 7, 0xFFF3A0))
    return clip(n, children=[_shadow(), child(name="body", inline=body, keyframes=tilt),
                             child(name="idea", inline=idea, x=86, y=-150, keyframes=[
                                 {"frame": 1, "alpha": 0.3, "scale": 0.8, "tween": True},
                                 {"frame": 30, "alpha": 1, "scale": 1.1, "tween": True},
                                 {"frame": 60, "alpha": 0.3, "scale": 0.8}])])


def pose_cheering():
    n = 48
    body = _body(n, [(1, 160), (12, 140), (24, 160), (36, 140), (48, 160)],
                 [(1, -160), (12, -140), (24, -160), (36, -140), (48, -160)], "open", lift=-6)
    sway = [{"frame": 1, "rotation": -4, "tween": True}, {"frame": 24, "rotation": 4, "tween": True},
            {"frame": 48, "rotation": -4}]
    kids = [_shadow(), child(name="body", inline=body, keyframes=sway)]
    # Little stars and hearts circling above the head.
    for i in range(4):
        items = (polygon(star_points(0, 0, 10, 4.5), fill((YELLOW, 0xFFF3A0)[i % 2]), (2, YELLOW_DARK)),) \
            if i % 2 == 0 else (heart(0, 0, 8, PINK, PINK_DARK),)
        keys = []
        for k in range(5):
            a = math.radians(i * 90 + k * 90)
            keys.append({"frame": 1 + k * 12 if k < 4 else n, "x": round(70 * math.cos(a), 2),
                         "y": round(-150 + 18 * math.sin(a), 2), "tween": k < 4})
        kids.append(child(name="twinkle%d" % (i + 1), inline=shape(*items), keyframes=keys))
    return clip(n, children=kids)


def classes():
    return {
        "ZuliPose01": pose_waving(),
        "ZuliPose02": pose_hopping(),
        "ZuliPose03": pose_pointing(),
        "ZuliPose04": pose_cheering(),
    }
