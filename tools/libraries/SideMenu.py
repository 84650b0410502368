"""The library of the side menu of the world map.

The login state loads it with the rest of the club; it holds no classes until that art
is drawn, and stays a valid library so the title screen loads.
"""

LIBRARY = "assets/SideMenu"


def classes():
    return {}
