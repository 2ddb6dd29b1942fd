"""What the user controls from outside a run, on Windows 10 as Wine plays it: the Installed apps entry
and its "/uninstall", the desktop menu's "不再显示这张壁纸" ("/never") with its list of pictures
left out, and "打开壁纸所在的位置" ("/show"), whose Explorer window is Wine's own: its call is
checked in Wine's shell trace, with Explorer kept from starting."""

import math
import os
import re

import wine
from quellar import GENERAL, QuellarCase, as_windows_10, converted_picture, local_app_data, quoted, user_tasks
from wine import HKCU, HKLM, NO_KEY, MessageBox, Value

UNINSTALL = r'Software\Microsoft\Windows\CurrentVersion\Uninstall\Quellar'
RUN = r'Software\Microsoft\Windows\CurrentVersion\Run'
MENU = r'Software\Classes\DesktopBackground\Shell'
BOM = b'\xef\xbb\xbf'


def dword(n):
    return Value('dword', n.to_bytes(4, 'little'))


def traced_show(exe):
    """A "/show" run with Wine's shell traces on and its Explorer kept from starting; the trace's lines."""
    saved = {name: os.environ.get(name) for name in ('WINEDEBUG', 'WINEDLLOVERRIDES')}
    os.environ['WINEDEBUG'] = '+shell,+exec'
    os.environ['WINEDLLOVERRIDES'] = (saved['WINEDLLOVERRIDES'] or '') + ';explorer.exe=d'
    try:
        program = wine.start([wine.QTEST, 'run', (quoted(exe) + ' /show').encode('utf-16-le').hex(), '60000', '0'],
                             timeout=120)
    finally:
        for name, value in saved.items():
            if value is None:
                os.environ.pop(name, None)
            else:
                os.environ[name] = value
    return program.errors().splitlines()


class UserControls(QuellarCase):

    def setUp(self):
        super().setUp()
        as_windows_10()

    def own_files(self):
        return sorted(name for name in os.listdir(local_app_data()) if name.startswith('Quellar'))

    def left_out_list(self):
        lists = [name for name in self.own_files() if name.startswith('QuellarLeftOut-')]
        if not lists:
            return None
        with open(os.path.join(local_app_data(), lists[0]), 'rb') as file:
            return file.read()

    def test_installed_apps_lists_it_and_removes_it_with_the_pictures_still_there(self):
        exe = self.make_folder('apps', ['a.jpg', 'b.jpg'])
        self.addCleanup(lambda: wine.Changes().delete_key(HKLM, UNINSTALL).delete_key(HKCU, UNINSTALL).apply())
        run = self.run_quellar(exe, phase='install')
        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        size = math.ceil(os.path.getsize(wine.unix_path(exe)) / 1024)
        entry = wine.reg_get_many([(HKLM, UNINSTALL, name) for name in (
            'DisplayName', 'DisplayIcon', 'Publisher', 'InstallLocation', 'UninstallString', 'NoModify', 'NoRepair',
            'EstimatedSize')])
        self.assertEqual(entry, {
            (HKLM, UNINSTALL, 'DisplayName'): Value.sz('Quellar 每日壁纸'),
            (HKLM, UNINSTALL, 'DisplayIcon'): Value.sz(quoted(exe) + ',0'),
            (HKLM, UNINSTALL, 'Publisher'): Value.sz('Quellar'),
            (HKLM, UNINSTALL, 'InstallLocation'): Value.sz('C:\\qt\\apps'),
            (HKLM, UNINSTALL, 'UninstallString'): Value.sz(quoted(exe) + ' /uninstall'),
            (HKLM, UNINSTALL, 'NoModify'): dword(1),
            (HKLM, UNINSTALL, 'NoRepair'): dword(1),
            (HKLM, UNINSTALL, 'EstimatedSize'): dword(size),
        })
        self.assertRegex(wine.decode(wine.reg_get(HKLM, UNINSTALL, 'DisplayVersion').data.rstrip(b'\0')),
                         r'^\d+\.\d+\.\d+\.\d+$')
        self.assertEqual(wine.reg_get(HKCU, UNINSTALL, 'DisplayName'), NO_KEY)
        self.run_quellar(exe, ['/never'], phase='never')
        self.assertTrue(any(name.startswith('QuellarLeftOut-') for name in self.own_files()))

        # Installed apps' Uninstall runs the entry's own command.
        command = wine.reg_get(HKLM, UNINSTALL, 'UninstallString').data.rstrip(b'\0')
        with open(converted_picture(), 'rb') as file:
            wallpaper = file.read()
        run = self.run_command_line(command, phase='uninstall')
        self.assertEqual((run.windows, run.exit_code), ([MessageBox('卸载成功!')], 0))
        self.assertEqual(wine.reg_get(HKLM, UNINSTALL, 'DisplayName'), NO_KEY)
        self.assertNotIsInstance(wine.reg_get(HKLM, RUN, 'Quellar'), Value)
        for entry in ('Quellar', 'QuellarNever', 'QuellarShow', 'QuellarLockScreen'):
            self.assertEqual(wine.reg_get(HKCU, MENU + '\\' + entry, 'MUIVerb'), NO_KEY, entry)
        self.assertEqual(user_tasks(), [])
        self.assertEqual(self.own_files(), [])
        folder = os.path.dirname(wine.unix_path(exe))
        self.assertTrue(all(os.path.exists(os.path.join(folder, name)) for name in ('a.jpg', 'b.jpg')))
        with open(converted_picture(), 'rb') as file:
            self.assertEqual(file.read(), wallpaper)

    def test_a_start_left_behind_by_another_accounts_uninstall_installs_nothing(self):
        exe = self.make_folder('leftover', ['a.jpg', 'b.jpg'])
        self.addCleanup(lambda: wine.Changes().delete_key(HKLM, UNINSTALL).delete_key(HKCU, UNINSTALL).apply())
        for argument in ('/daily', '/next', '/never'):
            self.run_quellar(exe, phase='install before ' + argument)
            # What an administrator's uninstall from another account takes: the machine-wide entries alone.
            wine.Changes().delete(HKLM, RUN, 'Quellar').delete_key(HKLM, UNINSTALL).apply()
            wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-01'))
            record = wine.reg_get_many([(HKCU, GENERAL, 'LastWallpaper'), (HKCU, GENERAL, 'LastDate')])
            wallpaper = wine.system_wallpaper()

            run = self.run_quellar(exe, [argument], phase=argument)
            self.assertEqual((run.windows, run.exit_code), ([], 0), argument)
            for root in (HKLM, HKCU):
                self.assertNotIsInstance(wine.reg_get(root, RUN, 'Quellar'), Value, argument)
                self.assertEqual(wine.reg_get(root, UNINSTALL, 'DisplayName'), NO_KEY, argument)
            for entry in ('Quellar', 'QuellarNever', 'QuellarShow', 'QuellarLockScreen'):
                self.assertEqual(wine.reg_get(HKCU, MENU + '\\' + entry, 'MUIVerb'), NO_KEY, (argument, entry))
            self.assertEqual(wine.reg_get_many(list(record)), record, argument)
            self.assertEqual(wine.system_wallpaper(), wallpaper, argument)
            self.assertFalse(any(name.startswith('QuellarLeftOut-') for name in self.own_files()), argument)

    def test_never_leaves_a_picture_out_until_its_line_is_deleted(self):
        exe = self.make_folder('never', ['a.jpg', 'b.jpg'])
        self.run_quellar(exe, phase='install')
        shown = wine.decode(wine.reg_get(HKCU, GENERAL, 'LastWallpaper').data.rstrip(b'\0'))
        other = 'C:\\qt\\never\\' + ('b.jpg' if shown.endswith('a.jpg') else 'a.jpg')

        # The menu's own command: one line for the picture shown, and the other one at once.
        command = wine.reg_get(HKCU, MENU + r'\Quellar\shell\03Never\command', '').data.rstrip(b'\0')
        self.assertEqual(wine.decode(command), quoted(exe) + ' /never')
        run = self.run_command_line(command, phase='never')
        self.assertEqual((run.windows, run.exit_code), ([], 0))
        self.assertEqual(self.left_out_list(), BOM + shown.rsplit('\\', 1)[1].encode() + b'\r\n')
        self.assertEqual(wine.reg_get(HKCU, GENERAL, 'LastWallpaper'), Value.sz(other))

        # New days keep to the picture left in.
        for day in range(3):
            wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-0%d' % (day + 1)))
            self.run_quellar(exe, ['/daily'], phase='day %d' % day)
            self.assertEqual(wine.reg_get(HKCU, GENERAL, 'LastWallpaper'), Value.sz(other))

        # Its line deleted (in Notepad, say), the picture comes back: the round begins anew without the last one.
        lists = [name for name in self.own_files() if name.startswith('QuellarLeftOut-')]
        with open(os.path.join(local_app_data(), lists[0]), 'wb') as file:
            file.write(BOM)
        wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-09'))
        self.run_quellar(exe, ['/daily'], phase='line deleted')
        self.assertEqual(wine.reg_get(HKCU, GENERAL, 'LastWallpaper'), Value.sz(shown))

    def test_a_list_saved_as_ansi_or_unicode_or_in_upper_case_leaves_its_picture_out(self):
        exe = self.make_folder('encodings', ['海边.jpg', 'b.jpg', 'c.jpg'])
        folder = exe.rsplit('\\', 1)[0] + '\\'
        self.run_quellar(exe, phase='install')
        self.run_quellar(exe, ['/never'], phase='never')   # makes the list, which the cases then write
        lists = [name for name in self.own_files() if name.startswith('QuellarLeftOut-')]
        path = os.path.join(local_app_data(), lists[0])
        for how, text, left_out in (
                ('ANSI (GBK), as Notepad saved it before 2019', '海边.jpg\r\n'.encode('gbk'), '海边.jpg'),
                ('Notepad\'s "Unicode": UTF-16, little end first', '\ufeff海边.jpg\r\n'.encode('utf-16-le'), '海边.jpg'),
                ('UTF-16, big end first', '\ufeffc.jpg\r\n'.encode('utf-16-be'), 'c.jpg'),
                ('in upper case', BOM + 'B.JPG\r\n'.encode(), 'b.jpg')):
            with open(path, 'wb') as file:
                file.write(text)
            # Six new days hold two whole rounds of the three pictures: each would come once.
            seen = set()
            for day in range(6):
                wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-0%d' % (day + 1)))
                self.run_quellar(exe, ['/daily'], phase='%s, day %d' % (how, day))
                shown = wine.decode(wine.reg_get(HKCU, GENERAL, 'LastWallpaper').data.rstrip(b'\0'))
                self.assertTrue(shown.startswith(folder), (how, shown))
                self.assertNotEqual(shown, folder + left_out, (how, day))
                seen.add(shown[len(folder):])
            self.assertEqual(seen, {'海边.jpg', 'b.jpg', 'c.jpg'} - {left_out}, how)
            with open(path, 'rb') as file:
                self.assertEqual(file.read(), text, how)

    def test_show_opens_the_folder_of_the_picture_shown_and_writes_nothing(self):
        exe = self.make_folder('show', ['a.jpg', 'b.jpg'])
        self.run_quellar(exe, phase='install')
        shown = wine.decode(wine.reg_get(HKCU, GENERAL, 'LastWallpaper').data.rstrip(b'\0'))
        self.assertEqual(wine.decode(wine.reg_get(HKCU, MENU + r'\Quellar\shell\04Show\command', '').data.rstrip(b'\0')),
                         quoted(exe) + ' /show')
        trace = traced_show(exe)
        made = [line for line in trace if 'ILCreateFromPathW' in line]
        self.assertTrue(made and made[0].endswith('L"%s"' % shown.replace('\\', '\\\\')), made)
        self.assertTrue(any('SHOpenFolderAndSelectItems' in line for line in trace))

        # The picture gone: its folder is the program's.
        os.remove(wine.unix_path(shown))
        trace = traced_show(exe)
        self.assertFalse(any('SHOpenFolderAndSelectItems' in line for line in trace))
        folder = 'C:\\\\qt\\\\show\\\\'
        self.assertTrue(any('exec' in line and folder in line for line in trace), [l for l in trace if 'exec' in l][:5])
