"""What every desktop session of the suite shares: waiting for something to come
true, screenshots as images, and the processes a session starts, stopped by their
ids however it ends."""

import os
import random
import signal
import struct
import subprocess
import sys
import time
import zlib


def wait_for(what, condition, timeout=10.0, interval=0.05):
    """Polls condition() until it returns something true; that is returned."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out after %.1f s waiting for %s" % (timeout, what))
        time.sleep(interval)


class Image:
    """A screenshot: 8-bit RGB pixels, row after row."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.rgb[i:i + 3])

    def crop(self, left, top, width, height):
        rows = bytearray()
        for y in range(top, top + height):
            i = (y * self.width + left) * 3
            rows += self.rgb[i:i + width * 3]
        return Image(width, height, bytes(rows))

    def count(self, left, top, width, height, matches):
        """How many pixels of the box satisfy matches(r, g, b)."""
        n = 0
        for y in range(top, top + height):
            for x in range(left, left + width):
                if matches(*self.pixel(x, y)):
                    n += 1
        return n

    def ink_columns(self, left, top, width, height, background):
        """The columns of the box that hold any pixel unlike the background."""
        return [x for x in range(left, left + width)
                if any(self.pixel(x, y) != background for y in range(top, top + height))]

    def differences(self, other, masks=()):
        """Pixels that differ from another image of the same size, outside the masked boxes."""
        assert (self.width, self.height) == (other.width, other.height)
        found = []
        for y in range(self.height):
            row = y * self.width * 3
            if self.rgb[row:row + self.width * 3] == other.rgb[row:row + self.width * 3]:
                continue
            for x in range(self.width):
                if any(l <= x < l + w and t <= y < t + h for (l, t, w, h) in masks):
                    continue
                if self.pixel(x, y) != other.pixel(x, y):
                    found.append((x, y))
        return found

    def save_png(self, path):
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            raw += self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                      + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def parse_ppm(data):
    """Decodes a binary PPM (P6, 8-bit channels), as ImageMagick writes it."""
    fields = []
    pos = 2
    while len(fields) < 3:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(int(data[pos:end]))
        pos = end
    width, height, maxval = fields
    if data[:2] != b"P6" or maxval != 255:
        raise ValueError("expected an 8-bit binary PPM")
    pos += 1
    return Image(width, height, data[pos:pos + width * height * 3])


class Session:
    """What every desktop session of the suite does with the processes it starts:
    started by _start() on entry, each stopped by its id in close(), and what they
    said shown when something failed."""

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            sys.stderr.write(self.said)
            raise
        return self

    def __exit__(self, kind, *exc):
        self.close()
        if kind is not None:
            sys.stderr.write(self.said)
        return False

    @staticmethod
    def _stop(process):
        if process.poll() is None:
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def free_display():
    """A display number nothing listens on."""
    for _ in range(100):
        number = random.randrange(900, 2000)
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
            return ":%d" % number
    raise RuntimeError("every display looked at is in use")
