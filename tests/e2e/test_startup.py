"""Whole runs of the startup routine: registration, uninstallation, the failure path."""

import os

import pictures
import wine
from quellar import (CURRENT_VERSION, DESKTOP, GENERAL, OLD_DATE, OLD_WALLPAPER, RUN, RUN_SERVICES,
                     QuellarCase, quoted, reset_state)
from wine import HKCU, HKLM, MISSING, NO_KEY, MainWindow, MessageBox, Value

EMPTY_SZ = Value('sz', b'\0')


class FirstInstallOnN(QuellarCase):
    """No "VersionNumber": the entry goes under Run, quoted; the old choice gives way to a new one."""

    FOLDERS = ['n-install', '我的 图片']   # the second needs CP936 bytes and quotes around a blank

    def test_registers_quoted_path_and_empties_wallpaper_setting(self):
        for folder in self.FOLDERS:
            with self.subTest(folder=folder):
                reset_state()
                pictures_beside = ['b.jpg', 'A.bmp']
                exe = self.make_folder(folder, pictures_beside)
                self.seed_old_state()

                run = self.run_quellar(exe)

                self.assertEqual(run.windows, [MessageBox('安装成功!')])
                self.assertEqual(run.exit_code, 0)
                self.assertRegistry({
                    (HKLM, RUN, 'Quellar'): Value.sz(quoted(exe)),
                    (HKLM, RUN_SERVICES, 'Quellar'): MISSING,
                    (HKCU, DESKTOP, 'Wallpaper'): EMPTY_SZ,
                })
                # Registering erased the old record, so this run chose afresh from its own folder.
                record = wine.reg_get_many([(HKCU, GENERAL, 'LastWallpaper'), (HKCU, GENERAL, 'LastDate')])
                folder_path = exe[:-len('Quellar.exe')]
                self.assertIn(record[(HKCU, GENERAL, 'LastWallpaper')],
                              [Value.sz(folder_path + name) for name in pictures_beside])
                self.assertDateOfRun(run, record[(HKCU, GENERAL, 'LastDate')])


class Uninstall(QuellarCase):
    """No pictures beside the exe: the entry goes, the choice record goes, one message says which."""

    REMOVED = '卸载成功!'
    NOTHING_TO_REMOVE = '不能安装!请把本软件移至图片目录中，再试一次!'

    # (case, entry present before, what else lies beside the exe, message)
    CASES = [
        ('with entry', True, {}, REMOVED),
        ('without entry', False, {}, NOTHING_TO_REMOVE),
        # Wine lists folders with the directory attribute and marks dot-files hidden:
        # none of these is a picture.
        ('only non-pictures', False,
         {'album.jpg': 'folder', '.hidden.bmp': 'picture', 'notes.txt': 'file'}, NOTHING_TO_REMOVE),
    ]

    def test_removes_entry_and_choice_record(self):
        for case, entry_before, extras, message in self.CASES:
            with self.subTest(case):
                reset_state()
                exe = self.make_folder('uninstall')
                self.add_extras(os.path.dirname(wine.unix_path(exe)), extras)
                if entry_before:
                    wine.reg_set(HKLM, RUN, 'Quellar', Value.sz(quoted(exe)))
                self.seed_old_state()

                run = self.run_quellar(exe)

                self.assertEqual(run.windows, [MessageBox(message)])
                self.assertEqual(run.exit_code, 0)
                self.assertRegistry({
                    (HKLM, RUN, 'Quellar'): MISSING,
                    (HKCU, GENERAL, 'LastDate'): MISSING,
                    (HKCU, GENERAL, 'LastWallpaper'): MISSING,
                    (HKCU, DESKTOP, 'Wallpaper'): OLD_WALLPAPER,   # uninstalling writes nothing
                })

    @staticmethod
    def add_extras(folder, extras):
        for name, kind in extras.items():
            path = os.path.join(folder, name)
            if kind == 'folder':
                os.mkdir(path)
            elif kind == 'picture':
                pictures.write_picture(path)
            else:
                with open(path, 'w') as out:
                    out.write('not a picture\n')


class OnV(QuellarCase):
    """A "VersionNumber" value makes the machine V: the entry lives under RunServices."""

    def setUp(self):
        super().setUp()
        wine.reg_set(HKLM, CURRENT_VERSION, 'VersionNumber', Value.sz('4.00.950'))

    def test_first_registration_writes_entry_and_asks_for_restart(self):
        exe = self.make_folder('v-install', ['A.bmp'])
        self.seed_old_state()

        run = self.run_quellar(exe)

        self.assertEqual(run.windows, [MessageBox('安装成功!下次启动才能生效.')])
        self.assertEqual(run.exit_code, 0)
        self.assertRegistry({
            (HKLM, RUN_SERVICES, 'Quellar'): Value.sz(quoted(exe)),
            (HKLM, RUN, 'Quellar'): MISSING,
            (HKCU, DESKTOP, 'Wallpaper'): EMPTY_SZ,
            (HKCU, GENERAL, 'LastDate'): MISSING,
            (HKCU, GENERAL, 'LastWallpaper'): MISSING,
        })

    def test_refused_write_shows_error_box_then_main_window(self):
        wine.reg_delkey(HKLM, RUN_SERVICES)
        exe = self.make_folder('v-refused', ['b.jpg', 'A.bmp'])
        self.seed_old_state()

        run = self.run_quellar(exe)

        # The message ends in a quote mark, so no full stop is appended.
        self.assertEqual(run.windows, [
            MessageBox("Failed to set data for 'Quellar'", 'error'),
            MainWindow((206, 178), ('A.bmp', 'b.jpg')),
        ])
        self.assertEqual(run.exit_code, 0)
        # The run stopped at the failed write: the key is not created and nothing after it happened.
        self.assertRegistry({
            (HKLM, RUN_SERVICES, 'Quellar'): NO_KEY,
            (HKLM, RUN, 'Quellar'): MISSING,
            (HKCU, DESKTOP, 'Wallpaper'): OLD_WALLPAPER,
            (HKCU, GENERAL, 'LastDate'): OLD_DATE,
        })
