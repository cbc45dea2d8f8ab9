#!/usr/bin/python3
"""The game natively on Wayland, with no X server (sway, headless): every frame of a
round reaches the compositor before the next one is made, the ball's second included;
input made during the shuffle waits for it: a click lands on what stands there once it
is over, a close request ends the game only then; the side windows belong to the table,
so that sway floats them at their own size over it, one window at a time; and when the
compositor goes, the game ends at once with its own one line."""

import re
import subprocess
import sys
import time
import unittest

import table
from table import (ABOUT, AMOUNT_OK, EDIT, EXIT, HELP, MESSAGE, NAME_OK, SLOTS, START, arrow_box, cup_lifted,
                   cups_at_rest, enabled)
from waylandsession import WaylandSession
from xsession import wait_for

PROMPTLY = 2.0
# The shortest wait of a stake-1 round is 150 ms; two frames painted back to back
# come within a few.
PAUSE_MS = 50
COMMIT = re.compile(r"^\[\s*(\d+)\.(\d+)\]\s+(->\s+)?wl_surface@(\d+)\.commit\(\)", re.M)
TOPLEVEL_TITLE = re.compile(r"xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)")
# Each side window: the button that opens it, its caption, and its own way back
# ("Отмена" on the exit confirmation, "OK" on About and Help).
SIDE_WINDOWS = [(EXIT, "Выход", (256, 64, 75, 25)), (ABOUT, "О программе", (32, 272, 75, 25)),
                (HELP, "Справка", (40, 328, 75, 25))]


def commits(log, surface, sent):
    """When the surface's frames were sent (client's log) or received (compositor's), in ms."""
    return [int(s) + int(f) / 1000 for s, f, arrow, number in COMMIT.findall(log)
            if int(number) == surface and bool(arrow) == sent]


def main_surface(client_log):
    """The wl_surface of the window titled Тюбельки, from the game's own messages."""
    surfaces = dict(re.findall(r"get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)", client_log))
    toplevels = {toplevel: surface for surface, toplevel in TOPLEVEL_TITLE.findall(client_log)}
    for toplevel in re.findall(r"xdg_toplevel@(\d+)\.set_title\(\"Тюбельки\"\)", client_log):
        return int(surfaces[toplevels[toplevel]])
    raise AssertionError("the game made no window titled Тюбельки")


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


class OnWayland(unittest.TestCase):
    program = None

    def session(self, debug=False):
        session = WaylandSession(self.program, debug=debug).__enter__()
        self.addCleanup(session.close)
        return session

    def sign_up(self, session):
        session.start_game()
        session.type("Вася")
        asked = session.shot().crop(*MESSAGE)
        session.click(*table.centre(NAME_OK))
        wait_for("the amount question", lambda: session.shot().crop(*MESSAGE).rgb != asked.rgb)
        session.click(*table.centre(EDIT))
        session.type("200")
        session.click(*table.centre(AMOUNT_OK))
        wait_for("the table to open for stakes", lambda: enabled(session.shot(), START), timeout=15)

    def test_every_frame_of_a_round_reaches_the_compositor(self):
        session = self.session(debug=True)
        self.sign_up(session)
        before = len(commits(session.log("game"), main_surface(session.log("game")), sent=True))
        session.click(*table.centre(START))
        wait_for("the arrows after the shuffle",
                 lambda: (lambda s: cups_at_rest(s) and table.arrows_shown(s))(session.shot()),
                 timeout=30, interval=0.2)
        time.sleep(0.5)
        client = session.log("game")
        surface = main_surface(client)
        sent = commits(client, surface, sent=True)
        received = commits(session.log("sway"), surface, sent=False)
        self.assertEqual(len(received), len(sent), "frames lost on the way")
        round_frames = list(zip(sent, received))[before:]
        # Stake 1: the ball's second and some thirty moves of a few frames each.
        self.assertGreater(len(round_frames), 30)
        # A frame a wait follows must be on the compositor's side before the next
        # one is made; one replaced at once by the next (two changes painted back
        # to back) was never meant to be seen on its own.
        waited = [(made, got, next_made) for (made, got), (next_made, _) in zip(round_frames, round_frames[1:])
                  if next_made - made >= PAUSE_MS]
        self.assertGreater(len(waited), 30)
        late = ["%.0f ms after it was made" % (got - made) for made, got, next_made in waited if got >= next_made]
        self.assertEqual(late, [], "of %d frames, these reached the compositor only after the next was made"
                         % len(waited))

    def shuffling(self, session):
        """Starts a stake-1 round and returns once the cups are moving."""
        session.click(*table.centre(START))
        wait_for("the ball to be shown",
                 lambda: (lambda s: all(cup_lifted(s, slot) for slot in SLOTS))(session.shot()), interval=0.02)
        # The ball shows for a second; the exchanges that follow take nearly eight.
        time.sleep(1.5)
        wait_for("the cups to move",
                 lambda: (lambda s: not cups_at_rest(s) and not any(cup_lifted(s, slot) for slot in SLOTS))(
                     session.shot()), interval=0.02)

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

    def test_the_compositor_going_away_ends_the_game_at_once(self):
        for moment in ("between rounds", "shuffle"):
            with self.subTest(moment):
                session = self.session()
                self.sign_up(session)
                if moment == "shuffle":
                    session.click(*table.centre(START))
                    time.sleep(2.0)
                before = session.app_output()
                self.assertIsNone(session.app.poll(), "the game runs until its compositor goes")
                session.stop_sway()
                try:
                    status = session.exit_status(timeout=PROMPTLY)
                except subprocess.TimeoutExpired:
                    self.fail("the game still runs %.0f s after its compositor went" % PROMPTLY)
                said = [line for line in session.app_output()[len(before):].splitlines() if line.strip()]
                self.assertEqual(len(said), 1, said)
                self.assertTrue(said[0].startswith("tyubelki: "), said)
                self.assertEqual(status, 1, said)
                session.close()


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: %s PATH-TO-tyubelki" % sys.argv[0])
    OnWayland.program = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
