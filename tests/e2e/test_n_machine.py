"""Wallpaper runs on N machines: JPEG pictures through Wallpaper1.bmp, bitmaps handed over as they are."""

import os
import struct
import subprocess

import pictures
import wine
from quellar import (DESKTOP, GENERAL, RUN, WINE_SESSION_DESKTOP, QuellarCase, as_windows_xp, converted_picture,
                     converted_picture_path, quoted)
from wine import HKCU, HKLM, MISSING, MainWindow, MessageBox, Value

EMPTY_SZ = Value('sz', b'\0')
LONG_AGO = 315532800   # 1980-01-01: an mtime no run of today can give a rewritten file

# name → (width, height, colour, style on the 1024x768 screen of Windows XP, where the
# conversion keeps the picture's full size). Only one picture gets "0", so of the two
# different JPEGs a first run and a new day choose, at least one must be stretched.
PHOTOS = {
    'harbour.jpg': (749, 561, (10, 60, 90), '2'),   # odd width: rows padded by one byte
    'meadow.jpg': (642, 481, (90, 30, 10), '0'),    # too small to stretch; rows padded by two
    'cliffs.jpg': (900, 700, (50, 100, 150), '2'),
}
BITMAP = ('sunrise.bmp', 800, 600, '2')


def bmp_header(width, height):
    """The 54 header bytes of a 24-bit bottom-up bitmap as the published layout gives them."""
    stride = (width * 3 + 3) & ~3
    return struct.pack('<2sIHHIIiiHHIIiiII', b'BM', 54 + stride * height, 0, 0, 54,
                       40, width, height, 1, 24, 0, stride * height, 0, 0, 0, 0)


def djpeg_bmp(jpeg_unix_path):
    """libjpeg-turbo's own conversion of the JPEG: an independent reference for the pixel rows."""
    return subprocess.run(['djpeg', '-bmp', jpeg_unix_path], check=True, stdout=subprocess.PIPE).stdout


def read(path):
    with open(path, 'rb') as f:
        return f.read()


class NLifecycle(QuellarCase):
    """One folder of photos from installation to uninstallation, every run on an N machine."""

    def setUp(self):
        super().setUp()
        as_windows_xp()
        self.exe = self.make_folder('n-photos')
        self.folder = self.exe[:-len('Quellar.exe')]
        self.unix_folder = os.path.dirname(wine.unix_path(self.exe))
        for name, (width, height, colour, _) in PHOTOS.items():
            pictures.write_picture(os.path.join(self.unix_folder, name), width, height, colour)
        self.converted = converted_picture()
        self.converted_path = converted_picture_path()

    def forget_outputs(self):
        """Clears the style and the session wallpaper, so the next run must set them itself."""
        (wine.Changes()
         .delete(HKCU, DESKTOP, 'WallpaperStyle')
         .delete(HKCU, WINE_SESSION_DESKTOP, 'Wallpaper')
         .apply())

    def outputs(self):
        places = [(HKCU, GENERAL, 'LastWallpaper'), (HKCU, GENERAL, 'LastDate'),
                  (HKCU, DESKTOP, 'WallpaperStyle'), (HKCU, WINE_SESSION_DESKTOP, 'Wallpaper'),
                  (HKCU, DESKTOP, 'Wallpaper'), (HKLM, RUN, 'Quellar')]
        got = wine.reg_get_many(places)
        return {name: got[place] for name, place in zip(
            ['record', 'date', 'style', 'session wallpaper', 'stored wallpaper', 'entry'], places)}

    def outputs_of(self, run):
        """The outputs of a run that chose a picture, its date checked against the run's own day."""
        written = self.outputs()
        self.assertDateOfRun(run, written['date'])
        return written

    def chosen_photo(self, record):
        self.assertIsInstance(record, Value)
        path = wine.decode(record.data.rstrip(b'\0'))
        name = path[len(self.folder):]
        self.assertEqual(self.folder + name, path)
        self.assertIn(name, PHOTOS)
        return name

    def assert_converted(self, name):
        """Wallpaper1.bmp holds the photo at full size, pixel for pixel as libjpeg-turbo decodes it."""
        width, height = PHOTOS[name][:2]
        written = read(self.converted)
        reference = djpeg_bmp(os.path.join(self.unix_folder, name))
        self.assertEqual(written[:54], bmp_header(width, height))
        self.assertEqual(struct.unpack('<ii', reference[18:26]), (width, height))
        self.assertEqual(len(written), len(reference))
        self.assertTrue(written[54:] == reference[54:], 'pixel rows differ from djpeg -bmp')
        self.assertFalse(os.path.exists(self.converted + '.tmp'))

    def expected(self, record, style, session_wallpaper, date):
        return {'record': Value.sz(record), 'date': date, 'style': Value.sz(style),
                'session wallpaper': Value.sz(session_wallpaper), 'stored wallpaper': EMPTY_SZ,
                'entry': Value.sz(quoted(self.exe))}

    def test_install_same_day_new_day_bitmap_uninstall(self):
        # First run: registers, chooses one photo, converts it, says so before applying.
        run = self.run_quellar(self.exe, phase='first run')
        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        self.assertEqual(run.exit_code, 0)
        first = self.outputs_of(run)
        photo = self.chosen_photo(first['record'])
        self.assertEqual(first, self.expected(self.folder + photo, PHOTOS[photo][3], self.converted_path,
                                              first['date']))
        self.assert_converted(photo)
        # Another process reads back the same session wallpaper Wine keeps in the registry.
        self.assertEqual(wine.system_wallpaper(), self.converted_path)

        # Same day: nothing chosen, nothing rewritten, but style and wallpaper set again.
        today = self.date_record_today()
        before = read(self.converted)
        os.utime(self.converted, (LONG_AGO, LONG_AGO))
        self.forget_outputs()
        run = self.run_quellar(self.exe, phase='same day')
        self.assertEqual(run.windows, [])
        self.assertEqual(self.outputs(), dict(first, date=today))
        self.assertEqual(os.stat(self.converted).st_mtime, LONG_AGO, 'Wallpaper1.bmp was rewritten')
        self.assertTrue(read(self.converted) == before)

        # New day: another photo, converted anew.
        wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-01'))
        self.forget_outputs()
        run = self.run_quellar(self.exe, phase='new day')
        self.assertEqual(run.windows, [])
        second = self.outputs_of(run)
        next_photo = self.chosen_photo(second['record'])
        self.assertNotEqual(next_photo, photo)
        self.assertEqual(second, self.expected(self.folder + next_photo, PHOTOS[next_photo][3],
                                               self.converted_path, second['date']))
        self.assert_converted(next_photo)

        # Only a bitmap left: applied from where it lies, Wallpaper1.bmp left alone.
        for name in PHOTOS:
            os.remove(os.path.join(self.unix_folder, name))
        name, width, height, style = BITMAP
        pictures.write_picture(os.path.join(self.unix_folder, name), width, height)
        converted_before = read(self.converted)
        local_before = sorted(os.listdir(os.path.dirname(self.converted)))
        self.forget_outputs()
        run = self.run_quellar(self.exe, phase='bitmap only')
        self.assertEqual(run.windows, [])
        third = self.outputs_of(run)
        self.assertEqual(third, self.expected(self.folder + name, style, self.folder + name,
                                              third['date']))
        self.assertEqual(sorted(os.listdir(os.path.dirname(self.converted))), local_before)
        self.assertTrue(read(self.converted) == converted_before)

        # Emptied folder: the entry and the record go.
        os.remove(os.path.join(self.unix_folder, name))
        run = self.run_quellar(self.exe, phase='uninstall')
        self.assertEqual(run.windows, [MessageBox('卸载成功!')])
        self.assertRegistry({
            (HKLM, RUN, 'Quellar'): MISSING,
            (HKCU, GENERAL, 'LastWallpaper'): MISSING,
            (HKCU, GENERAL, 'LastDate'): MISSING,
        })


class RefusedReplacement(QuellarCase):
    """A Wallpaper1.bmp that cannot be replaced: the error box, the old picture kept whole, and the
    conversion tried again by the next run."""

    def test_locked_file_keeps_old_picture_and_the_next_run_converts_again(self):
        exe = self.make_folder('n-locked')
        folder_unix = os.path.dirname(wine.unix_path(exe))
        pictures.write_picture(os.path.join(folder_unix, 'harbour.jpg'), 320, 240)
        wine.reg_set(HKLM, RUN, 'Quellar', Value.sz(quoted(exe)))   # registered: no install message
        converted, converted_path = converted_picture(), converted_picture_path()
        os.makedirs(os.path.dirname(converted), exist_ok=True)
        pictures.write_bmp(converted, 40, 30)
        old = read(converted)
        names_before = sorted(os.listdir(os.path.dirname(converted)))

        with wine.HeldFile(converted_path):
            run = self.run_quellar(exe)

        self.assertEqual(run.windows, [
            MessageBox('Cannot create file %s.' % converted_path, 'error'),
            MainWindow((206, 178), ('harbour.jpg',)),
        ])
        self.assertTrue(read(converted) == old, 'the old Wallpaper1.bmp was changed')
        self.assertEqual(sorted(os.listdir(os.path.dirname(converted))), names_before)
        # The choice is recorded only once Wallpaper1.bmp holds it: nothing after the failure happened.
        self.assertRegistry({(HKCU, DESKTOP, 'WallpaperStyle'): MISSING})
        for name in ('LastWallpaper', 'LastDate'):
            self.assertIn(wine.reg_get(HKCU, GENERAL, name), (MISSING, wine.NO_KEY), name)
        # Wine may or may not have made its session key by now; the value is what counts.
        self.assertIn(wine.reg_get(HKCU, WINE_SESSION_DESKTOP, 'Wallpaper'), (MISSING, wine.NO_KEY))

        # So the same day's next run converts again, once the file is free.
        run = self.run_quellar(exe, phase='after the file is free')
        self.assertEqual(run.windows, [])
        self.assertEqual(read(converted)[:54], bmp_header(1024, 768))   # made for the screen
        record = wine.reg_get_many([(HKCU, GENERAL, 'LastWallpaper'), (HKCU, GENERAL, 'LastDate')])
        self.assertEqual(record[(HKCU, GENERAL, 'LastWallpaper')], Value.sz(exe[:-len('Quellar.exe')] + 'harbour.jpg'))
        self.assertDateOfRun(run, record[(HKCU, GENERAL, 'LastDate')])
        self.assertEqual(wine.system_wallpaper(), converted_path)
