"""WebP pictures on N machines: converted into Wallpaper1.bmp over the desktop colour."""

import os
import subprocess

import pictures
import wine
from quellar import QuellarCase, as_windows_xp, converted_picture
from wine import MessageBox

DESKTOP_COLOUR = (16, 32, 48)


def dwebp_blended(webp_unix_path, background):
    """libwebp's own dwebp decode of the picture (RGBA rows, top first), each sample
    blended over the background: (c * a + b * (255 - a) + 127) // 255."""
    pam = subprocess.run(['dwebp', '-quiet', '-pam', webp_unix_path, '-o', '-'], check=True,
                         stdout=subprocess.PIPE).stdout
    header_end = pam.index(b'ENDHDR\n') + len(b'ENDHDR\n')
    fields = dict(line.split(b' ', 1) for line in pam[:header_end].split(b'\n')[1:-2])
    width, height = int(fields[b'WIDTH']), int(fields[b'HEIGHT'])
    rgba = pam[header_end:]
    rows = []
    for y in range(height):
        row = rgba[y * width * 4:(y + 1) * width * 4]
        rows.append([tuple((row[4 * x + i] * row[4 * x + 3] + background[i] * (255 - row[4 * x + 3]) + 127) // 255
                           for i in range(3)) for x in range(width)])
    return width, height, rows


def bmp_rows(data):
    """The 24-bit bottom-up bitmap's pixels as (r, g, b) rows, top first."""
    width = int.from_bytes(data[18:22], 'little')
    height = int.from_bytes(data[22:26], 'little')
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(height)):
        line = data[54 + y * stride:54 + y * stride + width * 3]
        rows.append([(line[3 * x + 2], line[3 * x + 1], line[3 * x]) for x in range(width)])
    return width, height, rows


class WebpPicture(QuellarCase):

    def test_converts_like_dwebp_over_the_desktop_colour(self):
        as_windows_xp()
        exe = self.make_folder('n-webp')
        picture = os.path.join(os.path.dirname(wine.unix_path(exe)), 'dunes.webp')
        pictures.write_webp(picture, 203, 151)   # odd width: rows padded by one byte
        self.set_desktop_colour(DESKTOP_COLOUR)

        run = self.run_quellar(exe)

        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        with open(converted_picture(), 'rb') as f:
            written = f.read()
        self.assertEqual(written[28], 24)
        self.assertTrue(bmp_rows(written) == dwebp_blended(picture, DESKTOP_COLOUR),
                        'pixels differ from dwebp blended over the desktop colour')
        self.assertFalse(os.path.exists(converted_picture() + '.tmp'))
