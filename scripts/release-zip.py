"""Writes the release zip, byte for byte the same for the same inputs:
Quellar.exe, the user guide as README.txt, the licence, the notices of the
runtime and of every library linked in (licenses/<part>/), BUILDINFO.txt,
and SHA256SUMS over all of them.

usage: release-zip.py ZIP EXE TREE VERSION COMMIT   (dates from SOURCE_DATE_EPOCH)
  TREE is the exported tree the exe was built in, with its .deps/src.
"""
import hashlib
import os
import pathlib
import sys
import time
import zipfile

from buildinfo import buildinfo_text
from libraries import ReleaseError, all_notices, read_libraries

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


def release_files(exe_path, tree, version, commit):
    guide = (tree / "docs/user-guide.txt").read_text(encoding="utf-8")
    libraries = read_libraries(tree / ".deps/src")
    notices = all_notices(libraries)
    for part, _ in notices:
        if f"licenses\\{part}\\" not in guide:
            raise ReleaseError(f"the user guide does not name licenses\\{part}\\, which the zip carries")
    files = [
        ("Quellar.exe", exe_path.read_bytes()),
        (GUIDE_NAME, notepad_text(guide)),
        ("LICENSE.txt", notepad_text((tree / "LICENSE").read_text(encoding="utf-8"))),
    ]
    # Each notice as its part ships it, unaltered.
    for part, part_notices in notices:
        files += [(f"licenses/{part}/{name}", path.read_bytes()) for name, path in part_notices]
    files.append(("BUILDINFO.txt", notepad_text(buildinfo_text(version, commit, libraries))))
    sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n" for name, data in files)
    files.append(("SHA256SUMS", sums.encode("ascii")))
    return files


def main():
    zip_path, exe_path, tree, version, commit = sys.argv[1:]
    epoch = max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800)  # zip dates start in 1980
    date_time = time.gmtime(epoch)[:6]
    try:
        files = release_files(pathlib.Path(exe_path), pathlib.Path(tree), version, commit)
    except ReleaseError as error:
        sys.exit(f"release: {error}")

    tmp = zip_path + ".tmp"
    with zipfile.ZipFile(tmp, "w") as z:
        for name, data in files:
            z.writestr(entry(name, date_time), data, compresslevel=9)
    os.replace(tmp, zip_path)


if __name__ == "__main__":
    main()
