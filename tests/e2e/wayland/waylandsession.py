"""Private Wayland desktops without X, for driving the real game natively on Wayland.

NativeSession holds what every such desktop does: a runtime folder of its own, the
programs it starts with their logs there, the game started on the compositor's socket
with no DISPLAY, and each process stopped by its id, however the session ends. With
`debug`, the compositor and the game log their Wayland messages (WAYLAND_DEBUG), so
that a test can follow each frame from the game to the compositor.

WaylandSession is sway, headless (no screen, no input devices); sway and the game run
as an unprivileged user, since sway refuses to run as root and admits only its own
user. The pointer is a virtual one that moves and clicks through sway (wlpointer.py);
keys go in through wtype's virtual keyboard; the screen comes back through grim.
KDE's compositor is kwinsession.py's.
"""

import json
import os
import pwd
import re
import shutil
import subprocess
import tempfile
import time

from wayland.wlpointer import VirtualPointer
from session import Session, parse_ppm, wait_for

OUTPUT = (1280, 800)
USER = "nobody"


class NativeSession(Session):
    """A compositor of a subclass's (_start_compositor, window, shot, type) and the
    game on it. The compositor's log is named after self.compositor."""

    compositor = None
    user = None  # the unprivileged user the programs run as, or None for this one

    def __init__(self, program, debug=False):
        self.program = program
        self.debug = debug
        self.runtime = None
        self.display = None
        self.server = self.app = None
        self.pointer = None
        self._started = []
        self._logs = {}
        self.said = ""  # what the programs printed, kept once the session is closed

    def _as_user(self, args, **extra):
        env = {"PATH": "/usr/bin:/bin", "HOME": self.runtime, "LANG": "C.UTF-8", "XDG_RUNTIME_DIR": self.runtime}
        if self.display:
            env["WAYLAND_DISPLAY"] = self.display
        env.update(extra)
        command = ["env", "-i"] + ["%s=%s" % item for item in env.items()] + list(args)
        if self.user:
            command = ["setpriv", "--reuid=%d" % self.user.pw_uid, "--regid=%d" % self.user.pw_gid,
                       "--clear-groups"] + command
        return command

    def _spawn(self, name, args, **env):
        log = open(os.path.join(self.runtime, name + ".log"), "wb")
        self._logs[name] = log
        # setpriv and env replace themselves with the program: the id is the program's.
        process = subprocess.Popen(self._as_user(args, **env), stdout=log, stderr=log, stdin=subprocess.DEVNULL,
                                   start_new_session=True)
        self._started.append(process)
        return process

    def _start(self):
        self.runtime = tempfile.mkdtemp(prefix="tyubelki-wl-")
        if self.user:
            os.chown(self.runtime, self.user.pw_uid, self.user.pw_gid)
        os.chmod(self.runtime, 0o700)
        self._start_compositor()

    def _socket(self, pattern=r"wayland-\d+"):
        if self.server.poll() is not None:
            raise RuntimeError("%s ended at start-up" % self.compositor)
        names = [n for n in os.listdir(self.runtime) if re.fullmatch(pattern, n)]
        return names[0] if names else None

    # More of the game's environment: a session that also names an X display.
    game_env = {}

    def start_game(self):
        env = dict(self.game_env)
        if self.debug:
            env["WAYLAND_DEBUG"] = "client"
        # A copy the unprivileged user can surely run, wherever the build folder is.
        program = os.path.join(self.runtime, "tyubelki")
        shutil.copy(self.program, program)
        os.chmod(program, 0o755)
        self.app = self._spawn("game", [program], **env)
        wait_for("the game's window", lambda: self.window("Тюбельки"))
        return self.settled("Тюбельки")

    def settled(self, title):
        """The window's content area once the compositor has laid it out: the same twice running."""
        seen = []

        def steady():
            seen.append(self.window(title))
            return seen[-1] if len(seen) > 1 and seen[-1] == seen[-2] and seen[-1] else None
        return wait_for("window %s to settle" % title, steady, interval=0.3)

    def click(self, x, y, title="Тюбельки"):
        """A click at (x, y) of the window's content. A compositor may lay a window out
        anew (sway's caption comes and goes with Qt's decoration choice), so the window
        is looked up at each click and each shot."""
        left, top, _, _ = self.window(title)
        self.pointer.click(left + x, top + y)

    def log(self, name):
        self._logs[name].flush()
        with open(os.path.join(self.runtime, name + ".log"), "rb") as f:
            return f.read().decode("utf-8", "replace")

    def compositor_log(self):
        return self.log(self.compositor)

    def app_output(self):
        return self.log("game")

    def stop_compositor(self):
        """Ends the compositor, as a desktop that goes away."""
        self._stop(self.server)

    def exit_status(self, timeout=10.0):
        return self.app.wait(timeout=timeout)

    def close(self):
        if self.pointer:
            self.pointer.close()
            self.pointer = None
        for process in reversed(self._started):
            self._stop(process)
        self._started.clear()
        for name, log in self._logs.items():
            log.close()
            with open(log.name, "rb") as f:
                text = f.read().decode("utf-8", "replace")
            # Without the Wayland messages of a debug session: what the program said.
            said = "\n".join(line for line in text.splitlines() if not re.match(r"\[\s*\d+\.\d+\]", line))
            if said.strip():
                self.said += "--- %s said:\n%s\n" % (name, said.strip()[-4000:])
        self._logs.clear()
        if self.runtime:
            shutil.rmtree(self.runtime, ignore_errors=True)
            self.runtime = None


class WaylandSession(NativeSession):
    compositor = "sway"
    user = pwd.getpwnam(USER)

    def _start_compositor(self):
        config = os.path.join(self.runtime, "sway.conf")
        with open(config, "w") as f:
            f.write("output HEADLESS-1 resolution %dx%d\n" % OUTPUT)
        os.chmod(config, 0o644)
        env = {"WLR_BACKENDS": "headless", "WLR_RENDERER": "pixman", "WLR_LIBINPUT_NO_DEVICES": "1"}
        if self.debug:
            env["WAYLAND_DEBUG"] = "server"
        self.server = self._spawn("sway", ["sway", "-c", config], **env)
        self.display = wait_for("sway to open its Wayland socket", self._socket)
        self.pointer = VirtualPointer(self.runtime, self.display, *OUTPUT)
        # A new pointer reaches clients a moment after it is made: a click sent at
        # once would lose its press.
        time.sleep(0.5)

    def swaymsg(self, *args):
        sockets = [n for n in os.listdir(self.runtime) if n.startswith("sway-ipc.")]
        result = subprocess.run(["swaymsg", "-s", os.path.join(self.runtime, sockets[0])] + list(args),
                                capture_output=True, timeout=10)
        return result.stdout.decode("utf-8", "replace")

    def _nodes(self):
        """Each window of sway's tree that a program shows, with whether it floats."""
        def walk(node, floating):
            if node.get("pid"):
                yield node, floating
            for child in node.get("nodes", []):
                yield from walk(child, floating)
            for child in node.get("floating_nodes", []):
                yield from walk(child, True)
        return walk(json.loads(self.swaymsg("-t", "get_tree") or "{}"), False)

    def window(self, title):
        """The content area of the window with this title, as (left, top, width, height) of
        the output, or None."""
        for node, _ in self._nodes():
            if node.get("name") == title:
                rect, inner = node["rect"], node["window_rect"]
                return (rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"], inner["height"])
        return None

    def app_ids(self, title):
        """The app ids sway knows the windows of this title by."""
        return {node.get("app_id") for node, _ in self._nodes() if node.get("name") == title}

    def views(self):
        """The game's windows sway shows: (title, floating, (left, top, width, height) of
        the output), content and border together."""
        return [(node.get("name"), floating, tuple(node["rect"][k] for k in ("x", "y", "width", "height")))
                for node, floating in self._nodes() if node.get("visible")]

    def type(self, text):
        subprocess.run(self._as_user(["wtype", "-s", "400", text]), check=True, capture_output=True, timeout=30)

    def shot(self, title="Тюбельки"):
        """The window's content as the compositor shows it."""
        window = self.window(title)
        data = subprocess.run(self._as_user(["grim", "-t", "ppm", "-g", "%d,%d %dx%d" % window, "-"]),
                              capture_output=True, check=True, timeout=10).stdout
        return parse_ppm(data)
