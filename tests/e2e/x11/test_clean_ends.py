#!/usr/bin/python3
"""How the game ends when its desktop is not there or goes away, and on the signals
that end any program: one line on standard error and status 1 where the display is
missing or lost (no signal, so no core dump), at once however busy the table is."""

import os
import shutil
import signal
import subprocess
import tempfile
import time

import table
from table import SLOTS, START, XSessionCase, arrow_box, cup_lifted, cups_at_rest
from session import free_display, wait_for

# Past the deadline the game has played on to a screen that is gone: the
# shuffle at stake 1 and the hands' trips each take several seconds more.
PROMPTLY = 2.0


def lines(text):
    return [line for line in text.splitlines() if line.strip()]


class CleanEnds(XSessionCase):
    def setUp(self):
        # The first rows need no desktop at all; the session starts in the others.
        self.session = None

    def desktop(self):
        super().setUp()
        return self.start()

    def run_without_a_desktop(self, program, arguments=(), **env):
        """Runs the program with no X display and no Wayland compositor but those
        named; returns its status and the lines it said."""
        environment = {k: v for k, v in os.environ.items()
                       if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}
        environment.update(env)
        ran = subprocess.run([program, *arguments], env=environment, capture_output=True, timeout=30)
        return ran.returncode, lines(ran.stderr.decode("utf-8", "replace"))

    def test_without_a_display_one_line_names_it(self):
        unused = free_display()
        for how, arguments, env, named in (
                ("DISPLAY names a display nobody serves", (), {"DISPLAY": unused}, unused),
                ("the command line names it", ("-display", unused), {}, unused),
                ("no display at all", (), {}, "DISPLAY")):
            with self.subTest(how):
                status, said = self.run_without_a_desktop(self.program, arguments, **env)
                self.assertEqual(status, 1, said)
                self.assertEqual(len(said), 1, said)
                self.assertIn(named, said[0])

    def test_a_wayland_session_without_x_says_what_is_missing(self):
        # A copy of the program beside a qt.conf that sends Qt to an empty
        # plugin folder: a machine where Qt's Wayland support is not installed.
        with tempfile.TemporaryDirectory() as folder:
            bare = os.path.join(folder, "tyubelki")
            shutil.copy(self.program, bare)
            os.mkdir(os.path.join(folder, "plugins"))
            with open(os.path.join(folder, "qt.conf"), "w") as conf:
                conf.write("[Paths]\nPlugins=%s\n" % os.path.join(folder, "plugins"))
            for how, program, named in (("no compositor at WAYLAND_DISPLAY", self.program, "wl-nobody"),
                                        ("no Wayland support installed", bare, "qt6-wayland")):
                with self.subTest(how):
                    status, said = self.run_without_a_desktop(program, WAYLAND_DISPLAY="wl-nobody",
                                                              XDG_RUNTIME_DIR=folder)
                    self.assertEqual(status, 1, said)
                    self.assertEqual(len(said), 1, said)
                    self.assertIn(named, said[0])

    def ended_promptly(self, cause):
        try:
            return self.session.exit_status(timeout=PROMPTLY)
        except subprocess.TimeoutExpired:
            self.fail("the game still runs %.0f s after %s" % (PROMPTLY, cause))

    def play_to(self, moment):
        """Starts the game and brings the table to the moment: "asking the name",
        "between rounds", "shuffle" or "hand"."""
        game = self.desktop()
        if moment == "asking the name":
            return game
        game.sign_up("Вася", "200")
        if moment == "between rounds":
            return game
        game.click(START)
        # The ball shows for a second under the lifted cups, then the cups move for
        # seven more at stake 1.
        wait_for("the cups to move",
                 lambda: (lambda s: not cups_at_rest(s) and not any(cup_lifted(s, slot) for slot in SLOTS))(
                     game.shot()), timeout=15, interval=0.02)
        if moment == "shuffle":
            return game
        game.wait_arrows()
        game.click(arrow_box(1))
        # The picked cup rises, the others a second later on a wrong guess; then
        # a hand comes out for the pot, one 50-ms step after the other, for seconds.
        wait_for("the picked cup to be lifted", lambda: cup_lifted(game.shot(), 1))
        time.sleep(2.0)
        return game

    def test_the_display_going_away_ends_the_game_at_once(self):
        for moment in ("between rounds", "shuffle", "hand"):
            with self.subTest(moment):
                self.play_to(moment)
                before = self.session.app_output()
                self.assertIsNone(self.session.app.poll(), "the game runs until its display goes")
                self.session.stop_server()
                status = self.ended_promptly("its display went away")
                said = lines(self.session.app_output()[len(before):])
                self.assertEqual(len(said), 1, said)
                self.assertGreater(status, 0, "ended by a signal" if status < 0 else "status 0")
                self.session.close()

    def test_signals_end_the_game_at_once(self):
        for number, moment in ((signal.SIGTERM, "shuffle"), (signal.SIGINT, "asking the name"),
                               (signal.SIGHUP, "hand")):
            with self.subTest(signal=number.name, moment=moment):
                self.play_to(moment)
                self.session.app.send_signal(number)
                self.assertEqual(self.ended_promptly("the signal"), -number)
                self.session.close()


if __name__ == "__main__":
    table.main()
