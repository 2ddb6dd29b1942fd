"""Wallpaper runs on V machines: the shell settings, the one-shot "QuellarTemp" entry and its run."""

import os

import pictures
import wine
from quellar import (COMPONENTS, CURRENT_VERSION, DESKTOP, EXPLORER, GENERAL, RUN, RUN_SERVICES,
                     WINE_SESSION_DESKTOP, QuellarCase, quoted)
from wine import HKCU, HKLM, MISSING, NO_KEY, MessageBox, Value

EMPTY_SZ = Value('sz', b'\0')


def shell_state(flags):
    """The 28-byte record: size, flag word (0x23 or 0x63, 0x08), zeros, sort direction 1, version 10."""
    return Value('binary', bytes([0x1C, 0, 0, 0, flags, 0x08, 0, 0]) + bytes(12)
                 + bytes([1, 0, 0, 0, 0x0A, 0, 0, 0]))


class VLifecycle(QuellarCase):
    """A folder whose path needs quotes and CP936 bytes, from installation through a deferred apply
    to a JPEG renamed on the way."""

    FOLDER = '我的 图片 V'
    BITMAP = ('A.bmp', 800, 600, '2')
    JPE = ('c.jpe', 640, 480, '0')

    def setUp(self):
        super().setUp()
        wine.reg_set(HKLM, CURRENT_VERSION, 'VersionNumber', Value.sz('4.00.950'))
        self.exe = self.make_folder(self.FOLDER)
        self.folder = self.exe[:-len('Quellar.exe')]
        self.unix_folder = os.path.dirname(wine.unix_path(self.exe))

    def place(self, name, width, height):
        pictures.write_picture(os.path.join(self.unix_folder, name), width, height)

    def settings(self):
        """Every value a V run may write, by a short name."""
        places = {
            'entry': (HKLM, RUN_SERVICES, 'Quellar'),
            'N entry': (HKLM, RUN, 'Quellar'),
            'one-shot': (HKLM, RUN, 'QuellarTemp'),
            'record': (HKCU, GENERAL, 'LastWallpaper'),
            'shell state': (HKCU, EXPLORER, 'ShellState'),
            'flags': (HKCU, COMPONENTS, 'GeneralFlags'),
            'general wallpaper': (HKCU, GENERAL, 'Wallpaper'),
            'general style': (HKCU, GENERAL, 'WallpaperStyle'),
            'style': (HKCU, DESKTOP, 'WallpaperStyle'),
            'stored wallpaper': (HKCU, DESKTOP, 'Wallpaper'),
            'session wallpaper': (HKCU, WINE_SESSION_DESKTOP, 'Wallpaper'),
        }
        got = wine.reg_get_many(list(places.values()))
        values = {name: got[place] for name, place in places.items()}
        # Wine makes its session key on its own schedule; only the value tells.
        if values['session wallpaper'] == NO_KEY:
            values['session wallpaper'] = MISSING
        return values

    def test_install_bitmap_deferred_apply_then_renamed_jpeg(self):
        bitmap, width, height, bitmap_style = self.BITMAP
        self.place(bitmap, width, height)

        # First run: registers under RunServices and only asks for a restart.
        run = self.run_quellar(self.exe, phase='first run')
        self.assertEqual(run.windows, [MessageBox('安装成功!下次启动才能生效.')])
        self.assertEqual(run.exit_code, 0)
        installed = self.settings()
        self.assertEqual(installed, {
            'entry': Value.sz(quoted(self.exe)), 'N entry': MISSING, 'one-shot': MISSING,
            # No choice yet: the general key is not even made.
            'record': NO_KEY, 'shell state': MISSING, 'flags': NO_KEY, 'general wallpaper': NO_KEY,
            'general style': NO_KEY, 'style': MISSING, 'stored wallpaper': EMPTY_SZ,
            'session wallpaper': MISSING,
        })

        # Next start, a bitmap chosen: the shell state and the one-shot entry, nothing applied yet.
        run = self.run_quellar(self.exe, phase='bitmap chosen')
        self.assertEqual(run.windows, [])
        planted = self.settings()
        self.assertEqual(planted, dict(
            installed, record=Value.sz(self.folder + bitmap), **{
                'shell state': shell_state(0x23),
                'one-shot': Value.sz('"%s" /temp' % self.exe),
                'general wallpaper': MISSING,
                'general style': MISSING,
            }))

        # The system's start of that entry, from the stored text itself.
        command_line = planted['one-shot'].data.rstrip(b'\0')
        run = self.run_command_line(command_line, phase='deferred apply')
        self.assertEqual(run.windows, [])
        self.assertEqual(run.exit_code, 0)
        # Had the run not seen "/temp" it would have planted the entry again.
        applied = self.settings()
        self.assertEqual(applied, dict(
            planted, style=Value.sz(bitmap_style), **{
                'one-shot': MISSING,
                'session wallpaper': Value.sz(self.folder + bitmap),
            }))

        # A ".jpe" picture alone: renamed to ".jpg", applied through the general key.
        jpe, width, height, jpeg_style = self.JPE
        os.remove(os.path.join(self.unix_folder, bitmap))
        self.place(jpe, width, height)
        jpe_bytes = open(os.path.join(self.unix_folder, jpe), 'rb').read()
        jpg = jpe[:-len('.jpe')] + '.jpg'
        run = self.run_quellar(self.exe, phase='jpe chosen')
        self.assertEqual(run.windows, [])
        self.assertEqual(sorted(os.listdir(self.unix_folder)), sorted(['Quellar.exe', jpg]))
        self.assertTrue(open(os.path.join(self.unix_folder, jpg), 'rb').read() == jpe_bytes)
        self.assertEqual(self.settings(), dict(
            applied, record=Value.sz(self.folder + jpe), flags=Value('dword', (1).to_bytes(4, 'little')),
            style=Value.sz(jpeg_style), **{
                'shell state': shell_state(0x63),
                'general wallpaper': Value.sz(self.folder + jpg),
                'general style': Value.sz(jpeg_style),
            }))
