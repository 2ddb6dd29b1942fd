"""Two programs started together at one logon on a new day: the later waits for the earlier,
so the picture is converted once and neither run sees the other's half-written file."""

import os
import threading

import pictures
import wine
from quellar import GENERAL, RUN, QuellarCase, as_windows_xp, converted_picture, quoted, run_quellar
from test_n_machine import djpeg_bmp, read
from wine import HKCU, HKLM, Value


class OneRunAtATime(QuellarCase):

    def test_two_copies_started_together_on_a_new_day(self):
        as_windows_xp()   # the full-size conversion, held whole against djpeg's
        exe = self.make_folder('two-at-once')
        unix_folder = os.path.dirname(wine.unix_path(exe))
        # Large enough that a conversion takes a while: the two would overlap without the wait.
        for name, colour in (('dawn.jpg', (200, 90, 30)), ('dusk.jpg', (30, 60, 160))):
            pictures.write_jpeg(os.path.join(unix_folder, name), 3000, 2000, colour)
        wine.reg_set(HKLM, RUN, 'Quellar', Value.sz(quoted(exe)))
        wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-01'))

        runs = [None, None]

        def start(index):
            runs[index] = run_quellar(exe)
        threads = [threading.Thread(target=start, args=(i,)) for i in range(2)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()

        for index, run in enumerate(runs):
            self.assertEqual((run.exit_code, run.windows), (0, []), 'run %d' % index)
        converted = converted_picture()
        self.assertFalse(os.path.exists(converted + '.tmp'))
        record = wine.reg_get(HKCU, GENERAL, 'LastWallpaper')
        chosen = wine.decode(record.data.rstrip(b'\0')).rsplit('\\', 1)[1]
        self.assertIn(chosen, ('dawn.jpg', 'dusk.jpg'))
        self.assertTrue(read(converted)[54:] == djpeg_bmp(os.path.join(unix_folder, chosen))[54:],
                        'Wallpaper1.bmp is not the recorded picture as djpeg -bmp gives it')
