"""Installing without rights to the machine-wide autostart key: the user's own entry."""

import os

import wine
from quellar import GENERAL, RUN, QuellarCase, converted_picture_path, quoted
from wine import HKCU, HKLM, MISSING, NO_KEY, MessageBox, Value


class PerUserInstall(QuellarCase):
    """With HKEY_LOCAL_MACHINE's Run key gone, as for a start that may not write there."""

    def test_install_logon_run_and_uninstall(self):
        exe = self.make_folder('per-user', ['a.jpg', 'b.jpg'])
        wine.reg_delkey(HKLM, RUN)
        self.seed_old_state()

        run = self.run_quellar(exe, phase='install')
        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        self.assertEqual(run.exit_code, 0)
        self.assertRegistry({
            (HKCU, RUN, 'Quellar'): Value.sz(quoted(exe)),
            (HKLM, RUN, 'Quellar'): NO_KEY,
        })
        self.assertEqual(wine.system_wallpaper(), converted_picture_path())
        chosen = wine.reg_get_many([(HKCU, GENERAL, 'LastWallpaper'), (HKCU, GENERAL, 'LastDate')])
        self.assertDateOfRun(run, chosen[(HKCU, GENERAL, 'LastDate')])

        # The logon run, started from the entry's own text, keeps the day's picture quietly.
        chosen[(HKCU, GENERAL, 'LastDate')] = self.date_record_today()
        command_line = wine.reg_get(HKCU, RUN, 'Quellar').data.rstrip(b'\0')
        run = self.run_command_line(command_line, phase='logon run')
        self.assertEqual(run.windows, [])
        self.assertEqual(run.exit_code, 0)
        self.assertEqual(wine.reg_get_many(list(chosen)), chosen)

        # Without pictures the entry goes again.
        folder = os.path.dirname(wine.unix_path(exe))
        for name in ('a.jpg', 'b.jpg'):
            os.remove(os.path.join(folder, name))
        run = self.run_quellar(exe, phase='uninstall')
        self.assertEqual(run.windows, [MessageBox('卸载成功!')])
        self.assertRegistry({(HKCU, RUN, 'Quellar'): MISSING})
