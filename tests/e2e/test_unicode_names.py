"""Names code page 936 cannot hold: a picture's, the folder the program lies in and the profile
folder Wallpaper1.bmp goes to."""

import os

import pictures
import wine
from quellar import DESKTOP, GENERAL, RUN, QuellarCase, quoted
from wine import HKCU, HKLM, MessageBox, Value

EMPTY_SZ = Value('sz', b'\0')
NEW_DAYS = ['2001-01-01', '2001-01-02', '2001-01-03', '2001-01-04']


def text_of(value):
    return wine.decode(value.data.rstrip(b'\0'))


class PictureNamedOutsideTheCodePage(QuellarCase):
    """Ålesund.jpg beside a.jpg: listed, chosen and applied by its short name, never an error."""

    def test_every_new_day_records_a_file_that_exists(self):
        exe = self.make_folder('fjords', ['a.jpg'])
        unix_folder = os.path.dirname(wine.unix_path(exe))
        pictures.write_picture(os.path.join(unix_folder, 'Ålesund.jpg'))
        folder = exe[:-len('Quellar.exe')]

        chosen = set()
        for day, last_date in enumerate([None] + NEW_DAYS):
            if last_date:
                wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz(last_date))
            run = self.run_quellar(exe, phase='day %d' % day)
            self.assertEqual(run.windows, [MessageBox('安装成功!')] if day == 0 else [], 'day %d' % day)
            self.assertEqual(run.exit_code, 0)
            record = text_of(wine.reg_get(HKCU, GENERAL, 'LastWallpaper'))
            self.assertTrue(record.startswith(folder) and '?' not in record, record)
            self.assertTrue(wine.file_exists(record), 'day %d: %s' % (day, record))
            chosen.add(record)
        # Two pictures and a new day each time: both were chosen, under two names.
        self.assertEqual(len(chosen), 2, chosen)
        self.assertEqual(sorted(os.listdir(unix_folder)), ['Quellar.exe', 'a.jpg', 'Ålesund.jpg'])


class ProgramInAFolderNamedOutsideTheCodePage(QuellarCase):
    """C:\\qt\\São Paulo\\Quellar.exe: installs by its short path, and the logon run keeps the day's picture."""

    def test_installs_and_the_logon_run_keeps_the_picture(self):
        exe = self.make_folder('São Paulo', ['a.jpg', 'b.bmp'])
        self.seed_old_state()

        run = self.run_quellar(exe, phase='install')

        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        self.assertEqual(run.exit_code, 0)
        entry = wine.reg_get(HKLM, RUN, 'Quellar')
        command_line = entry.data.rstrip(b'\0')
        short_exe = wine.decode(command_line)[1:-1]
        self.assertEqual(quoted(short_exe), wine.decode(command_line))
        self.assertTrue(short_exe.startswith('C:\\qt\\') and short_exe.endswith('\\Quellar.exe'), short_exe)
        self.assertNotIn('?', short_exe)
        record = wine.reg_get_many([(HKCU, GENERAL, 'LastWallpaper'), (HKCU, GENERAL, 'LastDate')])
        short_folder = short_exe[:-len('Quellar.exe')]
        self.assertIn(text_of(record[(HKCU, GENERAL, 'LastWallpaper')]), [short_folder + 'a.jpg', short_folder + 'b.bmp'])
        record[(HKCU, GENERAL, 'LastDate')] = self.date_record_today()

        run = self.run_command_line(command_line, phase='logon')

        self.assertEqual(run.windows, [])
        self.assertEqual(run.exit_code, 0)
        self.assertRegistry({
            (HKLM, RUN, 'Quellar'): entry,
            (HKCU, GENERAL, 'LastWallpaper'): record[(HKCU, GENERAL, 'LastWallpaper')],
            (HKCU, GENERAL, 'LastDate'): record[(HKCU, GENERAL, 'LastDate')],
            (HKCU, DESKTOP, 'Wallpaper'): EMPTY_SZ,
        })



class ProfileFolderNamedOutsideTheCodePage(QuellarCase):
    """"Local AppData" in C:\\qt\\Łukasz\\: Wallpaper1.bmp goes there by the folder's short path."""

    def test_install_and_new_day_convert_into_the_profile_folder(self):
        self.assertConvertsIntoAProfileFolderNamed('Łukasz')
