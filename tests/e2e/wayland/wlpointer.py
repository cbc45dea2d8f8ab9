"""Input for a headless Wayland compositor that has no input devices, made through
the compositor itself, as a mouse and a keyboard would: small Wayland clients that
speak the wire protocol themselves, so nothing beyond Python is needed.

- VirtualPointer: a wlroots compositor's (sway's) virtual pointer (the wlr
  virtual-pointer protocol).
- FakeInput: KWin's fake input device (org_kde_kwin_fake_input), a pointer and a
  keyboard of evdev key codes. KWin offers it only to clients a desktop file
  entitles (X-KDE-Wayland-Interfaces), or to all when it runs with
  KWIN_WAYLAND_NO_PERMISSION_CHECKS=1.
"""

import os
import socket
import struct
import time

BTN_LEFT = 0x110


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("=I", len(data)) + data + b"\0" * (-len(data) % 4)


def _fixed(value):
    """A number in the wire protocol's 24.8 fixed point."""
    return struct.pack("=i", int(round(value * 256)))


class _Client:
    """A connection to the compositor at runtime_dir/display, with its globals read."""

    def __init__(self, runtime_dir, display):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(os.path.join(runtime_dir, display))
        self.buffer = b""
        self.next_id = 2
        self.registry = self._new_id()
        self._send(1, 1, struct.pack("=I", self.registry))  # wl_display.get_registry
        self.globals = {}
        for sender, opcode, body in self._roundtrip():
            if sender == self.registry and opcode == 0:  # wl_registry.global
                name, length = struct.unpack_from("=II", body)
                interface = body[8:8 + length - 1].decode()
                version = struct.unpack_from("=I", body, 8 + length + (-length % 4))[0]
                self.globals[interface] = (name, version)

    def close(self):
        self.sock.close()

    def _time(self):
        return int(time.monotonic() * 1000) & 0xFFFFFFFF

    def _new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def _bind(self, interface, version):
        if interface not in self.globals:
            raise RuntimeError("the compositor offers no %s" % interface)
        new = self._new_id()
        self._send(self.registry, 0, struct.pack("=I", self.globals[interface][0]) + _string(interface)
                   + struct.pack("=II", version, new))
        return new

    def _send(self, sender, opcode, body):
        self.sock.sendall(struct.pack("=II", sender, (8 + len(body)) << 16 | opcode) + body)

    def _roundtrip(self):
        """Sends wl_display.sync and yields the events that come before its answer."""
        callback = self._new_id()
        self._send(1, 0, struct.pack("=I", callback))
        while True:
            while len(self.buffer) < 8 or len(self.buffer) < (struct.unpack_from("=II", self.buffer)[1] >> 16):
                data = self.sock.recv(4096)
                if not data:
                    raise RuntimeError("the compositor closed the connection")
                self.buffer += data
            sender, word = struct.unpack_from("=II", self.buffer)
            size = word >> 16
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            if sender == 1 and (word & 0xFFFF) == 0:  # wl_display.error
                raise RuntimeError("the compositor refused a request: %r" % body)
            if sender == callback and (word & 0xFFFF) == 0:  # wl_callback.done
                return
            yield sender, word & 0xFFFF, body


class VirtualPointer(_Client):
    def __init__(self, runtime_dir, display, width, height):
        """The pointer moves over an output layout of width x height pixels."""
        super().__init__(runtime_dir, display)
        self.width, self.height = width, height
        if "zwlr_virtual_pointer_manager_v1" not in self.globals:
            raise RuntimeError("the compositor offers no virtual pointer")
        seat = self._bind("wl_seat", 1)
        manager = self._bind("zwlr_virtual_pointer_manager_v1", 1)
        self.pointer = self._new_id()
        self._send(manager, 0, struct.pack("=II", seat, self.pointer))  # create_virtual_pointer
        list(self._roundtrip())

    def move(self, x, y):
        """Puts the pointer at (x, y) of the output layout."""
        self._send(self.pointer, 1, struct.pack("=IIIII", self._time(), x, y, self.width, self.height))
        self._send(self.pointer, 4, b"")  # frame
        list(self._roundtrip())

    def click(self, x, y, hold=0.05):
        self.move(x, y)
        for state in (1, 0):
            self._send(self.pointer, 2, struct.pack("=III", self._time(), BTN_LEFT, state))
            self._send(self.pointer, 4, b"")
            list(self._roundtrip())
            time.sleep(hold)


class FakeInput(_Client):
    # org_kde_kwin_fake_input's requests.
    AUTHENTICATE, BUTTON, MOTION_ABSOLUTE, KEY = 0, 2, 9, 10

    def __init__(self, runtime_dir, display):
        super().__init__(runtime_dir, display)
        self.device = self._bind("org_kde_kwin_fake_input", 4)
        # The protocol has a device ask before it sends input; this KWin grants it at once.
        self._send(self.device, self.AUTHENTICATE, _string("tyubelki tests") + _string("driving the game"))
        list(self._roundtrip())

    def move(self, x, y):
        """Puts the pointer at (x, y) of the desktop."""
        self._send(self.device, self.MOTION_ABSOLUTE, _fixed(x) + _fixed(y))
        list(self._roundtrip())

    def click(self, x, y, hold=0.05):
        self.move(x, y)
        for state in (1, 0):
            self._send(self.device, self.BUTTON, struct.pack("=II", BTN_LEFT, state))
            list(self._roundtrip())
            time.sleep(hold)

    def key(self, code, pressed):
        """Presses or releases the key of this evdev code; the compositor's keymap says what it means."""
        self._send(self.device, self.KEY, struct.pack("=II", code, 1 if pressed else 0))
        list(self._roundtrip())
