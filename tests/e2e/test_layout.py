"""How pictures are laid out on an N machine with Windows 7 or later (Wine's own Windows 10): every
photo is made into a screen-sized picture. One of the screen's shape fills it; a portrait or a
panorama lies whole over a blurred, darkened copy of itself; one under half the screen's size lies at
its own size over that backdrop. Each is held against ImageMagick's own making of the same; with
Wine's Windows set to XP the old rule holds."""

import os
import re
import subprocess
import tempfile

import pictures
import wine
from quellar import DESKTOP, GENERAL, WINE_PROGRAM_DEFAULTS, QuellarCase, converted_picture
from test_n_machine import djpeg_bmp, read
from test_orientation import bmp_rows, with_orientation
from wine import HKCU, MISSING, MessageBox, Value

SCREEN = (1024, 768)   # the session's screen, as tests/e2e/run makes it
SIGMA = SCREEN[1] / 40
# A portrait photo, 900 x 1500 as shown: fitted to round(900 * 768 / 1500) = 461 x 768, at column
# (1024 - 461) // 2 = 281.
PORTRAIT = (900, 1500)
FIT = (461, 768)
FIT_X = (SCREEN[0] - FIT[0]) // 2
# Mean difference per sample allowed against ImageMagick's Lanczos resize and Gaussian blur. Good
# filters differ by a few levels on a detailed picture; a shift by one pixel gives far more.
FIT_TOLERANCE = 3.0
BACKDROP_TOLERANCE = 2.0
# How much steeper than ImageMagick's the backdrop may be anywhere: a coarse or blocky blur shows as
# steps between neighbouring samples that a Gaussian of sigma = 19 pixels never makes.
BACKDROP_STEP = 1


def imagemagick_rows(*args):
    """ImageMagick's rows (blue, green, red, top row first) of `convert ARGS ppm:-`."""
    ppm = subprocess.run(['convert', *args, 'ppm:-'], check=True, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL).stdout
    header = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', ppm)
    width, height = int(header[1]), int(header[2])
    pixels = ppm[header.end():]
    rows = []
    for y in range(height):
        rgb = pixels[y * width * 3:(y + 1) * width * 3]
        bgr = bytearray(rgb)
        bgr[0::3], bgr[2::3] = rgb[2::3], rgb[0::3]
        rows.append(bytes(bgr))
    return rows


def steepest(rows):
    """The largest difference between neighbouring samples left of the fitted photo."""
    across = max(abs(row[i] - row[i + 3]) for row in rows for i in range(0, FIT_X * 3 - 3))
    down = max(abs(a[i] - b[i]) for a, b in zip(rows, rows[1:]) for i in range(0, FIT_X * 3))
    return max(across, down)


def mean_difference(pairs):
    """The mean absolute difference of the samples of (ours, reference) row pairs."""
    total = count = 0
    for ours, reference in pairs:
        total += sum(abs(a - b) for a, b in zip(ours, reference))
        count += len(ours)
    return total / count


class ScreenShapedLayouts(QuellarCase):

    def setUp(self):
        super().setUp()
        self.exe = self.make_folder('n-layout')
        self.unix_folder = os.path.dirname(wine.unix_path(self.exe))

    def photo(self, name, width, height):
        path = os.path.join(self.unix_folder, name)
        pictures.write_jpeg(path, width, height)
        return path

    def assert_style(self, style, tiling):
        self.assertRegistry({(HKCU, DESKTOP, 'WallpaperStyle'): Value.sz(style),
                             (HKCU, DESKTOP, 'TileWallpaper'): tiling})

    def assert_composed(self, upright):
        """Wallpaper1.bmp is the screen's size, 24 bits, and holds the photo (`upright`: a file of it
        as shown) fitted and centred over its backdrop, each within a few levels of ImageMagick's."""
        written = read(converted_picture())
        self.assertEqual(written[:2], b'BM')
        self.assertEqual((int.from_bytes(written[18:22], 'little'), int.from_bytes(written[22:26], 'little'),
                          written[28]), (*SCREEN, 24))
        rows = bmp_rows(written)
        fitted = imagemagick_rows(upright, '-resize', '%dx%d!' % FIT)
        backdrop = imagemagick_rows(upright, '-resize', '%dx%d^' % SCREEN, '-gravity', 'center',
                                    '-extent', '%dx%d' % SCREEN, '-blur', '0x%g' % SIGMA,
                                    '-evaluate', 'multiply', '0.75')
        left, right = slice(0, FIT_X * 3), slice((FIT_X + FIT[0]) * 3, SCREEN[0] * 3)
        inside = slice(FIT_X * 3, (FIT_X + FIT[0]) * 3)
        fit_difference = mean_difference((row[inside], reference) for row, reference in zip(rows, fitted))
        self.assertLess(fit_difference, FIT_TOLERANCE, 'the fitted photo differs from ImageMagick\'s')
        backdrop_difference = mean_difference((row[side], reference[side]) for row, reference in zip(rows, backdrop)
                                              for side in (left, right))
        self.assertLess(backdrop_difference, BACKDROP_TOLERANCE, 'the backdrop differs from ImageMagick\'s')
        self.assertLessEqual(steepest(rows), steepest(backdrop) + BACKDROP_STEP, 'the backdrop is not smooth')

    def test_a_portrait_photo_is_shown_whole_over_its_blurred_backdrop(self):
        photo = self.photo('portrait.jpg', *PORTRAIT)

        run = self.run_quellar(self.exe)

        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        self.assert_composed(photo)
        self.assert_style('10', Value.sz('0'))

    def test_a_photo_tagged_to_turn_clockwise_is_composed_upright(self):
        photo = self.photo('turned.jpg', PORTRAIT[1], PORTRAIT[0])
        with_orientation(photo, 6)

        run = self.run_quellar(self.exe)

        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        with tempfile.TemporaryDirectory() as scratch:
            upright = os.path.join(scratch, 'upright.ppm')
            subprocess.run(['convert', photo, '-rotate', '90', upright], check=True)
            self.assert_composed(upright)
        self.assert_style('10', Value.sz('0'))

    def assert_screen_sized(self):
        """Wallpaper1.bmp's rows, once its header says the screen's size and 24 bits."""
        written = read(converted_picture())
        self.assertEqual(written[:2], b'BM')
        self.assertEqual((int.from_bytes(written[18:22], 'little'), int.from_bytes(written[22:26], 'little'),
                          written[28]), (*SCREEN, 24))
        return bmp_rows(written)

    def test_a_photo_of_about_the_screens_shape_fills_it(self):
        # 3:2 on a 4:3 screen: scaled to 1500 * 768 / 1000 = 1152 x 768, and (1152 - 1024) / 2 = 64
        # columns cut on each side.
        photo = self.photo('wide.jpg', 1500, 1000)

        self.run_quellar(self.exe)

        rows = self.assert_screen_sized()
        filled = imagemagick_rows(photo, '-resize', '1152x768!', '-crop', '%dx%d+64+0' % SCREEN, '+repage')
        self.assertLess(mean_difference(zip(rows, filled)), FIT_TOLERANCE, 'the fill differs from ImageMagick\'s')
        self.assert_style('10', Value.sz('0'))

    def test_a_small_photo_lies_at_its_own_size_over_its_blurred_backdrop(self):
        # Under half the screen on both sides: at ((1024 - 301) // 2, (768 - 201) // 2) = (361, 283).
        photo = self.photo('small.jpg', 301, 201)
        x, y = 361, 283

        self.run_quellar(self.exe)

        rows = self.assert_screen_sized()
        decoded = bmp_rows(djpeg_bmp(photo))
        self.assertTrue([row[x * 3:(x + 301) * 3] for row in rows[y:y + 201]] == decoded,
                        'the photo at its place is not djpeg -bmp\'s pixels')
        backdrop = imagemagick_rows(photo, '-resize', '%dx%d^' % SCREEN, '-gravity', 'center',
                                    '-extent', '%dx%d' % SCREEN, '-blur', '0x%g' % SIGMA,
                                    '-evaluate', 'multiply', '0.75')
        outside = [(row[:x * 3], reference[:x * 3]) for row, reference in zip(rows, backdrop)]
        outside += [(row, reference) for row, reference in zip(rows[:y], backdrop[:y])]
        self.assertLess(mean_difference(outside), BACKDROP_TOLERANCE, 'the backdrop differs from ImageMagick\'s')
        self.assert_style('10', Value.sz('0'))

    def test_windows_xp_keeps_the_old_rule(self):
        wine.reg_set(HKCU, WINE_PROGRAM_DEFAULTS, 'Version', Value.sz('winxp64'))
        self.photo('portrait.jpg', *PORTRAIT)

        self.run_quellar(self.exe)

        written = read(converted_picture())
        self.assertEqual((int.from_bytes(written[18:22], 'little'), int.from_bytes(written[22:26], 'little')),
                         PORTRAIT)
        self.assert_style('0', MISSING)
        self.assertIsInstance(wine.reg_get(HKCU, GENERAL, 'LastWallpaper'), Value)
