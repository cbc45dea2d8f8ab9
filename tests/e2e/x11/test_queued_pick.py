#!/usr/bin/python3
"""A click made while the cups are still moving waits in the queue and lands on
what stands under the pointer once the shuffle is over: the arrow of slot 2."""

import time

import table
from table import SLOTS, START, XSessionCase, arrow_box, arrows_shown, centre, cup_lifted, cups_at_rest
from session import wait_for


class QueuedPick(XSessionCase):
    def test_click_on_an_arrow_place_during_the_shuffle_picks_once_it_ends(self):
        game = self.start()
        game.sign_up("Вася", "200")
        game.click(START)
        # First the ball is shown under the lifted cups for a second; a shot taken
        # while that frame is still reaching the screen could pass for a move.
        wait_for("the ball to be shown",
                 lambda: (lambda s: all(cup_lifted(s, slot) for slot in SLOTS))(game.shot()),
                 interval=0.02)
        # The ball shows for one second; the exchanges that follow take nearly
        # eight at stake 1, so half a second after the ball has gone they are under way.
        time.sleep(1.5)
        wait_for("the cups to move",
                 lambda: (lambda s: not cups_at_rest(s) and not any(cup_lifted(s, slot) for slot in SLOTS))(game.shot()),
                 interval=0.02)
        game.main.click(*centre(arrow_box(2)))
        moving = game.shot()
        self.assertFalse(arrows_shown(moving), "the click was made before the arrows came up")
        self.assertFalse(any(cup_lifted(moving, slot) for slot in SLOTS))

        # No further input from here on. The first cup to rise is slot 2's, alone.
        lifted = wait_for("a cup to be lifted",
                          lambda: (lambda s: s if any(cup_lifted(s, slot) for slot in SLOTS) else None)(game.shot()),
                          timeout=15, interval=0.1)
        self.assertEqual([slot for slot in SLOTS if cup_lifted(lifted, slot)], [2])
        self.assertFalse(arrows_shown(lifted), "the arrows go once a cup is picked")
        game.wait_round_end()
        game.close_as_window_manager()
        self.assertExitsCleanly()


if __name__ == "__main__":
    table.main()
