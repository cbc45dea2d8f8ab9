"""Films a box of the screen of an X session, frame after frame, and makes an
animated GIF of it with the real time between the frames.

The frames are read straight from the X server (XGetImage through libX11), so
that starting no program per frame keeps the pace of the game's own frames. The
server's picture holds no pointer: the film draws it where the server says it
is, and a ring round it for a moment after each click the script announces."""

import ctypes
import ctypes.util
import os
import subprocess
import threading
import time

ALL_PLANES = ctypes.c_ulong(-1 & 0xFFFFFFFFFFFFFFFF)
Z_PIXMAP = 2


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_char)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


def _xlib():
    lib = ctypes.CDLL(ctypes.util.find_library("X11"))
    lib.XOpenDisplay.restype = ctypes.c_void_p
    lib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    lib.XDefaultRootWindow.restype = ctypes.c_ulong
    lib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    lib.XGetImage.restype = ctypes.POINTER(XImage)
    lib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    lib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    lib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
    return lib


# The classic arrow pointer, its tip the hot spot: X the black outline, o the white inside.
POINTER = """\
X
XX
XoX
XooX
XoooX
XooooX
XoooooX
XooooooX
XoooooooX
XooooooooX
XoooooXXXXX
XooXooX
XoX XooX
XX  XooX
X    XooX
     XooX
      XX""".splitlines()
# A click shows as an orange ring round the hot spot for this long, in seconds.
CLICK_SHOWN = 0.35
CLICK_RING = (7.5, 10.0)  # inner and outer radius, in pixels
CLICK_COLOUR = (255, 140, 0)


class Recorder:
    """Grabs the box (left, top, width, height) of the session's screen as fast as the
    server answers, from start() to stop(); keeps each frame that differs from the one
    before it, with its time."""

    def __init__(self, session, box):
        self.box = box
        self.frames = []  # (seconds since start, RGB bytes)
        self._display_name = session.env["DISPLAY"].encode()
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run)
        self._started = None
        self._clicks = []  # when the script said it clicks, in seconds since start

    def start(self):
        self._started = time.monotonic()
        self._thread.start()

    def clicked(self):
        """Called by the script as it clicks: the film rings the pointer for a moment."""
        self._clicks.append(time.monotonic() - self._started)

    def stop(self):
        self._stop.set()
        self._thread.join()

    def _run(self):
        lib = _xlib()
        display = lib.XOpenDisplay(self._display_name)
        if not display:
            raise RuntimeError("cannot open display %s" % self._display_name.decode())
        root = lib.XDefaultRootWindow(display)
        left, top, width, height = self.box
        try:
            while not self._stop.is_set():
                image = lib.XGetImage(display, root, left, top, width, height, ALL_PLANES, Z_PIXMAP)
                moment = time.monotonic() - self._started
                pointer = _pointer(lib, display, root)
                frame = image.contents
                if (frame.bits_per_pixel, frame.byte_order, frame.red_mask) != (32, 0, 0xFF0000):
                    raise RuntimeError("expected 32-bit pixels, blue first; the server gives %d bits, order %d"
                                       % (frame.bits_per_pixel, frame.byte_order))
                data = ctypes.string_at(frame.data, frame.bytes_per_line * height)
                frame.destroy_image(image)
                # A frame lasts until the next one that differs: a whole round is mostly
                # identical grabs, which would fill the memory if all were kept.
                rgb = _rgb(data, width, height, frame.bytes_per_line)
                ringed = any(0 <= moment - click < CLICK_SHOWN for click in self._clicks)
                rgb = _with_pointer(rgb, width, height, pointer[0] - left, pointer[1] - top, ringed)
                if not self.frames or self.frames[-1][1] != rgb:
                    self.frames.append((moment, rgb))
        finally:
            lib.XCloseDisplay(display)

    def save_gif(self, path, scratch, hold=3.0):
        """Writes the frames as an animated GIF; each frame lasts until the next was
        grabbed, the last one `hold` seconds."""
        width, height = self.box[2:]
        args = ["convert", "-loop", "0"]
        for i, (moment, rgb) in enumerate(self.frames):
            end = self.frames[i + 1][0] if i + 1 < len(self.frames) else moment + hold
            name = os.path.join(scratch, "frame%04d.ppm" % i)
            with open(name, "wb") as out:
                out.write(b"P6 %d %d 255\n" % (width, height) + rgb)
            # GIF times are in hundredths; viewers treat anything under two as ten.
            args += ["-delay", str(max(2, round((end - moment) * 100))), name]
        args += ["+dither", "-layers", "Optimize", path]
        subprocess.run(args, check=True)
        return len(self.frames)


def _pointer(lib, display, root):
    """Where the pointer is on the screen."""
    window, child = ctypes.c_ulong(), ctypes.c_ulong()
    x, y, win_x, win_y, mask = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_uint()
    lib.XQueryPointer(display, root, ctypes.byref(window), ctypes.byref(child), ctypes.byref(x), ctypes.byref(y),
                      ctypes.byref(win_x), ctypes.byref(win_y), ctypes.byref(mask))
    return x.value, y.value


def _with_pointer(rgb, width, height, x, y, ringed):
    """The frame with the pointer drawn at (x, y), and the click's ring round it."""
    frame = bytearray(rgb)

    def put(px, py, colour):
        if 0 <= px < width and 0 <= py < height:
            at = 3 * (py * width + px)
            frame[at:at + 3] = bytes(colour)

    if ringed:
        inner, outer = CLICK_RING
        reach = int(outer) + 1
        for dy in range(-reach, reach + 1):
            for dx in range(-reach, reach + 1):
                if inner * inner <= dx * dx + dy * dy <= outer * outer:
                    put(x + dx, y + dy, CLICK_COLOUR)
    for dy, row in enumerate(POINTER):
        for dx, mark in enumerate(row):
            if mark in "Xo":
                put(x + dx, y + dy, (0, 0, 0) if mark == "X" else (255, 255, 255))
    return bytes(frame)


def _rgb(data, width, height, stride):
    """X's 32-bit pixels (blue, green, red, unused) as packed RGB rows."""
    if stride != width * 4:
        data = b"".join(data[y * stride:y * stride + width * 4] for y in range(height))
    rgb = bytearray(width * height * 3)
    rgb[0::3] = data[2::4]
    rgb[1::3] = data[1::4]
    rgb[2::3] = data[0::4]
    return bytes(rgb)
