"""The third-party libraries linked into Quellar.exe: a fixed list, checked
against the linker's map of the exe, each with its Debian source package as
scripts/setup fetched it into .deps/src/<source package>/ and the notices its
licence asks a binary distribution to carry."""
import pathlib
import re
from dataclasses import dataclass


class ReleaseError(Exception):
    pass


@dataclass(frozen=True)
class Comment:
    """A notice that a library carries only as a comment in one of its sources:
    the comment holding `marker`, shipped as the file `name`."""
    name: str
    source: str
    marker: str


@dataclass(frozen=True)
class Linked:
    package: str     # the Debian source package, and its folder in .deps/src
    archives: tuple  # the static archives in .deps/win64/lib the exe takes members from
    notices: tuple   # files of its source tree, or Comments


# Every library the exe links, and nothing else: the link map must name each
# archive here, and no other archive of .deps/win64/lib.
LINKED = [
    Linked("libjpeg-turbo", ("libjpeg.a",), ("LICENSE.md", "README.ijg")),  # README.ijg: the IJG licence
    Linked("zlib", ("libzlibstatic.a",), ("README",)),  # its licence is the README's last part
    # The SIMD row filters in spng.c come from libpng and keep its licence.
    Linked("libspng", ("libspng_static.a",),
           ("LICENSE", Comment("libpng-LICENSE.txt", "spng/spng.c", "PNG Reference Library License"))),
    Linked("libwebp", ("libwebp.a", "libwebpdemux.a"), ("COPYING", "PATENTS")),
]

# The toolchain links its own runtime into every exe, and parts of it (the C
# runtime's number formatting from gdtoa, winpthreads) ask for their notices
# in binary copies too. Debian gathers them in the package's copyright file.
RUNTIME_NOTICES = {"mingw-w64-runtime": pathlib.Path("/usr/share/doc/mingw-w64-x86-64-dev/copyright")}
# Where the toolchain keeps that runtime, the C++ library and Windows' import libraries.
TOOLCHAIN_LIBRARIES = [pathlib.Path("/usr/lib/gcc/x86_64-w64-mingw32"), pathlib.Path("/usr/x86_64-w64-mingw32")]

# What setup recorded of each source package's files as they were fetched.
FETCHED = "fetched.sha256"


def linked_archives(map_text, link_folder):
    """The archives the link took members from, as resolved paths; relative
    paths in the map are the linker's, from the folder it ran in."""
    section = map_text.split("Discarded input sections", 1)[0]
    names = re.findall(r"^(\S.*?\.a)\(", section, re.MULTILINE)
    return {(link_folder / name).resolve() for name in names}


def check_link(map_text, link_folder, tree, linked=LINKED):
    """Fails unless the exe links exactly the archives of `linked` from the
    libraries setup built, besides the toolchain's and the program's own."""
    deps_lib = (tree / ".deps/win64/lib").resolve()
    own = (tree / "build").resolve()
    listed = {archive: library.package for library in linked for archive in library.archives}
    found = set()
    for archive in sorted(linked_archives(map_text, link_folder)):
        if archive.parent == deps_lib:
            if archive.name not in listed:
                raise ReleaseError(f"the exe links {archive.name}, which no library in scripts/libraries.py lists")
            found.add(archive.name)
        elif not any(archive.is_relative_to(place) for place in [own, *TOOLCHAIN_LIBRARIES]):
            raise ReleaseError(f"the exe links {archive}, from neither the libraries, the toolchain nor the build")
    unlinked = sorted(set(listed) - found)
    if unlinked:
        raise ReleaseError(f"scripts/libraries.py lists {', '.join(unlinked)}, which the exe does not link")


def comment_text(path, marker):
    """The C comment in `path` that holds `marker`, its lines as they are."""
    lines = path.read_text(encoding="utf-8").splitlines(keepends=True)
    at = next((i for i, line in enumerate(lines) if marker in line), None)
    if at is None:
        raise ReleaseError(f"{path} no longer holds '{marker}'")
    start = next((i for i in range(at, -1, -1) if lines[i].lstrip().startswith("/*")), None)
    end = next((i for i in range(at, len(lines)) if "*/" in lines[i]), None)
    if start is None or end is None:
        raise ReleaseError(f"'{marker}' in {path} is not inside a comment")
    return "".join(lines[start:end + 1]).encode("utf-8")


@dataclass
class Library:
    package: str
    version: str
    archives: list  # (SHA-256 as fetched, file name) of the source package's archives
    tree: pathlib.Path
    notice_files: tuple

    def notices(self):
        """(name, bytes) of each notice, checked to be there."""
        found = []
        for notice in self.notice_files:
            if isinstance(notice, Comment):
                found.append((notice.name, comment_text(self.tree / notice.source, notice.marker)))
                continue
            path = self.tree / notice
            if not path.is_file():
                raise ReleaseError(f"{self.tree} has no {notice}, the notice its licence asks for")
            found.append((notice, path.read_bytes()))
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


def read_library(folder, linked):
    """The source package setup fetched into `folder`: its version from the
    .dsc, and the hashes setup took of its archives when it fetched them."""
    dscs = sorted(folder.glob("*.dsc"))
    trees = sorted(p for p in folder.iterdir() if p.is_dir()) if folder.is_dir() else []
    if len(dscs) != 1 or len(trees) != 1:
        raise ReleaseError(f"{folder}: expected one .dsc and one unpacked source tree")
    fields = dsc_fields(dscs[0])
    if fields.get("Source") != [linked.package] or not fields.get("Version") or not fields.get("Checksums-Sha256"):
        raise ReleaseError(f"{dscs[0]}: not the source package {linked.package} with a version and checksums")
    record = folder / FETCHED
    if not record.is_file():
        raise ReleaseError(f"{folder} has no {FETCHED}: fetched before setup recorded its downloads; run scripts/setup")
    fetched = {}
    for line in record.read_text(encoding="utf-8").splitlines():
        sha256, name = line.split(maxsplit=1)
        fetched[name.lstrip("*")] = sha256
    archives = []
    for line in fields["Checksums-Sha256"]:
        expected, _size, name = line.split()
        if name not in fetched:
            raise ReleaseError(f"{record} has no hash of {name}")
        # The .dsc only confirms the download: what BUILDINFO names is the fetched hash.
        if fetched[name] != expected:
            raise ReleaseError(f"{name} as fetched has SHA-256 {fetched[name]}, not the {expected} of its .dsc")
        archives.append((fetched[name], name))
    return Library(linked.package, fields["Version"][0], archives, trees[0], linked.notices)


def read_libraries(deps_src, linked=LINKED):
    """Every linked library's source package, in the order of `linked`."""
    return [read_library(pathlib.Path(deps_src) / library.package, library) for library in linked]


def all_notices(libraries):
    """(part, [(name, bytes)]) for the runtime and each library, all checked to be there."""
    parts = []
    for part, path in RUNTIME_NOTICES.items():
        if not path.is_file():
            raise ReleaseError(f"no {path}, the notices of the runtime linked into the exe")
        parts.append((part, [(path.name, path.read_bytes())]))
    return parts + [(library.package, library.notices()) for library in libraries]
