#!/usr/bin/python3
"""The game's installer under Wine in Xvfb with metacity, in a Wine prefix made for
this test: it refuses a Windows older than 10; it installs over an earlier version
(one built here from the same folder with one file more) into that version's
folder, the file gone, the list of programs showing the new version; the installed
game starts; the uninstaller leaves nothing. While the game runs, neither the
installer nor the uninstaller touches a file, and both end with status 2.

Usage: test_wine_installer.py FOLDER VERSION INSTALLER.EXE (the game's folder as
packaged, its version, and the installer made of it)."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from table import XSessionCase, cups_at_rest
from wine.winesession import WinePrefix, WineSession
from x11.xsession import wait_for

HERE = os.path.dirname(os.path.abspath(__file__))
MAKE_INSTALLER = os.path.join(HERE, "..", "..", "..", "windows", "make-installer.sh")
UNINSTALL_KEY = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tyubelki"
MANIFEST = "installed-files.txt"
# The earlier version's file that this one no longer ships, in a folder of its own.
EXTRA = os.path.join("retired", "old-notes.txt")


class WineInstaller(XSessionCase):
    folder = None
    version = None
    installer = None

    @classmethod
    def setUpClass(cls):
        cls.prefix = WinePrefix()
        # The earlier version: the same folder with one file more.
        cls.scratch = tempfile.mkdtemp(prefix="tyubelki-installer-")
        earlier = os.path.join(cls.scratch, "Tyubelki")
        shutil.copytree(cls.folder, earlier)
        os.makedirs(os.path.dirname(os.path.join(earlier, EXTRA)))
        with open(os.path.join(earlier, EXTRA), "w") as notes:
            notes.write("shipped by 0.9.0 only\n")
        cls.earlier = os.path.join(cls.scratch, "tyubelki-0.9.0-setup.exe")
        subprocess.run(["sh", MAKE_INSTALLER, earlier, "0.9.0", cls.earlier], check=True,
                       stdout=subprocess.DEVNULL, timeout=300)

    @classmethod
    def tearDownClass(cls):
        cls.prefix.remove()
        shutil.rmtree(cls.scratch, ignore_errors=True)

    def setUp(self):
        # Qt 6, and so the installer, asks for Windows 10; Wine 8 says 7 unless told.
        self.prefix.set_windows_version("win10")
        self.session = WineSession(None, self.prefix, None).__enter__()
        self.addCleanup(self.session.close)
        self.addCleanup(self.remove_whatever_stayed)

    def remove_whatever_stayed(self):
        """Each case starts with no game installed, whatever the last one left."""
        self.prefix.end()
        for folder in (self.default_folder(), self.chosen_folder()):
            shutil.rmtree(folder, ignore_errors=True)
        shortcut = self.shortcut()
        if os.path.exists(shortcut):
            os.remove(shortcut)
        if self.prefix.registry_key(UNINSTALL_KEY) is not None:
            self.prefix.run("wine", "reg", "delete", UNINSTALL_KEY, "/f")

    def default_folder(self):
        return self.prefix.user_folder("AppData", "Local", "Programs", "Tyubelki")

    def chosen_folder(self):
        return self.prefix.windows_path("C:\\Games\\Tyubelki")

    def shortcut(self):
        return self.prefix.user_folder("AppData", "Roaming", "Microsoft", "Windows", "Start Menu", "Programs",
                                       "Тюбельки.lnk")

    def install(self, installer, *args):
        """Runs an installer silently to its end; returns its exit status."""
        done = self.prefix.run("wine", installer, "/S", *args, env=self.session.env, timeout=120)
        self.prefix.wait_idle()
        return done.returncode

    def uninstall(self, folder):
        """Runs the uninstaller silently as the list of programs does (it goes on
        from a copy of itself) and waits for it to end."""
        self.prefix.run("wine", os.path.join(folder, "uninstall.exe"), "/S", env=self.session.env)
        self.prefix.wait_idle()

    def files(self, folder):
        """The files of a folder, by their paths in it."""
        return {os.path.relpath(os.path.join(root, name), folder)
                for root, _, names in os.walk(folder) for name in names}

    def shipped(self):
        return self.files(self.folder)

    def start_installed(self, folder):
        self.session.program = os.path.join(folder, "tyubelki.exe")
        return self.start()

    def test_the_folder_carries_the_notices_of_the_libraries_qt_built_in(self):
        # Qt's DLLs carry code of these libraries' bundled copies, whose licences ask
        # a binary to carry their notices: each has its licence under Qt-bundled\,
        # and the licences' README names it.
        bundled = os.path.join(self.folder, "licenses", "Qt-bundled")
        with open(os.path.join(self.folder, "licenses", "README.txt"), encoding="utf-8-sig") as text:
            readme = text.read()
        for library in ("freetype", "harfbuzz-ng", "libjpeg", "libpng", "pcre2", "zlib"):
            with self.subTest(library):
                notices = [name for name in os.listdir(os.path.join(bundled, library))
                           if name.upper().startswith(("LICEN", "COPYING"))]
                self.assertTrue(notices, "no licence of %s" % library)
                self.assertIn(library, readme)

    def test_a_windows_older_than_10_is_refused(self):
        self.prefix.set_windows_version("win7")
        self.assertEqual(self.install(self.installer), 3)
        self.assertFalse(os.path.exists(self.default_folder()))
        self.assertIsNone(self.prefix.registry_key(UNINSTALL_KEY))

    def test_an_upgrade_removes_what_the_earlier_version_alone_shipped_and_the_uninstall_leaves_nothing(self):
        # The earlier version, into a folder the player chose.
        self.assertEqual(self.install(self.earlier, "/D=C:\\Games\\Tyubelki"), 0)
        folder = self.chosen_folder()
        self.assertEqual(self.files(folder), self.shipped() | {EXTRA, "uninstall.exe", MANIFEST})
        self.assertEqual(self.prefix.registry_key(UNINSTALL_KEY)["DisplayVersion"], "0.9.0")

        # This version, silently and without a folder named: into the same folder,
        # the earlier version's own file gone with its folder, the list of programs
        # showing this version.
        self.assertEqual(self.install(self.installer), 0)
        self.assertFalse(os.path.exists(self.default_folder()), "installed where the earlier version went")
        self.assertEqual(self.files(folder), self.shipped() | {"uninstall.exe", MANIFEST})
        self.assertFalse(os.path.exists(os.path.join(folder, os.path.dirname(EXTRA))))
        listed = self.prefix.registry_key(UNINSTALL_KEY)
        self.assertEqual(listed["DisplayName"], "Тюбельки")
        self.assertEqual(listed["DisplayVersion"], self.version)
        self.assertEqual(self.prefix.windows_path(listed["InstallLocation"]), folder)
        self.assertEqual(self.prefix.windows_path(listed["UninstallString"].strip('"')),
                         os.path.join(folder, "uninstall.exe"))
        self.assertEqual(listed["QuietUninstallString"], listed["UninstallString"] + " /S")
        self.assertTrue(os.path.isfile(self.shortcut()))

        # The game starts with what the installer put beside it.
        game = self.start_installed(folder)
        wait_for("the table to be painted", lambda: cups_at_rest(game.shot()))
        game.close_as_window_manager()
        self.assertExitsCleanly()

        self.uninstall(folder)
        self.assertFalse(os.path.exists(folder), "the game's folder is gone")
        self.assertFalse(os.path.exists(self.shortcut()), "the Start-menu entry is gone")
        self.assertIsNone(self.prefix.registry_key(UNINSTALL_KEY), "gone from the list of programs")

    def test_while_the_game_runs_neither_the_installer_nor_the_uninstaller_touches_a_file(self):
        self.assertEqual(self.install(self.earlier), 0)
        folder = self.default_folder()
        before = {name: os.path.getmtime(os.path.join(folder, name)) for name in self.files(folder)}
        game = self.start_installed(folder)
        wait_for("the table to be painted", lambda: cups_at_rest(game.shot()))

        # Silently the installer cannot ask the player to close the game: it stops
        # before it writes or removes a file.
        self.assertEqual(self.prefix.run("wine", self.installer, "/S", env=self.session.env,
                                         timeout=120).returncode, 2)
        self.assertEqual({name: os.path.getmtime(os.path.join(folder, name)) for name in self.files(folder)},
                         before)
        self.assertEqual(self.prefix.registry_key(UNINSTALL_KEY, self.session.env)["DisplayVersion"], "0.9.0")

        # The uninstaller, run in place (_?=) so that its status is its own, stops
        # likewise, and keeps its entry and the Start menu's.
        windows_folder = "C:\\" + os.path.relpath(folder, os.path.join(self.prefix.path, "drive_c")).replace("/", "\\")
        self.assertEqual(self.prefix.run("wine", os.path.join(folder, "uninstall.exe"), "/S",
                                         "_?=" + windows_folder, env=self.session.env).returncode, 2)
        self.assertEqual(set(self.files(folder)), set(before))
        self.assertIsNotNone(self.prefix.registry_key(UNINSTALL_KEY, self.session.env))
        self.assertTrue(os.path.isfile(self.shortcut()))
        self.assertTrue(cups_at_rest(game.shot()), "the game plays on")

        # Once the game is closed, the upgrade goes through.
        game.close_as_window_manager()
        self.assertExitsCleanly()
        self.assertEqual(self.install(self.installer), 0)
        self.assertEqual(self.files(folder), self.shipped() | {"uninstall.exe", MANIFEST})


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: %s FOLDER VERSION INSTALLER.EXE" % sys.argv[0])
    WineInstaller.folder, WineInstaller.version, WineInstaller.installer = sys.argv[1:]
    unittest.main(argv=sys.argv[:1], verbosity=2)


if __name__ == "__main__":
    main()
