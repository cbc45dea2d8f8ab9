#!/usr/bin/python3
"""windows/wine-run.sh, the Windows tests' way into Wine, with stand-ins for wine
and wineboot on its path: the program gets only the QT_ variables the tests name
(TYUBELKI_WINE_QT), never the shell's own; a name that is no QT_ variable is
refused; a wineboot that fails says so and stops the test.

Usage: test_wine_run.py WINE-RUN.SH"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

# wine writes the command line cmd gets; wineboot makes the prefix, or fails as told.
WINE = """#!/bin/sh
printf '%s\\n' "$*" >"$WINEPREFIX.ran"
"""
WINEBOOT = """#!/bin/sh
if [ -n "${BOOT_FAILS:-}" ]; then echo "wine: could not load kernel32.dll, status c0000135"; exit 1; fi
mkdir -p "$WINEPREFIX"
"""


class WineRun(unittest.TestCase):
    script = None

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tyubelki-wine-run-")
        self.addCleanup(shutil.rmtree, self.folder, True)
        bin_folder = os.path.join(self.folder, "bin")
        os.mkdir(bin_folder)
        for name, text in (("wine", WINE), ("wineboot", WINEBOOT)):
            with open(os.path.join(bin_folder, name), "w") as stand_in:
                stand_in.write(text)
            os.chmod(os.path.join(bin_folder, name), 0o755)
        self.env = {"PATH": bin_folder + os.pathsep + os.environ["PATH"],
                    "QT_SCALE_FACTOR": "2", "QT_QPA_PLATFORM": "offscreen", "QT_QPA_FONTDIR": "Z:\\fonts"}

    def run_test_program(self, **env):
        prefix = os.path.join(self.folder, "prefix")
        ran = subprocess.run(["sh", self.script, prefix, "/usr/lib", "--", "/tests/layer_test.exe", "-v2"],
                             env=dict(self.env, **env), capture_output=True, text=True, timeout=30)
        line = None
        if os.path.exists(prefix + ".ran"):
            with open(prefix + ".ran") as said:
                line = said.read().strip()
        return ran, line

    def test_the_program_gets_the_named_qt_variables_alone(self):
        cases = [
            ("both named", "QT_QPA_PLATFORM QT_QPA_FONTDIR",
             "cmd /c set QT_QPA_PLATFORM=offscreen&& set QT_QPA_FONTDIR=Z:\\fonts&& "
             "set QT_FORCE_STDERR_LOGGING=1&& Z:\\tests\\layer_test.exe -v2"),
            ("one named, one unset", "QT_QPA_PLATFORM QT_NOT_SET",
             "cmd /c set QT_QPA_PLATFORM=offscreen&& set QT_FORCE_STDERR_LOGGING=1&& Z:\\tests\\layer_test.exe -v2"),
            ("none named", "",
             "cmd /c set QT_FORCE_STDERR_LOGGING=1&& Z:\\tests\\layer_test.exe -v2"),
        ]
        for name, named, expected in cases:
            with self.subTest(name):
                ran, line = self.run_test_program(TYUBELKI_WINE_QT=named)
                self.assertEqual(ran.returncode, 0, ran.stderr)
                self.assertEqual(line, expected)
                self.assertNotIn("QT_SCALE_FACTOR", line)

    def test_a_name_that_is_no_qt_variable_is_refused(self):
        for named in ("LANG", "QT_A;B", "QT_"):
            with self.subTest(named):
                ran, line = self.run_test_program(TYUBELKI_WINE_QT=named)
                self.assertEqual(ran.returncode, 2)
                self.assertIn("TYUBELKI_WINE_QT names %s, not a QT_ variable" % named, ran.stderr)
                self.assertIsNone(line, "the program was not started")

    def test_a_failed_wineboot_says_so(self):
        ran, line = self.run_test_program(BOOT_FAILS="1")
        self.assertEqual(ran.returncode, 1)
        self.assertIn("wineboot could not make the Wine prefix", ran.stderr)
        self.assertIn("could not load kernel32.dll", ran.stderr)
        self.assertIsNone(line, "the program was not started")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: %s WINE-RUN.SH" % sys.argv[0])
    WineRun.script = sys.argv[1]
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
