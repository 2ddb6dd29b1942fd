"""Installing without rights to the machine-wide autostart key: the user's own entry, and one
logon run per user when copies in two folders were installed in the two places."""

import os

import wine
from quellar import GENERAL, RUN, QuellarCase, converted_picture_path, quoted
from wine import HKCU, HKLM, MISSING, NO_KEY, MainWindow, MessageBox, Value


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


class RefusedMachineWideKey(QuellarCase):
    """HKEY_LOCAL_MACHINE's Run key with a security descriptor that refuses everyone writing to it:
    the real access-denied path a standard user meets, not a missing key."""

    def refuse_machine_wide_writes(self):
        wine.Changes().deny_write(HKLM, RUN).apply()
        # The key goes before the reset, which could not delete a value in it; the reset makes it anew.
        self.addCleanup(wine.reg_delkey, HKLM, RUN)

    def test_install_beside_an_old_machine_wide_entry_then_uninstall(self):
        exe = self.make_folder('standard-user', ['a.jpg'])
        # An older version's unquoted entry for this very copy, which a standard user may not change.
        old_entry = Value.sz(exe)
        wine.reg_set(HKLM, RUN, 'Quellar', old_entry)
        self.refuse_machine_wide_writes()

        run = self.run_quellar(exe, phase='install')

        # The machine-wide entry is in charge: a user's own entry beside it would start a second
        # program at logon, so the refused write is shown rather than worked around.
        self.assertEqual(run.windows, [
            MessageBox("Failed to set data for 'Quellar'", 'error'),
            MainWindow((206, 178), ('a.jpg',)),
        ])
        self.assertRegistry({
            (HKCU, RUN, 'Quellar'): MISSING,
            (HKLM, RUN, 'Quellar'): old_entry,
        })

        # Without pictures: nothing of the user's own to remove, and the refused delete is shown.
        os.remove(os.path.join(os.path.dirname(wine.unix_path(exe)), 'a.jpg'))
        run = self.run_quellar(exe, phase='uninstall')
        self.assertEqual(run.windows, [
            MessageBox("Failed to delete 'Quellar'", 'error'),
            MainWindow((206, 178), ()),
        ])
        self.assertRegistry({
            (HKCU, RUN, 'Quellar'): MISSING,
            (HKLM, RUN, 'Quellar'): old_entry,
        })

    def test_an_administrators_install_takes_over_at_the_users_next_logon_run(self):
        mine = self.make_folder('copy-mine', ['a.jpg'])
        everyones = self.make_folder('copy-everyone', ['b.jpg'])
        self.refuse_machine_wide_writes()
        run = self.run_quellar(mine, phase='standard user installs their own copy')
        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        # Later an administrator installs another copy for everyone; its run cleans only the
        # administrator's own per-user key.
        wine.Changes().delete_key(HKLM, RUN).make_key(HKLM, RUN).set(
            HKLM, RUN, 'Quellar', Value.sz(quoted(everyones))).deny_write(HKLM, RUN).apply()

        command_line = wine.reg_get(HKLM, RUN, 'Quellar').data.rstrip(b'\0')
        run = self.run_command_line(command_line, phase="the user's logon run of the machine-wide entry")

        self.assertEqual((run.exit_code, run.windows), (0, []))
        self.assertRegistry({(HKLM, RUN, 'Quellar'): Value.sz(quoted(everyones)), (HKCU, RUN, 'Quellar'): MISSING})

    def test_an_elevated_start_of_another_copy_removes_the_per_user_entry(self):
        first = self.make_folder('copy-a', ['a.jpg'])
        second = self.make_folder('copy-b', ['b.jpg'])
        self.refuse_machine_wide_writes()
        run = self.run_quellar(first, phase='standard user installs copy A')
        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        self.assertRegistry({(HKCU, RUN, 'Quellar'): Value.sz(quoted(first)), (HKLM, RUN, 'Quellar'): MISSING})

        # With administrator rights the machine-wide key takes writes.
        wine.Changes().delete_key(HKLM, RUN).make_key(HKLM, RUN).apply()
        run = self.run_quellar(second, phase='elevated start of copy B')

        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        self.assertEqual(run.exit_code, 0)
        # One entry, so one program at each logon.
        self.assertRegistry({(HKLM, RUN, 'Quellar'): Value.sz(quoted(second)), (HKCU, RUN, 'Quellar'): MISSING})
