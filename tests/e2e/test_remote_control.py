"""The desktop menu as a small remote control on Windows 10 as Wine plays it: the one entry "每日壁纸"
and its submenu's keys, "上一张壁纸" giving back the earlier Wallpaper1.bmp, the pause over a new day,
a new picture every hour with the task's repetition, and a "/daily" run that Windows' Startup
settings turned off. Wine draws no menu: the keys are checked, and each command run as its key
says."""

import os

import pictures
import wine
from quellar import (DESKTOP_MENU_ENTRY, GENERAL, MENU_COMMANDS, OLD_MENU_ENTRIES, STARTUP_APPROVED, QuellarCase,
                     as_windows_10, converted_picture, quoted, user_tasks)
from test_daily_starts import element_outline
from wine import HKCU, HKLM, MISSING, NO_KEY, Value

COMMANDS = [('01Next', '下一张壁纸', '/next'), ('02Previous', '上一张壁纸', '/previous'),
            ('03Never', '不再显示这张壁纸', '/never'), ('04Show', '打开壁纸所在的位置', '/show'),
            ('05Pause', '暂停更换壁纸', '/pause'), ('06Hourly', '每小时换一张', '/hourly'),
            ('07LockScreen', '锁屏也用每日壁纸', '/lockscreen')]


def traced_run(exe, argument):
    """One start with Wine's Task Scheduler trace on; the trace's lines."""
    before = os.environ.get('WINEDEBUG')
    os.environ['WINEDEBUG'] = '+taskschd'
    try:
        program = wine.start([wine.QTEST, 'run', (quoted(exe) + ' ' + argument).encode('utf-16-le').hex(), '60000', '0'],
                             timeout=120)
    finally:
        os.environ['WINEDEBUG'] = before if before is not None else ''
    return program.errors().splitlines()


def registered(trace):
    """The trace from the registered definition's reading on: the stored task is read first."""
    starts = [i for i, line in enumerate(trace) if ':read_xml Element: L"Task"' in line]
    return trace[starts[-1]:] if starts else []


def dword(n):
    return Value('dword', n.to_bytes(4, 'little'))


class RemoteControl(QuellarCase):

    def setUp(self):
        super().setUp()
        as_windows_10()

    def wallpaper_bytes(self):
        with open(converted_picture(), 'rb') as file:
            return file.read()

    def shown(self):
        return wine.reg_get(HKCU, GENERAL, 'LastWallpaper')

    def menu_command(self, key):
        return wine.reg_get(HKCU, MENU_COMMANDS + '\\' + key + r'\command', '').data.rstrip(b'\0')

    def test_one_entry_holds_the_commands_and_replaces_the_four_of_before(self):
        exe = self.make_folder('menu', ['a.jpg', 'b.jpg'])
        # What the version before left: four entries on the menu itself.
        changes = wine.Changes()
        for key in [DESKTOP_MENU_ENTRY] + OLD_MENU_ENTRIES:
            changes.set(HKCU, key, 'MUIVerb', Value.sz('old')).set(HKCU, key + r'\command', '', Value.sz(quoted(exe)))
        changes.apply()
        self.run_quellar(exe, phase='install')
        self.assertEqual(wine.reg_get_many([(HKCU, DESKTOP_MENU_ENTRY, name) for name in (
            'MUIVerb', 'Icon', 'Position', 'SubCommands')]), {
            (HKCU, DESKTOP_MENU_ENTRY, 'MUIVerb'): Value.sz('每日壁纸'),
            (HKCU, DESKTOP_MENU_ENTRY, 'Icon'): Value.sz(quoted(exe) + ',0'),
            (HKCU, DESKTOP_MENU_ENTRY, 'Position'): Value.sz('Bottom'),
            (HKCU, DESKTOP_MENU_ENTRY, 'SubCommands'): Value.sz(''),
        })
        self.assertEqual(wine.reg_get(HKCU, DESKTOP_MENU_ENTRY + r'\command', ''), NO_KEY)
        for key in OLD_MENU_ENTRIES:
            self.assertEqual(wine.reg_get(HKCU, key, 'MUIVerb'), NO_KEY, key)
        for key, words, argument in COMMANDS:
            self.assertEqual(wine.reg_get_wide(HKCU, MENU_COMMANDS + '\\' + key, 'MUIVerb'), words, key)
            self.assertEqual(wine.decode(self.menu_command(key)), quoted(exe) + ' ' + argument, key)
            self.assertEqual(wine.reg_get(HKCU, MENU_COMMANDS + '\\' + key, 'CommandFlags'),
                             dword(0x20) if key == '05Pause' else MISSING, key)

    def test_previous_gives_back_the_earlier_picture_byte_for_byte(self):
        exe = self.make_folder('previous')
        folder = os.path.dirname(wine.unix_path(exe))
        for name, colour in (('a.jpg', (200, 40, 40)), ('b.jpg', (40, 200, 40)), ('c.jpg', (40, 40, 200))):
            pictures.write_picture(os.path.join(folder, name), colour=colour)
        self.run_quellar(exe, phase='install')
        first, first_bytes = self.shown(), self.wallpaper_bytes()
        run = self.run_command_line(self.menu_command('01Next'), phase='next')
        self.assertNotEqual(self.shown(), first)
        self.assertTrue(self.wallpaper_bytes() != first_bytes, 'the next picture made the same Wallpaper1.bmp')
        run = self.run_command_line(self.menu_command('02Previous'), phase='previous')
        self.assertEqual((run.windows, run.exit_code), ([], 0))
        self.assertEqual(self.shown(), first)
        self.assertTrue(self.wallpaper_bytes() == first_bytes, 'Wallpaper1.bmp is not the earlier one')
        # Nothing further back: nothing changes, without a word.
        os.utime(converted_picture(), (0, 0))
        run = self.run_command_line(self.menu_command('02Previous'), phase='no step back')
        self.assertEqual((run.windows, run.exit_code), ([], 0))
        self.assertEqual(self.shown(), first)
        self.assertEqual(os.stat(converted_picture()).st_mtime, 0)

    def test_paused_a_new_day_keeps_the_picture(self):
        exe = self.make_folder('pause', ['a.jpg', 'b.jpg', 'c.jpg'])
        self.run_quellar(exe, phase='install')
        shown = self.shown()
        run = self.run_command_line(self.menu_command('05Pause'), phase='pause')
        self.assertEqual((run.windows, run.exit_code), ([], 0))
        self.assertEqual(wine.reg_get(HKCU, GENERAL, 'Paused'), dword(1))
        self.assertEqual(wine.reg_get_wide(HKCU, MENU_COMMANDS + r'\05Pause', 'MUIVerb'), '继续更换壁纸')
        for day in range(2):
            wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-0%d' % (day + 1)))
            self.run_quellar(exe, ['/daily'], phase='paused, day %d' % day)
            self.assertEqual(self.shown(), shown, day)
            self.run_quellar(exe, phase='paused, logon %d' % day)
            self.assertEqual(self.shown(), shown, day)
        self.run_command_line(self.menu_command('05Pause'), phase='resume')
        self.assertEqual(wine.reg_get(HKCU, GENERAL, 'Paused'), MISSING)
        self.run_quellar(exe, ['/daily'], phase='resumed')
        self.assertNotEqual(self.shown(), shown)

    def test_every_hour_the_task_repeats_and_a_new_hour_brings_a_new_picture(self):
        exe = self.make_folder('hourly', ['a.jpg', 'b.jpg', 'c.jpg'])
        self.run_quellar(exe, phase='install')
        hour = wine.reg_get(HKCU, GENERAL, 'LastHour')
        self.assertRegex(wine.decode(hour.data.rstrip(b'\0')), r'^([01][0-9]|2[0-3])$')
        # Wine keeps no triggers in its task file; its XML reader's trace shows what it was handed.
        trace = traced_run(exe, '/hourly')
        self.assertEqual(wine.reg_get(HKCU, GENERAL, 'Hourly'), dword(1))
        self.assertEqual(wine.reg_get_wide(HKCU, MENU_COMMANDS + r'\06Hourly', 'MUIVerb'), '每天换一张')
        outline = element_outline(registered(trace))
        self.assertEqual(outline[outline.index('  CalendarTrigger'):outline.index(' Principals')], [
            '  CalendarTrigger', '   StartBoundary', '   Repetition', '    Interval', '    Duration',
            '   ScheduleByDay', '    DaysInterval'])
        self.assertEqual(len(user_tasks()), 1)

        # The same hour keeps the picture; another hour in the record brings a new one.
        shown = self.shown()
        self.run_quellar(exe, ['/daily'], phase='same hour')
        self.assertEqual(self.shown(), shown)
        other = '%02d' % ((int(wine.decode(hour.data.rstrip(b'\0'))) + 1) % 24)
        wine.reg_set(HKCU, GENERAL, 'LastHour', Value.sz(other))
        self.run_quellar(exe, ['/daily'], phase='another hour')
        self.assertNotEqual(self.shown(), shown)
        self.assertEqual(wine.reg_get(HKCU, GENERAL, 'LastHour'), hour)

        # Turned off, the task is the daily one again.
        outline = element_outline(registered(traced_run(exe, '/hourly')))
        self.assertNotIn('   Repetition', outline)
        self.assertIn('   ScheduleByDay', outline)

    def test_a_daily_run_turned_off_in_windows_startup_changes_nothing(self):
        exe = self.make_folder('startup-off', ['a.jpg', 'b.jpg', 'c.jpg'])
        self.run_quellar(exe, phase='install')
        # As Task Manager's Startup tab writes it: 03 and the time.
        wine.reg_set(HKLM, STARTUP_APPROVED, 'Quellar', Value('binary', bytes.fromhex('030000001f9e3e2c6e6fdb01')))
        wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-01'))
        record = wine.reg_get_many([(HKCU, GENERAL, 'LastWallpaper'), (HKCU, GENERAL, 'LastDate')])
        os.utime(converted_picture(), (0, 0))
        run = self.run_quellar(exe, ['/daily'], phase='turned off')
        self.assertEqual((run.windows, run.exit_code), ([], 0))
        self.assertEqual(wine.reg_get_many(list(record)), record)
        self.assertEqual(os.stat(converted_picture()).st_mtime, 0)
        # The menu's commands still work, and turned on again the task does too.
        self.run_command_line(self.menu_command('01Next'), phase='next')
        self.assertNotEqual(self.shown(), record[(HKCU, GENERAL, 'LastWallpaper')])
        wine.reg_set(HKLM, STARTUP_APPROVED, 'Quellar', Value('binary', bytes.fromhex('020000000000000000000000')))
        shown = self.shown()
        wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-02'))
        self.run_quellar(exe, ['/daily'], phase='turned on')
        self.assertNotEqual(self.shown(), shown)
