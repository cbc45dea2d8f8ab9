"""The game's Windows build under Wine, in the suite's private X sessions.

A WinePrefix is a Wine installation made for a test in a folder of its own
(wineboot, some twenty seconds) and removed with it; a WineSession is an
XSession (Xvfb and a window manager on a free display) whose game runs under
Wine in that prefix. Under Wine the X window manager draws the caption and the
frame, and each Windows window is an X window the size of its client area, so
the suite's X tools see the game as they see it on Linux; what Windows itself
says of a window (its place, its frame, its styles, whether it answers) comes
from winprobe, a small Windows program run in the same prefix.

Whatever a test starts in the prefix ends with the prefix's Wine server
(`wineserver -k` under that WINEPREFIX), never by a name.
"""

import contextlib
import ctypes
import glob
import os
import re
import shutil
import subprocess
import tempfile

from x11.xsession import XSession, _ClientMessage, _open_display, _xlib, wait_for


class WinePrefix:
    """A Wine prefix of the test's own, with the search path for the DLLs that
    programs run from outside an installed folder (winprobe's none) need."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="tyubelki-wine-")
        # LANG: Wine takes the command line and the keyboard's characters from
        # the locale, and a Cyrillic caption must come through whole. No Mono
        # or Gecko: nothing here needs .NET or a browser engine.
        self.env = {"WINEPREFIX": self.path, "WINEDEBUG": "-all", "LANG": "C.UTF-8",
                    "WINEDLLOVERRIDES": "mscoree,mshtml="}
        booted = self.run("wineboot", "-i", timeout=180)
        if booted.returncode != 0:
            raise RuntimeError("wineboot could not make the Wine prefix %s (status %d): %s" % (
                self.path, booted.returncode, booted.stderr.decode("utf-8", "replace")[-2000:]))
        # Debian's Wine does not load the fonts of fonts-wine by itself: they go
        # where Windows keeps its fonts, as a Windows has its own.
        for font in glob.glob("/usr/share/wine/fonts/*"):
            shutil.copy(font, os.path.join(self.path, "drive_c", "windows", "Fonts"))

    def run(self, *args, env=None, timeout=60):
        """Runs a Wine command in the prefix to its end; returns its completed process.
        What it says goes through files: Wine's own processes, started by the first
        program of a session, inherit its output and outlive it, and would hold a pipe open."""
        environment = dict(env or os.environ, **self.env)
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            ran = subprocess.run(args, env=environment, stdout=out, stderr=err, stdin=subprocess.DEVNULL,
                                 timeout=timeout)
            out.seek(0)
            err.seek(0)
            done = subprocess.CompletedProcess(args, ran.returncode, out.read(), err.read())
        # A program run outside any session leaves Wine's desktop process running for
        # a while without a display: a game started meanwhile could make no window.
        if env is None and args[0] in ("wine", "wineboot"):
            self.wait_idle()
        return done

    def set_windows_version(self, version):
        """Makes the prefix's Windows say it is the given version ("win7", "win10":
        Wine 8 says Windows 7 unless told)."""
        done = self.run("wine", "winecfg", "/v", version)
        if done.returncode != 0:
            raise RuntimeError("winecfg /v %s failed (status %d)" % (version, done.returncode))

    def end(self):
        """Ends every process of the prefix, the Wine server last."""
        self.run("wineserver", "-k")

    def wait_idle(self, timeout=60):
        """Returns once every process of the prefix has ended (an uninstaller goes on
        from a copy of itself after the one started has returned)."""
        self.run("wineserver", "-w", timeout=timeout)

    def remove(self):
        self.end()
        shutil.rmtree(self.path, ignore_errors=True)

    def windows_path(self, path):
        """The Unix path of a path on the prefix's C: drive, written the Windows way."""
        assert path[:3].upper() == "C:\\", path
        return os.path.join(self.path, "drive_c", *path[3:].split("\\"))

    def user_folder(self, *parts):
        """A folder of the prefix's user, as Wine lays them out under drive_c."""
        users = os.path.join(self.path, "drive_c", "users")
        user = [name for name in os.listdir(users) if name != "Public"][0]
        return os.path.join(users, user, *parts)

    def registry_key(self, key, env=None):
        """A key's string values, {name: text}, or None without the key; a read that
        fails otherwise raises. `reg export` writes them in UTF-16; its console output
        would lose the Cyrillic. With a session's environment, as while a game of the
        session runs, `reg` runs in that session (see run)."""
        exported = os.path.join(self.path, "exported.reg")
        done = self.run("wine", "reg", "export", key, "Z:" + exported.replace("/", "\\"), "/y", env=env)
        if done.returncode != 0:
            if not self.registry_has(key, env):
                return None
            raise RuntimeError("reg export %s failed (status %d): %s" % (
                key, done.returncode, (done.stdout + done.stderr).decode("utf-8", "replace").strip()))
        with open(exported, encoding="utf-16") as text:
            lines = text.read().splitlines()
        os.remove(exported)
        values = {}
        for line in lines:
            match = re.match(r'^"((?:[^"\\]|\\.)*)"="((?:[^"\\]|\\.)*)"$', line)
            if match:
                values[match.group(1)] = re.sub(r"\\(.)", r"\1", match.group(2))
        return values

    def registry_has(self, key, env=None):
        """Whether the key exists, as its parent's list of subkeys says; a parent that
        exists and cannot be listed raises (reg's own messages follow the locale)."""
        if "\\" not in key:
            return True
        parent, name = key.rsplit("\\", 1)
        listed = self.run("wine", "reg", "query", parent, env=env)
        if listed.returncode != 0:
            if not self.registry_has(parent, env):
                return False
            raise RuntimeError("reg query %s failed (status %d)" % (parent, listed.returncode))
        lines = listed.stdout.decode("utf-8", "replace").splitlines()
        return any(line.strip().upper().startswith("HKEY_") and line.strip().upper().endswith("\\" + name.upper())
                   for line in lines)


class WineSession(XSession):
    """Xvfb, metacity and a Windows program under Wine in the given prefix."""

    def __init__(self, program, prefix, probe, wm="metacity"):
        super().__init__(program, wm=wm)
        self.prefix = prefix
        self.probe = probe

    def wine_env(self):
        return dict(self.env, **self.prefix.env)

    def start_game(self):
        self.app, self._app_log = self._spawn(["wine", self.program], env=self.wine_env())
        return self.window("Тюбельки", timeout=60)

    def window(self, caption, timeout=10.0):
        # Wine is slower than a native program to map a window.
        return super().window(caption, timeout=max(timeout, 20.0))

    def winprobe(self, *args):
        """winprobe's answer, as lines split into words; None when it found no such window."""
        said = self.prefix.run("wine", self.probe, *args, env=self.env)
        if said.returncode == 1:
            return None
        lines = said.stdout.decode("utf-8", "replace").splitlines()
        return {line.split()[0]: line.split()[1:] for line in lines if line.split()}

    def windows_view(self, caption):
        """What Windows says of a window: outer (left, top, width, height), client
        (width, height), frame (left, top, right, bottom) and its title-bar styles."""
        said = wait_for("Windows to know window \"%s\"" % caption, lambda: self.winprobe("window", caption))
        numbers = lambda key: tuple(int(n) for n in said[key])
        return numbers("outer"), numbers("client"), numbers("frame"), set(said["styles"])

    def answers(self, caption, timeout_ms):
        """Whether the window answered WM_NULL within the time, as Windows' hang check asks."""
        said = self.winprobe("ping", caption, str(timeout_ms))
        return said is not None and "answered" in said

    def end_session(self, caption):
        """Tells the window the session ends, as Windows does at log-off; returns
        whether the program said it may end."""
        said = self.winprobe("endsession", caption)
        return said is not None and said.get("query") == ["1"]

    @contextlib.contextmanager
    def watch_maps(self, window):
        """Counts the times the X window is mapped while the block runs, from the X
        server's own notices, so that a window shown for a moment counts; yields a
        function that returns the count so far."""
        x11 = _xlib()
        x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        connection = _open_display(x11, self.env)
        try:
            x11.XSelectInput(connection, window.wid, 1 << 17)  # StructureNotifyMask
            x11.XSync(connection, 0)  # watching from here on
            maps = [0]

            def count():
                notice = _ClientMessage()  # as large as any XEvent
                while x11.XPending(connection):
                    x11.XNextEvent(connection, ctypes.byref(notice))
                    maps[0] += notice.type == 19  # MapNotify
                return maps[0]

            yield count
        finally:
            x11.XCloseDisplay(connection)

    def close(self):
        if self.app is not None:
            self._stop(self.app)
        self.prefix.end()
        super().close()
