"""Quellar's main job on a fresh folder of pictures, in the Wine session that
tests/e2e/run prepares: the first run installs and sets a wallpaper, a second
run on the same day keeps it. Prints what each run did, and saves the picture each run hands to the
desktop as a PNG beside the screenshot."""

import os
import shutil
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'tests', 'e2e'))

import pictures  # noqa: E402
import quellar  # noqa: E402
import wine  # noqa: E402
from test_orientation import with_orientation  # noqa: E402
from wine import HKCU, HKLM  # noqa: E402

FOLDER = 'C:\\Quellar demo\\我的图片'
SCREENSHOT = os.environ.get('QUELLAR_DEMO_SCREENSHOT', 'quellar-message.png')
PLACES = [
    ('autostart entry', HKLM, quellar.RUN, 'Quellar'),
    ('recorded picture', HKCU, quellar.GENERAL, 'LastWallpaper'),
    ('recorded day', HKCU, quellar.GENERAL, 'LastDate'),
    ('stored wallpaper setting', HKCU, quellar.DESKTOP, 'Wallpaper'),
    ('wallpaper style', HKCU, quellar.DESKTOP, 'WallpaperStyle'),
    ('tiling', HKCU, quellar.DESKTOP, 'TileWallpaper'),
]


def show_value(value):
    if value in (wine.MISSING, wine.NO_KEY):
        return '(not set)'
    return wine.decode(value.data.rstrip(b'\0')) or '(empty)'



def screenshot_when_box_shows(timeout=20):
    """Photographs the screen once a window titled Quellar is up and its pixels are drawn: on a busy
    machine the window exists a while before the box is painted, and the photo of an empty screen
    trims to nothing. True when the photo was made."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        tree = subprocess.run(['xwininfo', '-root', '-tree'], capture_output=True, text=True).stdout
        if '"Quellar"' in tree and photograph_drawn_screen():
            return True
        time.sleep(0.2)
    return False


def photograph_drawn_screen():
    """The screen, trimmed, into SCREENSHOT when something larger than a speck is drawn on it."""
    whole = SCREENSHOT + '.whole.png'
    try:
        if subprocess.run(['import', '-window', 'root', whole], capture_output=True).returncode != 0:
            return False
        trimmed = subprocess.run(['convert', whole, '-trim', '+repage', '-format', '%w %h', 'info:'],
                                 capture_output=True, text=True)
        size = trimmed.stdout.split()
        if trimmed.returncode != 0 or len(size) != 2 or int(size[0]) < 40 or int(size[1]) < 20:
            return False
        return subprocess.run(['convert', whole, '-trim', '+repage', SCREENSHOT], capture_output=True).returncode == 0
    finally:
        if os.path.exists(whole):
            os.remove(whole)


def save_desktop_picture(number):
    """The picture the run handed to the desktop, as a PNG beside the screenshot."""
    shown = wine.unix_path(wine.system_wallpaper())
    if not os.path.exists(shown):
        return
    saved = os.path.join(os.path.dirname(os.path.abspath(SCREENSHOT)), 'quellar-wallpaper-%d.png' % number)
    subprocess.run(['convert', shown, 'PNG24:' + saved], check=True)
    print('   %-25s %s' % ('desktop picture saved:', saved))


def run(title, photograph, number):
    print('== ' + title)
    exe = FOLDER + '\\Quellar.exe'
    # The helper leaves each window up a few seconds before it reads and dismisses it.
    photographed = []
    photo = threading.Thread(target=lambda: photographed.append(screenshot_when_box_shows()))
    if photograph:
        photo.start()
    done = quellar.run_quellar(exe, show_seconds=3 if photograph else 0)
    if photograph:
        photo.join()
    if any(photographed):
        print('   screenshot of the message box: ' + os.path.abspath(SCREENSHOT))
    elif photograph:
        print('   no screenshot of the message box: it was not drawn on the screen in time')
    for window in done.windows:
        print('   message shown: "%s"' % window.text if isinstance(window, wine.MessageBox) else '   window shown')
    if not done.windows:
        print('   no message shown')
    for label, root, path, name in PLACES:
        print('   %-25s %s' % (label + ':', show_value(wine.reg_get(root, path, name))))
    print('   %-25s %s' % ('wallpaper of the session:', wine.system_wallpaper()))
    converted = quellar.converted_picture()
    if os.path.exists(converted):
        print('   %-25s %d bytes' % ('Wallpaper1.bmp:', os.path.getsize(converted)))
    save_desktop_picture(number)
    print('   exit code %s' % done.exit_code)


def main():
    quellar.reset_state()
    folder = wine.unix_path(FOLDER)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    shutil.copy(wine.QUELLAR, os.path.join(folder, 'Quellar.exe'))
    for name, size, colour in [('海边.jpg', (800, 600), (40, 120, 200)), ('sunrise.jpg', (1600, 600), (230, 140, 30)),
                               ('forest.bmp', (1024, 768), (30, 140, 60)), ('花园.png', (960, 1280), (200, 90, 120))]:
        pictures.write_picture(os.path.join(folder, name), *size, colour)
    # A portrait photo as a phone stores it: sideways, with the tag that turns it upright.
    pictures.write_jpeg(os.path.join(folder, 'portrait.jpg'), 1500, 1000, (120, 80, 40))
    with_orientation(os.path.join(folder, 'portrait.jpg'), 6)
    print('Picture folder %s: %s' % (FOLDER, ', '.join(sorted(os.listdir(folder)))))
    run('first run: installs itself and sets a wallpaper', photograph=True, number=1)
    run('second run on the same day: keeps the picture', photograph=False, number=2)
    for number in (3, 4, 5):
        wine.reg_set(HKCU, quellar.GENERAL, 'LastDate', wine.Value.sz('2001/1/1'))
        run('a run on a new day (the recorded day set back): another picture', photograph=False, number=number)
    return 0


if __name__ == '__main__':
    sys.exit(main())
