"""The starts beside the logon's on Windows 7 and later: the user's own task (Wine keeps its
settings and principal in its file, and its XML reader shows every element under +taskschd), the
desktop menu's entry, "/daily", "/next" and the removal of both. Wine never fires a task."""

import os
import re

import wine
from quellar import (DESKTOP_MENU_ENTRY, GENERAL, MENU_COMMANDS, QuellarCase, converted_picture,
                     converted_picture_path, quoted, user_tasks)
from wine import HKCU, NO_KEY, MessageBox, Value

COMMAND_KEY = MENU_COMMANDS + r'\01Next\command'


def traced_run(exe):
    """One start of the program with Wine's Task Scheduler trace on; returns the trace's lines."""
    before = os.environ.get('WINEDEBUG')
    os.environ['WINEDEBUG'] = '+taskschd'
    try:
        program = wine.start([wine.QTEST, 'run', quoted(exe).encode('utf-16-le').hex(), '60000', '0'],
                             timeout=120)
    finally:
        os.environ['WINEDEBUG'] = before if before is not None else ''
    return program.errors().splitlines()


def element_outline(trace):
    """The elements of the definition Wine's XML reader met, one a line, indented by depth, with the
    text values it read (settings and principal: it drops the rest)."""
    outline, depth = [], 0
    for line in trace:
        opened = re.search(r':read_\w+ Element: L"(\w+)"', line)
        closed = re.search(r':read_\w+ /L"(\w+)"', line)
        value = re.search(r':read_text_value L"(.*)"$', line)
        if opened:
            outline.append(' ' * depth + opened.group(1))
            depth += 1
        elif closed:
            depth -= 1
        elif value and outline:
            outline[-1] += ' = ' + value.group(1)
    return outline


class DailyStarts(QuellarCase):

    def menu_entry(self):
        return wine.reg_get_many([(HKCU, DESKTOP_MENU_ENTRY, 'MUIVerb'), (HKCU, DESKTOP_MENU_ENTRY, 'Icon'),
                                  (HKCU, DESKTOP_MENU_ENTRY, 'Position'), (HKCU, DESKTOP_MENU_ENTRY, 'SubCommands'),
                                  (HKCU, COMMAND_KEY, '')])

    def test_install_registers_the_task_and_the_menu_entry(self):
        exe = self.make_folder('daily & Tom\'s', ['a.jpg', 'b.jpg'])
        trace = traced_run(exe)
        tasks = user_tasks()
        self.assertEqual(len(tasks), 1, tasks)
        self.assertRegex(os.path.basename(tasks[0]), r'^Quellar-S-1-5-21-[0-9-]+$')
        with open(tasks[0], 'rb') as task_file:
            stored = task_file.read()
        text = stored.decode('utf-16') if stored[:2] in (b'\xff\xfe', b'\xfe\xff') else stored.decode('utf-8')
        for setting in ('<DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>',
                        '<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries>',
                        '<StartWhenAvailable>true</StartWhenAvailable>',
                        '<ExecutionTimeLimit>PT5M</ExecutionTimeLimit>',
                        '<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>',
                        '<Enabled>true</Enabled>'):
            self.assertIn(setting, text)
        # Wine's reader names each element it meets, and the values it keeps.
        sid = os.path.basename(tasks[0])[len('Quellar-'):]
        self.assertEqual(element_outline(trace), [
            'Task', ' Triggers',
            '  SessionStateChangeTrigger', '   StateChange', '   UserId',
            '  CalendarTrigger', '   StartBoundary', '   ScheduleByDay', '    DaysInterval',
            ' Principals', '  Principal',
            '   UserId = ' + sid, '   LogonType = InteractiveToken', '   RunLevel = LeastPrivilege',
            ' Settings',
            '  MultipleInstancesPolicy = IgnoreNew', '  DisallowStartIfOnBatteries = false',
            '  StopIfGoingOnBatteries = false', '  StartWhenAvailable = true', '  Enabled = true',
            '  ExecutionTimeLimit = PT5M',
            ' Actions', '  Exec', '   Command', '   Arguments'])
        self.assertEqual(self.menu_entry(), {
            (HKCU, DESKTOP_MENU_ENTRY, 'MUIVerb'): Value.sz('每日壁纸'),
            (HKCU, DESKTOP_MENU_ENTRY, 'Icon'): Value.sz(quoted(exe) + ',0'),
            (HKCU, DESKTOP_MENU_ENTRY, 'Position'): Value.sz('Bottom'),
            (HKCU, DESKTOP_MENU_ENTRY, 'SubCommands'): Value.sz(''),
            (HKCU, COMMAND_KEY, ''): Value.sz(quoted(exe) + ' /next'),
        })

    def test_daily_next_and_the_removal(self):
        exe = self.make_folder('daily-runs', ['a.jpg', 'b.jpg', 'c.jpg'])
        run = self.run_quellar(exe, phase='install')
        self.assertEqual(run.windows, [MessageBox('安装成功!')])
        first = wine.reg_get(HKCU, GENERAL, 'LastWallpaper')
        self.assertEqual(wine.reg_get(HKCU, GENERAL, 'LastScreens'), Value.sz('1024x768+0+0'))

        # The same day's "/daily" leaves the picture and its conversion alone.
        with open(converted_picture(), 'rb') as converted:
            before = converted.read()
        os.utime(converted_picture(), (0, 0))
        run = self.run_quellar(exe, ['/daily'], phase='same-day daily')
        self.assertEqual((run.windows, run.exit_code), ([], 0))
        self.assertEqual(os.stat(converted_picture()).st_mtime, 0)
        self.assertEqual(wine.reg_get(HKCU, GENERAL, 'LastWallpaper'), first)

        # "/next" from the menu entry's own command shows another picture at once, quietly.
        command = wine.reg_get(HKCU, COMMAND_KEY, '').data.rstrip(b'\0')
        run = self.run_command_line(command, phase='next')
        self.assertEqual((run.windows, run.exit_code), ([], 0))
        chosen = wine.reg_get(HKCU, GENERAL, 'LastWallpaper')
        self.assertNotEqual(chosen, first)
        self.assertEqual(wine.system_wallpaper(), converted_picture_path())
        self.assertNotEqual(os.stat(converted_picture()).st_mtime, 0)

        # A new day's "/daily" chooses again.
        wine.reg_set(HKCU, GENERAL, 'LastDate', Value.sz('2001-01-01'))
        run = self.run_quellar(exe, ['/daily'], phase='new-day daily')
        self.assertEqual((run.windows, run.exit_code), ([], 0))
        self.assertNotEqual(wine.reg_get(HKCU, GENERAL, 'LastWallpaper'), chosen)
        self.assertDateOfRun(run, wine.reg_get(HKCU, GENERAL, 'LastDate'))

        # Without pictures both go, with the autostart entry.
        folder = os.path.dirname(wine.unix_path(exe))
        for name in ('a.jpg', 'b.jpg', 'c.jpg'):
            os.remove(os.path.join(folder, name))
        run = self.run_quellar(exe, phase='uninstall')
        self.assertEqual(run.windows, [MessageBox('卸载成功!')])
        self.assertEqual(user_tasks(), [])
        self.assertEqual(wine.reg_get(HKCU, DESKTOP_MENU_ENTRY, 'MUIVerb'), NO_KEY)
