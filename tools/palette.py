"""The club's one palette: every library source takes its colours from here.

Bright, harmonious pairs: each colour with the darker shade of its outlines and shadows,
the pale pink of soft backgrounds, the ink of texts and the near-black of eyes.
"""

PINK, PINK_DARK, PINK_PALE = 0xFF5FA2, 0xD63C80, 0xFFE3F0
YELLOW, YELLOW_DARK = 0xFFD23F, 0xE0A91B
MINT, MINT_DARK = 0x7ED9B4, 0x4BB28C
SKY, SKY_DARK = 0x7EC8F5, 0x4C9FD6
LILAC, LILAC_DARK = 0xB68CFF, 0x8A5FD8
ORANGE, ORANGE_DARK = 0xFF8A5B, 0xD9623A
WHITE, INK = 0xFFFFFF, 0x6B3A5B
EYE = 0x2B1B2E

# The world's ground and materials.
GRASS, GRASS_DARK, GRASS_LIGHT = 0x8CD46E, 0x63B451, 0xB4E88F
WOOD, WOOD_DARK = 0xE2A86E, 0xB47A45
SAND, SAND_DARK = 0xF6E0B0, 0xDDBF84
