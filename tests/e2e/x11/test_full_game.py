#!/usr/bin/python3
"""A whole game played with the real mouse and keyboard: 100 rubles, stake 1, one
round, whichever way it goes, and the game-over window that follows it."""

import table
from table import GAME_OVER_OK, NAME, XSessionCase, centre, ink_width


class FullGame(XSessionCase):
    def test_one_round_at_a_hundred_rubles_ends_the_game(self):
        game = self.start()
        game.sign_up("Вася", "100")
        over = self.play_the_last_round(game)
        self.assertEqual(over.settled_outer()[:3], (242, 33, 339))
        self.assertFalse({"CLOSE", "MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"} & over.allowed_actions())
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
