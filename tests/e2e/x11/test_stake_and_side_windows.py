#!/usr/bin/python3
"""A stake the purses cannot cover is refused without a shuffle; a lower one plays;
and the exit confirmation, About and Help each lead back to the table unchanged."""

import time

import table
from table import (ABOUT, EXIT, HELP, MESSAGE, ROUND_NO, SLOTS, STAKE, START, XSessionCase, arrow_box,
                   ball_in, cup_lifted, cups_at_rest, enabled, ink_width)
from session import wait_for

STAKE_TEXT = (STAKE[0] + 12, STAKE[1] + 11)
STAKE_DOWN = (STAKE[0] + STAKE[2] - 8, STAKE[1] + 16)

# The button that opens a side window, its caption, and the button that leads back.
ROUND_TRIPS = [
    (EXIT, "Выход", (256, 64, 75, 25)),
    (ABOUT, "О программе", (32, 272, 75, 25)),
    (HELP, "Справка", (40, 328, 75, 25)),
]


class StakeAndSideWindows(XSessionCase):
    def test_refused_stake_then_a_round_then_the_side_windows(self):
        game = self.start()
        # 200 rubles: a stake of 3 hundreds is more than either purse holds, and a
        # round at 1 leaves both with enough to play on.
        game.sign_up("Вася", "200")
        background = game.background()
        before = game.shot()
        game.main.click(*STAKE_TEXT)
        self.session.key("Up", "Up")
        game.click(START)

        refused = wait_for("the cheat's answer",
                           lambda: (lambda s: s if s.crop(*MESSAGE).rgb != before.crop(*MESSAGE).rgb else None)(game.shot()))
        # "Снизьте, пожалуйста, ставки" runs across the table; "Играем" would not.
        self.assertGreater(ink_width(refused, MESSAGE, background), 250)
        time.sleep(1.5)
        still = game.shot()
        for shot in (refused, still):
            self.assertTrue(cups_at_rest(shot), "no shuffle")
            self.assertFalse(any(ball_in(shot, slot) for slot in SLOTS), "no ball shown")
            self.assertEqual(shot.crop(*ROUND_NO).rgb, before.crop(*ROUND_NO).rgb, "no round counted")
        self.assertTrue(enabled(still, START))
        # Exit, About and Help wait until a round has been played.
        self.assertFalse(any(enabled(still, button) for button in (EXIT, ABOUT, HELP)))

        game.main.click(*STAKE_DOWN)
        game.main.click(*STAKE_DOWN)
        game.click(START)
        shown = wait_for("the ball under the middle cup",
                         lambda: (lambda s: s if ball_in(s, 2) else None)(game.shot()))
        self.assertTrue(all(cup_lifted(shown, slot) for slot in SLOTS))
        game.wait_arrows()
        game.click(arrow_box(3))
        game.wait_round_end()

        for opener, caption, back in ROUND_TRIPS:
            with self.subTest(caption):
                table_before = game.shot()
                game.click(opener)
                side = self.session.window(caption)
                self.session.wait_unmapped(game.main)
                game.click(back, window=side)
                self.session.wait_unmapped(side)
                self.session.window("Тюбельки")
                table_after = wait_for("the table to be painted",
                                       lambda: (lambda s: s if cups_at_rest(s) else None)(game.shot()))
                # The button pressed keeps the keyboard focus; nothing else may have changed.
                self.assertEqual(table_after.differences(table_before, masks=[opener]), [])


if __name__ == "__main__":
    table.main()
