"""Running the real Quellar.exe in the prefix, one isolated case at a time."""

import os
import shutil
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
COLOURS = r'Control Panel\Colors'
IE_DESKTOP = r'Software\Microsoft\Internet Explorer\Desktop'
GENERAL = IE_DESKTOP + r'\General'
COMPONENTS = IE_DESKTOP + r'\Components'
# Where Wine keeps a wallpaper set for the session only.
WINE_SESSION_PARAMETERS = r'Software\Wine\Temporary System Parameters'
WINE_SESSION_DESKTOP = WINE_SESSION_PARAMETERS + r'\Control Panel\Desktop'
# The desktop menu's entry "每日壁纸" and its submenu's commands, earlier versions' entries, and where
# Wine keeps the user's task.
DESKTOP_MENU_ENTRY = r'Software\Classes\DesktopBackground\Shell\Quellar'
MENU_COMMANDS = DESKTOP_MENU_ENTRY + r'\shell'
OLD_MENU_ENTRIES = [r'Software\Classes\DesktopBackground\Shell\Quellar' + name for name in ('Never', 'Show', 'LockScreen')]
# Windows' Startup settings, under the autostart entry's root.
STARTUP_APPROVED = EXPLORER + r'\StartupApproved\Run'
# The Installed apps entry, under either root.
INSTALLED_APP = CURRENT_VERSION + r'\Uninstall\Quellar'
# Beside the machine-wide autostart entry: the user who made it.
INSTALLER = r'Software\Quellar'
TASKS_FOLDER = 'C:\\windows\\system32\\tasks'
# Where a case gives the program a Windows version of its own.
WINE_PROGRAM_DEFAULTS = r'Software\Wine\AppDefaults\Quellar.exe'

# Values in keys that a fresh prefix has.
RESET_VALUES = [
    (HKLM, RUN, 'Quellar'),
    (HKCU, RUN, 'Quellar'),
    (HKLM, RUN_SERVICES, 'Quellar'),
    (HKLM, RUN, 'QuellarTemp'),
    (HKLM, CURRENT_VERSION, 'VersionNumber'),
    (HKCU, DESKTOP, 'Wallpaper'),
    (HKCU, DESKTOP, 'WallpaperStyle'),
    (HKCU, DESKTOP, 'TileWallpaper'),
    (HKCU, EXPLORER, 'ShellState'),
]
# Keys a fresh prefix lacks and runs create: the choice record, the general key's
# wallpaper and style, "GeneralFlags", the session wallpaper.
RESET_KEYS = [
    (HKCU, IE_DESKTOP),
    (HKCU, WINE_SESSION_PARAMETERS),
    (HKCU, WINE_PROGRAM_DEFAULTS),
    (HKCU, DESKTOP_MENU_ENTRY),
    *((HKCU, entry) for entry in OLD_MENU_ENTRIES),
    (HKLM, STARTUP_APPROVED),
    (HKCU, STARTUP_APPROVED),
    (HKLM, INSTALLED_APP),
    (HKCU, INSTALLED_APP),
    (HKLM, INSTALLER),
]

# Left by an earlier installation; a run that should erase or replace them must.
OLD_DATE = Value.sz('2001-01-01')
OLD_WALLPAPER = Value.sz('C:\\old\\a.bmp')

CASES_ROOT = 'C:\\qt'
# A run takes a second or two; a shared, loaded machine can stretch that a lot.
RUN_TIMEOUT = 60.0


@dataclass
class Run:
    exit_code: int      # None when the program had to be ended
    windows: list       # wine.MessageBox / wine.MainWindow, in the order they appeared
    dates: tuple = ()   # the user's short date text when the run started and when it ended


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
    for leftover in (converted, converted + '.tmp', *user_tasks()):
        if os.path.exists(leftover):
            os.remove(leftover)
    # Choosing rounds, lists of pictures left out, histories and lock screen pictures are kept per program folder,
    # and the cases reuse folder names.
    local = local_app_data()
    for name in os.listdir(local) if os.path.isdir(local) else ():
        if name.startswith(('QuellarRound-', 'QuellarLockScreen-', 'QuellarLeftOut-', 'QuellarHistory-')):
            os.remove(os.path.join(local, name))


def as_windows_xp():
    """Quellar sees Windows XP: an older N machine, whose conversion keeps the picture's full size,
    so a decoder's pixels can be held whole against a reference decoder's."""
    wine.reg_set(HKCU, WINE_PROGRAM_DEFAULTS, 'Version', Value.sz('winxp64'))


def as_windows_10():
    """Quellar sees Windows 10: the first whose lock screen picture a desktop program may set."""
    wine.reg_set(HKCU, WINE_PROGRAM_DEFAULTS, 'Version', Value.sz('win10'))


def user_tasks():
    """Unix paths of the tasks runs registered: "Quellar-" and the user's SID."""
    folder = wine.unix_path(TASKS_FOLDER)
    if not os.path.isdir(folder):
        return []
    return [os.path.join(folder, name) for name in sorted(os.listdir(folder)) if name.startswith('Quellar-')]


def converted_picture_path():
    """Windows path of "Wallpaper1.bmp" as the program forms it from "Local AppData"."""
    local = wine.reg_get(HKCU, SHELL_FOLDERS, 'Local AppData')
    return wine.decode(local.data.rstrip(b'\0')) + '\\Microsoft\\Wallpaper1.bmp'


def local_app_data():
    """Unix path of the user's "Local AppData", where the program keeps its own files."""
    return os.path.dirname(os.path.dirname(converted_picture()))


def converted_picture():
    """Unix path of the JPEG conversion a run on N leaves in the local application-data folder."""
    return wine.unix_path(converted_picture_path())


def _command_line_of(exe_windows_path, args):
    """The command line "wine EXE ARGS" would give the program: words with blanks quoted."""
    return ' '.join('"%s"' % word if ' ' in word or '\t' in word else word
                    for word in (exe_windows_path, *args))


def run_quellar(exe_windows_path, args=(), timeout=RUN_TIMEOUT, show_seconds=0):
    """Starts the program, reads and dismisses every window it shows (each left on screen for
    show_seconds first), and waits for its end."""
    return Run(*wine.run_and_watch(_command_line_of(exe_windows_path, args), int(timeout * 1000),
                                   int(show_seconds * 1000)))


def run_command_line(command_line, timeout=RUN_TIMEOUT, show_seconds=0):
    """Starts a command line (CP936 bytes) the way the system starts an autostart entry
    (CreateProcess on the text itself), reads and dismisses its windows, and waits for its end."""
    return Run(*wine.run_and_watch(wine.decode(command_line), int(timeout * 1000), int(show_seconds * 1000)))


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

    def set_desktop_colour(self, rgb):
        """Gives the session the desktop colour (red, green, blue) that GetSysColor(COLOR_DESKTOP)
        reads, and the prefix its own colour back after the case."""
        before = wine.reg_get(HKCU, COLOURS, 'Background')
        if isinstance(before, Value):
            self.addCleanup(wine.reg_set, HKCU, COLOURS, 'Background', before)
        else:
            self.addCleanup(lambda: wine.Changes().delete(HKCU, COLOURS, 'Background').apply())
        wine.reg_set(HKCU, COLOURS, 'Background', Value.sz('%d %d %d' % rgb))

    def date_record_today(self):
        """Dates the choice record with today as Windows gives it now, so that a run meant to fall
        on the same day as an earlier one does, even if midnight passed between them. Returns it."""
        today = Value.sz(wine.today())
        wine.reg_set(HKCU, GENERAL, 'LastDate', today)
        return today

    def assertDateOfRun(self, run, written):
        """written: a "LastDate" read back after the run. It must be the user's short date at the
        run, on either side of midnight should the run have crossed it."""
        self.assertIn(written, [Value.sz(date) for date in run.dates])

    def assertConvertsIntoAProfileFolderNamed(self, profile_name):
        """Points "Local AppData" (in UTF-16, as Windows keeps it) at C:\\qt\\<profile_name>\\AppData\\Local
        for the case, then installs and runs a new day: each converts into that folder without an
        error, and the wallpaper handed to the system names it by a path the code page holds."""
        local = CASES_ROOT + '\\' + profile_name + '\\AppData\\Local'
        converted_folder = os.path.join(wine.unix_path(local), 'Microsoft')
        os.makedirs(converted_folder)
        self.addCleanup(shutil.rmtree, wine.unix_path(CASES_ROOT + '\\' + profile_name), True)
        original = wine.reg_get(HKCU, SHELL_FOLDERS, 'Local AppData')
        self.addCleanup(wine.reg_set, HKCU, SHELL_FOLDERS, 'Local AppData', original)
        wine.Changes().set_wide(HKCU, SHELL_FOLDERS, 'Local AppData', local).apply()
        exe = self.make_folder('profile', ['a.jpg', 'b.jpg'])

        for phase, last_date in [('install', None), ('new day', '2001-01-01')]:
            if last_date:
                wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz(last_date))
            run = self.run_quellar(exe, phase=phase)
            shown = [getattr(window, 'wide_text', window) for window in run.windows]
            self.assertEqual(shown, ['安装成功!'] if phase == 'install' else [], phase)
            self.assertEqual(run.exit_code, 0)
            wallpaper = wine.system_wallpaper()
            self.assertTrue(wallpaper.startswith(CASES_ROOT + '\\') and '?' not in wallpaper
                            and wallpaper.endswith('\\Microsoft\\Wallpaper1.bmp'), wallpaper)
            self.assertEqual(os.listdir(converted_folder), ['Wallpaper1.bmp'], phase)
            with open(os.path.join(converted_folder, 'Wallpaper1.bmp'), 'rb') as converted:
                self.assertEqual(converted.read(2), b'BM', phase)
            os.remove(os.path.join(converted_folder, 'Wallpaper1.bmp'))

    def assertRegistry(self, expected):
        """expected: {(root, path, name): Value | MISSING | NO_KEY}; all mismatches in one report."""
        self.assertEqual(wine.reg_get_many(list(expected)), expected)



def quoted(exe):
    """The autostart entry's text: the exe path enclosed in double quotes."""
    return '"%s"' % exe
