#!/usr/bin/python3
"""The game's start-up under Wine beside the floor's, both cross-built for Windows
the same way (`make windows` with the tests on; see docs/windows.md):

    /usr/bin/python3 -B bench/wine_startup.py WINDOWS-BUILD-DIR [rounds]

Runs in an Xvfb of its own under metacity, in a Wine prefix made for the run whose
Wine server is kept running throughout, so that each start pays for its own
process and not for Wine's server. The three programs run from one folder, a copy
of the packaged game's, so that they load the same DLLs. Round after round, in turn:

  tyubelki_bench.exe startup   the game's five windows, to the main window's first
                               painted frame
  tyubelki_floor.exe startup   a bare Qt window, to its first painted frame
  tyubelki.exe                 the game as a player starts it, to its main window
                               mapped on the X server (then closed)

The first two print their phases on the steady clock, which Wine takes from Linux's
monotonic clock as Python does, so each is counted from the moment it was started.
Prints the medians, the game's divided by the floor's, and the load averages.
Nothing passes or fails."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from run_bench import GAME_STEPS, load, machine  # puts tests/e2e on the path, for these:
from wine.winesession import WinePrefix  # noqa: E402
from x11.xsession import XSession, wait_for  # noqa: E402


def marks(prefix, env, program):
    """{phase: ms from the spawn} of one start-up of a bench program."""
    started = time.monotonic() * 1000
    said = prefix.run("wine", program, "startup", env=env, timeout=120)
    words = said.stdout.decode().split()
    found = dict(zip(words[::2], words[1::2]))
    found.pop("peak-kb", None)  # Windows has no /proc to read it from
    return {phase: float(value) - started for phase, value in found.items()}


def mapped(session, prefix, program):
    """ms from the spawn of the real game to its main window mapped; the game is then closed."""
    started = time.monotonic()
    game = subprocess.Popen(["wine", program], env=dict(session.env, **prefix.env),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    window = wait_for("the game's window", lambda: session.find("Тюбельки"), timeout=60, interval=0.01)
    took = (time.monotonic() - started) * 1000
    window.close_request()
    game.wait(timeout=30)
    return took


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: %s WINDOWS-BUILD-DIR [rounds]" % sys.argv[0])
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) == 3 else 7
    folder = tempfile.mkdtemp(prefix="tyubelki-wine-bench-")
    programs = os.path.join(folder, "Tyubelki")
    shutil.copytree(os.path.join(build, "Tyubelki"), programs)
    for name in ("tyubelki_bench.exe", "tyubelki_floor.exe"):
        shutil.copy(os.path.join(build, "bench", name), programs)
    game_bench, floor, game = (os.path.join(programs, name)
                               for name in ("tyubelki_bench.exe", "tyubelki_floor.exe", "tyubelki.exe"))

    before = load()
    prefix = WinePrefix()
    try:
        with XSession(None) as session:
            server = subprocess.Popen(["wineserver", "-f", "-p"], env=dict(session.env, **prefix.env))
            try:
                # One start of each first: Wine's first start in a prefix sets up what it keeps.
                marks(prefix, session.env, floor)
                marks(prefix, session.env, game_bench)
                phases = {"game": {}, "floor": {}}
                windows = []
                for _ in range(rounds):
                    for who, program in (("game", game_bench), ("floor", floor)):
                        for phase, value in marks(prefix, session.env, program).items():
                            phases[who].setdefault(phase, []).append(value)
                    windows.append(mapped(session, prefix, game))
            finally:
                prefix.end()
                server.wait(timeout=30)
    finally:
        prefix.remove()
        shutil.rmtree(folder, ignore_errors=True)
    after = load()

    median = lambda values: statistics.median(values)
    game_first = median(phases["game"]["first-frame-at"])
    floor_first = median(phases["floor"]["first-frame-at"])
    print("Machine: %s; load averages (1, 5, 15 min) %s before, %s after; %d rounds; Wine %s."
          % (machine(), before, after, rounds,
             subprocess.run(["wine", "--version"], capture_output=True, text=True).stdout.strip()))
    print()
    print("| under Wine, Xvfb, metacity | game | floor | game ÷ floor |")
    print("|---|---:|---:|---:|")
    print("| spawn to the first painted frame | %.0f ms | %.0f ms | %.2f |" % (game_first, floor_first,
                                                                               game_first / floor_first))
    print("| tyubelki.exe: spawn to its window mapped | %.0f ms | | |" % median(windows))
    print()
    print("Phases of the game's start-up (median ms from the spawn): " + ", ".join(
        "%s %.0f" % (label, median(phases["game"][phase])) for phase, label in GAME_STEPS
        if phase in phases["game"]))
    print("Phases of the floor's: " + ", ".join(
        "%s %.0f" % (phase, median(values)) for phase, values in sorted(phases["floor"].items(), key=lambda p: median(p[1]))))


if __name__ == "__main__":
    main()
