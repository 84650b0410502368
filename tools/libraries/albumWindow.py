"""The photo album: an open pink book with room for eight photos in two rows of four
(`holder1` to `holder8` mark the top-left corners of the frames), page arrows, the delete
button (frame 1 at rest, frame 2 when a photo is enlarged), the way back and the notice of
an empty album; and the photo frame, whose picture goes into `photoSnap` inside the
picture area `windowMask`.
"""

from libgen import (child, circle, clip, container, ellipse, fill, linear, path, polygon, rect, round_rect,
                    shape, sprite, stop, text)
from worldart import (CX, LILAC, LILAC_DARK, MINT, MINT_DARK, PINK, PINK_DARK, SKY, SKY_DARK, WHITE, YELLOW,
                      heart, sparkle, speak_button, star)

LIBRARY = "assets/albumWindow"

# The photo frame: a polaroid card, its picture area a little above its middle.
FRAME_W, FRAME_H = 156, 128
MASK_X, MASK_Y, MASK_W, MASK_H = 10, 10, 136, 96
GRID_X, GRID_Y = 157, 170        # top-left corner of the first frame; the spine falls between columns 2 and 3
STEP_X, STEP_Y = 206, 190


def photo_frame():
    card = [round_rect(3, 6, FRAME_W, FRAME_H, 12, fill(0x7A2A55, 0.2)),
            round_rect(0, 0, FRAME_W, FRAME_H, 12, fill(WHITE), (4, 0xFFB5D5)),
            rect(MASK_X - 2, MASK_Y - 2, MASK_W + 4, MASK_H + 4, fill(0xFFE3F0)),
            heart(FRAME_W - 20, FRAME_H - 11, 6, PINK)]
    tape = shape(polygon([(-22, -8), (22, -12), (24, 6), (-20, 10)], fill(YELLOW, 0.7)))
    return sprite(card, [
        child(name="windowMask", inline=shape(rect(MASK_X, MASK_Y, MASK_W, MASK_H, fill(0xFFD1E5)))),
        child(name="photoSnap", inline=container(), x=MASK_X + MASK_W / 2, y=MASK_Y + MASK_H / 2, mask="windowMask"),
        child(name="tape", inline=tape, x=FRAME_W / 2, y=0, rotation=-4, mouseEnabled=False),
    ], buttonMode=True)


def book():
    x, y, w, h = 90, 110, 908, 470
    items = [round_rect(x + 8, y + 14, w, h, 40, fill(0x7A2A55, 0.25)),
             round_rect(x, y, w, h, 40, fill(PINK), (6, PINK_DARK)),
             round_rect(x + 22, y + 18, w / 2 - 26, h - 36, 22, fill(0xFFF8FB), (3, 0xFFC2DC)),
             round_rect(x + w / 2 + 4, y + 18, w / 2 - 26, h - 36, 22, fill(0xFFF8FB), (3, 0xFFC2DC)),
             rect(CX - 5, y + 14, 10, h - 28, fill(PINK_DARK, 0.5))]
    for k in range(6):
        items.append(circle(CX, y + 60 + k * 70, 8, fill(0xFFE3F0), (3, PINK_DARK)))
    # the title ribbon
    items += [round_rect(CX - 190, 52, 380, 72, 36, fill(0x7A2A55, 0.2)),
              round_rect(CX - 194, 46, 380, 72, 36, fill(LILAC), (5, LILAC_DARK)),
              round_rect(CX - 174, 54, 340, 18, 9, fill(WHITE, 0.4))]
    items += star(x + 30, y + 30, 18) + star(x + w - 30, y + h - 30, 16)
    items += [heart(x + w - 34, y + 34, 14, 0xFFE3F0, PINK_DARK), sparkle(x + 40, y + h - 40, 14)]
    return items


def round_button(r, body, dark, icon):
    def face(scale, dy=0):
        items = [circle(0, r * 0.1, r, fill(dark)), circle(0, 0, r, fill(WHITE), (r * 0.07, dark)),
                 circle(0, 0, r * 0.84, linear([(0, body, 1), (255, dark, 1)], (-r, -r, 2 * r, 2 * r), 90)),
                 ellipse(-r * 0.55, -r * 0.72, r * 1.1, r * 0.5, fill(WHITE, 0.45))] + icon
        return child(inline=shape(*items), scale=scale, y=dy)
    return {"type": "button", "up": face(1), "over": face(1.08), "down": face(0.94, 4),
            "hit": child(inline=shape(circle(0, 0, r * 1.1, fill(0))))}


def arrow(direction):
    d = direction
    return [polygon([(-12 * d, -20), (14 * d, 0), (-12 * d, 20)], fill(WHITE), (6, WHITE))]


def home_icon():
    return [polygon([(-22, -2), (0, -22), (22, -2)], fill(WHITE), (5, WHITE)),
            rect(-15, -4, 30, 22, fill(WHITE)), round_rect(-5, 4, 10, 14, 3, fill(MINT_DARK))]


def trash_icon(rgb):
    return [round_rect(-16, -10, 32, 30, 5, fill(rgb)), round_rect(-20, -18, 40, 7, 3, fill(rgb)),
            round_rect(-6, -24, 12, 6, 3, fill(rgb)),
            path("M -7 -4 L -7 14 M 0 -4 L 0 14 M 7 -4 L 7 14", None, (3, 0x000000, 0.2))]


def exclude_button():
    """The delete button: grey at rest (frame 1), red and bigger when a photo is enlarged (frame 2)."""
    r = 44
    rest = [circle(0, r * 0.1, r, fill(0xB9B2C8)), circle(0, 0, r, fill(WHITE), (3, 0xB9B2C8)),
            circle(0, 0, r * 0.84, fill(0xDAD5E3))] + trash_icon(WHITE)
    ready = [circle(0, 0, r * 1.25, fill(0xFF4F7B, 0.2)), circle(0, r * 0.1, r, fill(0x9E2238)),
             circle(0, 0, r, fill(WHITE), (3, 0x9E2238)),
             circle(0, 0, r * 0.84, linear([(0, 0xFF6B8E, 1), (255, 0xD6304F, 1)], (-r, -r, 2 * r, 2 * r), 90)),
             ellipse(-r * 0.55, -r * 0.72, r * 1.1, r * 0.5, fill(WHITE, 0.45))] + trash_icon(WHITE)
    d = clip(2, actions=[stop(1), stop(2)], children=[
        child(name="rest", inline=shape(*rest), frames=1),
        child(name="ready", inline=shape(*ready), frames=2),
        child(name="hit", inline=shape(circle(0, 0, r * 1.1, fill(WHITE, 0.01))))])
    d["buttonMode"] = True
    return d


def empty_notice():
    camera = [round_rect(-236, -76, 472, 230, 34, fill(WHITE), (5, 0xFFC2DC)),
              round_rect(-50, -34, 100, 72, 16, fill(SKY), (5, SKY_DARK)),
              round_rect(-30, -46, 36, 16, 6, fill(SKY), (4, SKY_DARK)),
              circle(0, 2, 24, fill(WHITE), (5, SKY_DARK)), circle(0, 2, 12, fill(0x2B1B2E)),
              circle(-4, -2, 4, fill(WHITE)), circle(34, -20, 5, fill(YELLOW))]
    return sprite(camera, [child(name="messageText", inline=text(
        "Seu álbum está vazio. Tire fotos nas brincadeiras!", 26, 0x7A2A55, True, "center", 420, 80,
        multiline=True, wordWrap=True), x=-210, y=54),
        child(name="btnSpeak", inline=speak_button(), x=190, y=-30)])


def window_album():
    kids = [child(name="titleText", inline=text("Meu Álbum", 40, WHITE, True, "center", 380, 56), x=CX - 194,
                  y=54, mouseEnabled=False)]
    for i in range(8):
        col, row = i % 4, i // 4
        x = GRID_X + col * STEP_X
        kids.append(child(name="holder%d" % (i + 1), inline=shape(
            round_rect(0, 0, FRAME_W, FRAME_H, 12, None, (3, 0xFFC2DC))), x=x, y=GRID_Y + row * STEP_Y))
    kids += [child(name="message", inline=empty_notice(), x=CX, y=300),
             child(name="prev", inline=round_button(40, LILAC, LILAC_DARK, arrow(-1)), x=54, y=345),
             child(name="next", inline=round_button(40, LILAC, LILAC_DARK, arrow(1)), x=1034, y=345),
             child(name="back", inline=round_button(44, MINT, MINT_DARK, home_icon()), x=CX - 90, y=620),
             child(name="excludeButton", inline=exclude_button(), x=CX + 90, y=620)]
    # The book is a child, not the sprite's own drawing: the dimmed place that the screen
    # puts beneath the window's children must stay beneath the book too.
    return sprite(children=[child(name="book", inline=shape(*book()), mouseEnabled=False)] + kids)


def classes():
    return {"WindowAlbum": window_album(), "btnWindowAlbum": photo_frame()}
