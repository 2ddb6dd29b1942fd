"""Makes the run's Wine session ready before any test: boots the prefix, holds its desktop up,
checks the ANSI code page and, given its path, runs the Windows services' conformance suite.

usage: session.py CODEPAGE [CONFORMANCE_EXE]; prints why and exits 1 when something is wrong.
"""

import os
import subprocess
import sys
import time

import wine


def fail(message):
    print('e2e: ' + message, file=sys.stderr)
    sys.exit(1)


def main():
    started = time.monotonic()
    boot = wine.start(['wineboot', '-i'], timeout=600, cwd=os.path.dirname(wine.PREFIX))
    if boot.killed or boot.process.returncode != 0:
        fail('wineboot failed: ' + '\n'.join(boot.errors().splitlines()[-5:]))
    # The first boot goes on in the background for some seconds (services, a second
    # round of setup) and slows the first windows shown; let it finish, then keep
    # one server up for the suite's many short wine calls.
    subprocess.run(['wineserver', '-w'], check=True)
    subprocess.run(['wineserver', '-p'], check=True)
    # Stays until the session's end (wineserver -k).
    desktop = wine.start([wine.QTEST, 'desktop'], until=lambda lines: 'ready' in lines, timeout=300)
    if 'ready' not in desktop.lines():
        fail('the desktop did not come up: ' + desktop.errors())
    print('e2e: prefix ready in %.1f s' % (time.monotonic() - started), file=sys.stderr)

    acp, = wine.qtest('acp')
    if acp != sys.argv[1]:
        fail("Wine's ANSI code page is '%s', not %s (LC_ALL=%s); the texts under test depend on it, "
             'so the suite stops here' % (acp, sys.argv[1], os.environ.get('LC_ALL')))

    # The Windows services must behave as the in-memory ones the host tests use.
    if len(sys.argv) > 2:
        print('e2e: platform conformance of the Windows services', file=sys.stderr)
        conformance = wine.start([sys.argv[2], '--gtest_brief=1'], timeout=600)
        sys.stdout.write(conformance.output().decode(errors='replace').replace('\r', ''))
        sys.stdout.flush()
        if conformance.killed or conformance.process.returncode != 0:
            fail('the Windows services differ from the in-memory ones')
    return 0


if __name__ == '__main__':
    sys.exit(main())
