"""PNG pictures on N machines: converted into Wallpaper1.bmp over the desktop colour, and a broken one
refused with its own error."""

import os
import subprocess

import pictures
import wine
from test_n_machine import read
from quellar import (DESKTOP, GENERAL, RUN, QuellarCase, as_windows_xp, converted_picture, converted_picture_path,
                     quoted)
from wine import HKCU, HKLM, MainWindow, MessageBox, Value

BACKGROUND = (32, 64, 96)   # red, green, blue: the desktop colour the session is given

# name → (width, height, stored form)
PNGS = {
    'lagoon.png': (749, 561, 'rgba16-interlaced'),   # odd width: rows padded by one byte
    'dunes.png': (800, 600, 'palette-trns'),
    'mist.png': (321, 200, 'grey-4bit'),
}


def pam(path):
    """pngtopam's decode of the PNG with its transparency: (width, height, depth, maxval, samples)."""
    data = subprocess.run(['pngtopam', '-alphapam', path], check=True, stdout=subprocess.PIPE).stdout
    header, _, raster = data.partition(b'ENDHDR\n')
    fields = dict(line.split(b' ', 1) for line in header.split(b'\n')[1:] if b' ' in line)
    width, height, depth, maxval = (int(fields[k]) for k in (b'WIDTH', b'HEIGHT', b'DEPTH', b'MAXVAL'))
    size = 2 if maxval > 255 else 1
    samples = [int.from_bytes(raster[i:i + size], 'big') for i in range(0, width * height * depth * size, size)]
    return width, height, depth, maxval, samples


def reference_rows(path, background):
    """The bitmap rows, bottom row first, that pngtopam's pixels give under the transparency rule:
    samples rounded to 8 bits, then out = (c * a + b * (255 - a) + 127) / 255."""
    width, height, depth, maxval, samples = pam(path)
    to8 = [(v * 255 + maxval // 2) // maxval for v in range(maxval + 1)]
    colours = depth - (depth % 2 == 0)   # without the alpha channel
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in reversed(range(height)):
        row = bytearray()
        for x in range(width):
            pixel = samples[(y * width + x) * depth:(y * width + x + 1) * depth]
            rgb = [to8[pixel[0]]] * 3 if colours == 1 else [to8[v] for v in pixel[:3]]
            alpha = to8[pixel[-1]] if depth % 2 == 0 else 255
            blended = [(c * alpha + b * (255 - alpha) + 127) // 255 for c, b in zip(rgb, background)]
            row += bytes(reversed(blended))
        rows.append(bytes(row) + b'\0' * (stride - width * 3))
    return b''.join(rows)


class NPngPictures(QuellarCase):

    def setUp(self):
        super().setUp()
        self.set_desktop_colour(BACKGROUND)

    def test_a_folder_of_pngs_installs_and_converts_over_the_desktop_colour(self):
        as_windows_xp()   # the full-size conversion, held whole against pngtopam's
        exe = self.make_folder('n-png')
        folder = exe[:-len('Quellar.exe')]
        unix_folder = os.path.dirname(wine.unix_path(exe))
        for name, (width, height, form) in PNGS.items():
            pictures.write_png(os.path.join(unix_folder, name), width, height, form=form)

        # Each run converts one picture, which then leaves the folder, so that
        # the next new day's run converts another form.
        for phase in range(len(PNGS)):
            run = self.run_quellar(exe, phase='run %d' % (phase + 1))
            self.assertEqual(run.windows, [MessageBox('安装成功!')] if phase == 0 else [])
            record = wine.reg_get(HKCU, GENERAL, 'LastWallpaper')
            name = wine.decode(record.data.rstrip(b'\0'))[len(folder):]
            self.assertIn(name, PNGS)
            self.assertRegistry({
                (HKLM, RUN, 'Quellar'): Value.sz(quoted(exe)),
                (HKCU, DESKTOP, 'WallpaperStyle'): Value.sz('0' if name == 'mist.png' else '2'),
            })
            self.assertEqual(wine.system_wallpaper(), converted_picture_path())
            written = read(converted_picture())
            width, height = PNGS[name][:2]
            self.assertEqual(int.from_bytes(written[18:22], 'little'), width)
            self.assertEqual(int.from_bytes(written[22:26], 'little'), height)
            self.assertEqual(written[28], 24)
            self.assertTrue(written[54:] == reference_rows(os.path.join(unix_folder, name), BACKGROUND),
                            name + ': pixel rows differ from pngtopam and the transparency rule')
            os.remove(os.path.join(unix_folder, name))
            wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-01'))

    def test_a_broken_png_ends_with_its_error(self):
        exe = self.make_folder('n-broken-png')
        unix_folder = os.path.dirname(wine.unix_path(exe))
        path = os.path.join(unix_folder, 'shore.png')
        pictures.write_png(path, 64, 48)
        damaged = bytearray(read(path))
        data = damaged.index(b'IDAT') - 4
        damaged[data + 12 + int.from_bytes(damaged[data:data + 4], 'big') - 1] ^= 1   # its CRC
        with open(path, 'wb') as f:
            f.write(damaged)
        wine.reg_set(HKLM, RUN, 'Quellar', Value.sz(quoted(exe)))   # registered: no install message

        run = self.run_quellar(exe)

        self.assertEqual(run.windows, [
            MessageBox('PNG image is not valid.', 'error'),
            MainWindow((206, 178), ('shore.png',)),
        ])
        self.assertFalse(os.path.exists(converted_picture()))
        self.assertFalse(os.path.exists(converted_picture() + '.tmp'))
