#!/usr/bin/python3
"""The game under a real window manager: where its windows stand, which title-bar
actions metacity allows on them, and how a window manager's close ends the game."""

import table
from table import ABOUT, EXIT, HELP, XSessionCase

NO_BUTTONS = {"CLOSE", "MINIMIZE", "MAXIMIZE_HORZ", "MAXIMIZE_VERT"}

# Side window: the button that opens it, its caption, its outer frame as laid out,
# the bottom of its lowest control, and the button that leads back to the table.
SIDE_WINDOWS = [
    (EXIT, "Выход", (149, 107, 435, 124), 89, (256, 64, 75, 25)),
    (ABOUT, "О программе", (98, 51, 467, 340), 313, (32, 272, 75, 25)),
    (HELP, "Справка", (190, 31, 163, 380), 353, (40, 328, 75, 25)),
]


class WindowManager(XSessionCase):
    def test_main_window_stands_where_laid_out_with_close_and_minimize_only(self):
        game = self.start()
        self.assertEqual(game.main.settled_outer(), (65, 25, 529, 418))
        actions = game.main.allowed_actions()
        self.assertLessEqual({"CLOSE", "MINIMIZE"}, actions)
        self.assertFalse({"MAXIMIZE_HORZ", "MAXIMIZE_VERT"} & actions, actions)

    def test_side_windows_have_a_bare_caption_and_lead_back_to_the_table(self):
        game = self.start()
        for opener, caption, (left, top, width, height), lowest, back in SIDE_WINDOWS:
            with self.subTest(caption):
                game.click(opener)
                side = self.session.window(caption)
                self.session.wait_unmapped(game.main)
                # A caption bar taller than the classic one the layout was made for makes
                # the window grow just enough to show its lowest control whole.
                _, _, frame_top, frame_bottom = side.frame_extents()
                self.assertEqual(side.settled_outer(), (left, top, width, max(height, frame_top + lowest + frame_bottom)))
                self.assertFalse(NO_BUTTONS & side.allowed_actions(), side.allowed_actions())
                game.click(back, window=side)
                self.session.wait_unmapped(side)
                self.session.window("Тюбельки")

    # A window manager's close request (Alt+F4 in metacity) on the main window ends
    # the program with status 0, whatever the table is doing.
    def test_close_before_a_name_is_given(self):
        game = self.start()
        game.close_as_window_manager()
        self.assertExitsCleanly()

    def test_close_while_the_cheat_asks_the_amount(self):
        game = self.start()
        game.give_name("Вася")
        game.close_as_window_manager()
        self.assertExitsCleanly()


if __name__ == "__main__":
    table.main()
