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
EXPLORER = CURRENT_VERSION + r'\Explorer'
SHELL_FOLDERS = EXPLORER + r'\Shell Folders'
DESKTOP = r'Control Panel\desktop'
IE_DESKTOP = r'Software\Microsoft\Internet Explorer\Desktop'
GENERAL = IE_DESKTOP + r'\General'
COMPONENTS = IE_DESKTOP + r'\Components'
# Where Wine keeps a wallpaper set for the session only.
WINE_SESSION_PARAMETERS = r'Software\Wine\Temporary System Parameters'
WINE_SESSION_DESKTOP = WINE_SESSION_PARAMETERS + r'\Control Panel\Desktop'

# Values in keys that a fresh prefix has.
RESET_VALUES = [
    (HKLM, RUN, 'Quellar'),
    (HKCU, RUN, 'Quellar'),
    (HKLM, RUN_SERVICES, 'Quellar'),
    (HKLM, RUN, 'QuellarTemp'),
    (HKLM, CURRENT_VERSION, 'VersionNumber'),
    (HKCU, DESKTOP, 'Wallpaper'),
    (HKCU, DESKTOP, 'WallpaperStyle'),
    (HKCU, EXPLORER, 'ShellState'),
]
# Keys a fresh prefix lacks and runs create: the choice record, the general key's
# wallpaper and style, "GeneralFlags", the session wallpaper.
RESET_KEYS = [
    (HKCU, IE_DESKTOP),
    (HKCU, WINE_SESSION_PARAMETERS),
]

# Left by an earlier installation; a run that should erase or replace them must.
OLD_DATE = Value.sz('2001-01-01')
OLD_WALLPAPER = Value.sz('C:\\old\\a.bmp')

CASES_ROOT = 'C:\\qt'
# A run takes a second or two; a shared, loaded machine can stretch that a lot.
RUN_TIMEOUT = 60.0


@dataclass
class Run:
    exit_code: int      # None when the program had to be killed
    windows: list       # wine.MessageBox / wine.MainWindow, in the order they appeared


def reset_state():
    """Back to a fresh prefix's state for every value, key and file a case may touch."""
    changes = wine.Changes()
    for root, path, name in RESET_VALUES:
        changes.delete(root, path, name)
    for root, path in RESET_KEYS:
        changes.delete_key(root, path)
    # A fresh Wine prefix has both; a case that removes one must not leak that.
    changes.make_key(HKLM, RUN)
    changes.make_key(HKLM, RUN_SERVICES)
    changes.apply()
    converted = converted_picture()
    for leftover in (converted, converted + '.tmp'):
        if os.path.exists(leftover):
            os.remove(leftover)


def converted_picture_path():
    """Windows path of "Wallpaper1.bmp" as the program forms it from "Local AppData"."""
    local = wine.reg_get(HKCU, SHELL_FOLDERS, 'Local AppData')
    return wine.decode(local.data.rstrip(b'\0')) + '\\Microsoft\\Wallpaper1.bmp'


def converted_picture():
    """Unix path of the JPEG conversion a run on N leaves in the local application-data folder."""
    return wine.unix_path(converted_picture_path())


def _watch(process, timeout):
    """Reads and dismisses every window the program shows until the process ends; (exit code, windows)."""
    deadline = time.monotonic() + timeout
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
    return exit_code, windows


def run_quellar(exe_windows_path, args=(), timeout=RUN_TIMEOUT):
    """Starts the program, reads and dismisses every window it shows, and waits for its end."""
    process = subprocess.Popen(['wine', exe_windows_path, *args], cwd=wine.DRIVE_C,
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    return Run(*_watch(process, timeout))


def run_command_line(command_line, timeout=RUN_TIMEOUT):
    """Starts a command line the way the system starts an autostart entry (CreateProcess on the
    text itself), reads and dismisses its windows, and waits for its end."""
    wait_ms = int(timeout * 1000)
    process = subprocess.Popen(['wine', wine.QTEST, 'run', command_line.hex(), str(wait_ms)],
                               cwd=wine.DRIVE_C, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    helper_code, windows = _watch(process, timeout + 5)
    last = process.stdout.read().decode('ascii').split()[-2:] if helper_code == 0 else []
    exit_code = int(last[1]) if len(last) == 2 and last[0] == 'exit' else None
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

    def run_quellar(self, exe, args=(), phase=''):
        """phase names the run in a failure report, for cases that run the program several times."""
        return self._ended(run_quellar(exe, args), phase)

    def run_command_line(self, command_line, phase=''):
        return self._ended(run_command_line(command_line), phase)

    def _ended(self, run, phase):
        self.assertIsNotNone(run.exit_code, '%sthe program did not end within %gs; windows seen: %r' % (
            phase + ': ' if phase else '', RUN_TIMEOUT, run.windows))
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
