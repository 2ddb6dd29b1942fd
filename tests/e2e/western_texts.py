"""On a Western system (code page 1252) the program's boxes still read as their Chinese texts, and
a profile folder with a Chinese name takes Wallpaper1.bmp.

Run by tests/e2e/run in a prefix of its own; the code page 936 suite leaves it out."""

import unittest

import wine
from quellar import DESKTOP_MENU_ENTRY, MENU_COMMANDS, RUN, QuellarCase, quoted, reset_state
from wine import HKCU, HKLM, Value


def setUpModule():
    if wine.qtest('acp') != ['1252']:
        raise unittest.SkipTest('needs a prefix whose ANSI code page is 1252')


class BoxesOnAWesternSystem(QuellarCase):

    # (case, entry present before, pictures beside the exe, the box's text)
    CASES = [
        ('uninstall', True, [], '卸载成功!'),
        ('cannot install', False, [], '不能安装!请把本软件移至图片目录中，再试一次!'),
        ('install', False, ['a.jpg'], '安装成功!'),
    ]

    def test_each_box_reads_back_through_the_wide_service_as_its_chinese_text(self):
        for case, entry_before, pictures_beside, text in self.CASES:
            with self.subTest(case):
                reset_state()
                exe = self.make_folder('western', pictures_beside)
                if entry_before:
                    wine.reg_set(HKLM, RUN, 'Quellar', Value.sz(quoted(exe)))

                run = self.run_quellar(exe)

                self.assertEqual([(box.wide_text, box.icon) for box in run.windows], [(text, 'none')])
                self.assertEqual(run.exit_code, 0)


class ProfileFolderWithAChineseName(QuellarCase):
    """"Local AppData" in C:\\qt\\张伟\\, which code page 1252 cannot spell: Wallpaper1.bmp goes there
    by the folder's short path."""

    def test_install_and_new_day_convert_into_the_profile_folder(self):
        self.assertConvertsIntoAProfileFolderNamed('张伟')


class MenuEntryOnAWesternSystem(QuellarCase):
    """The desktop menu's words are the program's own: stored as their Chinese characters, not as
    what code page 1252 makes of their bytes."""

    def test_install_stores_the_menu_entry_in_chinese(self):
        exe = self.make_folder('western-menu', ['a.jpg'])
        self.run_quellar(exe)
        self.assertEqual(wine.reg_get_wide(HKCU, DESKTOP_MENU_ENTRY, 'MUIVerb'), '每日壁纸')
        self.assertEqual(wine.reg_get_wide(HKCU, MENU_COMMANDS + '\\01Next', 'MUIVerb'), '下一张壁纸')
        self.assertEqual(wine.reg_get_wide(HKCU, MENU_COMMANDS + '\\01Next\\command', ''), quoted(exe) + ' /next')
