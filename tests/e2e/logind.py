#!/usr/bin/python3
# Stands in for logind on the test's own system bus: owns its name, prints "owned" once it does, and
# announces the machine going to sleep on SIGUSR1 and waking up again on SIGUSR2.
#   logind.py
import signal
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

bus = Gio.bus_get_sync(Gio.BusType.SYSTEM, None)
loop = GLib.MainLoop()


def announce(sleeping):
    bus.emit_signal(None, "/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
                    GLib.Variant("(b)", (sleeping,)))
    bus.flush_sync(None)
    print("sleeping" if sleeping else "awake", flush=True)
    return True


def owned(*_):
    print("owned", flush=True)


def lost(*_):
    print("could not own org.freedesktop.login1", file=sys.stderr, flush=True)
    loop.quit()


Gio.bus_own_name_on_connection(bus, "org.freedesktop.login1", Gio.BusNameOwnerFlags.NONE, owned, lost)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, announce, True)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2, announce, False)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, loop.quit)
loop.run()
