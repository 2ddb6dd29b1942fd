"""Writes the release zip, byte for byte the same for the same inputs:
Quellar.exe, the user guide as README.txt, the licence, the notices of the
runtime and of every library linked in (licenses/<part>/), BUILDINFO.txt,
and SHA256SUMS over all of them; then the zip's line in SHA256SUMS beside it.
Every check comes first: a refused release leaves the zip's folder as it was
(not even made), and a failed write leaves no partial file.

usage: release-zip.py ZIP EXE MAP TREE VERSION COMMIT   (dates from SOURCE_DATE_EPOCH)
  MAP is the linker's map of EXE; TREE the exported tree the exe was built
  in, with its .deps.
"""
import hashlib
import os
import pathlib
import sys
import time
import zipfile

from buildinfo import buildinfo_text, installed_versions
from libraries import ReleaseError, all_notices, check_link, read_libraries

# ASCII, so that Explorer shows the name alike on a Chinese and a Western
# Windows, which read zip names in different code pages.
GUIDE_NAME = "README.txt"


def notepad_text(text):
    """UTF-8 with a byte-order mark and CRLF lines, which Notepad of every Windows shows."""
    return b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8")


def entry(name, date_time):
    info = zipfile.ZipInfo(name, date_time)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3  # Unix, with the same plain mode for every file
    info.external_attr = 0o100644 << 16
    return info


def release_files(exe_path, map_path, tree, version, commit, toolchain):
    check_link(map_path.read_text(encoding="utf-8"), exe_path.parent, tree)
    guide = (tree / "docs/user-guide.txt").read_text(encoding="utf-8")
    libraries = read_libraries(tree / ".deps/src")
    notices = all_notices(libraries)
    for part, part_notices in notices:
        for name, _ in part_notices:
            if f"licenses\\{part}\\" not in guide or name not in guide:
                raise ReleaseError(f"the user guide does not name licenses\\{part}\\{name}, which the zip carries")
    files = [
        ("Quellar.exe", exe_path.read_bytes()),
        (GUIDE_NAME, notepad_text(guide)),
        ("LICENSE.txt", notepad_text((tree / "LICENSE").read_text(encoding="utf-8"))),
    ]
    # Each notice as its part ships it, unaltered.
    for part, part_notices in notices:
        files += [(f"licenses/{part}/{name}", data) for name, data in part_notices]
    files.append(("BUILDINFO.txt", notepad_text(buildinfo_text(version, commit, toolchain, libraries))))
    sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n" for name, data in files)
    files.append(("SHA256SUMS", sums.encode("ascii")))
    return files


def write_atomically(path, write):
    """Calls write(temporary path), then puts the file in place; on any failure
    the temporary file goes and `path` stays as it was."""
    tmp = path.with_name(path.name + ".tmp")
    try:
        write(tmp)
        os.replace(tmp, path)
    except BaseException:
        tmp.unlink(missing_ok=True)
        raise


def write_zip(zip_path, files, date_time):
    def write(tmp):
        with zipfile.ZipFile(tmp, "w") as z:
            for name, data in files:
                z.writestr(entry(name, date_time), data, compresslevel=9)
    write_atomically(zip_path, write)


def update_sums(zip_path):
    """SHA256SUMS beside the zip: its own line, and the lines of the other
    files still there, by name."""
    sums_path = zip_path.with_name("SHA256SUMS")
    lines = {}
    if sums_path.is_file():
        for line in sums_path.read_text(encoding="utf-8").splitlines():
            name = line.split(maxsplit=1)[-1].lstrip("*")
            if name != zip_path.name and "/" not in name and (zip_path.parent / name).is_file():
                lines[name] = line + "\n"
    lines[zip_path.name] = f"{hashlib.sha256(zip_path.read_bytes()).hexdigest()}  {zip_path.name}\n"
    write_atomically(sums_path, lambda tmp: tmp.write_text("".join(lines[n] for n in sorted(lines)), encoding="utf-8"))


def main():
    zip_path, exe_path, map_path, tree, version, commit = sys.argv[1:]
    zip_path = pathlib.Path(zip_path)
    epoch = max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800)  # zip dates start in 1980
    date_time = time.gmtime(epoch)[:6]
    try:
        files = release_files(pathlib.Path(exe_path), pathlib.Path(map_path), pathlib.Path(tree),
                              version, commit, installed_versions())
    except ReleaseError as error:
        sys.exit(f"release: {error}")
    zip_path.parent.mkdir(parents=True, exist_ok=True)
    write_zip(zip_path, files, date_time)
    update_sums(zip_path)


if __name__ == "__main__":
    main()
