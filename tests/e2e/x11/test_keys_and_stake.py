#!/usr/bin/python3
"""The keyboard after the sign-up, and the stake selector, with real X input. Once the amount
is accepted no control has the focus: Enter and Space do nothing (Qt would have handed the
focus to "Выход"), and Tab goes to "Начать игру". The stake changes by its arrow buttons and
the Up and Down keys only, one step at a time with Ctrl or without: Page Up, Page Down, the
wheel and a middle-click paste of the X selection leave it as it was."""

import time

import table
from table import EDIT, STAKE, START, XSessionCase
from session import wait_for

# The selector's text, left of its arrow buttons; and a bare spot of the table for the pointer.
STAKE_TEXT = (STAKE[0] + 10, STAKE[1] + STAKE[3] // 2)
ASIDE = (290, 110)


class KeysAndStake:
    """The cases, run under each window manager by the classes below."""

    def test_no_control_has_the_focus_once_the_amount_is_accepted(self):
        game = self.start()
        game.sign_up("Вася", "200")
        self.session.key("Return", "space")
        time.sleep(1.0)
        self.assertIsNone(self.session.find("Выход"), "a key pressed a button nobody had focused")
        self.assertTrue(game.main.mapped())
        # Tab goes to the first control that can take the focus: "Начать игру".
        self.session.key("Tab", "space")
        wait_for("the round to start", lambda: not table.enabled(game.shot(), START))
        game.wait_arrows()
        game.close_as_window_manager()
        self.assertExitsCleanly()

    def test_stake_changes_only_by_its_arrows_and_up_and_down(self):
        game = self.start()
        # The X selection holds a number: the name typed and selected by a double click.
        self.session.type("37")
        self.session.xdotool("mousemove", "--window", str(game.main.wid), str(EDIT[0] + 8), str(EDIT[1] + 10),
                             "click", "--repeat", "2", "--delay", "100", "1")
        before = game.shot().crop(*STAKE)

        game.main.click(*STAKE_TEXT)
        self.session.key("Prior", "Next")
        self.session.xdotool("mousemove", "--window", str(game.main.wid), *map(str, STAKE_TEXT),
                             "click", "4", "click", "5", "click", "5", "click", "2")
        self.session.key("Tab")
        self.session.xdotool("mousemove", "--window", str(game.main.wid), *map(str, ASIDE))
        time.sleep(0.5)
        self.assertEqual(game.shot().crop(*STAKE).rgb, before.rgb, "the stake changed")

        # The Up key does change it, by one step, and so does Ctrl+Up; Down and Ctrl+Down bring it back.
        def stake_after(*keys):
            game.main.click(*STAKE_TEXT)
            self.session.key(*keys, "Tab")
            self.session.xdotool("mousemove", "--window", str(game.main.wid), *map(str, ASIDE))
            time.sleep(0.5)
            return game.shot().crop(*STAKE).rgb

        one_up = stake_after("Up")
        self.assertNotEqual(one_up, before.rgb, "Up left the stake as it was")
        self.assertEqual(stake_after("Down"), before.rgb, "Down did not undo Up")
        self.assertEqual(stake_after("ctrl+Up"), one_up, "Ctrl+Up did not step by one as Up does")
        self.assertEqual(stake_after("ctrl+Down"), before.rgb, "Ctrl+Down did not step back by one")
        game.close_as_window_manager()
        self.assertExitsCleanly()


class UnderMetacity(KeysAndStake, XSessionCase):
    wm = "metacity"


class UnderOpenbox(KeysAndStake, XSessionCase):
    wm = "openbox"


if __name__ == "__main__":
    table.main()
