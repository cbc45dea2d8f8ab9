#!/usr/bin/python3
"""The game's Windows build as a player gets it, under Wine in Xvfb with metacity,
in a Wine prefix made for this test (the installer has a test of its own,
test_wine_installer.py): the game's windows stand where the layout puts them, with
the client area Windows' own caption and frame leave and the title-bar styles Windows honours;
the sign-up texts come in turn; a round at stake 25 is played to the game's end;
the game keeps answering Windows through a shuffle while the player's click waits
for it; the side windows come and
go by their buttons; the window manager's close ends the game, and so does the
session's end, between sequences, with a side window open and during a shuffle;
a game Windows makes no window for says so and ends.

Usage: test_wine_game.py GAME.EXE WINPROBE.EXE (the game in its folder as packaged,
and winprobe: see windows/winprobe.c)."""

import os
import subprocess
import sys
import unittest

import table
from table import (ABOUT, AMOUNT_OK, EDIT, EXIT, GAME_OVER_OK, HELP, MESSAGE, ROUND_NO, SLOTS, STAKE, START,
                   XSessionCase, arrow_box, arrows_shown, ball_in, centre, cup_lifted, cups_at_rest, ink_width)
from wine.winesession import WinePrefix, WineSession
from x11.xsession import wait_for

# Each window's outer frame, caption bar included, as the layout gives it, and
# the title-bar buttons it has: the main window's close and minimize boxes
# (Windows' system menu carries the close box), none on the others.
MAIN = ("Тюбельки", (65, 25, 529, 418), {"sysmenu", "minimize"})
EXIT_WINDOW = ("Выход", (149, 107, 435, 124), set())
GAME_OVER = ("Конец игры", (242, 33, 339, 300), set())
ABOUT_WINDOW = ("О программе", (98, 51, 467, 340), set())
HELP_WINDOW = ("Справка", (190, 31, 163, 380), set())

# The button that opens a side window, the window, and its button back to the table.
ROUND_TRIPS = [(EXIT, EXIT_WINDOW, (256, 64, 75, 25)),
               (ABOUT, ABOUT_WINDOW, (32, 272, 75, 25)),
               (HELP, HELP_WINDOW, (40, 328, 75, 25))]

STAKE_TEXT = (STAKE[0] + 12, STAKE[1] + 11)
# The message line as far as the entry box, which stands over its right end, and
# below the title's green box, whose bottom row is the message line's top one.
MESSAGE_LINE = (0, MESSAGE[1] + 1, 310, MESSAGE[3] - 1)


class WineGame(XSessionCase):
    probe = None
    prefix = None

    @classmethod
    def setUpClass(cls):
        cls.prefix = WinePrefix()

    @classmethod
    def tearDownClass(cls):
        cls.prefix.remove()

    def setUp(self):
        self.session = WineSession(self.program, self.prefix, self.probe).__enter__()
        self.addCleanup(self.session.close)
        # As on Linux: a Russian group, so that xdotool finds the Cyrillic letters.
        self.session.run("setxkbmap", "-layout", "us,ru")

    def assertPlacedAsWindowsWould(self, window, layout):
        """Windows holds the window at the layout's place and outer size; its client
        area is what the frame and caption of its styles leave, and under Wine that is
        the X window, at the same place on the screen; the title-bar styles are the
        layout's, with a caption and a sizing frame on every window."""
        caption, outer, buttons = layout
        placed, client, frame, styles = self.session.windows_view(caption)
        left, top, right, bottom = frame
        self.assertEqual(placed, outer, caption)
        self.assertEqual(client, (outer[2] - left - right, outer[3] - top - bottom), caption)
        self.assertEqual(window.settled_client(), (outer[0] + left, outer[1] + top) + client, caption)
        self.assertEqual(styles, {"caption", "sizing"} | buttons, caption)
        # Wine hands the minimize and maximize boxes on to metacity as the styles
        # have them; a close it lets the window manager offer on every window.
        allowed = window.allowed_actions()
        for button, action in (("minimize", "MINIMIZE"), ("maximize", "MAXIMIZE_HORZ")):
            self.assertEqual(action in allowed, button in buttons, "%s: %s" % (caption, action))

    def messages(self, game, action, count):
        """Does the action, then gathers the message line's next count texts as they
        replace each other; returns their pictures."""
        last = game.shot().crop(*MESSAGE_LINE)
        action()
        seen = []

        def next_text():
            now = game.shot().crop(*MESSAGE_LINE)
            if now.rgb != (seen[-1] if seen else last).rgb:
                seen.append(now)
            return len(seen) == count

        wait_for("%d texts on the message line" % count, next_text, timeout=20, interval=0.1)
        return seen

    def test_the_windows_places_the_sign_up_and_a_round_at_stake_25_to_the_game_s_end(self):
        game = self.start()
        self.assertPlacedAsWindowsWould(game.main, MAIN)
        background = game.background()
        width = lambda text: ink_width(text, (0, 0, MESSAGE_LINE[2], MESSAGE_LINE[3]), background)

        # The name, then an amount below 100: "На эти гроши", "Играйте на кухне",
        # "Минимальная ставка-100р.", two seconds apart, each longer than the last.
        game.give_name("Вася")
        game.click(EDIT)
        self.session.type("99")
        too_little = self.messages(game, lambda: game.click(AMOUNT_OK), 3)
        self.assertLess(width(too_little[0]), width(too_little[1]))
        self.assertLess(width(too_little[1]), width(too_little[2]))
        # 2500 is matched ("ОК! У меня столько же"), then "Делайте ставки и начнем".
        game.click(EDIT)
        self.session.type("2500")
        accepted = self.messages(game, lambda: game.click(AMOUNT_OK), 2)
        self.assertTrue(all(width(text) > 150 for text in accepted))
        wait_for("the table to open for stakes", lambda: table.enabled(game.shot(), START))

        # Stake 26 is more than either purse holds: refused, nothing moves.
        before = game.shot()
        game.main.click(*STAKE_TEXT)
        self.session.key(*["Up"] * 25)
        refused = self.messages(game, lambda: game.click(START), 1)[0]
        self.assertGreater(width(refused), 250, "\"Снизьте, пожалуйста, ставки\"")
        still = game.shot()
        self.assertTrue(cups_at_rest(still))
        self.assertEqual(still.crop(*ROUND_NO).rgb, before.crop(*ROUND_NO).rgb, "no round counted")

        # Stake 25 stakes every ruble: the ball under the middle cup for its second,
        # the shuffle, the pick, and one purse ruined.
        game.main.click(*STAKE_TEXT)
        self.session.key("Down")
        game.click(START)
        wait_for("the ball under the middle cup",
                 lambda: (lambda s: ball_in(s, 2) and all(cup_lifted(s, slot) for slot in SLOTS))(game.shot()),
                 interval=0.05)
        over = self.settle_the_last_round(game)
        self.assertPlacedAsWindowsWould(over, GAME_OVER)
        over.click(*centre(GAME_OVER_OK))
        self.assertExitsCleanly()

    def test_a_shuffle_answers_windows_the_side_windows_and_the_window_manager_s_close(self):
        game = self.start()
        game.sign_up("Вася", "200")
        game.click(START)
        wait_for("the ball to be shown",
                 lambda: all(cup_lifted(game.shot(), slot) for slot in SLOTS), interval=0.05)
        wait_for("the cups to move", lambda: (lambda s: not cups_at_rest(s) and not any(
            cup_lifted(s, slot) for slot in SLOTS))(game.shot()), interval=0.05)
        # A click on where the third arrow will stand waits for the shuffle's end.
        game.main.click(*centre(arrow_box(3)))
        # Nearly eight seconds of exchanges at stake 1: Windows calls a window hung
        # that reads no message for five. Asked again and again, the game answers
        # while the shuffle goes on; an answer is counted if the shuffle still ran
        # once it had come.
        shuffling = lambda s: not arrows_shown(s) and not any(cup_lifted(s, slot) for slot in SLOTS)
        answers = 0
        while True:
            answered = self.session.answers(MAIN[0], 2000)
            if not shuffling(game.shot()):
                break
            self.assertTrue(answered, "the window answered during the shuffle")
            answers += 1
        self.assertGreaterEqual(answers, 2, "asked during the shuffle")
        lifted = wait_for("a cup to be lifted",
                          lambda: (lambda s: s if any(cup_lifted(s, slot) for slot in SLOTS) else None)(game.shot()),
                          timeout=15, interval=0.1)
        self.assertEqual([slot for slot in SLOTS if cup_lifted(lifted, slot)], [3])
        game.wait_round_end()

        pressed = START
        for opener, layout, back in ROUND_TRIPS:
            with self.subTest(layout[0]):
                table_before = game.shot()
                game.click(opener)
                side = self.session.window(layout[0])
                self.session.wait_unmapped(game.main)
                self.assertPlacedAsWindowsWould(side, layout)
                game.click(back, window=side)
                self.session.wait_unmapped(side)
                self.session.window(MAIN[0])
                table_after = wait_for("the table to be painted",
                                       lambda: (lambda s: s if cups_at_rest(s) else None)(game.shot()))
                # The button pressed takes the keyboard focus from the one pressed
                # before (Windows' style marks it); nothing else may have changed.
                self.assertEqual(table_after.differences(table_before, masks=[opener, pressed]), [])
                pressed = opener
        game.close_as_window_manager()
        self.assertExitsCleanly()

    def test_the_session_s_end_ends_the_game_its_own_way(self):
        # Windows asks every top-level window of the game whether the session may end,
        # tells each that it ends, and ends the process soon after. The game has ended
        # by itself by then, with status 0, and nothing of it acted meanwhile: with the
        # exit window open the table does not come back (Qt 6.4's own handling closes
        # the open window as its button does, which shows the table and plays on),
        # and a shuffle is not played on (it has several seconds left at stake 1).
        for case in ("between sequences", "with the exit window open", "during a shuffle"):
            with self.subTest(case):
                game = self.start()
                game.sign_up("Вася", "200")
                if case == "with the exit window open":
                    game.click(EXIT)
                    self.session.window(EXIT_WINDOW[0])
                    self.session.wait_unmapped(game.main)
                if case == "during a shuffle":
                    game.click(START)
                    wait_for("the cups to move", lambda: (lambda s: not cups_at_rest(s) and not any(
                        cup_lifted(s, slot) for slot in SLOTS))(game.shot()), interval=0.05)
                with self.session.watch_maps(game.main) as maps:
                    self.assertTrue(self.session.end_session(MAIN[0]), "the game lets the session end")
                    self.assertEqual(self.session.exit_status(timeout=3), 0)
                    if case == "with the exit window open":
                        self.assertEqual(maps(), 0, "the table shown again")

    def test_a_game_windows_makes_no_window_for_says_so_and_ends(self):
        # While a Wine program started outside any display runs, Wine's desktop has
        # none, and Windows makes no window for a program of the session.
        outside = dict(os.environ, **self.prefix.env)
        outside.pop("DISPLAY", None)
        holder = subprocess.Popen(["wine", "cmd"], env=outside, stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        try:
            # cmd prompts once it runs, with Wine's desktop up.
            os.set_blocking(holder.stdout.fileno(), False)
            said = bytearray()
            wait_for("cmd's prompt", lambda: said.extend(holder.stdout.read() or b"") or b">" in said,
                     timeout=60)
            game = subprocess.run(["wine", self.program], env=self.session.wine_env(), capture_output=True,
                                  timeout=60)
        finally:
            holder.communicate(b"exit\r\n", timeout=30)
            self.prefix.wait_idle()
        self.assertEqual(game.returncode, 1)
        # A line of a Windows program ends in CR LF.
        self.assertIn(b"tyubelki: Windows did not make the game's window\r\n", game.stderr)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: %s GAME.EXE WINPROBE.EXE" % sys.argv[0])
    WineGame.program, WineGame.probe = sys.argv[1:]
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
