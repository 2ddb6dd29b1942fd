"""Running the real Quellar.exe in the prefix, one isolated case at a time."""

import os
import shutil
import subprocess
import time
import unittest
from dataclasses import dataclass

import pictures
import wine
from wine import HKCU, HKLM, Value

# The registry places the program touches (and the suite resets around each case).
CURRENT_VERSION = r'Software\Microsoft\Windows\CurrentVersion'
RUN = CURRENT_VERSION + r'\Run'
RUN_SERVICES = CURRENT_VERSION + r'\RunServices'
DESKTOP = r'Control Panel\desktop'
GENERAL = r'Software\Microsoft\Internet Explorer\Desktop\General'
SHELL_FOLDERS = r'Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders'
# Where Wine keeps a wallpaper set for the session only.
WINE_SESSION_DESKTOP = r'Software\Wine\Temporary System Parameters\Control Panel\Desktop'

RESET_VALUES = [
    (HKLM, RUN, 'Quellar'),
    (HKLM, RUN_SERVICES, 'Quellar'),
    (HKLM, RUN, 'QuellarTemp'),
    (HKLM, CURRENT_VERSION, 'VersionNumber'),
    (HKCU, DESKTOP, 'Wallpaper'),
    (HKCU, DESKTOP, 'WallpaperStyle'),
    (HKCU, WINE_SESSION_DESKTOP, 'Wallpaper'),
    (HKCU, GENERAL, 'LastDate'),
    (HKCU, GENERAL, 'LastWallpaper'),
]

# Left by an earlier installation; a run that should erase or replace them must.
OLD_DATE = Value.sz('2001-01-01')
OLD_WALLPAPER = Value.sz('C:\\old\\a.bmp')

CASES_ROOT = 'C:\\qt'
RUN_TIMEOUT = 20.0


@dataclass
class Run:
    exit_code: int      # None when the program had to be killed
    windows: list       # wine.MessageBox / wine.MainWindow, in the order they appeared


def reset_state():
    """Back to a fresh prefix's state for every value, key and file a case may touch."""
    changes = wine.Changes()
    for root, path, name in RESET_VALUES:
        changes.delete(root, path, name)
    # A fresh Wine prefix has RunServices; a case that removes it must not leak that.
    changes.make_key(HKLM, RUN_SERVICES)
    changes.apply()
    converted = converted_picture()
    if os.path.exists(converted):
        os.remove(converted)


def converted_picture():
    """Unix path of the JPEG conversion a run on N leaves in the local application-data folder."""
    local = wine.reg_get(HKCU, SHELL_FOLDERS, 'Local AppData')
    return os.path.join(wine.unix_path(wine.decode(local.data.rstrip(b'\0'))), 'Microsoft', 'Wallpaper1.bmp')


def run_quellar(exe_windows_path, args=(), timeout=RUN_TIMEOUT):
    """Starts the program, reads and dismisses every window it shows, and waits for its end."""
    deadline = time.monotonic() + timeout
    process = subprocess.Popen(['wine', exe_windows_path, *args], cwd=wine.DRIVE_C,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    windows = []
    try:
        while process.poll() is None and time.monotonic() < deadline:
            remaining_ms = (deadline - time.monotonic()) * 1000
            shown = wine.next_window(max(0, min(500, remaining_ms)))
            if shown is not None:
                windows.append(shown)
        exit_code = process.wait(timeout=max(0.1, deadline - time.monotonic()))
    except subprocess.TimeoutExpired:
        exit_code = None
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    return Run(exit_code, windows)


class QuellarCase(unittest.TestCase):
    """A fresh picture folder under C:\\qt with Quellar.exe in it; registry values and files reset."""

    maxDiff = None   # registry and window mismatches are only readable in full

    def setUp(self):
        reset_state()
        self.addCleanup(reset_state)

    def make_folder(self, name, pictures_to_make=()):
        """C:\\qt\\<name>\\ holding Quellar.exe and real pictures; returns the exe's Windows path."""
        folder = CASES_ROOT + '\\' + name
        unix_folder = wine.unix_path(folder)
        shutil.rmtree(unix_folder, ignore_errors=True)
        os.makedirs(unix_folder)
        self.addCleanup(shutil.rmtree, unix_folder, True)
        shutil.copy(wine.QUELLAR, os.path.join(unix_folder, 'Quellar.exe'))
        for picture in pictures_to_make:
            pictures.write_picture(os.path.join(unix_folder, picture))
        return folder + '\\Quellar.exe'

    def run_quellar(self, exe, args=()):
        run = run_quellar(exe, args)
        self.assertIsNotNone(run.exit_code,
                             'the program did not end within %gs; windows seen: %r' % (RUN_TIMEOUT, run.windows))
        return run

    def seed_old_state(self):
        """A choice record and a stored wallpaper setting, so erasing or emptying them shows."""
        (wine.Changes()
         .set(HKCU, GENERAL, 'LastDate', OLD_DATE)
         .set(HKCU, GENERAL, 'LastWallpaper', OLD_WALLPAPER)
         .set(HKCU, DESKTOP, 'Wallpaper', OLD_WALLPAPER)
         .apply())

    def assertRegistry(self, expected):
        """expected: {(root, path, name): Value | MISSING | NO_KEY}; all mismatches in one report."""
        self.assertEqual(wine.reg_get_many(list(expected)), expected)



def quoted(exe):
    """The autostart entry's text: the exe path enclosed in double quotes."""
    return '"%s"' % exe
