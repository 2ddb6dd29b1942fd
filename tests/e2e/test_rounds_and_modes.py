"""Choosing rounds and light and dark folders on N machines: every picture once before any comes
again, pictures added mid-round, and Windows' mode switched between runs."""

import os

import pictures
import wine
from quellar import GENERAL, QuellarCase, converted_picture
from wine import HKCU, MessageBox, Value

PERSONALIZE = r'Software\Microsoft\Windows\CurrentVersion\Themes\Personalize'
LIGHT_VALUE = 'SystemUsesLightTheme'


class Rounds(QuellarCase):

    def setUp(self):
        super().setUp()
        self.exe = self.make_folder('rounds', ['a.jpg', 'b.jpg', 'c.jpg'])
        self.folder = self.exe[:-len('Quellar.exe')]

    def new_day(self, phase):
        """A run on a new day (the install, the first time); the picture it chose."""
        if wine.reg_get(HKCU, GENERAL, 'LastDate') not in (wine.MISSING, wine.NO_KEY):
            wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-01'))
        run = self.run_quellar(self.exe, phase=phase)
        self.assertIn(run.windows, ([], [MessageBox('安装成功!')]), phase)
        record = wine.decode(wine.reg_get(HKCU, GENERAL, 'LastWallpaper').data.rstrip(b'\0'))
        self.assertTrue(record.startswith(self.folder), record)
        return record[len(self.folder):]

    def round_file(self):
        local = os.path.dirname(os.path.dirname(converted_picture()))
        names = [name for name in os.listdir(local) if name.startswith('QuellarRound-')]
        self.assertEqual(len(names), 1, names)
        return os.path.join(local, names[0])

    def test_ten_new_days_over_five_pictures_show_each_once_a_round(self):
        for name in ('d.jpg', 'e.jpg'):
            pictures.write_picture(wine.unix_path(self.folder + name))
        shown = [self.new_day('day %d' % (day + 1)) for day in range(10)]
        everything = ['a.jpg', 'b.jpg', 'c.jpg', 'd.jpg', 'e.jpg']
        self.assertEqual(sorted(shown[:5]), everything, shown)
        self.assertEqual(sorted(shown[5:]), everything, shown)
        self.assertNotEqual(shown[5], shown[4], shown)
        # Five shown in the second round: 8 bytes each and 32 of its own.
        self.assertEqual(os.path.getsize(self.round_file()), 32 + 5 * 8)

    def test_a_picture_added_mid_round_comes_before_any_picture_again(self):
        shown = [self.new_day('day 1'), self.new_day('day 2')]
        pictures.write_picture(wine.unix_path(self.folder + 'd.jpg'))
        shown += [self.new_day('day 3'), self.new_day('day 4')]
        self.assertEqual(sorted(shown), ['a.jpg', 'b.jpg', 'c.jpg', 'd.jpg'], shown)


class ModeSwitch(QuellarCase):

    def setUp(self):
        super().setUp()
        before = wine.reg_get(HKCU, PERSONALIZE, LIGHT_VALUE)
        if isinstance(before, Value):
            self.addCleanup(wine.reg_set, HKCU, PERSONALIZE, LIGHT_VALUE, before)
        else:
            self.addCleanup(lambda: wine.Changes().delete(HKCU, PERSONALIZE, LIGHT_VALUE).apply())

    @staticmethod
    def switch_to(light):
        program = wine.start(['reg', 'add', 'HKCU\\' + PERSONALIZE, '/v', LIGHT_VALUE, '/t', 'REG_DWORD',
                              '/d', '1' if light else '0', '/f'])
        assert program.process.returncode == 0, program.errors()

    def test_a_same_day_run_after_a_switch_takes_a_picture_of_the_new_mode(self):
        exe = self.make_folder('modes')
        folder = exe[:-len('Quellar.exe')]
        for relative in ('Dark\\night.jpg', '浅色\\noon.jpg'):
            os.makedirs(os.path.dirname(wine.unix_path(folder + relative)), exist_ok=True)
            pictures.write_picture(wine.unix_path(folder + relative))

        for phase, light, expected in [('install in light mode', True, '浅色\\noon.jpg'),
                                       ('same day, dark mode', False, 'Dark\\night.jpg'),
                                       ('same day, light again', True, '浅色\\noon.jpg')]:
            self.switch_to(light)
            if phase != 'install in light mode':
                self.date_record_today()
            run = self.run_quellar(exe, phase=phase)
            self.assertIn(run.windows, ([], [MessageBox('安装成功!')]), phase)
            self.assertEqual(wine.reg_get(HKCU, GENERAL, 'LastWallpaper'), Value.sz(folder + expected), phase)
            self.assertTrue(os.path.getsize(converted_picture()) > 54, phase)
