#!/usr/bin/python3
"""Clicks made on the table during the game's last hand animation wait in the queue; when
the animation ends the game is over and the table is hidden. The clicks were meant for a
window that is no longer there: only "Конец игры" shows, and its "ОК" ends the game."""

import time

import table
from table import ABOUT, EXIT, HELP, SLOTS, START, XSessionCase, arrow_box, cup_lifted
from session import wait_for

SIDE_CAPTIONS = ("Выход", "О программе", "Справка")
GAME_OVER_OK = (172, 252)  # the centre of "ОК" on the game-over window


class HiddenTableInput:
    """The case, run under each window manager by the classes below."""

    def test_clicks_queued_during_the_last_hand_animation_reach_nothing(self):
        game = self.start()
        # 100 rubles each and a stake of 100: whoever wins this round, the other is ruined.
        game.sign_up("Вася", "100")
        game.click(START)
        game.wait_arrows()
        game.click(arrow_box(2))
        wait_for("the cup to be lifted", lambda: any(cup_lifted(game.shot(), slot) for slot in SLOTS))
        # The hand's trip takes eight seconds; the buttons stay disabled until it ends.
        time.sleep(1.5)
        for button in (EXIT, ABOUT, HELP):
            game.click(button)
        self.assertFalse(table.enabled(game.shot(), START), "the clicks were made during the animation")

        over = self.session.window("Конец игры", timeout=30)
        # Whatever the queued clicks could open would show within moments of the table's handler
        # returning: watch for a while.
        deadline = time.monotonic() + 2.0
        while time.monotonic() < deadline:
            shown = [caption for caption in SIDE_CAPTIONS if self.session.find(caption)]
            self.assertEqual(shown, [], "a queued click opened a window beside the game-over one")
            self.assertFalse(game.main.mapped(), "the table came back")
            time.sleep(0.1)
        self.assertTrue(over.mapped())
        over.click(*GAME_OVER_OK)
        self.assertExitsCleanly()


class UnderMetacity(HiddenTableInput, XSessionCase):
    wm = "metacity"


class UnderOpenbox(HiddenTableInput, XSessionCase):
    wm = "openbox"


if __name__ == "__main__":
    table.main()
