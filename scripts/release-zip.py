"""Writes the release zip: Quellar.exe, the user guide as 使用说明.txt and
SHA256SUMS, byte for byte the same for the same inputs.

usage: release-zip.py ZIP EXE GUIDE   (dates from SOURCE_DATE_EPOCH)
"""
import hashlib
import os
import sys
import time
import zipfile
import zlib

GUIDE_NAME = "使用说明.txt"


class Cp936Name(zipfile.ZipInfo):
    """Stores the name in code page 936, as the Explorer of a Chinese Windows
    reads names without the UTF-8 flag, and adds Info-ZIP's Unicode path field
    (0x7075) for archivers elsewhere."""

    def __init__(self, name, date_time):
        super().__init__(name, date_time)
        if not name.isascii():
            native = name.encode("cp936")
            unicode_path = b"\x01" + zlib.crc32(native).to_bytes(4, "little") + name.encode("utf-8")
            self.extra = b"\x75\x70" + len(unicode_path).to_bytes(2, "little") + unicode_path

    def _encodeFilenameFlags(self):
        return self.filename.encode("cp936"), self.flag_bits


def entry(name, date_time):
    info = Cp936Name(name, date_time)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3  # Unix, with the same plain mode for every file
    info.external_attr = 0o100644 << 16
    return info


def main():
    zip_path, exe_path, guide_path = sys.argv[1:]
    epoch = max(int(os.environ["SOURCE_DATE_EPOCH"]), 315532800)  # zip dates start in 1980
    date_time = time.gmtime(epoch)[:6]

    with open(exe_path, "rb") as f:
        exe = f.read()
    with open(guide_path, encoding="utf-8") as f:
        text = f.read()
    # Notepad of every Windows shows UTF-8 with a byte-order mark and CRLF lines.
    guide = b"\xef\xbb\xbf" + text.replace("\n", "\r\n").encode("utf-8")
    files = [("Quellar.exe", exe), (GUIDE_NAME, guide)]
    sums = "".join(f"{hashlib.sha256(data).hexdigest()}  {name}\n" for name, data in files)
    files.append(("SHA256SUMS", sums.encode("utf-8")))

    tmp = zip_path + ".tmp"
    with zipfile.ZipFile(tmp, "w") as z:
        for name, data in files:
            z.writestr(entry(name, date_time), data, compresslevel=9)
    os.replace(tmp, zip_path)


if __name__ == "__main__":
    main()
