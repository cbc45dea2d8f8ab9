#!/usr/bin/python3
"""Runs the benchmarks and prints their figures beside the targets; `make bench` runs it.

    /usr/bin/python3 -B bench/run_bench.py BUILD-DIR [runs]

The bench program (tyubelki_bench.cpp) times frames, sequences and start-up, once
offscreen and once in an Xvfb started here; the real game, played here with xdotool,
gives its peak memory and the CPU it spends idle. Medians over several runs. Nothing
passes or fails: a missed target is printed as such. Other work on the machine shows
in the load averages printed before and after."""

import os
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))

from table import EXIT, START, Table, arrow_box, enabled  # noqa: E402
from xsession import XSession, wait_for  # noqa: E402

CLOCK_TICK_MS = 1000.0 / os.sysconf("SC_CLK_TCK")
IDLE_SECONDS = 10
# The shuffle at stake 50 waits 1 to 4 ms between frames.
FRAME_PAUSES = (0, 4)
PHASES = ("main-at", "initialized-at", "forms-at", "first-frame-at")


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


def bench(program, args, env):
    return subprocess.run([program] + args, env=env, capture_output=True, text=True, check=True,
                          timeout=900).stdout


def frame_medians(program, env):
    """{(what, pause): median ms} for the cups and the hand."""
    found = {}
    for pause in FRAME_PAUSES:
        for line in bench(program, ["frames", "10" if pause == 0 else "4", str(pause)], env).splitlines():
            words = line.split()
            if words and words[0] == "frame":
                found[(words[1], pause)] = float(words[words.index("median") + 1])
    return found


def sequences(program, env, runs):
    """[(name, waits, wall, ratio)] as the bench program prints them."""
    rows = []
    for line in bench(program, ["sequences", str(runs)], env).splitlines():
        words = line.split()
        if words and words[0] == "sequence":
            name = " ".join(words[1:words.index("waits")])
            rows.append((name, int(words[words.index("waits") + 1]), float(words[words.index("wall") + 1]),
                         float(words[words.index("ratio") + 1])))
    return rows


def startup(program, mode, env, runs):
    """Median milliseconds from starting the process to each phase, the first frame last."""
    times = {phase: [] for phase in PHASES}
    for _ in range(runs):
        started = time.monotonic() * 1000
        words = bench(program, [mode], env).split()
        for phase, value in zip(words[::2], words[1::2]):
            times[phase].append(float(value) - started)
    return [statistics.median(times[phase]) for phase in PHASES]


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
            game.click(EXIT)
            session.window("Выход").click(141, 76)  # "OK": leave the table
        else:
            where.click(172, 252)  # "ОК" of the game-over window
        session.exit_status()
    return asked, between, peak


def row(what, value, target="", verdict=None):
    mark = "" if verdict is None else ("met" if verdict else "MISSED")
    print("| %-56s | %16s | %-11s | %-6s |" % (what, value, target, mark))


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: %s BUILD-DIR [runs]" % sys.argv[0])
    build = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) == 3 else 3
    program = os.path.join(build, "bench", "tyubelki_bench")
    game = os.path.join(build, "app", "tyubelki")
    print("machine: %s" % machine())
    print("load average before: %s" % load())

    platforms = {}
    offscreen = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    platforms["offscreen"] = (frame_medians(program, offscreen),
                              startup(program, "startup", offscreen, 5 * runs),
                              startup(program, "startup-bare", offscreen, 5 * runs))
    with XSession(program) as session:
        platforms["Xvfb"] = (frame_medians(program, session.env),
                             startup(program, "startup", session.env, 5 * runs),
                             startup(program, "startup-bare", session.env, 5 * runs))
        paced = sequences(program, session.env, runs)
    asked, between, peak = play_real_game(game)
    print("load average after: %s" % load())

    print()
    row("figure (medians)", "value", "target")
    print("|%s|%s|%s|%s|" % ("-" * 58, "-" * 18, "-" * 13, "-" * 8))
    for platform, (frames, _, _) in platforms.items():
        for (what, pause), median in sorted(frames.items(), key=lambda kv: (kv[0][1], kv[0][0])):
            label = "two cups moving" if what == "cups" else "a hand moving"
            rhythm = "back to back" if pause == 0 else "after %d ms waits" % pause
            target = ("< 0.1 ms", median < 0.1) if platform == "Xvfb" else ("", None)
            row("frame, %s, %s, %s" % (label, rhythm, platform), "%.4f ms" % median, *target)
    for name, waits, wall, ratio in paced:
        limit = 0.01 if name in ("shuffle S=1", "hand") else 0.05
        row("%s: %d ms of waits, Xvfb" % (name, waits), "%.1f ms" % wall, "", None)
        row("  wall / waits", "%.4f" % ratio, "within %d %%" % (limit * 100), abs(ratio - 1) <= limit)
    for platform, (_, game_phases, bare_phases) in platforms.items():
        first = game_phases[-1]
        row("first frame, %s" % platform, "%.1f ms" % first, "< 100 ms", first < 100)
        row("  libraries loaded / toolkit up / windows built",
            "%.0f/%.0f/%.0f ms" % tuple(game_phases[:3]))
        row("  an empty Qt window's first frame", "%.1f ms" % bare_phases[-1])
    row("peak memory over a game (VmHWM)", "%.1f MB" % peak, "< 40 MB", peak < 40)
    for label, (ticks, sched) in (("between rounds", between), ("asked the name (cursor blinks)", asked)):
        row("idle CPU in %d s, %s" % (IDLE_SECONDS, label), "%.1f ms" % sched, "< 10 ms", sched < 10)
        row("  utime + stime, in clock ticks", "%.0f ms" % ticks)


if __name__ == "__main__":
    main()
