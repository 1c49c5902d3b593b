#!/usr/bin/python3
# Prints what a screen reader finds of one application over AT-SPI: a line per object, indented by its
# depth, "role|name|showing" or "role|name|hidden"; with --focused only the objects that say they have
# the focus; with --focusable only those that say they can take it; with --where "role|name" the middle
# of the first showing object of that role and name on the screen, as "x y". An object that goes away
# while the tree is read (a popup closing, a window being built) makes the whole walk start again, a
# bounded number of times, so what is printed is one whole reading of the tree.
#   atspitree.py APPLICATION-NAME [--focused | --focusable | --where ROLE|NAME]
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402


FOCUSED_ONLY = "--focused" in sys.argv[2:]
FOCUSABLE_ONLY = "--focusable" in sys.argv[2:]
WHERE = sys.argv[sys.argv.index("--where") + 1] if "--where" in sys.argv[2:] else None


READINGS = 10


# at-spi 2.56 (Debian 13) calls the push button a "button"; the role is the same and keeps the name it
# has on Debian 12, so that a line reads the same on every release and a check for a push button cannot
# pass there by finding none.
def role_name(node):
    return "push button" if node.get_role() == Atspi.Role.PUSH_BUTTON else node.get_role_name()


class Found(Exception):
    pass


def walk(node, depth, lines):
    states = node.get_state_set()
    showing = "showing" if states.contains(Atspi.StateType.SHOWING) else "hidden"
    if WHERE is not None:
        if showing == "showing" and f"{role_name(node)}|{node.get_name()}" == WHERE:
            extents = node.get_extents(Atspi.CoordType.SCREEN)
            lines.append(f"{extents.x + extents.width // 2} {extents.y + extents.height // 2}")
            raise Found
    elif (not FOCUSED_ONLY or states.contains(Atspi.StateType.FOCUSED)) and (
        not FOCUSABLE_ONLY or states.contains(Atspi.StateType.FOCUSABLE)
    ):
        lines.append(f"{'  ' * depth}{role_name(node)}|{node.get_name()}|{showing}")
    for index in range(node.get_child_count()):
        child = node.get_child_at_index(index)
        if child is not None:
            walk(child, depth + 1, lines)


def read(application):
    """One whole reading: (found, lines)."""
    lines = []
    try:
        walk(application, 0, lines)
    except Found:
        return True, lines
    return False, lines


desktop = Atspi.get_desktop(0)
for index in range(desktop.get_child_count()):
    application = desktop.get_child_at_index(index)
    if application is not None and application.get_name() == sys.argv[1]:
        for reading in range(READINGS):
            try:
                found, lines = read(application)
                break
            except GLib.GError as error:
                print(f"atspitree: reading {reading + 1} met a vanished object: {error.message}", file=sys.stderr)
                time.sleep(0.2)
        else:
            sys.exit(f"atspitree: the tree of {sys.argv[1]} kept changing over {READINGS} readings")
        for line in lines:
            print(line)
        sys.exit(0 if found or WHERE is None else 1)
sys.exit("no application " + sys.argv[1])
