"""The Wine prefix as the tests see it: paths, starting programs, the qtest helper, the registry,
the windows a program shows.

Texts cross into Windows as CP936 bytes (the prefix's ANSI code page) and
travel to and from qtest as hex, so no locale conversion can touch them; only
a command line to start goes as UTF-16, so that any folder's name can be started.
"""

import os
import subprocess
import tempfile
import time
from dataclasses import dataclass, field

CODEPAGE = 'gbk'

PREFIX = os.environ['WINEPREFIX']
QTEST = os.environ['QTEST_EXE']
QUELLAR = os.environ['QUELLAR_EXE']
DRIVE_C = os.path.join(PREFIX, 'drive_c')


def encode(text):
    return text.encode(CODEPAGE)


def decode(data):
    return data.decode(CODEPAGE)


def unix_path(windows_path):
    """C:\\a\\b → <prefix>/drive_c/a/b."""
    drive, _, rest = windows_path.partition(':')
    assert drive.upper() == 'C', windows_path
    return os.path.join(DRIVE_C, *[part for part in rest.split('\\') if part])


class QtestError(Exception):
    pass


class Program:
    """One Wine process. Its output goes to files, not pipes: the desktop process Wine
    starts for the first program that needs a desktop window inherits that program's
    standard error and keeps it open as long as the desktop lives, so reading a pipe
    to its end can wait for good."""

    def __init__(self, args, input, cwd):
        self.killed = False
        self._out, self._err = tempfile.TemporaryFile(), tempfile.TemporaryFile()
        self.process = subprocess.Popen(['wine', *args], cwd=cwd, stdout=self._out, stderr=self._err,
                                        stdin=subprocess.DEVNULL if input is None else subprocess.PIPE)
        if isinstance(input, bytes):
            try:
                self.process.stdin.write(input)
                self.process.stdin.close()
            except BrokenPipeError:
                pass   # it ended at once: a start Wine failed, or an error it reports

    @staticmethod
    def _read(file):
        file.seek(0)
        return file.read()

    def output(self):
        return self._read(self._out)

    def errors(self):
        return self._read(self._err).decode(errors='replace').strip()

    def lines(self):
        return [line.rstrip('\r') for line in self.output().decode('ascii', errors='replace').splitlines()]

    def failed_to_start(self):
        # On a loaded machine Wine now and then fails to start a process at all:
        # exit code 1, nothing printed, nothing done. (qtest's own failures say "qtest:".)
        return self.process.returncode == 1 and not self.output() and 'qtest:' not in self.errors()

    def wait(self, until, timeout):
        """Until the process ends or, given until, its output lines satisfy until; kills it once
        timeout seconds have passed."""
        deadline = time.monotonic() + timeout
        try:
            if until is None:
                self.process.wait(timeout=timeout)
            while until is not None and self.process.poll() is None and not until(self.lines()):
                if time.monotonic() >= deadline:
                    raise subprocess.TimeoutExpired(self.process.args, timeout)
                time.sleep(0.05)
        except subprocess.TimeoutExpired:
            self.kill()

    def finish(self, timeout=30):
        if self.process.stdin:
            self.process.stdin.close()
        self.process.wait(timeout=timeout)

    def kill(self):
        self.killed = True
        self.process.kill()
        self.process.wait()


KEEP_OPEN = object()   # input for a program that reads until it is closed (Program.finish)


def start(args, input=None, until=None, timeout=60, cwd=DRIVE_C):
    """Starts a program in the prefix (args as for wine) and waits until it ends, or until its output
    lines satisfy until. A start Wine failed is tried once more; every start in the suite comes here.
    Returns the Program, killed if timeout seconds passed first."""
    for attempt in range(2):
        program = Program(args, input, cwd)
        program.wait(until, timeout)
        if attempt == 0 and not program.killed and program.process.poll() is not None \
                and program.failed_to_start():
            continue
        return program


def qtest(*args, input=None, timeout=60):
    """Runs the helper in the prefix and returns its output lines."""
    program = start([QTEST, *args], input=input, timeout=timeout)
    if program.killed:
        raise QtestError('qtest %s did not end within %gs' % (' '.join(args), timeout))
    if program.process.returncode != 0:
        raise QtestError('qtest %s failed (%d): %s; it printed: %r' % (
            ' '.join(args), program.process.returncode, program.errors(), program.output()))
    return program.lines()


def _hex(text_or_bytes):
    data = encode(text_or_bytes) if isinstance(text_or_bytes, str) else text_or_bytes
    return data.hex() or '-'


# ---- registry -------------------------------------------------------------

HKCU, HKLM = 'HKCU', 'HKLM'

MISSING = 'missing'   # the key exists, the value does not
NO_KEY = 'nokey'      # the key itself does not exist


@dataclass(frozen=True)
class Value:
    type: str    # 'sz', 'expand', 'dword', 'binary', 'multi', 'none' or a number
    data: bytes

    @staticmethod
    def sz(text):
        """A REG_SZ as a correct writer stores it: CP936 bytes and one NUL."""
        return Value('sz', encode(text) + b'\0')


def batch(commands):
    """Runs many helper commands in one Wine process; returns each one's output lines."""
    script = ''.join(' '.join(command) + '\n' for command in commands)
    outputs, current = [], []
    for line in qtest('batch', input=script.encode('ascii')):
        if line == '.':
            outputs.append(current)
            current = []
        else:
            current.append(line)
    return outputs


def _parse_value(line):
    if line in (MISSING, NO_KEY):
        return line
    kind, _, data = line.partition(' ')
    return Value(kind, bytes.fromhex(data))


def reg_get_many(places):
    """{(root, path, name): Value | MISSING | NO_KEY} for every place, in one helper run."""
    outputs = batch([('reg-get', root, _hex(path), _hex(name)) for root, path, name in places])
    return {place: _parse_value(lines[0]) for place, lines in zip(places, outputs)}


def reg_get(root, path, name):
    """Value, MISSING or NO_KEY."""
    place = (root, path, name)
    return reg_get_many([place])[place]


class Changes:
    """Registry edits collected and applied in one helper run. Removing what is absent is no error."""

    def __init__(self):
        self.commands = []

    def set(self, root, path, name, value):
        self.commands.append(('reg-set', root, _hex(path), _hex(name), value.type, _hex(value.data)))
        return self

    def delete(self, root, path, name):
        self.commands.append(('reg-del', root, _hex(path), _hex(name)))
        return self

    def delete_key(self, root, path):
        """The key with everything below it."""
        self.commands.append(('reg-delkey', root, _hex(path)))
        return self

    def make_key(self, root, path):
        self.commands.append(('reg-mkkey', root, _hex(path)))
        return self

    def set_wide(self, root, path, name, text):
        """A REG_SZ holding text (any characters, code page or not) through the W function."""
        self.commands.append(('reg-set-wide', root, _hex(path), _hex(name), text.encode('utf-16-le').hex() or '-'))
        return self

    def deny_write(self, root, path):
        """Refuses everyone writing values or making subkeys in the key, as Windows refuses a standard
        user below HKEY_LOCAL_MACHINE: full access is denied, reading and deleting the key are not."""
        self.commands.append(('reg-deny-write', root, _hex(path)))
        return self

    def apply(self):
        if self.commands:
            batch(self.commands)


def reg_get_wide(root, path, name):
    """A string value's text read through the W function, whatever the code page; or MISSING / NO_KEY."""
    line, = qtest('reg-get-wide', root, _hex(path), _hex(name))
    return line if line in (MISSING, NO_KEY) else bytes.fromhex(line).decode('utf-16-le')


def reg_set(root, path, name, value):
    Changes().set(root, path, name, value).apply()


def reg_delkey(root, path):
    Changes().delete_key(root, path).apply()


class HeldFile:
    """Keeps a file open without sharing in a helper process, for as long as the with-block runs."""

    def __init__(self, windows_path):
        self.windows_path = windows_path

    def __enter__(self):
        # Only once the helper says so is the file really held.
        self.program = start([QTEST, 'hold', _hex(self.windows_path)], input=KEEP_OPEN,
                             until=lambda lines: 'held' in lines, timeout=30)
        if 'held' not in self.program.lines():
            if self.program.process.poll() is None:
                self.program.kill()
            raise QtestError('qtest hold failed: %s' % self.program.errors())
        return self

    def __exit__(self, *exc):
        self.program.finish()   # the helper closes the file when its input ends
        return False


def file_exists(windows_path):
    """True for an existing file, by its long or its short name."""
    line, = qtest('exists', _hex(windows_path))
    return line == 'yes'


def today():
    """The user's short date text, as the program formats it."""
    line, = qtest('today')
    return decode(bytes.fromhex(line))


def system_wallpaper():
    line, = qtest('wallpaper')
    return decode(bytes.fromhex(line))


# ---- windows on screen ------------------------------------------------------

@dataclass(frozen=True)
class MessageBox:
    text: str
    icon: str = 'none'   # 'none', 'error', 'warning', 'information', 'question', 'unknown'
    caption: str = 'Quellar'
    # The text as GetWindowTextW reads it, readable whatever the ANSI code page.
    wide_text: str = field(default=None, compare=False)


@dataclass(frozen=True)
class MainWindow:
    size: tuple          # outer (width, height)
    items: tuple = ()    # the file list's entries, in shown order
    caption: str = 'Quellar'


def run_and_watch(command_line, wait_ms, show_ms=0):
    """Starts a command line (text) as the system starts one, CreateProcess on the text
    itself, from a helper that reads and dismisses every window the program shows until it ends.
    Returns (exit code, windows in the order they appeared, (date at the start, date at the end)),
    the dates being the user's short date text; the exit code is None when the program did not end
    within wait_ms and was ended."""
    program = start([QTEST, 'run', command_line.encode('utf-16-le').hex(), str(wait_ms), str(show_ms)],
                    timeout=wait_ms / 1000 + 60)
    if program.process.returncode != 0 and not program.killed:
        raise QtestError('qtest run failed (%d): %s; it printed: %r' % (
            program.process.returncode, program.errors(), program.output()))
    exit_code, windows, dates = None, [], []
    for line in program.lines():
        key, _, rest = line.partition(' ')
        if key in ('msgbox', 'mainwin'):
            windows.append((key, {}, []))
        elif key == 'item':
            windows[-1][2].append(decode(bytes.fromhex(rest)))
        elif key == 'date':
            dates.append(decode(bytes.fromhex(rest)))
        elif key == 'exit':
            exit_code = int(rest)
        elif windows and key != 'running':
            windows[-1][1][key] = rest
    if program.killed and windows and not _complete(*windows[-1]):
        windows.pop()   # the helper hung while reading it
    return exit_code, [_window(*shown) for shown in windows], tuple(dates)


def _complete(kind, fields, items):
    return {'caption', 'text', 'icon'} <= fields.keys() if kind == 'msgbox' else 'items' in fields


def _window(kind, fields, items):
    caption = decode(bytes.fromhex(fields['caption']))
    if kind == 'msgbox':
        return MessageBox(decode(bytes.fromhex(fields['text'])), fields['icon'], caption,
                          bytes.fromhex(fields['wtext']).decode('utf-16-le'))
    width, height = (int(n) for n in fields['size'].split('x'))
    return MainWindow((width, height), tuple(items), caption)
