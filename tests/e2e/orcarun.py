#!/usr/bin/python3
# Runs the screen reader Orca for one test, with its preferences in a folder of the test's own and all it
# logs, what it speaks among it, in a file read while it runs.
#   orcarun.py PREFERENCES-FOLDER DEBUG-FILE
# Orca's own launcher, asked to replace a running reader, kills every reader of the user on the machine,
# and otherwise refuses to start beside one; the tests share the machine with other runs, so this starts
# Orca's main loop itself, under a process name of its own.
import sys

from orca import debug

debug.debugLevel = debug.LEVEL_ALL
# Orca 43 logs every event unless told not to; Orca 48 has no such level and reads nothing here.
debug.eventDebugLevel = debug.LEVEL_OFF
# Line by line, so that a test reads each line as soon as Orca has written it.
debug.debugFile = open(sys.argv[2], "w", buffering=1)

from orca import orca  # noqa: E402

# The settings manager as the installed Orca offers it: Orca 43 hands it out from its main module, with
# methods in camel case; Orca 48 has each manager module hand out its own, with methods in snake case.
# Orca's own launcher does the same on each release.
if hasattr(orca, "getSettingsManager"):
    manager = orca.getSettingsManager()
    prefs_dir = manager.getPrefsDir
else:
    from orca import settings_manager  # noqa: E402

    manager = settings_manager.get_manager()
    prefs_dir = manager.get_prefs_dir
manager.activate(sys.argv[1], {})
sys.path.insert(0, prefs_dir())
sys.exit(orca.main())
