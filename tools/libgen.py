"""Helpers for writing asset libraries in Python where the art repeats.

A library source in tools/libraries/NAME.py defines `LIBRARY` (its path key, such as
"assets/loadingLibrary") and `classes()`, which returns {class name: definition}. The
helpers below build the JSON records of the library format (docs/asset-libraries.md);
tools/build-libraries writes them to assets/NAME.json.
"""

import json
import math


def color(rgb):
    return "0x%06X" % (rgb & 0xFFFFFF)


def fill(rgb, alpha=None):
    if alpha is None:
        return color(rgb)
    return {"color": color(rgb), "alpha": alpha}


def linear(stops, box, rotation=0):
    """A linear gradient: stops [(ratio 0..255, rgb, alpha)], box (x, y, w, h)."""
    return {"stops": [[r, color(c), a] for r, c, a in stops], "box": list(box) + [rotation]}


def radial(stops, box):
    return {"radial": True, "stops": [[r, color(c), a] for r, c, a in stops], "box": list(box)}


def _figure(key, numbers, fill_=None, stroke=None, alpha=None):
    item = {key: numbers}
    if fill_ is not None:
        item["fill"] = fill_
    if alpha is not None:
        item["alpha"] = alpha
    if stroke is not None:
        width, rgb = stroke[0], stroke[1]
        item["stroke"] = {"width": width, "color": color(rgb)}
        if len(stroke) > 2:
            item["stroke"]["alpha"] = stroke[2]
    return item


def rect(x, y, w, h, fill=None, stroke=None, alpha=None):
    return _figure("rect", [x, y, w, h], fill, stroke, alpha)


def round_rect(x, y, w, h, r, fill=None, stroke=None, alpha=None):
    return _figure("roundRect", [x, y, w, h, r], fill, stroke, alpha)


def ellipse(x, y, w, h, fill=None, stroke=None, alpha=None):
    return _figure("ellipse", [x, y, w, h], fill, stroke, alpha)


def circle(cx, cy, r, fill=None, stroke=None, alpha=None):
    return _figure("circle", [cx, cy, r], fill, stroke, alpha)


def polygon(points, fill=None, stroke=None, alpha=None):
    return _figure("polygon", [[round(x, 2), round(y, 2)] for x, y in points], fill, stroke, alpha)


def path(d, fill=None, stroke=None, alpha=None):
    return _figure("path", d, fill, stroke, alpha)


def star_points(cx, cy, outer, inner, points=5, rotation=-90):
    out = []
    for i in range(points * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(rotation + i * 180 / points)
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def shape(*items):
    return {"type": "shape", "graphics": list(items)}


def sprite(graphics=(), children=(), **extra):
    d = {"type": "sprite"}
    if graphics:
        d["graphics"] = list(graphics)
    if children:
        d["children"] = list(children)
    d.update(extra)
    return d


def container(*children):
    return {"type": "container", "children": list(children)}


def clip(frames=1, labels=None, actions=None, graphics=(), children=()):
    d = {"type": "clip", "frames": frames}
    if labels:
        d["labels"] = labels
    if actions:
        d["actions"] = actions
    if graphics:
        d["graphics"] = list(graphics)
    if children:
        d["children"] = list(children)
    return d


def text(value, size=20, rgb=0x000000, bold=False, align="left", width=200, height=None, **extra):
    d = {"type": "text", "text": value, "size": size, "color": color(rgb), "bold": bold,
         "align": align, "width": width, "height": height if height is not None else round(size * 1.5)}
    d.update(extra)
    return d


def stop(frame):
    return {"frame": frame, "do": "stop"}


def notice(frame, name):
    return {"frame": frame, "do": "notice", "notice": name}


def remove_self(frame):
    return {"frame": frame, "do": "removeSelf"}


def child(cls=None, name=None, inline=None, **placement):
    """A child: another class by name (cls) or a definition of its own (inline)."""
    d = {}
    if name:
        d["name"] = name
    if inline is not None:
        d["define"] = inline
    else:
        d["class"] = cls
    for k, v in placement.items():
        d[k] = v
    return d


def library_json(key, classes):
    return json.dumps({"library": key, "classes": classes}, ensure_ascii=False, indent=1) + "\n"
