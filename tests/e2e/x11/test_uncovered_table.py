#!/usr/bin/python3
"""Another window stands over the cups while the table plays a sequence and is taken away
in the middle of it: the uncovered area shows the table again at the next frame, not the
other window's picture until the sequence ends. Openbox has no compositor, so there the
program itself must paint what was uncovered; under metacity the compositor keeps it."""

import struct
import subprocess
import time

import table
from table import SLOTS, START, XSessionCase, arrow_box, cup_lifted
from session import Image, wait_for

# Where the other window stands, in the table's client coordinates: over the three cups.
COVER = (15, 190, 260, 95)


def quick_shot(session):
    """The whole screen through xwd, several times faster than ImageMagick's import: a
    shot must be quick to tell within half a second whether a frame has repaired the table."""
    data = subprocess.run(["xwd", "-root", "-silent"], env=session.env, capture_output=True,
                          check=True, timeout=10).stdout
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bytes_per_line, colours = fields[7], fields[12], fields[19]
    if bytes_per_line != width * 4 or byte_order != 0:
        raise ValueError("expected four bytes a pixel, least significant first, from xwd: %r" % (fields,))
    start = header_size + 12 * colours
    pixels = data[start:start + height * bytes_per_line]
    rgb = bytearray(width * height * 3)
    rgb[0::3] = pixels[2::4]
    rgb[1::3] = pixels[1::4]
    rgb[2::3] = pixels[0::4]
    return Image(width, height, bytes(rgb))


def is_white(r, g, b):
    return (r, g, b) == (255, 255, 255)


class UncoveredTable:
    """The cases, run under each window manager by the classes below."""

    def cover(self, game):
        """Maps a plain X window over the cups; returns it and the part of the table it hides."""
        x, y, width, height = game.main.client()
        left, top, w, h = COVER
        logo, _ = self.session._spawn(["xlogo", "-geometry", "%dx%d+%d+%d" % (w, h, x + left, y + top)],
                                      env=self.session.env)
        window = self.session.window("xlogo")
        lx, ly, lw, lh = window.client()
        # The window manager may put the window's frame where it was asked: the client lies within.
        hidden = (max(lx, x) - x, max(ly, y) - y, min(lx + lw, x + width) - max(lx, x),
                  min(ly + lh, y + height) - max(ly, y))
        self.assertGreater(hidden[2] * hidden[3], 100 * 40, "the other window stands over the cups")
        wait_for("the other window's picture over the cups",
                 lambda: self.white(game, hidden) > hidden[2] * hidden[3] // 2)
        return logo, hidden

    def white(self, game, box):
        return game.main.grab(quick_shot(self.session)).count(*box, is_white)

    def uncover_and_check(self, game, logo, hidden):
        logo.terminate()
        logo.wait(timeout=10)
        wait_for("the other window to go", lambda: not self.session.find("xlogo"))
        # The table has no white: where the other window stood the table shows again
        # once the next frame has been made.
        wait_for("the uncovered table", lambda: self.white(game, hidden) == 0, timeout=0.5, interval=0.02)

    def test_window_taken_away_during_the_shuffle(self):
        game = self.start()
        game.sign_up("Вася", "200")
        game.click(START)
        logo, hidden = self.cover(game)
        # The ball shows for a second; the shuffle at stake 1 then takes nearly eight.
        time.sleep(3.0)
        self.uncover_and_check(game, logo, hidden)
        # Still shuffling: the arrows come up only after all the exchanges.
        self.assertFalse(table.arrows_shown(game.shot()))
        game.wait_arrows()

    def test_window_taken_away_during_the_hand_animation(self):
        game = self.start()
        game.sign_up("Вася", "200")
        game.click(START)
        game.wait_arrows()
        game.click(arrow_box(1))
        wait_for("the cup to be lifted", lambda: any(cup_lifted(game.shot(), slot) for slot in SLOTS))
        logo, hidden = self.cover(game)
        # The hand takes eight seconds to the pot and back (after a second's pause on a
        # wrong pick); two seconds in, it is surely moving.
        time.sleep(2.0)
        self.uncover_and_check(game, logo, hidden)
        self.assertFalse(table.enabled(game.shot(), START), "the hand is still moving")
        game.wait_round_end()


class UnderMetacity(UncoveredTable, XSessionCase):
    wm = "metacity"


class UnderOpenbox(UncoveredTable, XSessionCase):
    wm = "openbox"


if __name__ == "__main__":
    table.main()
