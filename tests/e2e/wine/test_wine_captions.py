#!/usr/bin/python3
"""Every caption whole under Wine at 100, 125, 150 and 200 %: captions_test, built
for Windows, run with Windows' own platform (not offscreen) in Xvfb under metacity,
in a Wine prefix set to 96, 120, 144 and 192 dots per inch in turn, which Wine
honours for a program that declares itself aware of them, as Qt does. The fonts are
what a Windows program gets under Wine: Wine's own and the host's, through Windows'
font look-up.

Usage: test_wine_captions.py CAPTIONS_TEST.EXE WINE-RUN.SH DLL-FOLDER... (the test
program, windows/wine-run.sh, and the folders of Qt's and the MinGW runtime's DLLs)."""

import os
import sys
import unittest

from wine.winesession import WinePrefix, WineSession

DESKTOP_KEY = "HKCU\\Control Panel\\Desktop"


class WineCaptions(unittest.TestCase):
    program = None
    wine_run = None
    dll_folders = []

    def test_every_caption_whole_at_each_scale(self):
        prefix = WinePrefix()
        self.addCleanup(prefix.remove)
        # wine-run.sh makes a prefix it has not made itself, under a lock file
        # beside it; this one is made.
        open(os.path.join(prefix.path, ".made"), "w").close()
        self.addCleanup(lambda: os.path.exists(prefix.path + ".lock") and os.remove(prefix.path + ".lock"))
        session = WineSession(self.program, prefix, None).__enter__()
        self.addCleanup(session.close)
        for dpi, scale in ((96, "1"), (120, "1.25"), (144, "1.5"), (192, "2")):
            with self.subTest(dpi=dpi):
                set_dpi = prefix.run("wine", "reg", "add", DESKTOP_KEY, "/v", "LogPixels", "/t", "REG_DWORD",
                                     "/d", str(dpi), "/f", env=session.env)
                self.assertEqual(set_dpi.returncode, 0, set_dpi.stderr)
                prefix.wait_idle()
                environment = {name: value for name, value in session.wine_env().items()
                               if not name.startswith("QT_")}
                ran = prefix.run(self.wine_run, prefix.path, *self.dll_folders, "--", self.program, "--system", scale,
                                 env=environment, timeout=180)
                said = ran.stdout.decode("utf-8", "replace") + ran.stderr.decode("utf-8", "replace")
                self.assertEqual(ran.returncode, 0, said)
                self.assertIn("Totals:", said)


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: %s CAPTIONS_TEST.EXE WINE-RUN.SH DLL-FOLDER..." % sys.argv[0])
    WineCaptions.program, WineCaptions.wine_run = sys.argv[1:3]
    WineCaptions.dll_folders = sys.argv[3:]
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
