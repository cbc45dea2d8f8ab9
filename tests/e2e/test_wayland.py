#!/usr/bin/python3
"""The game natively on Wayland, with no X server (sway, headless): every frame of a
round reaches the compositor before the next one is made, the ball's second included;
and when the compositor goes, the game ends at once with its own one line."""

import sys
import unittest

from nativeplay import NativeGame
from waylandsession import WaylandSession


class OnWayland(NativeGame, unittest.TestCase):
    session_class = WaylandSession


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: %s PATH-TO-tyubelki" % sys.argv[0])
    OnWayland.program = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
