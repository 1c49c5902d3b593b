#!/usr/bin/python3
# Prints what a screen reader finds of one application over AT-SPI: a line per object, indented by its
# depth, "role|name|showing" or "role|name|hidden"; with --focused only the objects that say they have
# the focus; with --focusable only those that say they can take it; with --where "role|name" the middle
# of the first showing object of that role and name on the screen, as "x y".
#   atspitree.py APPLICATION-NAME [--focused | --focusable | --where ROLE|NAME]
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


FOCUSED_ONLY = "--focused" in sys.argv[2:]
FOCUSABLE_ONLY = "--focusable" in sys.argv[2:]
WHERE = sys.argv[sys.argv.index("--where") + 1] if "--where" in sys.argv[2:] else None


class Found(Exception):
    pass


def walk(node, depth):
    states = node.get_state_set()
    showing = "showing" if states.contains(Atspi.StateType.SHOWING) else "hidden"
    if WHERE is not None:
        if showing == "showing" and f"{node.get_role_name()}|{node.get_name()}" == WHERE:
            extents = node.get_extents(Atspi.CoordType.SCREEN)
            print(extents.x + extents.width // 2, extents.y + extents.height // 2)
            raise Found
    elif (not FOCUSED_ONLY or states.contains(Atspi.StateType.FOCUSED)) and (
        not FOCUSABLE_ONLY or states.contains(Atspi.StateType.FOCUSABLE)
    ):
        print(f"{'  ' * depth}{node.get_role_name()}|{node.get_name()}|{showing}")
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            walk(child, depth + 1)


desktop = Atspi.get_desktop(0)
for index in range(desktop.get_child_count()):
    application = desktop.get_child_at_index(index)
    if application is not None and application.get_name() == sys.argv[1]:
        try:
            walk(application, 0)
        except Found:
            sys.exit(0)
        sys.exit(1 if WHERE is not None else 0)
sys.exit("no application " + sys.argv[1])
