"""Each monitor its own picture, under Wine on two monitors: Xorg's dummy driver with two screens
joined by Xinerama, a portrait one left of the primary, in a Wine prefix of its own (Xvfb puts every
screen at the origin). Wine paints no spanned wallpaper, so the file and the registry are checked;
the pictures against ImageMagick's own fill."""

import glob
import os
import shutil
import subprocess
import tempfile
import time
import unittest

import pictures
from test_layout import FIT_TOLERANCE, imagemagick_rows, mean_difference
from test_orientation import bmp_rows

PRIMARY = (800, 600)
PORTRAIT = (600, 800)   # left of the primary: at (-600, 0)
BOX = (1400, 800)

XORG_CONF = '''
Section "Device"
  Identifier "Card0"
  Driver "dummy"
  VideoRam 32768
EndSection
Section "Device"
  Identifier "Card1"
  Driver "dummy"
  VideoRam 32768
EndSection
Section "Monitor"
  Identifier "Monitor0"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "800x600" 40.00 800 840 968 1056 600 601 605 628
EndSection
Section "Monitor"
  Identifier "Monitor1"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "600x800" 40.00 600 640 768 856 800 801 805 828
EndSection
Section "Screen"
  Identifier "Screen0"
  Device "Card0"
  Monitor "Monitor0"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "800x600"
  EndSubSection
EndSection
Section "Screen"
  Identifier "Screen1"
  Device "Card1"
  Monitor "Monitor1"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "600x800"
  EndSubSection
EndSection
Section "ServerLayout"
  Identifier "Layout0"
  Screen 0 "Screen0"
  Screen 1 "Screen1" LeftOf "Screen0"
  Option "Xinerama" "on"
EndSection
'''

GENERAL = r'HKCU\Software\Microsoft\Internet Explorer\Desktop\General'
DESKTOP = r'HKCU\Control Panel\Desktop'
RUN = r'HKLM\Software\Microsoft\Windows\CurrentVersion\Run'
FOLDER = r'C:\qt2'
ACTIVATABLE = r'HKLM\Software\Microsoft\WindowsRuntime\ActivatableClassId'


def free_display():
    for number in range(70, 200):
        if not os.path.exists('/tmp/.X%d-lock' % number) and not os.path.exists('/tmp/.X11-unix/X%d' % number):
            return number
    raise RuntimeError('no free X display number')


class TwoMonitors(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix='quellar-monitors.')
        display = free_display()
        config = os.path.join(cls.work, 'xorg.conf')
        with open(config, 'w') as file:
            file.write(XORG_CONF)
        cls.xorg = subprocess.Popen(['Xorg', ':%d' % display, '-config', config, '-logfile',
                                     os.path.join(cls.work, 'xorg.log'), '-noreset', '-nolisten', 'tcp',
                                     '-novtswitch', '-sharevts'],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists('/tmp/.X11-unix/X%d' % display):
                break
            time.sleep(0.1)
        cls.env = dict(os.environ, DISPLAY=':%d' % display, WINEPREFIX=os.path.join(cls.work, 'prefix'))
        subprocess.run(['wineboot', '-i'], env=cls.env, check=True, timeout=600,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(['wineserver', '-w'], env=cls.env, check=True)
        # Wine's XVidMode path fails on the dummy driver; without XRandR it reads Xinerama's screens.
        for name in ('UseXRandR', 'UseXVidMode'):
            cls.reg_set(r'HKCU\Software\Wine\X11 Driver', name, 'N')
        subprocess.run(['wineserver', '-k'], env=cls.env)
        subprocess.run(['wineserver', '-w'], env=cls.env)
        cls.folder = os.path.join(cls.work, 'prefix', 'drive_c', 'qt2')
        os.makedirs(cls.folder)
        shutil.copy(os.environ['QUELLAR_EXE'], os.path.join(cls.folder, 'Quellar.exe'))
        # Square photos are of both monitors' shapes: each fills its monitor.
        pictures.write_jpeg(os.path.join(cls.folder, 'a.jpg'), 1000, 1000, colour=(200, 60, 40))
        pictures.write_jpeg(os.path.join(cls.folder, 'b.jpg'), 1000, 1000, colour=(40, 90, 210))
        # Registered: a regular run, which shows no message.
        cls.reg_set(RUN, 'Quellar', '"%s\\Quellar.exe"' % FOLDER)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(['wineserver', '-k'], env=cls.env)
        cls.xorg.terminate()
        cls.xorg.wait()
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def reg_set(cls, key, name, data):
        subprocess.run(['wine', 'reg', 'add', key, '/v', name, '/d', data, '/f'], env=cls.env, check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def reg_get(self, key, name):
        """A REG_SZ value's text, None when missing."""
        query = subprocess.run(['wine', 'reg', 'query', key, '/v', name], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        for line in query.stdout.decode(errors='replace').splitlines():
            fields = line.strip().split('    ')
            if len(fields) == 3 and fields[0] == name:
                return fields[2]
        return None

    def run_new_day(self, windows):
        self.reg_set(r'HKCU\Software\Wine', 'Version', windows)
        self.reg_set(GENERAL, 'LastDate', '2001-01-01')
        run = subprocess.run(['wine', FOLDER + r'\Quellar.exe'], env=self.env, timeout=120,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.assertEqual(run.returncode, 0)
        converted, = glob.glob(os.path.join(self.work, 'prefix', 'drive_c', 'users', '*', 'AppData', 'Local',
                                            'Microsoft', 'Wallpaper1.bmp'))
        with open(converted, 'rb') as file:
            return file.read()

    def picture_of(self, value):
        path = self.reg_get(GENERAL, value)
        self.assertIn(path, (FOLDER + r'\a.jpg', FOLDER + r'\b.jpg'))
        return os.path.join(self.folder, path.rsplit('\\', 1)[1])

    def test_each_monitor_shows_its_own_picture_filled_over_the_box(self):
        written = self.run_new_day('win10')

        self.assertEqual(self.reg_get(GENERAL, 'LastScreens'), '800x600+0+0,600x800-600+0')
        self.assertEqual((self.reg_get(DESKTOP, 'WallpaperStyle'), self.reg_get(DESKTOP, 'TileWallpaper')),
                         ('22', '0'))
        primary, portrait = self.picture_of('LastWallpaper'), self.picture_of('LastWallpaper2')
        self.assertNotEqual(primary, portrait)
        self.assertEqual((int.from_bytes(written[18:22], 'little'), int.from_bytes(written[22:26], 'little'),
                          written[28]), (*BOX, 24))
        rows = bmp_rows(written)
        # 1000 x 1000 scaled by 0.8 to 800 x 800 and cut to each monitor from its middle.
        filled_primary = imagemagick_rows(primary, '-resize', '800x800!', '-crop', '800x600+0+100', '+repage')
        filled_portrait = imagemagick_rows(portrait, '-resize', '800x800!', '-crop', '600x800+100+0', '+repage')
        self.assertLess(mean_difference((row[600 * 3:], reference) for row, reference in zip(rows, filled_primary)),
                        FIT_TOLERANCE, "the primary monitor's picture differs from ImageMagick's fill")
        self.assertLess(mean_difference((row[:600 * 3], reference) for row, reference in zip(rows, filled_portrait)),
                        FIT_TOLERANCE, "the portrait monitor's picture differs from ImageMagick's fill")
        self.assertTrue(all(row[600 * 3:] == bytes(800 * 3) for row in rows[600:]), 'what no monitor shows is not black')

    def test_the_portrait_monitor_draws_portrait_pictures_each_new_day(self):
        # Landscape and portrait photos in place of the square ones.
        aside = os.path.join(self.work, 'aside')
        os.makedirs(aside)
        for name in ('a.jpg', 'b.jpg'):
            shutil.move(os.path.join(self.folder, name), aside)
            self.addCleanup(shutil.move, os.path.join(aside, name), self.folder)
        shaped = {'l1.jpg': (1200, 900, (200, 60, 40)), 'l2.jpg': (1200, 900, (60, 200, 40)),
                  'l3.jpg': (1200, 900, (200, 200, 40)), 'p1.jpg': (900, 1200, (40, 90, 210)),
                  'p2.jpg': (900, 1200, (140, 40, 210))}
        for name, (width, height, colour) in shaped.items():
            pictures.write_jpeg(os.path.join(self.folder, name), width, height, colour=colour)
            self.addCleanup(os.remove, os.path.join(self.folder, name))

        for day in range(4):
            written = self.run_new_day('win10')
            portrait = self.reg_get(GENERAL, 'LastWallpaper2')
            self.assertIn(portrait, (FOLDER + r'\p1.jpg', FOLDER + r'\p2.jpg'), 'day %d' % day)
            self.assertIn(self.reg_get(GENERAL, 'LastWallpaper').rsplit('\\', 1)[1], ('l1.jpg', 'l2.jpg', 'l3.jpg'))
            # 900 x 1200 is the portrait monitor's shape: filled, it is the picture scaled to 600 x 800.
            filled = imagemagick_rows(os.path.join(self.folder, portrait.rsplit('\\', 1)[1]), '-resize', '600x800!')
            self.assertLess(mean_difference((row[:600 * 3], reference)
                                            for row, reference in zip(bmp_rows(written), filled)),
                            FIT_TOLERANCE, "day %d: the portrait monitor's rectangle is not its portrait filling it" % day)

    def test_the_lock_screen_takes_the_primary_monitors_part(self):
        # The lock screen's stand-in (see test_lock_screen.py), registered in this prefix.
        record = os.path.join(self.work, 'prefix', 'drive_c', 'qt-lockscreen')
        os.makedirs(record, exist_ok=True)
        shutil.copy(os.environ['QUELLAR_LOCKSCREEN_DLL'], os.path.join(record, 'standin.dll'))
        for name in ('Windows.Storage.StorageFile', 'Windows.System.UserProfile.LockScreen'):
            self.reg_set(ACTIVATABLE + '\\' + name, 'DllPath', r'C:\qt-lockscreen\standin.dll')
        subprocess.run(['wine', 'reg', 'add', GENERAL, '/v', 'LockScreen', '/t', 'REG_DWORD', '/d', '1', '/f'],
                       env=self.env, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(subprocess.run, ['wine', 'reg', 'delete', GENERAL, '/v', 'LockScreen', '/f'], env=self.env,
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        written = self.run_new_day('win10')

        with open(os.path.join(record, 'taken-1.bmp'), 'rb') as file:
            taken = file.read()
        self.assertEqual((int.from_bytes(taken[18:22], 'little'), int.from_bytes(taken[22:26], 'little'), taken[28]),
                         (*PRIMARY, 24))
        # The primary at (0, 0) lies 600 pixels into the box, which starts at the portrait's (-600, 0).
        self.assertEqual(bmp_rows(taken), [row[600 * 3:] for row in bmp_rows(written)[:600]])
        filled_primary = imagemagick_rows(self.picture_of('LastWallpaper'), '-resize', '800x800!',
                                          '-crop', '800x600+0+100', '+repage')
        self.assertLess(mean_difference(zip(bmp_rows(taken), filled_primary)), FIT_TOLERANCE)

    def test_windows_7_makes_the_picture_for_the_primary_monitor_alone(self):
        written = self.run_new_day('win7')

        self.assertEqual((int.from_bytes(written[18:22], 'little'), int.from_bytes(written[22:26], 'little')), PRIMARY)
        self.assertEqual(self.reg_get(GENERAL, 'LastScreens'), '800x600+0+0')
        self.assertIsNone(self.reg_get(GENERAL, 'LastWallpaper2'))
        self.assertEqual(self.reg_get(DESKTOP, 'WallpaperStyle'), '10')


if __name__ == '__main__':
    unittest.main()
