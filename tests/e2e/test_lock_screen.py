"""The lock screen following the day's picture, on Windows 10 as Wine plays it. Wine has neither
runtime class the program asks for, but its RoGetActivationFactory loads the DLL that the prefix
registers for a class: the stand-in built beside the suite (tests/e2e/lockscreen) takes the
program's calls, keeps a copy of each picture it takes and writes down every call. What only a real
Windows shows: that its lock screen takes the file and shows it."""

import os
import re
import shutil
import subprocess

import wine
from quellar import GENERAL, QuellarCase, as_windows_10, converted_picture, local_app_data, quoted
from wine import HKCU, HKLM, MISSING, MessageBox, Value

STANDIN = os.environ['QUELLAR_LOCKSCREEN_DLL']
RECORD = 'C:\\qt-lockscreen'
CLASSES = ('Windows.Storage.StorageFile', 'Windows.System.UserProfile.LockScreen')
ACTIVATABLE = r'Software\Microsoft\WindowsRuntime\ActivatableClassId'
SWITCH = r'Software\Classes\DesktopBackground\Shell\Quellar\shell\07LockScreen'
TURN_ON, TURN_OFF = '锁屏也用每日壁纸', '锁屏不用每日壁纸'
LOCK_FILE = re.compile(r'^QuellarLockScreen-[0-9a-f]{16}-[0-9a-f]{16}\.bmp$')


def register_standin(changes):
    """Registers the stand-in for both classes, its copy in the record folder."""
    for name in CLASSES:
        changes.set(HKLM, ACTIVATABLE + '\\' + name, 'DllPath', Value.sz(RECORD + '\\standin.dll'))
    return changes


def unregister_standin():
    changes = wine.Changes()
    for name in CLASSES:
        changes.delete_key(HKLM, ACTIVATABLE + '\\' + name)
    changes.apply()


class LockScreen(QuellarCase):

    def setUp(self):
        super().setUp()
        self.record = wine.unix_path(RECORD)
        shutil.rmtree(self.record, ignore_errors=True)
        os.makedirs(self.record)
        self.addCleanup(shutil.rmtree, self.record, True)
        shutil.copy(STANDIN, os.path.join(self.record, 'standin.dll'))
        register_standin(wine.Changes()).apply()
        self.addCleanup(unregister_standin)
        self.addCleanup(self.delete_lock_files)
        as_windows_10()

    def lock_files(self):
        return sorted(name for name in os.listdir(local_app_data()) if name.startswith('QuellarLockScreen-'))

    def delete_lock_files(self):
        for name in self.lock_files():
            os.remove(os.path.join(local_app_data(), name))

    def calls(self):
        path = os.path.join(self.record, 'calls.txt')
        if not os.path.exists(path):
            return []
        with open(path, encoding='utf-8') as file:
            return file.read().splitlines()

    def taken(self, n):
        with open(os.path.join(self.record, 'taken-%d.bmp' % n), 'rb') as file:
            return file.read()

    def wallpaper_bytes(self):
        with open(converted_picture(), 'rb') as file:
            return file.read()

    def switch(self):
        return wine.reg_get(HKCU, SWITCH, 'MUIVerb'), wine.reg_get(HKCU, GENERAL, 'LockScreen')

    def test_turned_on_each_new_picture_follows_until_it_is_turned_off(self):
        exe = self.make_folder('lock', ['a.jpg', 'b.jpg', 'c.jpg'])
        run = self.run_quellar(exe, phase='install')
        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        self.assertEqual(self.switch(), (Value.sz(TURN_ON), MISSING))
        self.assertEqual(wine.reg_get(HKCU, SWITCH + r'\command', ''), Value.sz(quoted(exe) + ' /lockscreen'))
        self.assertEqual(self.calls(), [])

        # The menu's own command turns it on: today's picture goes at once, without a word.
        command = wine.reg_get(HKCU, SWITCH + r'\command', '').data.rstrip(b'\0')
        run = self.run_command_line(command, phase='on')
        self.assertEqual((run.windows, run.exit_code), ([], 0))
        self.assertEqual(self.switch(), (Value.sz(TURN_OFF), Value('dword', b'\1\0\0\0')))
        first, = self.lock_files()
        self.assertRegex(first, LOCK_FILE)
        handed = wine.decode(wine.reg_get(HKCU, r'Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders',
                                          'Local AppData').data.rstrip(b'\0')) + '\\' + first
        self.assertEqual(self.calls(), ['factory ' + CLASSES[0], 'factory ' + CLASSES[1], 'open ' + handed,
                                        'taken ' + handed])
        self.assertEqual(self.taken(1), self.wallpaper_bytes())

        # A new day's picture follows under a new name; the earlier file goes.
        wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-01'))
        run = self.run_quellar(exe, ['/daily'], phase='new day')
        self.assertEqual((run.windows, run.exit_code), ([], 0))
        second, = self.lock_files()
        self.assertNotEqual(second, first)
        self.assertEqual(self.calls()[-1], 'taken ' + handed.replace(first, second))
        self.assertEqual(self.taken(2), self.wallpaper_bytes())

        # The same day's runs leave the lock screen alone.
        calls = self.calls()
        self.run_quellar(exe, phase='same day')
        self.assertEqual(self.calls(), calls)

        # Off: the choice and the files go; Windows keeps showing what it has.
        run = self.run_command_line(command, phase='off')
        self.assertEqual((run.windows, run.exit_code), ([], 0))
        self.assertEqual(self.switch(), (Value.sz(TURN_ON), MISSING))
        self.assertEqual(self.lock_files(), [])
        self.assertEqual(self.calls(), calls)

    def test_a_refusal_of_the_switch_says_so_and_one_while_following_is_silent(self):
        exe = self.make_folder('lock-refused', ['a.jpg', 'b.jpg'])
        self.run_quellar(exe, phase='install')

        # No runtime class at all: the switch stays off.
        unregister_standin()
        run = self.run_quellar(exe, ['/lockscreen'], phase='no class')
        self.assertEqual(run.windows, [MessageBox('不能设置锁屏图片!', 'error')])
        self.assertEqual(self.switch(), (Value.sz(TURN_ON), MISSING))
        self.assertEqual(self.lock_files(), [])

        # On, then Windows refuses the next picture: the wallpaper changes, the lock screen's file stays.
        register_standin(wine.Changes()).apply()
        run = self.run_quellar(exe, ['/lockscreen'], phase='on')
        self.assertEqual(run.windows, [])
        kept = self.lock_files()
        self.assertEqual(len(kept), 1)
        open(os.path.join(self.record, 'refuse'), 'wb').close()
        before = wine.reg_get(HKCU, GENERAL, 'LastWallpaper')
        run = self.run_quellar(exe, ['/next'], phase='refused while following')
        self.assertEqual((run.windows, run.exit_code), ([], 0))
        self.assertNotEqual(wine.reg_get(HKCU, GENERAL, 'LastWallpaper'), before)
        self.assertEqual(self.lock_files(), kept)
        self.assertTrue(self.calls()[-1].startswith('refused '))
        self.assertEqual(self.switch()[1], Value('dword', b'\1\0\0\0'))

    def test_the_program_imports_nothing_of_the_runtime(self):
        # combase.dll and the runtime's API sets are not on Windows 7, where an import of them would
        # stop the program before its first line.
        listing = subprocess.run(['x86_64-w64-mingw32-objdump', '-p', wine.QUELLAR], check=True,
                                 stdout=subprocess.PIPE).stdout.decode()
        imported = {name.lower() for name in re.findall(r'DLL Name: (\S+)', listing)}
        self.assertIn('kernel32.dll', imported)
        self.assertEqual({name for name in imported if 'combase' in name or 'winrt' in name}, set())
