"""The Wine prefix as the tests see it: paths, the qtest helper, the registry.

Texts cross into Windows as CP936 bytes (the prefix's ANSI code page) and
travel to and from qtest as hex, so no locale conversion can touch them.
"""

import os
import subprocess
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


def qtest(*args, timeout=30):
    """Runs the helper in the prefix and returns its output lines."""
    for attempt in range(2):
        done = subprocess.run(['wine', QTEST, *args], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              stdin=subprocess.DEVNULL, timeout=timeout)
        # On a loaded machine Wine now and then fails to start a process at all:
        # exit code 1, nothing printed, nothing done. That start alone is retried.
        if done.returncode == 1 and not done.stdout and attempt == 0:
            continue
        break
    if done.returncode != 0:
        raise QtestError('qtest %s failed (%d): %s; it printed: %r' % (
            ' '.join(args), done.returncode, done.stderr.decode(errors='replace').strip(),
            done.stdout.decode(errors='replace')))
    return [line.rstrip('\r') for line in done.stdout.decode('ascii').splitlines()]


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
    done = subprocess.run(['wine', QTEST, 'batch'], input=script.encode('ascii'), stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE, timeout=60)
    if done.returncode != 0:
        raise QtestError('qtest batch failed (%d): %s\n%s' % (
            done.returncode, done.stderr.decode(errors='replace').strip(), script))
    outputs, current = [], []
    for line in done.stdout.decode('ascii').splitlines():
        line = line.rstrip('\r')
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

    def apply(self):
        if self.commands:
            batch(self.commands)


def reg_set(root, path, name, value):
    Changes().set(root, path, name, value).apply()


def reg_delkey(root, path):
    Changes().delete_key(root, path).apply()


class HeldFile:
    """Keeps a file open without sharing in a helper process, for as long as the with-block runs."""

    def __init__(self, windows_path):
        self.windows_path = windows_path

    def __enter__(self):
        self.process = subprocess.Popen(['wine', QTEST, 'hold', _hex(self.windows_path)],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        # Only once the helper says so is the file really held.
        said = self.process.stdout.readline().decode('ascii').strip()
        if said != 'held':
            self.process.kill()
            raise QtestError('qtest hold failed: %s' % self.process.communicate()[1].decode(errors='replace'))
        return self

    def __exit__(self, *exc):
        self.process.stdin.close()   # the helper closes the file when its input ends
        self.process.wait(timeout=30)
        return False


def file_exists(windows_path):
    """True for an existing file, by its long or its short name."""
    line, = qtest('exists', _hex(windows_path))
    return line == 'yes'


def system_wallpaper():
    line, = qtest('wallpaper')
    return decode(bytes.fromhex(line))


# ---- windows on screen ------------------------------------------------------

@dataclass(frozen=True)
class MessageBox:
    text: str
    icon: str = 'none'   # 'none', 'error', 'warning', 'information', 'question', 'unknown'
    # The text as GetWindowTextW reads it, readable whatever the ANSI code page.
    wide_text: str = field(default=None, compare=False)


@dataclass(frozen=True)
class MainWindow:
    size: tuple          # outer (width, height)
    items: tuple = ()    # the file list's entries, in shown order


def _parse_event(kind, lines):
    fields = {}
    items = []
    for line in lines:
        key, _, rest = line.partition(' ')
        if key == 'item':
            items.append(decode(bytes.fromhex(rest)))
        else:
            fields[key] = rest
    if kind == 'msgbox':
        return MessageBox(decode(bytes.fromhex(fields['text'])), fields['icon'],
                          bytes.fromhex(fields['wtext']).decode('utf-16-le'))
    width, height = (int(n) for n in fields['size'].split('x'))
    return MainWindow((width, height), tuple(items))


def next_window(timeout_ms):
    """Reads and dismisses the program's next message box or main window, or returns None."""
    lines = qtest('next', str(int(timeout_ms)), timeout=timeout_ms / 1000 + 30)
    if lines[0] == 'none':
        return None
    return _parse_event(lines[0], lines[1:])
