#!/usr/bin/python3
"""Runs the benchmarks and prints the game's figures beside the floor's; `make bench` runs it.

    /usr/bin/python3 -B bench/run_bench.py BUILD-DIR [rounds] [--waits-only]

The floor (tyubelki_floor.cpp) is a bare Qt program that does the least work each
figure needs; the game's figures come from tyubelki_bench.cpp, which runs the real
windows, and from the real game played here with xdotool. Game and floor run
alternately, round after round, offscreen and in an Xvfb started here under a
compositing window manager (metacity, as players see the game; checked, and said
so in the output), so that both meet the same load; each figure is the median over
the rounds, and the game's divided by the floor's says how close the game comes to
what Qt allows here. The sequences (the shuffle at four stakes and the hand taking
the pot) are played by both with the same frames and the same waits.
How late a wait ends is measured in the shuffle at stake 10, with the desktop served
during the waits, both idle and with a client of assistive technology reading the
whole table all the while, beside the floor's plain sleeps (--waits-only measures
just that, in a session of its own).
Nothing passes or fails: a missed goal is printed as such, with the load averages
that were measured beside it. The first table is ready to paste into the README."""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from table import EXIT, START, Table, arrow_box, enabled  # noqa: E402
from session import wait_for  # noqa: E402
from x11.xsession import XSession, compositing_manager  # noqa: E402

CLOCK_TICK_MS = 1000.0 / os.sysconf("SC_CLK_TCK")
IDLE_SECONDS = 10
STARTS_PER_ROUND = 4
# The shuffle at stake 50 waits 1 to 4 ms between frames; 0 is back to back.
FRAME_PAUSES = (4, 0)
# The game's start-up steps, in the order tyubelki_bench prints them.
GAME_STEPS = (("main-at", "libraries loaded"), ("initialized-at", "Qt and fonts up"), ("icon-at", "icon set"),
              ("form1-at", "table built"), ("form2-at", "exit window"), ("form3-at", "game-over window"),
              ("form4-at", "About window"), ("forms-at", "Help window"), ("first-frame-at", "first frame"))


def machine():
    model = "unknown CPU"
    with open("/proc/cpuinfo") as info:
        for line in info:
            if line.startswith("model name"):
                model = line.split(":", 1)[1].strip()
                break
    return "%s, %d cores, Linux %s" % (model, os.cpu_count(), os.uname().release)


def load():
    with open("/proc/loadavg") as loadavg:
        return " ".join(loadavg.read().split()[:3])


def load1():
    return float(load().split()[0])


class Figure:
    """One figure of the game and of the floor: values gathered round by round, and the load meanwhile."""

    def __init__(self):
        self.game = []
        self.floor = []
        self.loads = []

    def medians(self):
        game = statistics.median(self.game) if self.game else None
        floor = statistics.median(self.floor) if self.floor else None
        return game, floor

    def load_range(self):
        if not self.loads:
            return ""
        low, high = min(self.loads), max(self.loads)
        return "%.1f" % low if round(low, 1) == round(high, 1) else "%.1f–%.1f" % (low, high)


def bench(program, args, env):
    return subprocess.run([program] + args, env=env, capture_output=True, text=True, check=True,
                          timeout=900).stdout


def frame_medians(program, pause, env):
    """{what: (median ms, median ms from the start of its painting)} of one run of a program's frames mode."""
    found = {}
    for line in bench(program, ["frames", "4" if pause else "10", str(pause)], env).splitlines():
        words = line.split()
        if words and words[0] == "frame":
            found[words[1]] = (float(words[words.index("median") + 1]), float(words[words.index("painting") + 1]))
    return found


def startup(program, env):
    """({phase: ms since the process was started}, peak resident MB at the first frame)."""
    started = time.monotonic() * 1000
    words = bench(program, ["startup"], env).split()
    marks = dict(zip(words[::2], words[1::2]))
    peak = float(marks.pop("peak-kb")) / 1024.0
    return {phase: float(value) - started for phase, value in marks.items()}, peak


def measure(game_bench, floor, env, rounds, figures, platform, phases):
    """Game and floor alternately, rounds times: frames at each pause, then a few start-ups each."""
    for _ in range(rounds):
        for pause in FRAME_PAUSES:
            game = frame_medians(game_bench, pause, env)
            floor_frame = frame_medians(floor, pause, env)["cups"]
            for what in ("cups", "hand"):
                figure = figures[(platform, what, pause)]
                painting = figures[(platform, what, pause, "painting")]
                figure.game.append(game[what][0])
                figure.floor.append(floor_frame[0])
                painting.game.append(game[what][1])
                painting.floor.append(floor_frame[1])
                figure.loads.append(load1())
        for _ in range(STARTS_PER_ROUND):
            game_marks, game_peak = startup(game_bench, env)
            floor_marks, floor_peak = startup(floor, env)
            figure = figures[(platform, "startup")]
            figure.game.append(game_marks["first-frame-at"])
            figure.floor.append(floor_marks["first-frame-at"])
            figure.loads.append(load1())
            first = figures[(platform, "startup memory")]
            first.game.append(game_peak)
            first.floor.append(floor_peak)
            for phase, value in game_marks.items():
                phases.setdefault((platform, "game", phase), []).append(value)
            for phase, value in floor_marks.items():
                phases.setdefault((platform, "floor", phase), []).append(value)


def sequence_walls(program, env):
    """{name: (waits ms, wall ms)} of one run of a program's sequences mode."""
    found = {}
    for line in bench(program, ["sequences", "1"], env).splitlines():
        words = line.split()
        if words and words[0] == "sequence":
            name = " ".join(words[1:words.index("waits")])
            found[name] = (int(words[words.index("waits") + 1]), float(words[words.index("wall") + 1]))
    return found


def measure_sequences(game_bench, floor, env, rounds, figures, waits):
    """Game and floor alternately, rounds times: every sequence once each a round.
    waits gets each sequence's waits, in the order the programs play them."""
    for _ in range(rounds):
        game = sequence_walls(game_bench, env)
        floor_walls = sequence_walls(floor, env)
        for name, (game_waits, wall) in game.items():
            floor_waits, floor_wall = floor_walls[name]
            if floor_waits != game_waits:
                raise RuntimeError("%s: the floor waits %d ms, the game %d ms" % (name, floor_waits, game_waits))
            waits[name] = game_waits
            figure = figures[("Xvfb", "sequence", name)]
            figure.game.append(wall)
            figure.floor.append(floor_wall)
            figure.loads.append(load1())


WAIT_ROUNDS = 12  # 48 waits each, of 13 to 24 ms
# A wait may end late by no more than this: under a frame of the shuffle at stake 50.
WAIT_GOAL_MS = 4.0


def wait_lateness(program, env, reader=None):
    """(median, p99, worst) ms by which one run of a program's waits mode ended its waits late;
    reader(process), if given, runs while the program does."""
    process = subprocess.Popen([program, "waits", str(WAIT_ROUNDS)], env=env, stdout=subprocess.PIPE, text=True)
    try:
        if reader:
            reader(process)
        out, _ = process.communicate(timeout=300)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    if process.returncode != 0:
        raise subprocess.CalledProcessError(process.returncode, program)
    words = next(line for line in out.splitlines() if line.startswith("waits late")).split()
    return tuple(float(words[words.index(what) + 1]) for what in ("median", "p99", "worst"))


def read_the_table(process):
    """A screen reader's walk of the game's table, over and over until the program ends:
    every control's name, role, state and place. Returns how many reads were answered."""
    from x11.accessible import _quietly, application, children, frame
    table = frame(application("tyubelki_bench", timeout=30), "Тюбельки", timeout=30)
    answered = 0
    while process.poll() is None:
        for acc in _quietly(lambda: children(table), []):
            read = (_quietly(lambda: acc.name), _quietly(lambda: acc.getRoleName()),
                    _quietly(lambda: acc.getState().getStates()),
                    _quietly(lambda: acc.queryComponent().getExtents(0)))
            answered += all(value is not None for value in read)
    return answered


def measure_waits(game_bench, floor, rounds, figures):
    """Game idle, game read by assistive technology, and floor, alternately, rounds times, in
    one session with the buses assistive technology uses."""
    from x11.accessible import AccessibleSession
    reads = []
    with AccessibleSession(game_bench) as session:
        for _ in range(rounds):
            for what, program, reader in (("idle", game_bench, None), ("read", game_bench, read_the_table),
                                          ("floor", floor, None)):
                answered = []
                figure = figures[("waits", what)]
                figure.game.append(wait_lateness(program, session.env,
                                                 reader and (lambda process: answered.append(reader(process)))))
                figure.loads.append(load1())
                reads += answered
    return reads


def print_waits(figures, reads):
    print("How late a wait ends, the shuffle at stake 10 (%d waits a run), Xvfb under metacity; medians over "
          "the runs of each run's figure:" % (WAIT_ROUNDS * 48))
    print()
    print("| waits | median | p99 | worst | goal | load |")
    print("|---|---|---|---|---|---|")
    for what, label in (("idle", "game, desktop served, nobody reading"),
                        ("read", "game, a screen reader walking the table meanwhile (%s reads answered a run)"
                         % ", ".join(str(n) for n in reads)),
                        ("floor", "floor: plain sleeps")):
        figure = figures[("waits", what)]
        median, p99, worst = (statistics.median(run[i] for run in figure.game) for i in range(3))
        goal = "" if what == "floor" else "worst ≤ %.0f ms: %s" % (WAIT_GOAL_MS,
                                                                  "met" if worst <= WAIT_GOAL_MS else "missed")
        print("| %s | %.3f ms | %.3f ms | %.3f ms | %s | %s |" % (label, median, p99, worst, goal,
                                                                figure.load_range()))


def cpu_ms(pid):
    """CPU time of the whole process: utime + stime in clock ticks, and the scheduler's exact sum."""
    with open("/proc/%d/stat" % pid) as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    ticks = (int(fields[11]) + int(fields[12])) * CLOCK_TICK_MS
    ns = 0
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/schedstat" % (pid, task)) as sched:
            ns += int(sched.read().split()[0])
    return ticks, ns / 1e6


def idle(pid):
    before = cpu_ms(pid)
    time.sleep(IDLE_SECONDS)
    after = cpu_ms(pid)
    return after[0] - before[0], after[1] - before[1]


def peak_memory_mb(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmHWM:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def play_real_game(program):
    """Two rounds at stake 1 with idle spells; returns the idle CPU figures and the peak memory."""
    with XSession(program) as session:
        session.run("setxkbmap", "-layout", "us,ru")
        game = Table(session)
        pid = session.app.pid
        time.sleep(2)  # past the start-up's last paints
        asked = idle(pid)  # the entry box has the focus and its cursor blinks
        game.sign_up("Вася", "200")
        game.click(START)
        game.wait_arrows()
        game.click(arrow_box(1))
        game.wait_round_end()
        between = idle(pid)
        game.click(START)
        game.wait_arrows()
        game.click(arrow_box(2))

        def round_over():
            # 100 against 300 rubles before this round: it may have ended the game.
            over = session.find("Конец игры")
            if over:
                return over
            return game.main if game.main.mapped() and enabled(game.shot(), START) else None

        where = wait_for("the second round to end", round_over, 20)
        peak = peak_memory_mb(pid)
        if where is game.main:
            # Under load the button may not take the first click yet: click until the window opens.
            for attempt in range(3):
                game.click(EXIT)
                try:
                    leave = session.window("Выход", timeout=15)
                    break
                except AssertionError:
                    if attempt == 2:
                        raise
            leave.click(141, 76)  # "OK": leave the table
        else:
            where.click(172, 252)  # "ОК" of the game-over window
        session.exit_status()
    return asked, between, peak


def ratio_row(what, figure, unit, digits, goal=None):
    """One row of the ratios' table: game, floor, game ÷ floor, the goal and whether it is met."""
    game, floor = figure.medians()
    ratio = game / floor
    met = ""
    if goal is not None:
        met = "%s: %s" % ("≤ %.2f" % goal, "met" if ratio <= goal else "missed")
    print("| %s | %.*f %s | %.*f %s | %.2f | %s | %s |" % (what, digits, game, unit, digits, floor, unit, ratio, met,
                                                         figure.load_range()))


def main():
    args = [arg for arg in sys.argv[1:] if arg != "--waits-only"]
    if len(args) not in (1, 2):
        sys.exit("usage: %s BUILD-DIR [rounds] [--waits-only]" % sys.argv[0])
    build = args[0]
    rounds = int(args[1]) if len(args) == 2 else 5
    game_bench = os.path.join(build, "bench", "tyubelki_bench")
    floor = os.path.join(build, "bench", "tyubelki_floor")
    game = os.path.join(build, "app", "tyubelki")
    before = load()

    phases = {}

    class Figures(dict):
        def __missing__(self, key):
            self[key] = Figure()
            return self[key]

    figures = Figures()
    if len(args) < len(sys.argv) - 1:
        reads = measure_waits(game_bench, floor, rounds, figures)
        print("Machine: %s; load averages (1, 5, 15 min) %s before, %s after." % (machine(), before, load()))
        print_waits(figures, reads)
        return
    offscreen = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    measure(game_bench, floor, offscreen, rounds, figures, "offscreen", phases)
    waits = {}
    with XSession(game_bench) as session:
        # The compositor takes the screen a moment after the window manager is up;
        # without it the figures still stand, and the output says so.
        try:
            composited = wait_for("%s to composite" % session.wm, lambda: compositing_manager(session.env), 5)
        except AssertionError:
            composited = 0
        manager = session.wm
        measure(game_bench, floor, session.env, rounds, figures, "Xvfb", phases)
        measure_sequences(game_bench, floor, session.env, rounds, figures, waits)
    game_load = load1()
    try:
        asked, between, peak = play_real_game(game)
    except (AssertionError, subprocess.SubprocessError) as fault:
        # The other figures stand without the played game's; say so, and print them.
        print("the played game failed, its figures are missing: %s" % fault, file=sys.stderr)
        asked = between = peak = None
    # Last: the buses it starts are named in this process's environment from then on.
    reads = measure_waits(game_bench, floor, rounds, figures)
    whole = figures[("Xvfb", "whole game memory")]
    if peak is not None:
        whole.game.append(peak)
        whole.floor = figures[("Xvfb", "startup memory")].floor
        whole.loads.append(game_load)
    after = load()

    print("Machine: %s; load averages (1, 5, 15 min) %s before, %s after." % (machine(), before, after))
    print("Medians of %d rounds, game and floor alternately; a frame: %d frames a round at each pause." %
          (rounds, 320))
    if composited:
        print("Xvfb under %s, compositing: it holds the compositing-manager selection _NET_WM_CM_S0 (window 0x%x)."
              % (manager, composited))
    else:
        print("Xvfb under %s, NOT compositing: nobody holds _NET_WM_CM_S0." % manager)
    print()
    print("| figure | game | floor | game ÷ floor | goal | load |")
    print("|---|---|---|---|---|---|")
    ratio_row("start-up to the first painted frame, Xvfb", figures[("Xvfb", "startup")], "ms", 0, 1.25)
    ratio_row("start-up to the first painted frame, offscreen", figures[("offscreen", "startup")], "ms", 0)
    for platform in ("Xvfb", "offscreen"):
        for pause in FRAME_PAUSES:
            rhythm = "after a %d ms wait" % pause if pause else "back to back"
            goal = 1.2 if platform == "Xvfb" and pause == 4 else None
            ratio_row("a two-cup frame, %s, %s" % (rhythm, platform), figures[(platform, "cups", pause)], "ms", 3,
                      goal)
            ratio_row("a hand frame, %s, %s" % (rhythm, platform), figures[(platform, "hand", pause)], "ms", 3, goal)
    if whole.game:
        ratio_row("peak memory over a whole game (floor: after its first frame), Xvfb", whole, "MB", 1, 1.3)
    ratio_row("peak memory at the first painted frame, Xvfb", figures[("Xvfb", "startup memory")], "MB", 1)
    for name in waits:
        what = "the player's hand taking the pot" if name == "hand" else "shuffle at stake %s" % name.split("=")[1]
        ratio_row("%s, %d ms of waits, Xvfb" % (what, waits[name]), figures[("Xvfb", "sequence", name)], "ms", 1,
                  1.05)
    print()
    print("Start-up, medians of ms since the process started (game ÷ floor in the table above):")
    for platform in ("Xvfb", "offscreen"):
        steps = ", ".join("%s %.0f" % (label, statistics.median(phases[(platform, "game", phase)]))
                          for phase, label in GAME_STEPS)
        floor_steps = ", ".join("%s %.0f" % (label, statistics.median(phases[(platform, "floor", phase)]))
                                for phase, label in (("main-at", "libraries loaded"), ("initialized-at", "Qt up"),
                                                     ("first-frame-at", "first frame")))
        print("- %s: game: %s; floor: %s" % (platform, steps, floor_steps))
    print()
    print("A frame's parts, medians in ms: before its painting starts (the layer's and Qt's bookkeeping) + "
          "from there to the frame on the screen (painting, the backing store, sending it to the X server); "
          "the floor's frame moves two circles:")
    for platform in ("Xvfb", "offscreen"):
        for pause in FRAME_PAUSES:
            parts = []
            for what, label in (("cups", "two cups"), ("hand", "a hand")):
                whole, painting = figures[(platform, what, pause)], figures[(platform, what, pause, "painting")]
                parts.append("%s %.3f + %.3f" % (label, whole.medians()[0] - painting.medians()[0],
                                                 painting.medians()[0]))
            floor_whole, floor_painting = figures[(platform, "cups", pause)].medians()[1], \
                figures[(platform, "cups", pause, "painting")].medians()[1]
            parts.append("floor %.3f + %.3f" % (floor_whole - floor_painting, floor_painting))
            rhythm = "after a %d ms wait" % pause if pause else "back to back"
            print("- %s, %s: %s" % (platform, rhythm, "; ".join(parts)))
    print()
    print("The sequences, wall ÷ waits (Xvfb):")
    for name in waits:
        game, floor_wall = figures[("Xvfb", "sequence", name)].medians()
        print("- %s: %d ms of waits; game %.1f ms (%.4f), floor %.1f ms (%.4f)" %
              (name, waits[name], game, game / waits[name], floor_wall, floor_wall / waits[name]))
    print()
    print_waits(figures, reads)
    if peak is None:
        return
    print()
    print("The game alone (Xvfb):")
    for label, (ticks, sched) in (("between rounds", between), ("asked the name (cursor blinks)", asked)):
        print("- idle CPU in %d s, %s: %.1f ms (utime + stime in clock ticks: %.0f ms)" %
              (IDLE_SECONDS, label, sched, ticks))


if __name__ == "__main__":
    main()
