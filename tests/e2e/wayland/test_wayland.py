#!/usr/bin/python3
"""The game natively on Wayland, with no X server (sway, headless): every frame of a
round reaches the compositor before the next one is made, the ball's second included,
and when the compositor goes, the game ends at once with its own one line (both as
under KWin); input made during the shuffle waits for it: a click lands on what stands
there once it is over, a close request ends the game only then; and the side windows
belong to the table, so that sway floats them at their own size over it, one window at
a time; and the table carries its desktop entry's name as its app id."""

import glob
import os
import re
import sys
import time
import unittest

import table
from wayland.nativeplay import NativeGame
from table import ABOUT, EXIT, HELP, SLOTS, arrow_box, cup_lifted, cups_at_rest
from wayland.waylandsession import WaylandSession
from session import free_display, wait_for

# Each side window: the button that opens it, its caption, and its own way back
# ("Отмена" on the exit confirmation, "OK" on About and Help).
SIDE_WINDOWS = [(EXIT, "Выход", (256, 64, 75, 25)), (ABOUT, "О программе", (32, 272, 75, 25)),
                (HELP, "Справка", (40, 328, 75, 25))]


def parents(client_log):
    """(window title, its parent's title) for each set_parent the game sent. Object ids
    come back after a window is destroyed, and a window's title follows its parent, so
    the log is read in order."""
    titles, tied, waiting = {}, [], {}
    for toplevel, title, child, parent in re.findall(
            r"xdg_toplevel@(\d+)\.set_title\(\"([^\"]*)\"\)|xdg_toplevel@(\d+)\.set_parent\(xdg_toplevel@(\d+)\)",
            client_log):
        if child:
            waiting[child] = titles.get(parent)
        else:
            titles[toplevel] = title
            if toplevel in waiting:
                tied.append((title, waiting.pop(toplevel)))
    return tied


class OnWayland(NativeGame, unittest.TestCase):
    session_class = WaylandSession

    def test_the_table_names_its_desktop_entry(self):
        """The compositor matches a window to its menu entry, and so to its name and icon
        in docks and switchers, by the app id: the entry's file name without .desktop."""
        entries = glob.glob(os.path.join(os.path.dirname(__file__), "..", "..", "..", "desktop", "*.desktop"))
        self.assertEqual(len(entries), 1, entries)
        session = self.session()
        session.start_game()
        self.assertEqual(session.app_ids("Тюбельки"), {os.path.basename(entries[0])[:-len(".desktop")]})

    def test_input_during_the_shuffle_waits_for_it(self):
        for what in ("click on an arrow's place", "close request"):
            with self.subTest(what):
                session = self.session()
                self.sign_up(session)
                self.shuffling(session)
                if what == "close request":
                    session.swaymsg('[title="Тюбельки"]', "kill")
                    # The shuffle goes on: a second later the cups still move.
                    time.sleep(1.0)
                    self.assertIsNone(session.app.poll(), "the close ended the game mid-shuffle")
                    before = session.shot()
                    wait_for("a later move", lambda: session.shot().rgb != before.rgb, interval=0.02)
                    self.assertEqual(session.exit_status(timeout=15), 0)
                    continue
                session.click(*table.centre(arrow_box(2)))
                clicked = session.shot()
                self.assertFalse(table.arrows_shown(clicked), "the click came after the shuffle")
                wait_for("a move after the click", lambda: (lambda s: s.rgb != clicked.rgb and not cups_at_rest(s))(
                    session.shot()), interval=0.02)
                # No further input. The first cup to rise is slot 2's, alone.
                lifted = wait_for("a cup to be lifted", lambda: (lambda s: s if any(
                    cup_lifted(s, slot) for slot in SLOTS) else None)(session.shot()), timeout=15, interval=0.1)
                self.assertEqual([slot for slot in SLOTS if cup_lifted(lifted, slot)], [2])

    def test_side_windows_come_up_over_the_table(self):
        session = self.session(debug=True)
        session.start_game()
        for button, caption, way_back in SIDE_WINDOWS:
            with self.subTest(caption):
                [(_, _, table_rect)] = session.views()
                session.click(*table.centre(button))
                wait_for(caption, lambda: session.window(caption))
                session.settled(caption)
                # The table leaves the screen once the side window is on it.
                [(shown, floating, rect)] = wait_for("one window", lambda: (lambda v: v if len(v) == 1 else None)(
                    session.views()))
                self.assertEqual(shown, caption)
                self.assertTrue(floating, "tiled in the table's place: %s" % (rect,))
                left, top, width, height = rect
                t_left, t_top, t_width, t_height = table_rect
                self.assertTrue(t_left < left and left + width < t_left + t_width
                                and t_top < top and top + height < t_top + t_height,
                                "%s not over the table %s" % (rect, table_rect))
                session.click(*table.centre(way_back), title=caption)
                wait_for("the table back alone",
                         lambda: [v[0] for v in session.views()] == ["Тюбельки"])
        # Each side window was tied to the table, and nothing else to anything.
        self.assertEqual(sorted(parents(session.log("game"))),
                         sorted((caption, "Тюбельки") for _, caption, _ in SIDE_WINDOWS))


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3) or sys.argv[2:] not in ([], ["--display-set"]):
        sys.exit("usage: %s PATH-TO-tyubelki [--display-set]" % sys.argv[0])
    OnWayland.program = sys.argv[1]
    if sys.argv[2:]:
        # A build without X in a session that names an X display as well (one no
        # X server serves): it must run on Wayland all the same.
        WaylandSession.game_env = {"DISPLAY": free_display()}
    unittest.main(argv=sys.argv[:1], verbosity=2)
