"""Tests of the release scripts on small fixture trees: what BUILDINFO.txt
names, the notices checked against the link, and what a failed or refused
release leaves behind. Run: python3 tests/release/test_release.py"""
import builtins
import errno
import hashlib
import importlib.machinery
import os
import pathlib
import platform
import subprocess
import sys
import tempfile
import types
import unittest
import zipfile
from unittest import mock

SCRIPTS = pathlib.Path(__file__).resolve().parents[2] / "scripts"
sys.path.insert(0, str(SCRIPTS))
import buildinfo  # noqa: E402
import libraries  # noqa: E402
from libraries import ReleaseError  # noqa: E402

# Its dash keeps release-zip.py from a plain import.
_loader = importlib.machinery.SourceFileLoader("release_zip", str(SCRIPTS / "release-zip.py"))
release_zip = types.ModuleType(_loader.name)
_loader.exec_module(release_zip)

LIBPNG_NOTICE = """/*
* PNG Reference Library License version 2
*
* Copyright (c) 1995-2019 The PNG Reference Library Authors.
*/
"""
SPNG_C = "int spng_version(void) { return 0; }\n\n/* derived from libpng */\n\n" + LIBPNG_NOTICE + "\nstatic void filter(void) {}\n"
VERSIONS = {"libjpeg-turbo": "1:2.1.5-2", "zlib": "1:1.2.13.dfsg-1", "libspng": "0.7.3-3", "libwebp": "1.2.4-0.2"}
TOOLCHAIN = [("g++-mingw-w64-x86-64-posix", "12.2.0-14+25.2"), ("zlib1g", "1:1.2.13.dfsg-1")]


def make_tree(root):
    """An exported tree as the release sees it after the build: every linked
    library's source package as setup leaves it, the guide, the licence, the
    exe and its link map, in which each listed archive appears."""
    tree = root / "src"
    for library in libraries.LINKED:
        folder = tree / ".deps/src" / library.package
        source = folder / f"{library.package}-1.0"
        source.mkdir(parents=True)
        for notice in library.notices:
            if isinstance(notice, libraries.Comment):
                (source / notice.source).parent.mkdir(parents=True, exist_ok=True)
                (source / notice.source).write_text(SPNG_C)
            else:
                (source / notice).write_text(f"{library.package} {notice}\n")
        archives = {f"{library.package}_1.0.orig.tar.gz": b"upstream " + library.package.encode(),
                    f"{library.package}_1.0-1.debian.tar.xz": b"debian " + library.package.encode()}
        for name, data in archives.items():
            (folder / name).write_bytes(data)
        sums = [(hashlib.sha256(data).hexdigest(), len(data), name) for name, data in archives.items()]
        (folder / f"{library.package}_1.0-1.dsc").write_text(
            f"Format: 3.0 (quilt)\nSource: {library.package}\nVersion: {VERSIONS[library.package]}\n"
            "Checksums-Sha256:\n" + "".join(f" {s} {n} {a}\n" for s, n, a in sums))
        (folder / libraries.FETCHED).write_text("".join(f"{s}  {a}\n" for s, _, a in sums))
    guide = "licenses\\mingw-w64-runtime\\copyright\n" + "".join(
        f"licenses\\{library.package}\\{getattr(n, 'name', n)}\n" for library in libraries.LINKED for n in library.notices)
    (tree / "docs").mkdir()
    (tree / "docs/user-guide.txt").write_text(guide)
    (tree / "LICENSE").write_text("MIT\n")
    built = tree / "build/windows/app/win32"
    built.mkdir(parents=True)
    (built / "Quellar.exe").write_bytes(b"MZ fixture")
    write_map(built, [a for library in libraries.LINKED for a in library.archives])
    return tree, built


def write_map(built, deps_archives, others=()):
    """A link map in GNU ld's form, paths relative to the link's folder."""
    members = ["../../libquellar_core.a(Main.cpp.obj)",
               "/usr/lib/gcc/x86_64-w64-mingw32/12-posix/../../../../x86_64-w64-mingw32/lib/libmingwex.a(strtod.o)",
               *[f"../../../../.deps/win64/lib/{a}(member.c.obj)" for a in deps_archives], *others]
    text = "Archive member included to satisfy reference by file (symbol)\n\n" + "".join(
        f"{m}\n                              ../../libquellar_core.a(Main.cpp.obj) (symbol)\n" for m in members)
    text += "\nDiscarded input sections\n\n /work/elsewhere/libpng.a(png.o)\n"
    (built / "Quellar.map").write_text(text)


def run_release_zip(tree, built, out):
    return subprocess.run(
        [sys.executable, str(SCRIPTS / "release-zip.py"), str(out / "Quellar-2.1.6.0-win64.zip"),
         str(built / "Quellar.exe"), str(built / "Quellar.map"), str(tree), "2.1.6.0", "0" * 40],
        env={**os.environ, "SOURCE_DATE_EPOCH": "1700000000"}, capture_output=True, text=True)


class Fixture(unittest.TestCase):
    def setUp(self):
        temp = tempfile.TemporaryDirectory()
        self.addCleanup(temp.cleanup)
        self.root = pathlib.Path(temp.name)
        self.tree, self.built = make_tree(self.root)


class BuildInfoTest(Fixture):
    def test_two_hosts_write_the_same_text(self):
        libs = libraries.read_libraries(self.tree / ".deps/src")
        real_open = builtins.open

        def on_host(pretty_name, python):
            os_release = self.root / f"os-release-{python}"
            os_release.write_text(f'PRETTY_NAME="{pretty_name}"\n')

            def host_open(path, *args, **kwargs):
                return real_open(os_release if str(path) == "/etc/os-release" else path, *args, **kwargs)
            with mock.patch("builtins.open", host_open), \
                    mock.patch.object(platform, "python_version", return_value=python):
                return buildinfo.buildinfo_text("2.1.6.0", "0" * 40, TOOLCHAIN, libs)

        debian = on_host("Debian GNU/Linux 12 (bookworm)", "3.11.2")
        self.assertEqual(debian, on_host("Ubuntu 24.04.1 LTS", "3.12.3"))
        real = buildinfo.buildinfo_text("2.1.6.0", "0" * 40, TOOLCHAIN, libs)
        self.assertNotIn(platform.python_version(), real)
        self.assertNotIn(platform.freedesktop_os_release().get("PRETTY_NAME", "?"), real)

    def test_names_the_commit_toolchain_and_fetched_archives(self):
        libs = libraries.read_libraries(self.tree / ".deps/src")
        text = buildinfo.buildinfo_text("2.1.6.0", "ab" * 20, TOOLCHAIN, libs)
        self.assertIn(f"commit {'ab' * 20}", text)
        self.assertIn("  g++-mingw-w64-x86-64-posix  12.2.0-14+25.2\n", text)
        self.assertIn("  zlib1g                      1:1.2.13.dfsg-1\n", text)
        for library in libraries.LINKED:
            self.assertIn(f"  {library.package} {VERSIONS[library.package]}\n", text)
            upstream = hashlib.sha256(b"upstream " + library.package.encode()).hexdigest()
            self.assertIn(f"    SHA-256 {upstream}  {library.package}_1.0.orig.tar.gz\n", text)

    def test_archives_without_a_fetch_record_or_unlike_their_dsc_are_refused(self):
        folder = self.tree / ".deps/src/zlib"
        record = folder / libraries.FETCHED
        cases = {
            "no record": (lambda: record.unlink(), "run scripts/setup"),
            "archive not hashed": (lambda: record.write_text(record.read_text().splitlines()[0] + "\n"),
                                   "has no hash of zlib_1.0-1.debian.tar.xz"),
            "archive unlike its .dsc": (lambda: record.write_text(record.read_text().replace(
                record.read_text()[:64], "0" * 64)), "as fetched has SHA-256 " + "0" * 64),
        }
        original = record.read_text()
        for name, (damage, message) in cases.items():
            with self.subTest(name):
                record.write_text(original)
                damage()
                with self.assertRaisesRegex(ReleaseError, message):
                    libraries.read_libraries(self.tree / ".deps/src")


class LinkTest(Fixture):
    def check(self, deps_archives, others=()):
        write_map(self.built, deps_archives, others)
        libraries.check_link((self.built / "Quellar.map").read_text(), self.built, self.tree)

    def test_the_listed_libraries_with_the_toolchain_and_the_program_pass(self):
        self.check([a for library in libraries.LINKED for a in library.archives])

    def test_a_link_unlike_the_list_is_refused(self):
        listed = [a for library in libraries.LINKED for a in library.archives]
        cases = {
            "linked but not listed": (listed + ["libwebpdecoder.a"], (), "links libwebpdecoder.a, which no library"),
            "listed but not linked": ([a for a in listed if a != "libwebpdemux.a"], (),
                                      "lists libwebpdemux.a, which the exe does not link"),
            "linked from elsewhere": (listed, ["/usr/lib/x86_64-linux-gnu/libz.a(inflate.o)"],
                                      "links /usr/lib/x86_64-linux-gnu/libz.a, from neither"),
        }
        for name, (archives, others, message) in cases.items():
            with self.subTest(name):
                with self.assertRaisesRegex(ReleaseError, message):
                    self.check(archives, others)

    def test_libpng_notice_ships_beside_libspngs_as_its_comment_stands(self):
        spng = next(lib for lib in libraries.read_libraries(self.tree / ".deps/src") if lib.package == "libspng")
        self.assertEqual(dict(spng.notices()), {"LICENSE": b"libspng LICENSE\n",
                                                "libpng-LICENSE.txt": LIBPNG_NOTICE.encode()})
        (spng.tree / "spng/spng.c").write_text("/* no licence here */\n")
        with self.assertRaisesRegex(ReleaseError, "no longer holds 'PNG Reference Library License'"):
            spng.notices()


class OutputTest(Fixture):
    def test_a_release_writes_the_zip_and_its_checksum(self):
        out = self.root / "dist"
        result = run_release_zip(self.tree, self.built, out)
        self.assertEqual(result.returncode, 0, result.stderr)
        with zipfile.ZipFile(out / "Quellar-2.1.6.0-win64.zip") as z:
            names = z.namelist()
            buildinfo_text = z.read("BUILDINFO.txt").decode("utf-8-sig")
        self.assertIn("licenses/libspng/libpng-LICENSE.txt", names)
        self.assertIn("licenses/libwebp/PATENTS", names)
        self.assertNotIn("Python", buildinfo_text)
        self.assertEqual(sorted(os.listdir(out)), ["Quellar-2.1.6.0-win64.zip", "SHA256SUMS"])

    def test_a_refused_release_makes_no_output_folder(self):
        out = self.root / "dist"
        write_map(self.built, ["libjpeg.a", "libzlibstatic.a", "libspng_static.a", "libwebp.a", "libwebpdemux.a",
                               "libpng16.a"])
        result = run_release_zip(self.tree, self.built, out)
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("links libpng16.a, which no library in scripts/libraries.py lists", result.stderr)
        self.assertFalse(out.exists())

    def test_a_failed_zip_write_leaves_neither_a_temporary_nor_a_changed_zip(self):
        zip_path = self.root / "Quellar-2.1.6.0-win64.zip"
        zip_path.write_bytes(b"the earlier zip")
        writes = 0

        def disk_full(*args, **kwargs):
            nonlocal writes
            writes += 1
            if writes == 2:
                raise OSError(errno.ENOSPC, "No space left on device")
            return real_writestr(*args, **kwargs)

        real_writestr = zipfile.ZipFile.writestr
        with mock.patch.object(zipfile.ZipFile, "writestr", autospec=True, side_effect=disk_full):
            with self.assertRaises(OSError):
                release_zip.write_zip(zip_path, [("a", b"1"), ("b", b"2"), ("c", b"3")], (2024, 1, 1, 0, 0, 0))
        self.assertEqual(sorted(p.name for p in self.root.iterdir()), ["Quellar-2.1.6.0-win64.zip", "src"])
        self.assertEqual(zip_path.read_bytes(), b"the earlier zip")

    def test_checksums_beside_the_zip_keep_the_other_zips(self):
        out = self.root / "dist"
        out.mkdir()
        older = out / "Quellar-2.1.5.0-win64.zip"
        older.write_bytes(b"older release")
        older_line = f"{hashlib.sha256(b'older release').hexdigest()}  {older.name}\n"
        (out / "SHA256SUMS").write_text(older_line + f"{'1' * 64}  Quellar-2.0.0.0-win64.zip\n")  # zip gone since
        zip_path = out / "Quellar-2.1.6.0-win64.zip"
        for content in [b"first build", b"second build"]:
            zip_path.write_bytes(content)
            release_zip.update_sums(zip_path)
        self.assertEqual((out / "SHA256SUMS").read_text(),
                         older_line + f"{hashlib.sha256(b'second build').hexdigest()}  {zip_path.name}\n")


if __name__ == "__main__":
    result = unittest.main(exit=False, verbosity=2).result
    failed = len(result.failures) + len(result.errors)
    print(f"release tests: {result.testsRun - failed} passed, {failed} failed")
    sys.exit(1 if failed else 0)
