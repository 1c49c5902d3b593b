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
debug.eventDebugLevel = debug.LEVEL_OFF
# Line by line, so that a test reads each line as soon as Orca has written it.
debug.debugFile = open(sys.argv[2], "w", buffering=1)

from orca import orca  # noqa: E402

manager = orca.getSettingsManager()
manager.activate(sys.argv[1], {})
sys.path.insert(0, manager.getPrefsDir())
sys.exit(orca.main())
