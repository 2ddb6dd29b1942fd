"""How long a logon run takes beside a large tree of other files: the folders and entries one run
reads are bounded, as the pictures it lists are."""

import os
import sys

import pictures
import wine
from quellar import QuellarCase
from test_subfolders import ROUNDS, same_day_logon_seconds


WORK_ENTRIES = 200000
WORK_FOLDERS = 2000


class TreeWithoutPicturesTime(QuellarCase):
    """A measurement, not a test of speed: a same-day logon run with one picture beside the program and,
    below it, a tree of 200,000 entries without pictures (source code, a drive's root), against a run
    over that one picture alone, the minimum of three runs each, side by side."""

    def make_layout(self, name, with_tree):
        exe = self.make_folder(name)
        unix_folder = os.path.dirname(wine.unix_path(exe))
        pictures.write_jpeg(os.path.join(unix_folder, 'beside.jpg'), 64, 48)
        if with_tree:
            per_folder = WORK_ENTRIES // WORK_FOLDERS - 1  # its files, and itself in its parent
            for folder in range(WORK_FOLDERS):
                path = os.path.join(unix_folder, 'src', '%02d' % (folder % 50), '%04d' % folder)
                os.makedirs(path, exist_ok=True)
                for number in range(per_folder):
                    open(os.path.join(path, 'file%03d.c' % number), 'wb').close()
        return exe, exe[:-len('Quellar.exe')] + 'beside.jpg'

    def test_tree_of_other_files_against_one_folder(self):
        alone = self.make_layout('n-alone', False)
        tree = self.make_layout('n-work', True)
        times = {'alone': [], 'tree': []}
        for _ in range(ROUNDS):
            times['alone'].append(same_day_logon_seconds(self, *alone))
            times['tree'].append(same_day_logon_seconds(self, *tree))
        best_alone, best_tree = min(times['alone']), min(times['tree'])
        print('e2e: logon run beside a tree of %d entries without pictures %.2f s, one folder %.2f s, '
              'ratio %.2f (minimum of %d; goal under 2)' % (WORK_ENTRIES, best_tree, best_alone,
                                                           best_tree / best_alone, ROUNDS),
              file=sys.stderr, flush=True)
