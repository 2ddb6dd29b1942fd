"""The third-party libraries a build links in, as scripts/setup left them in
.deps/src/<source package>/: each one's Debian source package (from its .dsc)
and the notices its licence asks a binary distribution to carry."""
import pathlib
from dataclasses import dataclass

# The files of each library's own source tree that go into the release, by
# Debian source package. A library missing here stops the release: none may
# ship without its notices.
NOTICES = {
    "libjpeg-turbo": ["LICENSE.md", "README.ijg"],  # README.ijg holds the IJG licence
    "zlib": ["README"],  # its licence is the README's last part (and zlib.h's head)
    "libpng1.6": ["LICENSE"],
    "libspng": ["LICENSE"],
    "libwebp": ["COPYING", "PATENTS"],
}

# The toolchain links its own runtime into every exe, and parts of it (the C
# runtime's number formatting from gdtoa, winpthreads) ask for their notices
# in binary copies too. Debian gathers them in the package's copyright file.
RUNTIME_NOTICES = {"mingw-w64-runtime": pathlib.Path("/usr/share/doc/mingw-w64-x86-64-dev/copyright")}


class ReleaseError(Exception):
    pass


@dataclass
class Library:
    package: str
    version: str
    tarballs: list  # (SHA-256, file name) of the source package's files
    tree: pathlib.Path

    def notices(self):
        """(name, path) of each notice file, checked to be there."""
        found = []
        for name in NOTICES[self.package]:
            path = self.tree / name
            if not path.is_file():
                raise ReleaseError(f"{self.tree} has no {name}, the notice its licence asks for")
            found.append((name, path))
        return found


def dsc_fields(path):
    """The fields of a .dsc, continuation lines as a list."""
    fields, name = {}, None
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("-----BEGIN PGP SIGNATURE"):
            break
        if line.startswith((" ", "\t")) and name:
            fields[name].append(line.strip())
        elif ":" in line and not line.startswith("-----"):
            name, value = line.split(":", 1)
            fields[name] = [value.strip()] if value.strip() else []
    return fields


def read_library(folder):
    package = folder.name
    if package not in NOTICES:
        raise ReleaseError(
            f"{folder}: no notices known for '{package}'; add its licence files to NOTICES in scripts/libraries.py")
    dscs = sorted(folder.glob("*.dsc"))
    trees = sorted(p for p in folder.iterdir() if p.is_dir())
    if len(dscs) != 1 or len(trees) != 1:
        raise ReleaseError(f"{folder}: expected one .dsc and one unpacked source tree")
    fields = dsc_fields(dscs[0])
    if fields.get("Source") != [package] or not fields.get("Version") or not fields.get("Checksums-Sha256"):
        raise ReleaseError(f"{dscs[0]}: not the source package {package} with a version and checksums")
    tarballs = []
    for line in fields["Checksums-Sha256"]:
        sha256, _size, name = line.split()
        tarballs.append((sha256, name))
    return Library(package, fields["Version"][0], tarballs, trees[0])


def read_libraries(deps_src):
    """Every library whose source setup kept in deps_src, by package name."""
    folders = sorted(p for p in pathlib.Path(deps_src).iterdir() if p.is_dir()) if deps_src.is_dir() else []
    if not folders:
        raise ReleaseError(f"no library sources in {deps_src}")
    return [read_library(folder) for folder in folders]


def all_notices(libraries):
    """(part, [(name, path)]) for the runtime and each library, all checked to be there."""
    parts = []
    for part, path in RUNTIME_NOTICES.items():
        if not path.is_file():
            raise ReleaseError(f"no {path}, the notices of the runtime linked into the exe")
        parts.append((part, [(path.name, path)]))
    return parts + [(library.package, library.notices()) for library in libraries]
