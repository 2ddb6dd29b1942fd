"""Runs the end-to-end suite and ends with one summary line: LABEL: N passed, N failed[, N skipped],
LABEL being $QUELLAR_E2E_LABEL or "e2e"."""

import os
import sys
import time
import unittest


class CountingResult(unittest.TextTestResult):
    """Counts test methods (a table's rows fail their method) and shows each one's time."""

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.failed_ids = set()
        self.started = {}

    def startTest(self, test):
        self.started[test.id()] = time.monotonic()
        super().startTest(test)

    def stopTest(self, test):
        super().stopTest(test)
        self.stream.writeln('    (%.1f s)' % (time.monotonic() - self.started[test.id()]))

    def addFailure(self, test, err):
        self.failed_ids.add(test.id())
        super().addFailure(test, err)

    def addError(self, test, err):
        self.failed_ids.add(getattr(test, 'id', lambda: str(test))())
        super().addError(test, err)

    def addSubTest(self, test, subtest, err):
        if err is not None:
            self.failed_ids.add(test.id())
        super().addSubTest(test, subtest, err)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    sys.path.insert(0, here)
    pattern = sys.argv[1] if len(sys.argv) > 1 else 'test_*.py'
    suite = unittest.defaultTestLoader.discover(here, pattern=pattern, top_level_dir=here)
    runner = unittest.TextTestRunner(stream=sys.stderr, verbosity=2, resultclass=CountingResult)
    result = runner.run(suite)
    skipped = len(result.skipped)
    failed = len(result.failed_ids)
    passed = result.testsRun - failed - skipped
    line = '%s: %d passed, %d failed' % (os.environ.get('QUELLAR_E2E_LABEL', 'e2e'), passed, failed)
    if skipped:
        line += ', %d skipped' % skipped
    print(line, flush=True)
    return 0 if failed == 0 and result.testsRun > 0 else 1


if __name__ == '__main__':
    sys.exit(main())
