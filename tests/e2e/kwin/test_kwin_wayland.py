#!/usr/bin/python3
"""The game natively on KDE's compositor (KWin, headless, no XWayland): every frame of
a round reaches KWin in time, the game ends with its own line when KWin goes (both as
under sway), and each side window comes up over the table, wherever the player has
put the table, as the one window of the game shown, and leads back to the table; and a
ping KWin sends mid-shuffle is answered while the cups still move."""

import re
import sys
import unittest

import table
from kwin.kwinsession import KWinSession
from wayland.nativeplay import NativeGame, commits, main_surface
from table import ABOUT, EXIT, HELP, cups_at_rest
from session import wait_for

# The button that opens a side window, its caption, the button that leads back, and
# where the player has put the table's frame before: away from the middle of the
# desktop, where KWin would put any new window.
ROUND_TRIPS = [
    (EXIT, "Выход", (256, 64, 75, 25), (40, 30)),
    (ABOUT, "О программе", (32, 272, 75, 25), (700, 320)),
    (HELP, "Справка", (40, 328, 75, 25), (520, 10)),
]


# The compositor's liveness ping and close request as the game receives them, and the game's
# answer to the ping (WAYLAND_DEBUG=client).
PING = re.compile(r"^\[\s*(\d+)\.(\d+)\]\s+xdg_wm_base@\d+\.ping\((\d+)\)", re.M)
CLOSE = re.compile(r"^\[\s*(\d+)\.(\d+)\]\s+xdg_toplevel@\d+\.close\(\)", re.M)
PONG = re.compile(r"^\[\s*(\d+)\.(\d+)\]\s+->\s+xdg_wm_base@\d+\.pong\((\d+)\)", re.M)


def at(seconds, fraction):
    """A moment of the log, on the clock nativeplay.commits uses."""
    return int(seconds) + int(fraction) / 1000


def centre(rect):
    return (rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)


def inside(inner, outer):
    return (outer[0] <= inner[0] and inner[0] + inner[2] <= outer[0] + outer[2]
            and outer[1] <= inner[1] and inner[1] + inner[3] <= outer[1] + outer[3])


class OnKWin(NativeGame, unittest.TestCase):
    session_class = KWinSession

    def test_side_windows_come_over_the_table_and_lead_back(self):
        session = self.session()
        session.start_game()

        for opener, caption, back, place in ROUND_TRIPS:
            with self.subTest(caption):
                main = wait_for("the table at its new place", lambda: self.moved(session, place))
                session.click(*table.centre(opener))
                wait_for("%s alone on the desktop" % caption,
                         lambda: [w["caption"] for w in session.windows()] == [caption])
                side = [w for w in session.placed() if w["caption"] == caption][-1]
                where = "%s placed at %s, the table at %s" % (caption, side["frame"], main["frame"])
                self.assertEqual(side["parent"], "Тюбельки", where)
                self.assertTrue(inside(side["frame"], main["frame"]), where)
                for axis in (0, 1):
                    self.assertLessEqual(abs(centre(side["frame"])[axis] - centre(main["frame"])[axis]), 1, where)
                session.click(*table.centre(back), title=caption)
                wait_for("the table alone on the desktop",
                         lambda: [w["caption"] for w in session.windows()] == ["Тюбельки"])
                wait_for("the table to be painted", lambda: cups_at_rest(session.shot()))

    def test_a_ping_during_the_shuffle_is_answered_in_it(self):
        """KWin pings a window it is asked to close and takes silence for a hang. Asked
        mid-shuffle, the game answers while the cups still move, and ends with status 0
        once the round has stopped."""
        session = self.session(debug=True)
        self.sign_up(session)
        self.shuffling(session)
        session.ask_to_close("Тюбельки")
        self.assertEqual(session.exit_status(timeout=20), 0)
        log = session.log("game")
        [closed] = [at(s, f) for s, f in CLOSE.findall(log)]
        # KWin pings now and then on its own; the ping that came with the close request came mid-shuffle.
        serial, pinged = [(serial, at(s, f)) for s, f, serial in PING.findall(log) if at(s, f) <= closed][-1]
        pongs = {serial: at(s, f) for s, f, serial in PONG.findall(log)}
        self.assertIn(serial, pongs, "the ping that came with the close request went unanswered")
        # Answered in the shuffle: the cups went on moving, frame after frame, after the answer.
        frames = commits(log, main_surface(log), sent=True)
        after = [made for made in frames if made > pongs[serial]]
        self.assertGreaterEqual(len(after), 10, "the ping at %.3f was answered at %.3f, %d frames before the end"
                                % (pinged, pongs[serial], len(after)))

    @staticmethod
    def moved(session, place):
        """The table's frame once it stands at the place, moved there as by the player
        (again, if KWin was still placing the window when it was first moved)."""
        main = [w for w in session.windows() if w["caption"] == "Тюбельки"]
        if main and main[0]["frame"][:2] == place:
            return main[0]
        session.move("Тюбельки", *place)
        return None

if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: %s PATH-TO-tyubelki" % sys.argv[0])
    OnKWin.program = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)
