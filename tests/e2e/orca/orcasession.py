"""Orca, the screen reader, beside the game: the accessible X session (Xvfb, metacity, a session
bus, the accessibility bus and its registry), speech-dispatcher talking to ALSA's null device,
and Orca itself, each started here and stopped by its id with the session.

What Orca says is read from its debug output, where every utterance is a line
"SPEECH OUTPUT: '...'"; Orca runs through orca_runner.py, which writes that file a line at a
time, so that the test waits on what Orca said rather than on a pause. HOME, the settings and the
speech server are the session's own: nothing of the machine's desktop takes part.
"""

import os
import re
import subprocess
import tempfile

from session import wait_for
from x11.accessible import AccessibleSession

HERE = os.path.dirname(os.path.abspath(__file__))

SPEECHD_CONF = """AudioOutputMethod "alsa"
AudioALSADevice "null"
DefaultModule espeak-ng
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultLanguage "ru"
LogLevel 2
"""

# An utterance, then the voice it is said in (or None); a key's echo ends with a blank.
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*)' ?(?:\{'|None)")
# What Orca was doing when it spoke: the event or the key it was handling.
HANDLING = re.compile(r"vvvvv (?:PROCESS OBJECT EVENT (\S+)|CONSUME (\S+)|PROCESS (.*?)) vvvvv")


class OrcaSession(AccessibleSession):
    """AccessibleSession plus speech-dispatcher and Orca; say() lists what Orca has said."""

    def _start_accessibility(self):
        super()._start_accessibility()
        self._orca_dir = tempfile.mkdtemp(prefix="tyubelki-orca-")
        self._start_speech()
        self._start_orca()

    def _start_speech(self):
        conf = os.path.join(self._orca_dir, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        with open(os.path.join(conf, "speechd.conf"), "w") as out:
            out.write(SPEECHD_CONF)
        with open("/etc/speech-dispatcher/modules/espeak-ng.conf") as source, \
                open(os.path.join(conf, "modules", "espeak-ng.conf"), "w") as out:
            out.write(source.read())
        socket = os.path.join(self._orca_dir, "speechd.sock")
        logs = os.path.join(self._orca_dir, "speechd-logs")
        os.mkdir(logs)
        self._spawn(["speech-dispatcher", "--run-single", "--communication-method", "unix_socket",
                     "--socket-path", socket, "--config-dir", conf, "--log-dir", logs, "--timeout", "0"],
                    env=dict(self.env, HOME=self._orca_dir))
        wait_for("speech-dispatcher's socket", lambda: os.path.exists(socket), timeout=20)
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket

    def _start_orca(self):
        home = os.path.join(self._orca_dir, "home")
        os.mkdir(home)
        self.orca_log = os.path.join(self._orca_dir, "orca-debug.out")
        env = dict(self.env, HOME=home, GSETTINGS_BACKEND="memory", XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_RUNTIME_DIR=self._orca_dir,
                   LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("AT_SPI_BUS_ADDRESS", None)
        self.orca, _ = self._spawn(["/usr/bin/python3", "-B", os.path.join(HERE, "orca_runner.py"), self.orca_log,
                                    "--user-prefs", os.path.join(home, "orca")], env=env)
        # Orca is ready once it has said it has started ("Screen reader on.").
        wait_for("Orca to start", lambda: self.orca.poll() is not None or any("Screen reader on" in text for _, text in self.said_so_far()),
                 timeout=60)
        if self.orca.poll() is not None:
            raise RuntimeError("Orca ended at start")

    def said_so_far(self):
        """Every utterance Orca has made, in order, each as (why, text): why is the event Orca was
        handling ("object:state-changed:showing" for a notification shown ...), or the kind of key
        event for what a key asked."""
        said = []
        why = None
        try:
            with open(self.orca_log, encoding="utf-8", errors="replace") as log:
                for line in log:
                    handling = HANDLING.search(line)
                    if handling:
                        why = next(group for group in handling.groups() if group)
                    spoken = SPOKEN.search(line)
                    if spoken:
                        said.append((why, spoken.group(1)))
        except FileNotFoundError:
            pass
        return said

    def hear(self, what, condition, since, timeout=30.0):
        """Waits until condition(utterances said from index since on) is true; returns those utterances."""
        found = [None]

        def check():
            said = self.said_so_far()[since:]
            if condition(said):
                found[0] = said
                return True
            return False
        try:
            wait_for(what, check, timeout, interval=0.05)
        except Exception:
            raise AssertionError("Orca never said %s; it said: %r" % (what, self.said_so_far()[since:])) from None
        return found[0]

    def keys(self, *keys, delay=60):
        """Keys typed on the real keyboard (XTEST), to whichever window has the focus."""
        self.xdotool("key", "--delay", str(delay), *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "60", text)

    def close(self):
        super().close()
        directory = getattr(self, "_orca_dir", None)
        if directory:
            subprocess.run(["rm", "-rf", directory], check=False)
            self._orca_dir = None

