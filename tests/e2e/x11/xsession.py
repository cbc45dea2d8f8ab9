"""A private X server with a real window manager, for driving the real game.

Each session starts its own Xvfb on a display nobody else uses (from :90 up), a window
manager on it (metacity unless asked otherwise; see WINDOW_MANAGERS; openbox has no compositor,
so a window taken away leaves only what the program paints there), and the game;
it stops exactly the processes it started, by their ids, however it ends.
Input goes in through xdotool (XTEST: the same path a keyboard and mouse take),
and the screen comes back straight from the X server (XGetImage, through Xlib), read here.
"""

import ctypes
import os
import random
import re
import shutil
import signal
import subprocess
import tempfile
import time

from session import Image, Session, wait_for

SCREEN = (800, 600)

# How each window manager the suite runs under is started on a display of its own.
# metacity composites; the others draw plain frames. xfwm4 keeps its settings in
# xfconfd, which it reaches over a session bus: the session starts a private one.
WINDOW_MANAGERS = {
    "metacity": ["metacity", "--replace", "--sm-disable"],
    "openbox": ["openbox", "--replace", "--sm-disable"],
    "xfwm4": ["xfwm4", "--replace", "--compositor=off", "--sm-client-disable"],
    "icewm": ["icewm", "--replace"],
}
NEEDS_SESSION_BUS = {"xfwm4"}

# Wayland compositors as GNOME and KDE Plasma run them, headless, each on a private
# session bus, the game an X client of their XWayland. Each runs a script of the
# session's that reports the X display and then waits; ending that script ends the
# compositor. KWin's binary carries a file capability that a container may refuse:
# the session runs a plain copy of it (KWin takes its own platform plugin only
# under its own name).
COMPOSITORS = {
    "mutter": lambda screen, socket, script: [
        "mutter", "--headless", "--wayland", "--virtual-monitor", screen, "--wayland-display=" + socket,
        "--", script],
    "kwin": lambda screen, socket, script: [
        "kwin_wayland", "--virtual", "--xwayland", "--width", screen.split("x")[0],
        "--height", screen.split("x")[1], "--no-lockscreen", "--socket", socket,
        "--exit-with-session=" + script],
}


class _ClientMessage(ctypes.Structure):
    """Xlib's XClientMessageEvent, padded to the size of an XEvent."""
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


class _WindowAttributes(ctypes.Structure):
    """Xlib's XWindowAttributes."""
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


class _Image(ctypes.Structure):
    """The leading fields of Xlib's XImage, as far as the pixels' layout."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


# Xlib's default error handler ends the process: a window that went away between
# two questions must be an answer of nothing instead, so errors are only counted.
_ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, event: 0)
_X11 = None


def _xlib():
    global _X11
    if _X11 is not None:
        return _X11
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_ClientMessage)]
    x11.XGetSelectionOwner.restype = ctypes.c_ulong
    x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
    x11.XPending.argtypes = [ctypes.c_void_p]
    x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_ClientMessage)]
    x11.XFlush.argtypes = x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_WindowAttributes)]
    x11.XTranslateCoordinates.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                          ctypes.c_int, ctypes.POINTER(ctypes.c_int), ctypes.POINTER(ctypes.c_int),
                                          ctypes.POINTER(ctypes.c_ulong)]
    x11.XGetImage.restype = ctypes.POINTER(_Image)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                              ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XFree.argtypes = [ctypes.c_void_p]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
    x11.XSetErrorHandler(ctypes.cast(_ERROR_HANDLER, ctypes.c_void_p))
    _X11 = x11
    return x11


def _area(x11, connection, wid):
    """A window's inner area on the screen (left, top, width, height), as xwininfo
    reckons its absolute corner, or None for a window that is not there."""
    attributes = _WindowAttributes()
    if not x11.XGetWindowAttributes(connection, wid, ctypes.byref(attributes)):
        return None
    x, y, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
    if not x11.XTranslateCoordinates(connection, wid, attributes.root, -attributes.border_width,
                                     -attributes.border_width, ctypes.byref(x), ctypes.byref(y), ctypes.byref(child)):
        return None
    return (x.value, y.value, attributes.width, attributes.height)


def window_area(env, wid):
    """The window's inner area on the screen: left, top, width, height."""
    x11 = _xlib()
    connection = _open_display(x11, env)
    try:
        area = _area(x11, connection, wid)
    finally:
        x11.XCloseDisplay(connection)
    if area is None:
        raise RuntimeError("window %d is not there" % wid)
    return area


def snapshot(env, wid=None):
    """The pixels of the whole screen (the root window) or of one window's inner area,
    read from the X server at once (XGetImage), as 8-bit RGB."""
    x11 = _xlib()
    connection = _open_display(x11, env)
    try:
        drawable = wid or x11.XDefaultRootWindow(connection)
        area = _area(x11, connection, drawable)
        image = x11.XGetImage(connection, drawable, 0, 0, area[2], area[3], 0xFFFFFFFFFFFFFFFF, 2) if area else None
        if not image:
            raise RuntimeError("no picture of window %d" % drawable)
        try:
            picture = image.contents
            if picture.bits_per_pixel != 32:
                raise RuntimeError("a screen of %d bits per pixel" % picture.bits_per_pixel)
            width, height, stride = picture.width, picture.height, picture.bytes_per_line
            raw = ctypes.string_at(picture.data, stride * height)
            pixels = raw if stride == width * 4 else b"".join(
                raw[row * stride:row * stride + width * 4] for row in range(height))
            # Each channel's byte within a pixel's four, by its mask and the image's byte order.
            byte = lambda mask: (mask.bit_length() - 8) // 8 if picture.byte_order == 0 else 3 - (mask.bit_length() - 8) // 8
            rgb = bytearray(width * height * 3)
            for channel, mask in enumerate((picture.red_mask, picture.green_mask, picture.blue_mask)):
                rgb[channel::3] = pixels[byte(mask)::4]
        finally:
            x11.XFree(picture.data)
            x11.XFree(image)
        return Image(width, height, bytes(rgb))
    finally:
        x11.XCloseDisplay(connection)


def compositing_manager(env):
    """The window that holds the screen's compositing-manager selection (_NET_WM_CM_S0), or 0."""
    x11 = _xlib()
    connection = _open_display(x11, env)
    try:
        return x11.XGetSelectionOwner(connection, x11.XInternAtom(connection, b"_NET_WM_CM_S0", 0))
    finally:
        x11.XCloseDisplay(connection)


def _open_display(x11, env):
    """An Xlib connection to the session's display, with the session's key to it."""
    saved = os.environ.get("XAUTHORITY")
    if env.get("XAUTHORITY"):
        os.environ["XAUTHORITY"] = env["XAUTHORITY"]
    try:
        connection = x11.XOpenDisplay(env["DISPLAY"].encode())
    finally:
        if saved is None:
            os.environ.pop("XAUTHORITY", None)
        else:
            os.environ["XAUTHORITY"] = saved
    if not connection:
        raise RuntimeError("cannot open display %s" % env["DISPLAY"])
    return connection


def ping(env, wid, timeout):
    """Pings the window as a window manager does (_NET_WM_PING, sent to the window with
    no event mask, so that only the program that made it receives it) and waits for the
    program's answer on the root window. Returns the seconds the answer took, or None
    if none came within the timeout."""
    x11 = _xlib()
    connection = _open_display(x11, env)
    try:
        atom = lambda name: x11.XInternAtom(connection, name.encode(), 0)
        protocols, ping_atom = atom("WM_PROTOCOLS"), atom("_NET_WM_PING")
        root = x11.XDefaultRootWindow(connection)
        # Qt answers with StructureNotifyMask (others with SubstructureNotifyMask): both are heard.
        x11.XSelectInput(connection, root, (1 << 17) | (1 << 19))
        stamp = random.randrange(1, 1 << 31)
        event = _ClientMessage(type=33, send_event=1, window=wid, format=32, message_type=protocols)
        event.data[0], event.data[1], event.data[2] = ping_atom, stamp, wid
        sent = time.monotonic()
        x11.XSendEvent(connection, wid, 0, 0, ctypes.byref(event))
        x11.XFlush(connection)
        answer = _ClientMessage()
        while time.monotonic() - sent < timeout:
            while x11.XPending(connection):
                x11.XNextEvent(connection, ctypes.byref(answer))
                if (answer.type == 33 and answer.window == root and answer.message_type == protocols
                        and answer.data[0] == ping_atom and answer.data[1] == stamp and answer.data[2] == wid):
                    return time.monotonic() - sent
            time.sleep(0.002)
        return None
    finally:
        x11.XCloseDisplay(connection)


def send_window_manager_request(env, wid, message, *data):
    """Sends the window manager a request about a window, as a task bar or pager does
    (EWMH client messages: _NET_CLOSE_WINDOW, _NET_WM_STATE ...). Data words given as
    text are atom names."""
    x11 = _xlib()
    connection = _open_display(x11, env)
    try:
        atom = lambda name: x11.XInternAtom(connection, name.encode(), 0)
        event = _ClientMessage(type=33, send_event=1, window=wid, format=32,  # ClientMessage
                               message_type=atom(message))
        for i, word in enumerate(data):
            event.data[i] = atom(word) if isinstance(word, str) else word
        redirect = (1 << 20) | (1 << 19)  # SubstructureRedirectMask | SubstructureNotifyMask
        x11.XSendEvent(connection, x11.XDefaultRootWindow(connection), 0, redirect, ctypes.byref(event))
        x11.XFlush(connection)
    finally:
        x11.XCloseDisplay(connection)


class Window:
    """A top-level window of the program, as the X server and the window manager see it."""

    def __init__(self, session, wid):
        self.session = session
        self.wid = wid

    def info(self):
        return self.session.run("xwininfo", "-id", str(self.wid))

    def client(self):
        """The inner area in screen coordinates: left, top, width, height."""
        return window_area(self.session.env, self.wid)

    def mapped(self):
        return "IsViewable" in self.info()

    def prop(self, name):
        return self.session.run("xprop", "-id", str(self.wid), "-notype", name)

    def frame_extents(self):
        """left, right, top, bottom, as the window manager reports them."""
        return tuple(int(n) for n in re.findall(r"\d+", self.prop("_NET_FRAME_EXTENTS").split("=", 1)[1]))

    def outer(self):
        """The outer frame, caption bar and borders included: left, top, width, height."""
        x, y, w, h = self.client()
        left, right, top, bottom = self.frame_extents()
        return (x - left, y - top, w + left + right, h + top + bottom)

    def settled_outer(self, timeout=5.0):
        """The outer frame once it has stopped changing: a window is mapped at its inner
        size first and shrunk by the caption bar once the window manager has framed it."""
        return self._settled(self.outer, timeout)

    def settled_client(self, timeout=5.0):
        """The inner area once the window manager has framed and placed the window."""
        return self._settled(self.client, timeout)

    def _settled(self, measure, timeout):
        last = [None]

        def steady():
            now = measure()
            same, last[0] = now == last[0], now
            return now if same else None

        return wait_for("window %d to settle" % self.wid, steady, timeout, interval=0.3)

    def allowed_actions(self):
        return set(re.findall(r"_NET_WM_ACTION_(\w+)", self.prop("_NET_WM_ALLOWED_ACTIONS")))

    def close_request(self):
        """The window manager's close, asked for from outside as a task bar does: the
        window manager passes it on to the program (WM_DELETE_WINDOW)."""
        # No time stamp (now), from a task bar.
        send_window_manager_request(self.session.env, self.wid, "_NET_CLOSE_WINDOW", 0, 2)

    def ping(self, timeout):
        """The window manager's liveness ping: seconds to the answer, or None."""
        return ping(self.session.env, self.wid, timeout)

    def maximize(self, on=True):
        send_window_manager_request(self.session.env, self.wid, "_NET_WM_STATE", 1 if on else 0,
                                    "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", 2)

    def click(self, x, y):
        """A left click at client coordinates, made with the real pointer."""
        self.session.xdotool("mousemove", "--window", str(self.wid), str(x), str(y), "click", "1")

    def grab(self, shot=None):
        """The inner area, cut from a screenshot of the whole screen; under a Wayland
        compositor, whose X server has no picture of its root, the window itself."""
        if self.session.rootless and shot is None:
            return self.framed()
        shot = shot or self.session.screenshot()
        return shot.crop(*self.client())

    def framed(self):
        """The inner area, cut from a picture of the window manager's frame around it."""
        def framing():
            tree = self.session.run("xwininfo", "-id", str(self.wid), "-children")
            parent, root = (re.search(label + r" window id: (0x[0-9a-f]+)", tree).group(1) for label in ("Parent", "Root"))
            return int(parent, 16) if parent != root else None

        frame = wait_for("window %d to be framed" % self.wid, framing)
        frame_x, frame_y = window_area(self.session.env, frame)[:2]
        x, y, width, height = self.client()
        return self.session.screenshot(frame).crop(x - frame_x, y - frame_y, width, height)


# weston, nested in an Xvfb (its headless backend has no input devices, and XTEST into
# its XWayland crashed there): the game runs on weston's XWayland, which the session
# reads from weston's log. weston's window manager reports no frame extents.
WESTON = ["weston", "--backend=x11-backend.so", "--use-pixman", "--width=%d" % SCREEN[0],
          "--height=%d" % SCREEN[1], "--xwayland", "--idle-time=0"]


class XSession(Session):
    """Xvfb + a window manager + the program, torn down by process id on exit."""

    def __init__(self, program, wm="metacity"):
        if wm not in WINDOW_MANAGERS and wm not in COMPOSITORS and wm != "weston":
            raise ValueError("unknown window manager %r: one of %s, weston"
                             % (wm, ", ".join(list(WINDOW_MANAGERS) + list(COMPOSITORS))))
        self.rootless = wm in COMPOSITORS
        self.program = program
        self.wm = wm
        self.env = None
        self.server = None
        self.app = None
        self._app_log = None
        self._started = []
        self._logs = []
        self._scratch = None
        self._session_script = None  # the pid of the script a compositor runs
        self.said = ""  # what the programs printed, kept once the session is closed

    def _start(self):
        if self.rootless:
            self._start_compositor()
        elif self.wm == "weston":
            self._start_server()
            self._start_weston()
        else:
            self._start_server()
            self._start_window_manager()

    def _spawn(self, args, **kw):
        log = tempfile.TemporaryFile()
        self._logs.append((args[0], log))
        process = subprocess.Popen(args, stdout=log, stderr=log, stdin=subprocess.DEVNULL, **kw)
        self._started.append(process)
        return process, log

    def _start_server(self):
        # Displays from 90 up, from a random start so that tests run side by side seldom
        # meet; a display is ours once its lock file names our server.
        number = 90 + random.randrange(400)
        for _ in range(50):
            number += 1
            if os.path.exists("/tmp/.X11-unix/X%d" % number) or os.path.exists("/tmp/.X%d-lock" % number):
                continue
            # -noreset: the server would otherwise start afresh whenever its last client
            # leaves, and refuse whoever connects meanwhile.
            server, _ = self._spawn(["Xvfb", ":%d" % number, "-noreset", "-nolisten", "tcp",
                                  "-screen", "0", "%dx%dx24" % SCREEN])
            display = ":%d" % number
            probe = lambda: subprocess.run(["xprop", "-display", display, "-root", "_NET_SUPPORTING_WM_CHECK"],
                                           capture_output=True, timeout=10).returncode == 0
            wait_for("Xvfb to answer or give up", lambda: server.poll() is not None or probe())
            if server.poll() is None and self._lock_holder(number) == server.pid:
                self.server = server
                self.env = dict(os.environ, DISPLAY=display)
                for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"):
                    self.env.pop(name, None)
                return
            self._stop(server)
        raise RuntimeError("no free X display found from :90 on")

    @staticmethod
    def _lock_holder(number):
        try:
            with open("/tmp/.X%d-lock" % number) as lock:
                return int(lock.read().strip() or 0)
        except (OSError, ValueError):
            return None

    def _start_window_manager(self):
        env = self.env
        if self.wm in NEEDS_SESSION_BUS:
            env = dict(self.env, DBUS_SESSION_BUS_ADDRESS=self._start_session_bus())
        self._spawn(WINDOW_MANAGERS[self.wm], env=env)
        wait_for("%s to manage the screen" % self.wm,
                 lambda: "window id #" in self.run("xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"))

    def _start_compositor(self):
        """The compositor on a private session bus; returns once its X server answers."""
        self._scratch = tempfile.mkdtemp(prefix="tyubelki-%s-" % self.wm)
        runtime = os.path.join(self._scratch, "runtime")
        os.mkdir(runtime, 0o700)
        report = os.path.join(self._scratch, "display")
        script = os.path.join(self._scratch, "session")
        with open(script, "w") as out:
            out.write('#!/bin/sh\necho "$$ $DISPLAY $XAUTHORITY" > %s.new && mv %s.new %s\nexec sleep 3600\n'
                      % (report, report, report))
        os.chmod(script, 0o755)
        command = COMPOSITORS[self.wm]("%dx%d" % SCREEN, "wl-tyubelki-%d" % os.getpid(), script)
        if command[0] == "kwin_wayland":
            os.mkdir(os.path.join(self._scratch, "kwin"))
            command[0] = os.path.join(self._scratch, "kwin", "kwin_wayland")
            shutil.copy("/usr/bin/kwin_wayland", command[0])
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "QT_QPA_PLATFORM", "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(name, None)
        compositor, _ = self._spawn(["dbus-run-session", "--"] + command, env=env)
        wait_for("%s to start its X server" % self.wm,
                 lambda: compositor.poll() is not None or os.path.exists(report), timeout=30)
        if compositor.poll() is not None:
            raise RuntimeError("%s ended at start" % self.wm)
        with open(report) as lines:
            fields = lines.read().split()
        self._session_script = int(fields[0])
        self.env = dict(os.environ, DISPLAY=fields[1], XDG_RUNTIME_DIR=runtime)
        for name in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY"):
            self.env.pop(name, None)
        if len(fields) > 2:
            self.env["XAUTHORITY"] = fields[2]
        wait_for("%s to manage the screen" % self.wm,
                 lambda: "window id #" in self.run("xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"),
                 timeout=30)

    def _start_weston(self):
        self._scratch = tempfile.mkdtemp(prefix="tyubelki-weston-")
        runtime = os.path.join(self._scratch, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(self.env, XDG_RUNTIME_DIR=runtime)
        _, log = self._spawn(WESTON + ["--socket=wl-tyubelki-%d" % os.getpid()], env=env)

        def inner_display():
            said = os.pread(log.fileno(), os.fstat(log.fileno()).st_size, 0).decode("utf-8", "replace")
            found = re.search(r"xserver listening on display (:\d+)", said)
            return found.group(1) if found else None

        self.env = dict(self.env, DISPLAY=wait_for("weston's X server", inner_display, timeout=30),
                        XDG_RUNTIME_DIR=runtime)
        wait_for("weston to manage the screen",
                 lambda: "window id #" in self.run("xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"),
                 timeout=30)

    def _start_session_bus(self):
        """A private session bus, for the window manager only; returns its address."""
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)
        self._started.append(bus)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise RuntimeError("dbus-daemon gave no address")
        return address

    def start_game(self):
        # As a desktop starts a program: the signals that end programs have their usual
        # effect, even where this test runs with some of them ignored (in the background).
        def usual_signals():
            for number in (signal.SIGINT, signal.SIGHUP, signal.SIGTERM):
                signal.signal(number, signal.SIG_DFL)

        self.app, self._app_log = self._spawn([self.program], env=self.env, preexec_fn=usual_signals)
        return self.window("Тюбельки")

    def app_output(self):
        """What the game has printed so far."""
        # pread leaves the file's offset, which the game shares, where the game left it.
        fd = self._app_log.fileno()
        return os.pread(fd, os.fstat(fd).st_size, 0).decode("utf-8", "replace")

    def stop_server(self):
        """Stops the X server of this session, as a desktop that goes away; returns once it has gone."""
        self._stop(self.server)

    def run(self, *args, timeout=10):
        result = subprocess.run(args, env=self.env, capture_output=True, timeout=timeout)
        return result.stdout.decode("utf-8", "replace")

    def xdotool(self, *args):
        subprocess.run(("xdotool",) + args, env=self.env, check=True, capture_output=True, timeout=10)

    def find(self, caption):
        """The mapped window with this caption, or None."""
        ids = self.run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % caption).split()
        return Window(self, int(ids[0])) if ids else None

    def window(self, caption, timeout=10.0):
        return wait_for("window \"%s\" to be mapped" % caption, lambda: self.find(caption), timeout)

    def wait_unmapped(self, window, timeout=10.0):
        wait_for("window %d to be unmapped" % window.wid, lambda: not window.mapped(), timeout)

    def type(self, text):
        self.xdotool("type", "--delay", "40", text)

    def key(self, *keys):
        self.xdotool("key", "--delay", "40", *keys)

    def screenshot(self, wid=None):
        """The whole screen, or one window's inner area."""
        return snapshot(self.env, wid)

    def exit_status(self, timeout=10.0):
        return self.app.wait(timeout=timeout)

    def close(self):
        # Newest first: the game, then the window manager, then the server. A compositor
        # ends with the session script it runs, which the session started.
        if self.app is not None:
            self._stop(self.app)
        if self._session_script:
            try:
                os.kill(self._session_script, signal.SIGTERM)
            except ProcessLookupError:
                pass
            self._session_script = None
            # The compositor, then dbus-run-session with its bus, end by themselves.
            try:
                self._started[0].wait(timeout=15)
            except subprocess.TimeoutExpired:
                pass
        for process in reversed(self._started):
            self._stop(process)
        self._started.clear()
        if self._scratch:
            shutil.rmtree(self._scratch, ignore_errors=True)
            self._scratch = None
        for name, log in self._logs:
            log.seek(0)
            text = log.read().decode("utf-8", "replace").strip()
            if text:
                self.said += "--- %s said:\n%s\n" % (name, text)
            log.close()
        self._logs.clear()
