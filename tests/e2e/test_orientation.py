"""Photos as phones store them on N machines: turned upright by their Exif orientation, and
JPEG pictures saved as .jfif."""

import os
import re
import struct
import subprocess

import pictures
import wine
from quellar import DESKTOP, GENERAL, QuellarCase, as_windows_xp, converted_picture
from test_n_machine import bmp_header, djpeg_bmp, read
from wine import HKCU, MessageBox, Value


def with_orientation(path, orientation):
    """Puts an Exif block with the orientation tag, as a phone writes it, before the JPEG's
    other segments."""
    ifd = struct.pack('<HHHIHHI', 1, 0x0112, 3, 1, orientation, 0, 0)
    exif = b'Exif\0\0' + b'II' + struct.pack('<HI', 42, 8) + ifd
    data = read(path)
    with open(path, 'wb') as out:
        out.write(data[:2] + b'\xff\xe1' + struct.pack('>H', len(exif) + 2) + exif + data[2:])


def bmp_rows(bmp):
    """The pixel rows of a 24-bit bottom-up bitmap, top row first, without padding."""
    width, height = struct.unpack('<ii', bmp[18:26])
    offset = struct.unpack('<I', bmp[10:14])[0]
    stride = (width * 3 + 3) & ~3
    return [bmp[offset + (height - 1 - y) * stride:][:width * 3] for y in range(height)]


def turned_clockwise_by_netpbm(bmp):
    """libjpeg-turbo's bitmap turned a quarter clockwise by netpbm, as pixel rows (blue, green,
    red) top row first."""
    ppm = subprocess.run('bmptopnm | pamflip -cw', shell=True, input=bmp, check=True,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    header = re.match(rb'P6\s+(\d+)\s+(\d+)\s+255\s', ppm)
    width, height = int(header[1]), int(header[2])
    pixels = ppm[header.end():]
    rgb = [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]
    return [bytes(row[x + 2 - c] for x in range(0, len(row), 3) for c in range(3)) for row in rgb]


class UprightPhotos(QuellarCase):
    """On Windows XP, whose conversion keeps the picture's full size."""

    def setUp(self):
        super().setUp()
        as_windows_xp()

    def test_a_photo_tagged_to_turn_clockwise_is_converted_upright(self):
        exe = self.make_folder('n-turned')
        photo = os.path.join(os.path.dirname(wine.unix_path(exe)), 'portrait.jpg')
        pictures.write_jpeg(photo, 64, 40)
        with_orientation(photo, 6)

        run = self.run_quellar(exe)

        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        written = read(converted_picture())
        self.assertEqual(written[:54], bmp_header(40, 64))
        self.assertTrue(bmp_rows(written) == turned_clockwise_by_netpbm(djpeg_bmp(photo)),
                        'pixel rows differ from djpeg -bmp turned by pamflip -cw')
        # Shown as a 40 x 64 portrait on the 1024 x 768 screen: not stretched.
        self.assertRegistry({(HKCU, DESKTOP, 'WallpaperStyle'): Value.sz('0')})

    def test_a_jfif_picture_is_listed_and_converted(self):
        exe = self.make_folder('n-jfif')
        picture = os.path.join(os.path.dirname(wine.unix_path(exe)), 'saved.jfif')
        pictures.write_jpeg(picture, 800, 600)

        run = self.run_quellar(exe)

        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        self.assertRegistry({
            (HKCU, GENERAL, 'LastWallpaper'): Value.sz(exe[:-len('Quellar.exe')] + 'saved.jfif'),
            (HKCU, DESKTOP, 'WallpaperStyle'): Value.sz('2'),
        })
        written = read(converted_picture())
        self.assertEqual(written[:54], bmp_header(800, 600))
        self.assertTrue(written[54:] == djpeg_bmp(picture)[54:], 'pixel rows differ from djpeg -bmp')
