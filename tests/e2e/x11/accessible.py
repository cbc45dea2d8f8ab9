"""The game as assistive technology sees it: an X session with its own session bus,
accessibility bus and AT-SPI registry, and helpers that read and press the game's
controls through pyatspi (Debian's python3-pyatspi, for /usr/bin/python3).

The session bus, at-spi2-core's bus launcher and the registry are started here and
stopped by their ids with the session (the launcher ends the accessibility bus it
started). The game finds the accessibility bus as on a desktop where a screen reader
runs, through the launcher on the session bus; this process through AT_SPI_BUS_ADDRESS,
set before pyatspi is first imported.
"""

import os
import shutil
import tempfile
import time
import warnings

from session import wait_for
from x11.xsession import XSession

# pyatspi's calls are deprecated in favour of the Atspi ones they wrap; they still are what
# screen readers written in Python use.
warnings.filterwarnings("ignore", category=DeprecationWarning)
warnings.filterwarnings("ignore", category=ImportWarning)

BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
REGISTRY = "/usr/libexec/at-spi2-registryd"
SESSION_CONF = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>%s</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""


class AccessibleSession(XSession):
    """XSession plus the buses and the registry a screen reader would use."""

    def __enter__(self):
        super().__enter__()
        try:
            self._start_accessibility()
        except BaseException:
            self.close()
            raise
        return self

    def _start_accessibility(self):
        self._bus_dir = tempfile.mkdtemp(prefix="tyubelki-a11y-")
        address = "unix:path=" + os.path.join(self._bus_dir, "session")
        # A session bus that starts no services by itself: every process here is ours.
        config = os.path.join(self._bus_dir, "session.conf")
        with open(config, "w") as out:
            out.write(SESSION_CONF % address)
        self._spawn(["dbus-daemon", "--nofork", "--nosyslog", "--config-file=" + config], env=self.env)
        wait_for("the session bus", lambda: os.path.exists(os.path.join(self._bus_dir, "session")))
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        # The launcher starts the accessibility bus and tells whoever asks, on the session bus,
        # where it is and that assistive technology is on (as a screen reader would).
        self._spawn([BUS_LAUNCHER, "--launch-immediately", "--a11y=1"], env=self.env)
        a11y = wait_for("the accessibility bus", self._accessibility_bus)
        # Only the registry and this process are told the address: given it, Qt would connect
        # before its bridge listens and never register the game.
        self._spawn([REGISTRY], env=dict(self.env, AT_SPI_BUS_ADDRESS=a11y))
        os.environ["AT_SPI_BUS_ADDRESS"] = a11y
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        import pyatspi  # reads the bus address once, at its first import
        wait_for("the registry", lambda: _quietly(lambda: pyatspi.Registry.getDesktop(0).name is not None))

    def _accessibility_bus(self):
        reply = self.run("dbus-send", "--session", "--print-reply=literal", "--dest=org.a11y.Bus",
                         "/org/a11y/bus", "org.a11y.Bus.GetAddress")
        return reply.strip() or None

    def close(self):
        super().close()
        if getattr(self, "_bus_dir", None):
            shutil.rmtree(self._bus_dir, ignore_errors=True)
            self._bus_dir = None


def _quietly(call, default=None):
    """call(), or default when the game does not answer (busy playing a sequence) or is gone."""
    try:
        return call()
    except Exception:  # GLib errors from pyatspi: time-outs, unknown objects
        return default


def pump(seconds=0.0):
    """Lets pyatspi deliver the events that have arrived, for about the given time."""
    from gi.repository import GLib
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


def poll(what, condition, timeout=20.0):
    """wait_for, pumping events and riding out the calls a busy game leaves unanswered."""
    def check():
        pump()
        return _quietly(condition)
    return wait_for(what, check, timeout, interval=0.05)


def role_name(acc):
    return acc.getRoleName()


def showing(acc):
    import pyatspi
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def application(name="tyubelki", timeout=20.0):
    import pyatspi

    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == name:
                return app
        return None
    return poll("the game on the accessibility bus", find, timeout)


def frame(app, caption, timeout=20.0):
    """The game's window with this caption, once it shows: the table is a frame, the windows
    opened over it alerts."""
    def find():
        for window in app:
            if window is not None and window.name == caption and role_name(window) in ("frame", "alert") \
                    and showing(window):
                return window
        return None
    return poll("the window \"%s\"" % caption, find, timeout)


def children(window):
    return [window.getChildAtIndex(i) for i in range(window.childCount)]


def child(window, role, name=None, timeout=20.0):
    """The first child of the window with this role (and name), once there is one."""
    def find():
        for acc in children(window):
            if role_name(acc) == role and (name is None or acc.name == name):
                return acc
        return None
    return poll("a %s \"%s\"" % (role, name), find, timeout)


def following(window, name):
    """The child that comes after the one with this name, in creation order."""
    kids = children(window)
    names = [acc.name for acc in kids]
    return kids[names.index(name) + 1]


def press(acc):
    """Does the control's press action, as a screen reader's user would."""
    action = acc.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    index = names.index("press") if "press" in names else 0
    action.doAction(index)


def text_of(acc):
    text = acc.queryText()
    return text.getText(0, text.characterCount)
