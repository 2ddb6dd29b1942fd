"""An install for every user only from a folder that others cannot change. Wine makes a file's access
list from its Unix mode bits: a world-writable file or folder grants Everyone write and delete, so
chmod shows both sides."""

import os
import stat

import wine
from quellar import CASES_ROOT, GENERAL, INSTALLER, QuellarCase, as_windows_10, quoted
from wine import HKCU, HKLM, MISSING, NO_KEY, MessageBox, Value

RUN = r'Software\Microsoft\Windows\CurrentVersion\Run'
REFUSED = MessageBox('不能安装!其他用户可以修改本软件所在的目录，请把本软件和图片移至只有管理员能修改的目录中，再试一次!',
                     'error')


class SharedFolder(QuellarCase):

    def setUp(self):
        super().setUp()
        as_windows_10()

    def world_writable(self, unix_path):
        mode = os.stat(unix_path).st_mode
        os.chmod(unix_path, mode | stat.S_IWOTH)
        self.addCleanup(os.chmod, unix_path, mode)

    def refused_with(self, name, world_writable):
        """An install for every user whose `world_writable(exe's Unix path)` every user may write."""
        exe = self.make_folder(name, ['a.jpg', 'b.jpg'])
        self.world_writable(world_writable(wine.unix_path(exe)))
        wine.reg_set(HKLM, RUN, 'Quellar', Value.sz(quoted(exe)))   # installed before it was opened
        wine.reg_set(HKLM, INSTALLER, 'InstalledBy', Value.sz('S-1-5-21-1-2-3-1001'))
        shown = wine.system_wallpaper()
        run = self.run_quellar(exe)
        self.assertEqual(run.windows, [REFUSED])
        self.assertEqual(wine.reg_get(HKLM, RUN, 'Quellar'), MISSING)
        self.assertEqual(wine.reg_get(HKLM, INSTALLER, 'InstalledBy'), NO_KEY)
        self.assertNotIsInstance(wine.reg_get(HKCU, GENERAL, 'LastWallpaper'), Value)
        self.assertEqual(wine.system_wallpaper(), shown)

    def test_a_program_file_others_can_replace_is_not_started_for_every_user(self):
        self.refused_with('shared-file', lambda exe: exe)

    def test_a_folder_others_can_add_to_is_refused(self):
        self.refused_with('shared-folder', os.path.dirname)

    def test_a_folder_above_that_others_can_change_is_refused(self):
        self.refused_with('shared-above', lambda exe: wine.unix_path(CASES_ROOT))

    def test_a_users_own_install_there_goes_on(self):
        exe = self.make_folder('own', ['a.jpg', 'b.jpg'])
        self.world_writable(os.path.dirname(wine.unix_path(exe)))
        wine.reg_set(HKCU, RUN, 'Quellar', Value.sz(quoted(exe)))
        run = self.run_quellar(exe)
        self.assertEqual((run.windows, run.exit_code), ([], 0))
        self.assertIsInstance(wine.reg_get(HKCU, GENERAL, 'LastWallpaper'), Value)
        self.assertEqual(wine.reg_get(HKLM, RUN, 'Quellar'), MISSING)

    def test_a_folder_only_its_owner_can_change_installs_for_every_user(self):
        exe = self.make_folder('private', ['a.jpg'])
        run = self.run_quellar(exe)
        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        self.assertEqual(wine.reg_get(HKLM, RUN, 'Quellar'), Value.sz(quoted(exe)))
        # Whoever logs on later trusts the user who made it with the folder.
        maker = wine.reg_get(HKLM, INSTALLER, 'InstalledBy')
        self.assertEqual(maker.type, 'sz')
        self.assertRegex(wine.decode(maker.data.rstrip(b'\0')), r'^S-1-5-21-\d+-\d+-\d+-\d+$')
