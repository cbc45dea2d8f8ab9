#!/usr/bin/python3
"""A whole game played with the real mouse and keyboard: 100 rubles, stake 1, one
round, whichever way it goes, and the game-over window that follows it."""

import time

import table
from table import (CHEAT_PURSE, NAME, PLAYER_PURSE, SLOTS, START, XSessionCase, arrow_box, ball_in,
                   centre, cup_lifted, ink_width, is_blue, is_red)
from xsession import wait_for

GAME_OVER_OK = (136, 240, 73, 25)
# The game-over window's lines: each outcome is a red and a blue part side by side.
LEFT_PART = (16, 16, 120, 28)
RIGHT_PART = (160, 16, 170, 28)


class FullGame(XSessionCase):
    def test_one_round_at_a_hundred_rubles_ends_the_game(self):
        game = self.start()
        game.sign_up("Вася", "100")
        background = game.background()
        game.click(START)
        game.wait_arrows()
        picked = 1
        game.click(arrow_box(picked))

        # Mid-way through the hand's trip the ball lies where it was and the purses are settled.
        wait_for("the picked cup to be lifted", lambda: cup_lifted(game.shot(), picked))
        time.sleep(2.5)
        shot = game.shot()
        won = ball_in(shot, picked)
        self.assertEqual(sum(ball_in(shot, slot) for slot in SLOTS), 1, "one ball on the table")
        if not won:
            self.assertTrue(all(cup_lifted(shot, slot) for slot in SLOTS), "the cheat shows every cup")
        # 200 rubles against 0: the winner's purse is three digits wide, the loser's one.
        winner, loser = (PLAYER_PURSE, CHEAT_PURSE) if won else (CHEAT_PURSE, PLAYER_PURSE)
        self.assertGreater(ink_width(shot, winner, background), 2 * ink_width(shot, loser, background))

        over = self.session.window("Конец игры", timeout=15)
        self.session.wait_unmapped(game.main)
        self.assertEqual(over.settled_outer()[:3], (242, 33, 339))
        self.assertFalse({"CLOSE", "MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"} & over.allowed_actions())
        lines = over.grab()
        red, blue = (RIGHT_PART, LEFT_PART) if won else (LEFT_PART, RIGHT_PART)
        self.assertGreater(lines.count(*red, is_red), 30, "the red part of the line")
        self.assertGreater(lines.count(*blue, is_blue), 30, "the blue part of the line")
        self.assertEqual(lines.count(*red, is_blue) + lines.count(*blue, is_red), 0, "the other outcome's line")

        over.click(*centre(GAME_OVER_OK))
        self.assertExitsCleanly()

    def test_a_cyrillic_name_reaches_the_table_as_typed(self):
        # The same name typed as text and as Cyrillic keysyms, one game after the other: the table
        # shows the same four letters both times.
        game = self.start()
        game.give_name("Вася")
        typed = game.shot().crop(*NAME)
        game.close_as_window_manager()
        self.assertExitsCleanly()
        game = self.start()
        game.give_name_keys("Cyrillic_VE", "Cyrillic_a", "Cyrillic_es", "Cyrillic_ya")
        keyed = game.shot().crop(*NAME)
        self.assertEqual(typed.rgb, keyed.rgb)
        width = ink_width(keyed, (0, 0, NAME[2], NAME[3]), game.background())
        self.assertTrue(15 < width < 60, "four letters, not \"Мистер Пустое Место\": %d px" % width)


if __name__ == "__main__":
    table.main()
