"""Runs Debian's Orca with its debug output written a line at a time to the file named first.

Orca opens its --debug-file with Python's default buffering, so a test reading the file would see
what Orca said only kilobytes later; the file opened here is line-buffered instead. Orca itself is
run unchanged, with the remaining arguments.
usage: orca_runner.py DEBUG_FILE [orca's arguments...]
"""

import builtins
import os
import runpy
import sys

debug_file = sys.argv[1]
plain_open = builtins.open


def line_buffered(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return plain_open(file, mode, buffering=1, encoding="utf-8")
    return plain_open(file, mode, *args, **kwargs)


builtins.open = line_buffered
# Orca's own package, not this folder of the same name.
sys.path = [entry for entry in sys.path if os.path.abspath(entry or ".") != os.path.dirname(os.path.abspath(__file__))]
sys.argv = ["orca", "--debug-file", debug_file] + sys.argv[2:]
runpy.run_path("/usr/bin/orca", run_name="__main__")
