"""Where things stand on the game's windows, and what their pixels say.

Coordinates are inside a window's client area, as the forms lay them out.
Colours are read at known places: a cup is pure red, the ball pure black, the
final lines pure red and pure blue.
"""

import sys
import time
import unittest

from session import wait_for
from x11.xsession import XSession

# The main window's controls: left, top, width, height.
EDIT = (312, 72, 137, 21)
NAME_OK = (464, 72, 41, 25)
AMOUNT_OK = (456, 72, 41, 25)
START = (310, 304, 75, 25)
EXIT = (416, 16, 75, 41)
STAKE = (416, 232, 41, 22)
ABOUT = (320, 8, 75, 25)
HELP = (320, 40, 75, 25)
MESSAGE = (0, 64, 300, 30)
CHEAT_PURSE = (410, 144, 60, 16)
PLAYER_PURSE = (408, 344, 60, 16)
ROUND_NO = (312, 176, 38, 16)
NAME = (312, 368, 200, 13)

SLOTS = (1, 2, 3)

GAME_OVER_OK = (136, 240, 73, 25)
# The game-over window's lines: each outcome is a red and a blue part side by side.
LEFT_PART = (16, 16, 120, 28)
RIGHT_PART = (160, 16, 170, 28)


def cup_left(slot):
    return 10 + 100 * (slot - 1)


def arrow_box(slot):
    return (35 + 100 * (slot - 1), 280, 25, 25)


def ball_centre(slot):
    return (36 + 100 * (slot - 1) + 10, 260)


def centre(box):
    return (box[0] + box[2] // 2, box[1] + box[3] // 2)


def is_red(r, g, b):
    return r > 200 and g < 60 and b < 60


def is_blue(r, g, b):
    return b > 200 and r < 60 and g < 60


def is_dark(r, g, b):
    return max(r, g, b) < 90


def cup_down(shot, slot):
    """A cup stands in the slot: the middle of its circle is red."""
    return is_red(*shot.pixel(cup_left(slot) + 37, 237))


def cup_lifted(shot, slot):
    """The cup of the slot is raised: red at the top of its rectangle and all down
    both its sides. Round cups passing by in the shuffle cover a few of those dots
    at once (two of them one above the other cover the corners), never all."""
    left = cup_left(slot)
    sides = [(x, y) for x in (left + 3, left + 71) for y in range(155, 247, 13)]
    return all(is_red(*shot.pixel(x, y)) for x, y in [(left + 37, 155)] + sides)


def cups_at_rest(shot):
    """All three cups down in their slots and nothing red between them."""
    return (all(cup_down(shot, s) for s in SLOTS)
            and not any(is_red(*shot.pixel(x, 237)) for x in (97, 197)))


def ball_in(shot, slot):
    return is_dark(*shot.pixel(*ball_centre(slot)))


def arrows_shown(shot):
    """The three arrows under the slots: identical glyphs, dark on the table, no cup over them.
    The edges are left out: the arrow under the pointer wears a raised frame."""
    boxes = [shot.crop(x + 2, y + 2, w - 4, h - 4) for (x, y, w, h) in map(arrow_box, SLOTS)]
    glyph = boxes[0]
    return (all(b.rgb == glyph.rgb for b in boxes)
            and glyph.count(0, 0, glyph.width, glyph.height, lambda r, g, b: max(r, g, b) < 180) >= 5
            and glyph.count(0, 0, glyph.width, glyph.height, is_red) == 0)


def enabled(shot, button):
    """A push button's caption is black when it can be pressed, grey when not."""
    return shot.count(*button, lambda r, g, b: max(r, g, b) < 60) > 20


def ink_width(shot, box, background):
    columns = shot.ink_columns(*box, background)
    return columns[-1] - columns[0] + 1 if columns else 0


class Table:
    """The running game in its X session, with the player's moves on the main window."""

    def __init__(self, session):
        self.session = session
        self.main = session.start_game()

    def shot(self):
        return self.main.grab()

    def background(self):
        # The bare table top, right of the cups, where nothing is ever drawn.
        return self.shot().pixel(290, 110)

    def click(self, box, window=None):
        (window or self.main).click(*centre(box))

    def give_name(self, name):
        """Types the name and confirms it; returns once the table shows it."""
        self._confirm_name(lambda: self.session.type(name))

    def give_name_keys(self, *keysyms):
        """The same, pressing the keys of the named keysyms one by one."""
        self._confirm_name(lambda: self.session.key(*keysyms))

    def _confirm_name(self, typing):
        background = self.background()
        self.click(EDIT)
        typing()
        self.click(NAME_OK)
        wait_for("the name on the table", lambda: ink_width(self.shot(), NAME, background))

    def sign_up(self, name, amount):
        """Name, OK, amount, OK; returns once the cheat has matched the amount and "Начать игру" can be pressed."""
        self.give_name(name)
        self.click(EDIT)
        self.session.type(amount)
        self.click(AMOUNT_OK)
        # The cheat pauses two seconds before the table is open for stakes.
        wait_for("the table to open for stakes", lambda: enabled(self.shot(), START), timeout=10)

    def wait_arrows(self, timeout=20):
        """Waits out the ball's second and the shuffle; returns the table with the arrows up."""
        return wait_for("the arrows after the shuffle",
                        lambda: (lambda s: s if cups_at_rest(s) and arrows_shown(s) else None)(self.shot()),
                        timeout, interval=0.1)

    def wait_round_end(self, timeout=20):
        wait_for("the round to end", lambda: enabled(self.shot(), START), timeout, interval=0.2)

    def close_as_window_manager(self):
        """Alt+F4 with the main window focused: metacity sends it WM_DELETE_WINDOW."""
        wait_for("the main window to hold the focus",
                 lambda: int(self.session.run("xdotool", "getwindowfocus") or 0) == self.main.wid)
        self.session.key("alt+F4")


def main():
    """Runs the test module's cases against the game binary named on the command line,
    under the window manager named after it (metacity if none)."""
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: %s PATH-TO-tyubelki [WINDOW-MANAGER]" % sys.argv[0])
    XSessionCase.program = sys.argv[1]
    XSessionCase.wm = sys.argv[2] if len(sys.argv) == 3 else "metacity"
    unittest.main(argv=sys.argv[:1], verbosity=2)


class XSessionCase(unittest.TestCase):
    """Each case gets a fresh X server, window manager and game."""

    program = None
    wm = "metacity"

    def setUp(self):
        self.session = XSession(self.program, wm=self.wm).__enter__()
        self.addCleanup(self.session.close)
        # A Russian group beside the US one, so that xdotool finds the Cyrillic letters
        # in the keymap instead of remapping keys behind the game's back.
        self.session.run("setxkbmap", "-layout", "us,ru")

    def run(self, result=None):
        result = result or self.defaultTestResult()
        failed = len(result.failures) + len(result.errors)
        started = time.monotonic()
        super().run(result)
        sys.stderr.write("(%s: %.1f s)\n" % (self._testMethodName, time.monotonic() - started))
        if len(result.failures) + len(result.errors) > failed and getattr(self, "session", None):
            sys.stderr.write(self.session.said)
        return result

    def start(self):
        return Table(self.session)

    def assertExitsCleanly(self):
        self.assertEqual(self.session.exit_status(), 0)

    def play_the_last_round(self, game):
        """Signed up with 100 rubles, one round at stake 1 ruins one purse: plays it with
        the real mouse, checks that the purses agree with where the ball lay and that the
        game-over window tells the same outcome; returns that window."""
        game.click(START)
        return self.settle_the_last_round(game)

    def settle_the_last_round(self, game):
        """The rest of that round once it has started: waits out the shuffle, picks slot 1
        and checks the purses and the game-over window as above; returns that window."""
        background = game.background()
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
        red, blue = (RIGHT_PART, LEFT_PART) if won else (LEFT_PART, RIGHT_PART)
        # Mapped is not yet painted: a picture taken at once may show an empty window.
        lines = wait_for("the game-over window's line to be painted",
                         lambda: (lambda s: s if s.count(*red, is_red) > 30 else None)(over.grab()))
        self.assertGreater(lines.count(*red, is_red), 30, "the red part of the line")
        self.assertGreater(lines.count(*blue, is_blue), 30, "the blue part of the line")
        self.assertEqual(lines.count(*red, is_blue) + lines.count(*blue, is_red), 0, "the other outcome's line")
        return over
