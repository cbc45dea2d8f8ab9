"""KDE's compositor natively, without X: kwin_wayland on its virtual (headless)
backend with no XWayland, on a private session bus and runtime folder, and the game
on its Wayland socket with no DISPLAY.

KWin runs as root (unlike sway). Its installed binary carries a file capability that
a container may refuse: the session runs a plain copy of it, under its own name (KWin
takes its platform plugin only under that name). What a desktop grants only to the
programs its desktop files entitle is granted to every client of this private KWin:
the fake input device (input goes through the compositor, as from a mouse and a
keyboard; wlpointer.py) and the screenshots of its D-Bus interface. KWin's own view of
the windows comes from a KWin script that prints them into KWin's log. Its keyboard
layout is Russian, so that key codes type the player's name.
"""

import json
import os
import re
import shutil
import threading

from gi.repository import Gio, GLib

from wayland.waylandsession import OUTPUT, NativeSession
from wayland.wlpointer import FakeInput
from session import Image, wait_for

SOCKET = "wayland-kwin"
# Evdev key codes of the characters the tests type, on KWin's Russian layout.
SHIFT = 42
KEYS = dict({"В": (SHIFT, 32), "а": (33,), "с": (46,), "я": (44,), "0": (11,)},
            **{str(n): (n + 1,) for n in range(1, 10)})
# The game's windows as KWin sees them: each one's caption, frame and content
# (bufferGeometry: no shadow, the caption bar is KWin's), the window it belongs to,
# and KWin's handle of it.
LIST_WINDOWS = """
var found = [];
var rect = function (r) { return [r.x, r.y, r.width, r.height]; };
workspace.clientList().forEach(function (w) {
    if (w.pid == %d)
        found.push({caption: w.caption, id: String(w.internalId), frame: rect(w.frameGeometry),
                    content: rect(w.bufferGeometry), parent: w.transientFor ? w.transientFor.caption : null});
});
print("%s " + JSON.stringify(found));
"""
# Each window as KWin has just placed it, printed as it comes up.
WATCH_WINDOWS = """
var rect = function (r) { return [r.x, r.y, r.width, r.height]; };
workspace.clientAdded.connect(function (w) {
    print("%MARKER% " + JSON.stringify({pid: w.pid, caption: w.caption, frame: rect(w.frameGeometry),
                                       parent: w.transientFor ? w.transientFor.caption : null}));
});
print("%MARKER%");
"""
# Asks KWin to close the window, as its close box does: KWin pings the game with it.
CLOSE_WINDOW = """
workspace.clientList().forEach(function (w) {
    if (w.pid == %d && w.caption == %s)
        w.closeWindow();
});
print("%s");
"""
MOVE_WINDOW = """
workspace.clientList().forEach(function (w) {
    if (w.pid == %d && w.caption == %s)
        w.frameGeometry = {x: %d, y: %d, width: w.frameGeometry.width, height: w.frameGeometry.height};
});
print("%s");
"""


class KWinSession(NativeSession):
    compositor = "kwin"

    def __init__(self, program, debug=False):
        super().__init__(program, debug)
        self.bus = None
        self._queries = 0
        self._log_seen = 0
        self._watcher = None

    def _start_compositor(self):
        address = "unix:path=" + os.path.join(self.runtime, "bus")
        self._spawn("dbus", ["dbus-daemon", "--session", "--nofork", "--nopidfile", "--address=" + address])
        wait_for("the session bus", lambda: os.path.exists(os.path.join(self.runtime, "bus")))
        binary = os.path.join(self.runtime, "kwin", "kwin_wayland")
        os.mkdir(os.path.dirname(binary))
        shutil.copy("/usr/bin/kwin_wayland", binary)
        env = {"DBUS_SESSION_BUS_ADDRESS": address, "KWIN_WAYLAND_NO_PERMISSION_CHECKS": "1",
               "KWIN_SCREENSHOT_NO_PERMISSION_CHECKS": "1", "KWIN_XKB_DEFAULT_KEYMAP": "1",
               "XKB_DEFAULT_LAYOUT": "ru"}
        if self.debug:
            env["WAYLAND_DEBUG"] = "server"
        self.server = self._spawn("kwin", [binary, "--virtual", "--width", str(OUTPUT[0]), "--height", str(OUTPUT[1]),
                                           "--no-lockscreen", "--socket", SOCKET], **env)
        self.display = wait_for("KWin to open its Wayland socket", lambda: self._socket(SOCKET), timeout=30)
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        self.bus = Gio.DBusConnection.new_for_address_sync(address, flags, None, None)
        wait_for("KWin's scripting", self._scripting, timeout=30)
        self._script(WATCH_WINDOWS, keep=True)
        self._watcher = "tyubelki-query-%d" % self._queries
        self.pointer = FakeInput(self.runtime, self.display)

    def _scripting(self):
        """Whether KWin's scripting answers yet: KWin takes its name on the bus before."""
        try:
            self._call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "isScriptLoaded",
                       GLib.Variant("(s)", ("tyubelki",)))
            return True
        except GLib.Error:
            if self.server.poll() is not None:
                raise RuntimeError("KWin ended at start-up")
            return False

    def _call(self, service, path, interface, method, args=None, fds=None):
        result, _ = self.bus.call_with_unix_fd_list_sync(service, path, interface, method, args, None,
                                                         Gio.DBusCallFlags.NONE, 10000, fds, None)
        return result.unpack()

    def _script(self, source, keep=False):
        """Runs a KWin script; returns what it first printed after its marker. A kept
        script stays loaded, to print on."""
        self._queries += 1
        marker = "tyubelki-query-%d" % self._queries
        path = os.path.join(self.runtime, marker + ".js")
        with open(path, "w") as f:
            f.write(source.replace("%MARKER%", marker))
        self._log_seen = os.path.getsize(os.path.join(self.runtime, "kwin.log"))
        number, = self._call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "loadScript",
                             GLib.Variant("(ss)", (path, marker)))
        self._call("org.kde.KWin", "/%d" % number, "org.kde.kwin.Script", "run")

        def printed():
            with open(os.path.join(self.runtime, "kwin.log"), "rb") as log:
                log.seek(self._log_seen)
                for line in log:
                    text = line.decode("utf-8", "replace")
                    if marker + " " in text or text.rstrip().endswith(marker):
                        return text.split(marker, 1)[1].strip() or "done"
            return None
        try:
            return wait_for("KWin's script to print", printed)
        finally:
            if not keep:
                self._call("org.kde.KWin", "/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                           GLib.Variant("(s)", (marker,)))

    def placed(self):
        """The game's windows as KWin placed them as each came up, in order: caption, frame
        and the caption of the window it belongs to (or None)."""
        found = re.findall(r"%s (\{.*\})$" % self._watcher, self.compositor_log(), re.M)
        return [dict(w, frame=tuple(w["frame"])) for w in map(json.loads, found) if w["pid"] == self.app.pid]

    def windows(self):
        """The game's windows KWin shows: caption, frame, content (each left, top, width,
        height of the desktop) and the caption of the window it belongs to (or None)."""
        source = LIST_WINDOWS % (self.app.pid, "%MARKER%")
        return [dict(w, frame=tuple(w["frame"]), content=tuple(w["content"])) for w in json.loads(self._script(source))]

    def window(self, title):
        """The content area of the game's window with this title, or None."""
        found = [w["content"] for w in self.windows() if w["caption"] == title]
        return found[0] if found else None

    def move(self, title, left, top):
        """Moves the window's frame, as a player dragging it."""
        self._script(MOVE_WINDOW % (self.app.pid, json.dumps(title), left, top, "%MARKER%"))

    def ask_to_close(self, title):
        """Asks KWin to close the window, as a player would with its close box."""
        self._script(CLOSE_WINDOW % (self.app.pid, json.dumps(title), "%MARKER%"))

    def type(self, text):
        for char in text:
            codes = KEYS[char]
            for code in codes:
                self.pointer.key(code, True)
            for code in reversed(codes):
                self.pointer.key(code, False)

    def shot(self, title="Тюбельки"):
        """The window's content as KWin shows it (its ScreenShot2 interface)."""
        handle = [w["id"] for w in self.windows() if w["caption"] == title][0]
        reader, writer = os.pipe()
        fds = Gio.UnixFDList.new()
        fds.append(writer)
        os.close(writer)
        data = []
        # KWin writes the picture while the call returns: read it meanwhile, to the end.
        pump = threading.Thread(target=lambda: data.append(b"".join(iter(lambda: os.read(reader, 1 << 20), b""))))
        pump.start()
        try:
            options = {"include-decoration": GLib.Variant("b", False), "include-cursor": GLib.Variant("b", False),
                       "native-resolution": GLib.Variant("b", True)}
            info, = self._call("org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2",
                               "CaptureWindow", GLib.Variant("(sa{sv}h)", (handle, options, 0)), fds)
        finally:
            for fd in fds.steal_fds():
                os.close(fd)
            pump.join()
            os.close(reader)
        # QImage's 32-bit formats: blue, green, red, alpha in memory.
        if info["format"] not in (4, 5, 6):
            raise RuntimeError("KWin sent a picture in format %d" % info["format"])
        width, height, stride, raw = info["width"], info["height"], info["stride"], data[0]
        rgb = bytearray(width * height * 3)
        for y in range(height):
            row = raw[y * stride:y * stride + width * 4]
            line = y * width * 3
            rgb[line:line + width * 3:3] = row[2::4]
            rgb[line + 1:line + width * 3:3] = row[1::4]
            rgb[line + 2:line + width * 3:3] = row[0::4]
        return Image(width, height, bytes(rgb))

    def close(self):
        if self.bus:
            self.bus.close_sync()
            self.bus = None
        super().close()
