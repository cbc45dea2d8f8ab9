#!/usr/bin/python3
"""The table comes back where it stood, however often a side window replaces it, under
the window manager named on the command line. For window managers that report their
frames the desktop checks already say so; this one needs no frame: it compares the
table's inner area before and after (weston's window manager reports no frame)."""

import table
from table import XSessionCase
from x11.test_desktop import SIDE_WINDOWS, WAY_BACK


class Returns(XSessionCase):
    def test_the_table_comes_back_where_it_stood(self):
        game = self.start()
        stood = game.main.settled_client()
        for _ in range(2):
            for opener, caption, _, _ in SIDE_WINDOWS:
                with self.subTest(caption):
                    game.click(opener)
                    side = self.session.window(caption)
                    self.session.wait_unmapped(game.main)
                    game.click(WAY_BACK[opener], window=side)
                    self.session.wait_unmapped(side)
                    game.main = self.session.window("Тюбельки")
                    self.assertEqual(game.main.settled_client(), stood)


if __name__ == "__main__":
    table.main()
