#!/usr/bin/python3
"""The game under the window manager named on the command line (metacity, openbox,
xfwm4 or icewm): where its windows stand, which title-bar actions the window manager
offers on them, what the window manager's close does to each window, and a short game
played to its end. The same checks for every window manager; where they differ, the
table below says how, and the README's desktop notes say the same."""

import time

import table
from table import (ABOUT, EDIT, EXIT, GAME_OVER_OK, HELP, SLOTS, START, XSessionCase, arrow_box, cup_lifted,
                   cups_at_rest)
from session import wait_for

MAXIMIZE = {"MAXIMIZE_HORZ", "MAXIMIZE_VERT"}
TITLE_ACTIONS = {"CLOSE", "MINIMIZE"} | MAXIMIZE

# The title-bar actions each window manager offers (_NET_WM_ALLOWED_ACTIONS) on the
# main window and on the side windows. The program asks for close and minimize on the
# main window and none on the others: metacity and icewm do just that; xfwm4 draws no
# close button on a side window but still lets its menu and Alt+F4 close it; openbox
# never takes an action away.
OFFERED = {
    "metacity": ({"CLOSE", "MINIMIZE"}, set()),
    "openbox": (TITLE_ACTIONS, TITLE_ACTIONS),
    "xfwm4": ({"CLOSE", "MINIMIZE"}, {"CLOSE"}),
    "icewm": ({"CLOSE", "MINIMIZE"}, set()),
    "mutter": ({"CLOSE", "MINIMIZE"}, set()),
    "kwin": (TITLE_ACTIONS, {"MINIMIZE"} | MAXIMIZE),
}

# KWin lets no window be closed whose hints offer no close: a close request on the side
# windows is refused there, and the way back is the window's own button.
REFUSES_CLOSE_WITHOUT_BUTTON = {"kwin"}

MAIN = (65, 25, 529, 418)
# Side window: the button that opens it, its caption, its outer frame as laid out and
# the bottom of its lowest control.
SIDE_WINDOWS = [
    (EXIT, "Выход", (149, 107, 435, 124), 89),
    (ABOUT, "О программе", (98, 51, 467, 340), 313),
    (HELP, "Справка", (190, 31, 163, 380), 353),
]
GAME_OVER = ((242, 33, 339, 300), 265)
# Each side window's own way back: "Отмена" on the exit confirmation, "OK" on About and Help.
WAY_BACK = {EXIT: (256, 64, 75, 25), ABOUT: (32, 272, 75, 25), HELP: (40, 328, 75, 25)}


def title_actions(window):
    return window.allowed_actions() & TITLE_ACTIONS


class Desktop(XSessionCase):
    def assertLaidOut(self, window, outer, lowest):
        """At its place and outer size; where the window manager's caption bar is taller
        than the classic one the layout was made for, the window grows just enough to
        show its lowest control whole."""
        left, top, width, height = outer
        _, _, frame_top, frame_bottom = window.frame_extents()
        self.assertEqual(window.settled_outer(), (left, top, width, max(height, frame_top + lowest + frame_bottom)))

    def test_main_window_stands_where_laid_out_with_the_actions_offered(self):
        game = self.start()
        self.assertEqual(game.main.settled_outer(), MAIN)
        self.assertEqual(title_actions(game.main), OFFERED[self.wm][0])
        if MAXIMIZE <= OFFERED[self.wm][0]:
            # Maximized anyway, the table keeps its layout at the top left and grows table top.
            self.session.xdotool("mousemove", "0", "0")
            before = game.shot()
            game.main.maximize()
            wait_for("the table to be maximized", lambda: game.main.client()[2] > 700)
            grown = wait_for("the grown table to be painted", lambda: (lambda s: s if cups_at_rest(s) else None)(
                game.shot()))
            # The entry box's caret shows while the window is active, which it may become now.
            self.assertEqual(grown.crop(0, 0, before.width, before.height).differences(before, masks=[EDIT]), [])
            game.main.maximize(False)
            self.assertEqual(game.main.settled_outer(), MAIN)

    def test_side_windows_stand_where_laid_out_and_a_close_acts_as_their_way_back(self):
        game = self.start()
        for opener, caption, outer, lowest in SIDE_WINDOWS:
            with self.subTest(caption):
                # KWin sizes a new window's inside once it has framed it: the table is
                # compared from then on.
                game.main.settled_client()
                table_before = game.shot()
                game.click(opener)
                side = self.session.window(caption)
                self.session.wait_unmapped(game.main)
                self.assertLaidOut(side, outer, lowest)
                self.assertEqual(title_actions(side), OFFERED[self.wm][1])
                # "Отмена" on the exit confirmation, "OK" on About and Help: back to the
                # table, never left with no window to show.
                self.close_or_refuse(side, lambda: game.click(WAY_BACK[opener], window=side))
                self.session.wait_unmapped(side)
                self.session.window("Тюбельки")
                self.assertIsNone(self.session.app.poll(), "the game goes on")
                self.assertEqual(game.main.settled_outer(), MAIN)
                table_after = wait_for("the table to be painted",
                                       lambda: (lambda s: s if cups_at_rest(s) else None)(game.shot()))
                # The keyboard focus went from the entry box or the last button pressed to
                # this one; nothing else may have changed.
                focus_marks = [EDIT] + [button for button, _, _, _ in SIDE_WINDOWS]
                self.assertEqual(table_after.differences(table_before, masks=focus_marks), [])
        game.main.close_request()
        self.assertExitsCleanly()

    def test_close_of_the_main_window_ends_the_game(self):
        # The window manager's close request on the main window ends the program with
        # status 0 whatever the table is doing; during a sequence, once it has played.
        for moment in ("asking the name", "asking the amount", "shuffle"):
            with self.subTest(moment):
                if moment != "asking the name":
                    self.setUp()
                game = self.start()
                if moment == "asking the amount":
                    game.give_name("Вася")
                if moment == "shuffle":
                    game.sign_up("Вася", "200")
                    game.click(START)
                    # The ball shows for a second under the lifted cups, then the cups move.
                    moving = lambda s: not cups_at_rest(s) and not any(cup_lifted(s, slot) for slot in SLOTS)
                    wait_for("the cups to move", lambda: moving(game.shot()), timeout=15, interval=0.02)
                game.main.close_request()
                if moment == "shuffle":
                    # The request waits in the queue; the cups go on moving meanwhile
                    # (between two exchanges they stand still for a moment).
                    time.sleep(0.3)
                    wait_for("the shuffle to play on", lambda: moving(game.shot()), timeout=3, interval=0.02)
                    self.assertIsNone(self.session.app.poll(), "the game ends once the shuffle has played")
                self.assertEqual(self.session.exit_status(timeout=20), 0)
                self.session.close()

    def test_a_ping_during_the_shuffle_is_answered_and_a_click_waits(self):
        # The window manager's liveness ping is answered while the cups move, well
        # before the shuffle ends; a click made meanwhile where an arrow will stand
        # still waits for the shuffle, and then counts as the pick.
        game = self.start()
        game.sign_up("Вася", "200")
        game.click(START)
        moving = lambda s: not cups_at_rest(s) and not any(cup_lifted(s, slot) for slot in SLOTS)
        wait_for("the cups to move", lambda: moving(game.shot()), timeout=15, interval=0.02)
        game.click(arrow_box(2))
        answered = game.main.ping(timeout=1.0)
        self.assertIsNotNone(answered, "the ping is answered during the shuffle")
        # Answered mid-way: the cups go on moving (between two exchanges they stand
        # still for a moment).
        wait_for("the shuffle to play on", lambda: moving(game.shot()), timeout=3, interval=0.02)
        wait_for("the queued pick to lift its cup", lambda: cup_lifted(game.shot(), 2), timeout=20)

    def test_a_short_game_plays_to_its_end(self):
        game = self.start()
        game.sign_up("Вася", "100")
        over = self.play_the_last_round(game)
        self.assertLaidOut(over, *GAME_OVER)
        self.assertEqual(title_actions(over), OFFERED[self.wm][1])
        # The window manager's close acts as its "ОК": the game ends.
        self.close_or_refuse(over, lambda: game.click(GAME_OVER_OK, window=over))
        self.assertExitsCleanly()

    def close_or_refuse(self, side, way_back):
        """The window manager's close request on a side window; where the window manager
        refuses it (the window offers no close), the window stays and its own button is
        pressed instead."""
        side.close_request()
        if self.wm in REFUSES_CLOSE_WITHOUT_BUTTON:
            time.sleep(1)
            self.assertTrue(side.mapped(), "the close request is refused")
            way_back()


if __name__ == "__main__":
    table.main()
