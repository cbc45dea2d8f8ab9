"""What the suite checks of the game natively on any Wayland compositor, without X:
every frame of a round reaches the compositor before the next one is made, the
ball's second included; and when the compositor goes, the game ends at once with its
own one line. A test module mixes NativeGame into a TestCase and names its session."""

import re
import subprocess
import time

import table
from table import AMOUNT_OK, EDIT, MESSAGE, NAME_OK, SLOTS, START, cup_lifted, cups_at_rest, enabled
from session import wait_for

PROMPTLY = 2.0
# The shortest wait of a stake-1 round is 150 ms; two frames painted back to back
# come within a few.
PAUSE_MS = 50
COMMIT = re.compile(r"^\[\s*(\d+)\.(\d+)\]\s+(->\s+)?wl_surface@(\d+)\.commit\(\)", re.M)
TOPLEVEL_TITLE = re.compile(r"xdg_surface@(\d+)\.get_toplevel\(new id xdg_toplevel@(\d+)\)")
GONE = re.compile(r"tyubelki: the Wayland display \S+ has gone away; the game ends")


def commits(log, surface, sent):
    """When the surface's frames were sent (client's log) or received (compositor's), in ms."""
    return [int(s) + int(f) / 1000 for s, f, arrow, number in COMMIT.findall(log)
            if int(number) == surface and bool(arrow) == sent]


def main_surface(client_log):
    """The wl_surface of the window titled Тюбельки, from the game's own messages."""
    surfaces = dict(re.findall(r"get_xdg_surface\(new id xdg_surface@(\d+), wl_surface@(\d+)\)", client_log))
    toplevels = {toplevel: surface for surface, toplevel in TOPLEVEL_TITLE.findall(client_log)}
    for toplevel in re.findall(r"xdg_toplevel@(\d+)\.set_title\(\"Тюбельки\"\)", client_log):
        return int(surfaces[toplevels[toplevel]])
    raise AssertionError("the game made no window titled Тюбельки")


def wait_arrows(session):
    wait_for("the arrows after the shuffle",
             lambda: (lambda s: cups_at_rest(s) and table.arrows_shown(s))(session.shot()),
             timeout=30, interval=0.2)


class NativeGame:
    program = None
    session_class = None

    def session(self, debug=False):
        session = self.session_class(self.program, debug=debug).__enter__()
        self.addCleanup(session.close)
        return session

    def sign_up(self, session):
        session.start_game()
        session.type("Вася")
        asked = session.shot().crop(*MESSAGE)
        session.click(*table.centre(NAME_OK))
        wait_for("the amount question", lambda: session.shot().crop(*MESSAGE).rgb != asked.rgb)
        session.click(*table.centre(EDIT))
        session.type("200")
        session.click(*table.centre(AMOUNT_OK))
        wait_for("the table to open for stakes", lambda: enabled(session.shot(), START), timeout=15)

    def shuffling(self, session):
        """Starts a stake-1 round and returns once the cups are moving."""
        session.click(*table.centre(START))
        wait_for("the ball to be shown",
                 lambda: (lambda s: all(cup_lifted(s, slot) for slot in SLOTS))(session.shot()), interval=0.02)
        # The ball shows for a second; the exchanges that follow take nearly eight.
        time.sleep(1.5)
        wait_for("the cups to move",
                 lambda: (lambda s: not cups_at_rest(s) and not any(cup_lifted(s, slot) for slot in SLOTS))(
                     session.shot()), interval=0.02)

    def test_every_frame_of_a_round_reaches_the_compositor(self):
        session = self.session(debug=True)
        self.sign_up(session)
        before = len(commits(session.log("game"), main_surface(session.log("game")), sent=True))
        session.click(*table.centre(START))
        wait_arrows(session)
        time.sleep(0.5)
        client = session.log("game")
        surface = main_surface(client)
        sent = commits(client, surface, sent=True)
        received = commits(session.compositor_log(), surface, sent=False)
        self.assertEqual(len(received), len(sent), "frames lost on the way")
        round_frames = list(zip(sent, received))[before:]
        # Stake 1: the ball's second and some thirty moves of a few frames each.
        self.assertGreater(len(round_frames), 30)
        # A frame a wait follows must be on the compositor's side before the next
        # one is made; one replaced at once by the next (two changes painted back
        # to back) was never meant to be seen on its own.
        waited = [(made, got, next_made) for (made, got), (next_made, _) in zip(round_frames, round_frames[1:])
                  if next_made - made >= PAUSE_MS]
        self.assertGreater(len(waited), 30)
        late = ["%.0f ms after it was made" % (got - made) for made, got, next_made in waited if got >= next_made]
        self.assertEqual(late, [], "of %d frames, these reached the compositor only after the next was made"
                         % len(waited))

    def test_the_compositor_going_away_ends_the_game_at_once(self):
        for moment in ("between rounds", "shuffle"):
            with self.subTest(moment):
                session = self.session()
                self.sign_up(session)
                if moment == "shuffle":
                    session.click(*table.centre(START))
                    time.sleep(2.0)
                before = session.app_output()
                self.assertIsNone(session.app.poll(), "the game runs until its compositor goes")
                session.stop_compositor()
                try:
                    status = session.exit_status(timeout=PROMPTLY)
                except subprocess.TimeoutExpired:
                    self.fail("the game still runs %.0f s after its compositor went" % PROMPTLY)
                said = [line for line in session.app_output()[len(before):].splitlines() if line.strip()]
                self.assertEqual(len(said), 1, said)
                self.assertRegex(said[0], "^%s$" % GONE.pattern)
                self.assertEqual(status, 1, said)
                session.close()
