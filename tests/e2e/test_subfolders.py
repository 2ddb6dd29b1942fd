"""Photo folders that are trees, on N machines: pictures only in subfolders, and how long listing a
tree takes against listing the same pictures in one folder."""

import os
import shutil
import struct
import sys
import time

import pictures
import wine
from quellar import GENERAL, RUN, QuellarCase, as_windows_xp, converted_picture, quoted
from test_n_machine import djpeg_bmp, read
from wine import HKCU, HKLM, MISSING, MessageBox, Value

# Relative path → size. One folder has a Chinese name; the dot-folder is hidden
# under Wine and its picture must never be chosen.
PHOTOS = {
    '2024\\07\\harbour.jpg': (320, 240),
    '旅行\\草地.jpg': (200, 150),
}
HIDDEN = '.thumbnails\\small.jpg'


def text_of(value):
    return wine.decode(value.data.rstrip(b'\0'))


class PicturesOnlyInSubfolders(QuellarCase):
    """Install, a new day and removal, with no picture beside the program."""

    def test_installs_converts_takes_the_other_picture_and_uninstalls(self):
        as_windows_xp()   # the full-size conversion, held whole against djpeg's
        exe = self.make_folder('n-tree')
        folder = exe[:-len('Quellar.exe')]
        for relative, (width, height) in [*PHOTOS.items(), (HIDDEN, (64, 48))]:
            os.makedirs(os.path.dirname(wine.unix_path(folder + relative)), exist_ok=True)
            pictures.write_jpeg(wine.unix_path(folder + relative), width, height)
        converted = converted_picture()

        def chosen(phase):
            record = text_of(wine.reg_get(HKCU, GENERAL, 'LastWallpaper'))
            relative = record[len(folder):]
            self.assertEqual(folder + relative, record, phase)
            self.assertIn(relative, PHOTOS, phase)
            reference = djpeg_bmp(wine.unix_path(record))
            self.assertEqual(struct.unpack('<ii', read(converted)[18:26]), PHOTOS[relative], phase)
            self.assertTrue(read(converted)[54:] == reference[54:], phase + ': pixel rows differ from djpeg -bmp')
            return relative

        run = self.run_quellar(exe, phase='install')
        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        self.assertEqual(run.exit_code, 0)
        self.assertEqual(wine.reg_get(HKLM, RUN, 'Quellar'), Value.sz(quoted(exe)))
        first = chosen('install')

        wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-01'))
        run = self.run_quellar(exe, phase='new day')
        self.assertEqual(run.windows, [])
        second = chosen('new day')
        self.assertNotEqual(second, first)

        # Only the hidden folder's picture and an empty "2024" left: no pictures, so the entry goes.
        for relative in PHOTOS:
            shutil.rmtree(os.path.dirname(wine.unix_path(folder + relative)))
        self.assertTrue(os.path.exists(wine.unix_path(folder + HIDDEN)))
        run = self.run_quellar(exe, phase='uninstall')
        self.assertEqual(run.windows, [MessageBox('卸载成功!')])
        self.assertRegistry({
            (HKLM, RUN, 'Quellar'): MISSING,
            (HKCU, GENERAL, 'LastWallpaper'): MISSING,
            (HKCU, GENERAL, 'LastDate'): MISSING,
        })


PICTURE_COUNT = 20000
FOLDER_COUNT = 400
ROUNDS = 3


class TreeListingTime(QuellarCase):
    """A measurement, not a test of speed: same-day logon runs over 20,000 pictures in 400 folders
    against the same pictures in one folder, the minimum of three runs each, side by side."""

    def make_layout(self, name, folder_of):
        exe = self.make_folder(name)
        folder = exe[:-len('Quellar.exe')]
        unix_folder = os.path.dirname(wine.unix_path(exe))
        source = os.path.join(unix_folder, 'source.jpg')
        pictures.write_jpeg(source, 64, 48)
        for number in range(PICTURE_COUNT):
            target = os.path.join(unix_folder, folder_of(number), 'IMG_%05d.JPG' % number)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            os.link(source, target)
        os.remove(source)
        recorded = folder + os.path.relpath(os.path.join(folder_of(0), 'IMG_00000.JPG')).replace('/', '\\')
        return exe, recorded

    def logon_seconds(self, exe, recorded):
        wine.reg_set(HKLM, RUN, 'Quellar', Value.sz(quoted(exe)))
        wine.reg_set(HKCU, GENERAL, 'LastWallpaper', Value.sz(recorded))
        self.date_record_today()
        started = time.monotonic()
        run = self.run_quellar(exe, phase=exe)
        seconds = time.monotonic() - started
        self.assertEqual(run.windows, [])
        self.assertEqual(text_of(wine.reg_get(HKCU, GENERAL, 'LastWallpaper')), recorded, 'not a same-day run')
        return seconds

    def test_tree_against_one_folder(self):
        flat = self.make_layout('n-flat', lambda number: '.')
        tree = self.make_layout('n-tree-%d' % FOLDER_COUNT, lambda number: '%03d' % (number % FOLDER_COUNT))
        times = {'flat': [], 'tree': []}
        for _ in range(ROUNDS):
            times['flat'].append(self.logon_seconds(*flat))
            times['tree'].append(self.logon_seconds(*tree))
        best_flat, best_tree = min(times['flat']), min(times['tree'])
        print('e2e: logon run over %d pictures: %d folders %.2f s, one folder %.2f s, ratio %.2f '
              '(minimum of %d; goal at most 1.3)' % (PICTURE_COUNT, FOLDER_COUNT, best_tree, best_flat,
                                                    best_tree / best_flat, ROUNDS),
              file=sys.stderr, flush=True)
