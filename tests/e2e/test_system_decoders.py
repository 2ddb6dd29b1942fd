"""Pictures that Windows' own decoders open (WIC) on N machines: Wine's WIC decodes TIFF and GIF,
which makes the real path testable. Pixels are checked against netpbm's tifftopnm and ImageMagick."""

import os
import subprocess
import tempfile

import pictures
import wine
from quellar import (DESKTOP, GENERAL, RUN, QuellarCase, as_windows_xp, converted_picture, converted_picture_path,
                     quoted)
from test_n_machine import read
from test_n_webp import bmp_rows
from wine import HKCU, HKLM, MainWindow, MessageBox, Value

BACKGROUND = (32, 64, 96)   # red, green, blue: the desktop colour the session is given

# name → (width, height, ImageMagick's options for how it is stored)
TIFFS = {
    'harbour.tif': (203, 151, ['-compress', 'none']),   # odd width: bitmap rows padded by one byte
    'ridge.tiff': (1600, 1400, ['-compress', 'lzw']),   # copied from the decoder in two bands of rows
    'meadow.tif': (320, 201, ['-compress', 'zip', '-define', 'tiff:rows-per-strip=7']),
}


def write_tiff(path, width, height, options, alpha=False):
    """An 8-bit RGB TIFF of the varied BMP pattern; with alpha, an unassociated alpha channel that
    grows from clear at the left to opaque at the right."""
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, 'source.bmp')
        pictures.write_bmp(source, width, height, (40, 120, 200), varied=True)
        transparency = ['-alpha', 'set', '-channel', 'A', '-fx', 'i/(w-1)', '+channel',
                        '-define', 'tiff:alpha=unassociated'] if alpha else ['-alpha', 'off']
        subprocess.run(['convert', source, *transparency, '-depth', '8', *options, 'TIFF:' + path],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def netpbm_samples(data):
    """(width, height, samples) of a binary PPM or PGM of 8-bit samples."""
    fields = []
    at = 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    _, width, height, maxval = fields[0], int(fields[1]), int(fields[2]), int(fields[3])
    assert maxval == 255, maxval
    return width, height, data[at + 1:]


def tifftopnm_rows(path):
    """tifftopnm's decode of an opaque TIFF as (r, g, b) rows, top first."""
    ppm = subprocess.run(['tifftopnm', '-quiet', path], check=True, stdout=subprocess.PIPE).stdout
    width, height, rgb = netpbm_samples(ppm)
    return width, height, [[tuple(rgb[3 * (y * width + x):3 * (y * width + x) + 3]) for x in range(width)]
                           for y in range(height)]


def imagemagick_rows(path, background=None):
    """ImageMagick's decode of the first frame, turned upright by its orientation tag, as (r, g, b)
    rows, top first; with a background, its straight alpha applied as the program's rule.
    (tifftopnm hands out colours premultiplied by their alpha, and turns a TIFF tagged with
    orientation 6 otherwise than the tag says, so it serves untagged opaque pictures only.)"""
    geometry = subprocess.run(['convert', path + '[0]', '-auto-orient', '-format', '%w %h', 'info:'],
                              check=True, stdout=subprocess.PIPE).stdout.split()
    width, height = int(geometry[0]), int(geometry[1])
    rgba = subprocess.run(['convert', path + '[0]', '-auto-orient', '-depth', '8', 'RGBA:-'], check=True,
                          stdout=subprocess.PIPE).stdout
    back = background or (0, 0, 0)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            pixel = rgba[4 * (y * width + x):4 * (y * width + x) + 4]
            a = pixel[3] if background else 255
            row.append(tuple((pixel[c] * a + back[c] * (255 - a) + 127) // 255 for c in range(3)))
        rows.append(row)
    return width, height, rows


def first_difference(written, expected):
    """Where two (width, height, rows) pictures first differ, for a failure report."""
    if written[:2] != expected[:2]:
        return 'sizes %r and %r' % (written[:2], expected[:2])
    for y, (row, reference) in enumerate(zip(written[2], expected[2])):
        for x, (pixel, wanted) in enumerate(zip(row, reference)):
            if pixel != wanted:
                return 'first at (%d, %d): %r instead of %r' % (x, y, pixel, wanted)
    return 'none'


class SystemDecodedPictures(QuellarCase):

    def assertSamePicture(self, written, expected, what):
        self.assertTrue(written == expected, what + ': ' + first_difference(written, expected))

    def setUp(self):
        super().setUp()
        as_windows_xp()   # the full-size conversion, held whole against the reference decoders'
        self.set_desktop_colour(BACKGROUND)

    def test_a_folder_of_tiffs_installs_and_converts_each_exactly(self):
        exe = self.make_folder('n-tiff')
        folder = exe[:-len('Quellar.exe')]
        unix_folder = os.path.dirname(wine.unix_path(exe))
        for name, (width, height, options) in TIFFS.items():
            write_tiff(os.path.join(unix_folder, name), width, height, options)

        # Each run converts one picture, which then leaves the folder, so that the
        # next new day's run converts another.
        for phase in range(len(TIFFS)):
            run = self.run_quellar(exe, phase='run %d' % (phase + 1))
            self.assertEqual(run.windows, [MessageBox('安装成功!')] if phase == 0 else [])
            record = wine.reg_get(HKCU, GENERAL, 'LastWallpaper')
            name = wine.decode(record.data.rstrip(b'\0'))[len(folder):]
            self.assertIn(name, TIFFS)
            self.assertRegistry({
                (HKLM, RUN, 'Quellar'): Value.sz(quoted(exe)),
                # ridge.tiff fills the screen (converted at full size); the others are small.
                (HKCU, DESKTOP, 'WallpaperStyle'): Value.sz('2' if name == 'ridge.tiff' else '0'),
            })
            self.assertEqual(wine.system_wallpaper(), converted_picture_path())
            written = read(converted_picture())
            self.assertEqual(written[28], 24)
            self.assertSamePicture(bmp_rows(written), tifftopnm_rows(os.path.join(unix_folder, name)),
                                   name + ': pixels differ from tifftopnm')
            os.remove(os.path.join(unix_folder, name))
            wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-01'))

    def test_a_tiff_with_alpha_lies_over_the_desktop_colour(self):
        exe = self.make_folder('n-tiff-alpha')
        picture = os.path.join(os.path.dirname(wine.unix_path(exe)), 'glass.tif')
        write_tiff(picture, 121, 80, ['-compress', 'lzw'], alpha=True)

        run = self.run_quellar(exe)

        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        self.assertSamePicture(bmp_rows(read(converted_picture())), imagemagick_rows(picture, BACKGROUND),
                               'pixels differ from ImageMagick\'s blended over the desktop colour')

    def test_a_tiff_tagged_to_turn_is_shown_upright(self):
        exe = self.make_folder('n-tiff-turned')
        picture = os.path.join(os.path.dirname(wine.unix_path(exe)), 'tower.tif')
        write_tiff(picture, 160, 96, ['-orient', 'RightTop', '-compress', 'lzw'])   # orientation 6

        run = self.run_quellar(exe)

        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        written = bmp_rows(read(converted_picture()))
        self.assertEqual(written[:2], (96, 160))
        self.assertSamePicture(written, imagemagick_rows(picture), 'pixels differ from ImageMagick\'s upright decode')

    def test_an_animated_gif_shows_its_first_frame(self):
        exe = self.make_folder('n-gif')
        unix_folder = os.path.dirname(wine.unix_path(exe))
        picture = os.path.join(unix_folder, 'flags.gif')
        with tempfile.TemporaryDirectory() as scratch:
            frames = []
            for i, colour in enumerate([(200, 30, 30), (30, 200, 30), (30, 30, 200)]):
                frame = os.path.join(scratch, '%d.bmp' % i)
                pictures.write_bmp(frame, 90, 61, colour, varied=False)
                frames.append(frame)
            # Each frame whole and of its own colour, so that the first is told from the others.
            subprocess.run(['convert', '-delay', '20', *frames, 'GIF:' + picture], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        self.assertEqual(subprocess.run(['identify', picture], stdout=subprocess.PIPE).stdout.count(b'\n'), 3)

        run = self.run_quellar(exe)

        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        written = bmp_rows(read(converted_picture()))
        self.assertEqual((written[0], written[1], written[2][30][45]), (90, 61, (200, 30, 30)))
        self.assertSamePicture(written, imagemagick_rows(picture),
                               'pixels differ from ImageMagick\'s first frame')

    def test_a_broken_tiff_ends_with_its_error(self):
        exe = self.make_folder('n-broken-tiff')
        unix_folder = os.path.dirname(wine.unix_path(exe))
        with open(os.path.join(unix_folder, 'rocks.tif'), 'wb') as f:
            f.write(b'II*\0' + b'\xff\xff\xff\x7f' + b'\0' * 60)   # its first directory far past the end
        wine.reg_set(HKLM, RUN, 'Quellar', Value.sz(quoted(exe)))   # registered: no install message
        with open(converted_picture(), 'wb') as f:
            f.write(b'old')

        run = self.run_quellar(exe)

        self.assertEqual(run.windows, [
            MessageBox('TIF image is not valid.', 'error'),
            MainWindow((206, 178), ('rocks.tif',)),
        ])
        self.assertEqual(read(converted_picture()), b'old')
        self.assertFalse(os.path.exists(converted_picture() + '.tmp'))

    def test_a_heic_file_is_no_picture_without_a_heif_decoder(self):
        exe = self.make_folder('n-heic')
        with open(os.path.join(os.path.dirname(wine.unix_path(exe)), 'IMG_0001.HEIC'), 'wb') as f:
            f.write(b'\0\0\0\x18ftypheic\0\0\0\0mif1heic')

        run = self.run_quellar(exe)

        self.assertEqual(run.windows, [MessageBox('不能安装!请把本软件移至图片目录中，再试一次!')])
        self.assertFalse(os.path.exists(converted_picture()))
