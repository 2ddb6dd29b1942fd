"""BUILDINFO.txt: what makes the bytes of a release, so that anyone can build
the same bytes again: the commit, the Debian packages of the toolchain, and
each library's source package with the SHA-256 of its archives as they were
fetched. Nothing of the machine beyond that: two hosts that build the same
exe write the same text."""
import subprocess

from libraries import ReleaseError

# The Debian packages whose versions decide the bytes of Quellar.exe, of the
# libraries in it, and of the zip (zlib1g deflates it).
TOOLCHAIN = [
    "gcc-mingw-w64-x86-64-posix",
    "g++-mingw-w64-x86-64-posix",
    "gcc-mingw-w64-x86-64-posix-runtime",
    "gcc-mingw-w64-base",
    "binutils-mingw-w64-x86-64",
    "mingw-w64-x86-64-dev",
    "mingw-w64-common",
    "nasm",
    "cmake",
    "zlib1g",
]


def installed_versions(packages=TOOLCHAIN):
    """(package, version) of each, in order; all must be installed."""
    result = subprocess.run(
        ["dpkg-query", "-W", "-f=${Package} ${Version} ${db:Status-Abbrev}\n", *packages],
        capture_output=True, text=True)
    versions = {}
    for line in result.stdout.splitlines():
        package, version, status = line.split(" ", 2)
        if status.startswith("ii"):
            versions[package.split(":")[0]] = version
    missing = [p for p in packages if p not in versions]
    if missing:
        raise ReleaseError(f"toolchain packages not installed: {' '.join(missing)}")
    return [(p, versions[p]) for p in packages]


def buildinfo_text(version, commit, toolchain, libraries):
    """toolchain: (package, version) pairs; libraries: libraries.Library."""
    width = max(len(name) for name, _ in toolchain)
    text = (
        f"Quellar {version} for 64-bit Windows\n"
        f"\n"
        f"Built by scripts/release from commit {commit}.\n"
        f"\n"
        f"Toolchain (Debian packages):\n"
        + "".join(f"  {name:<{width}}  {value}\n" for name, value in toolchain)
        + f"\n"
        f"Libraries, cross-built statically from their Debian source packages\n"
        f"(SHA-256 of each archive as it was fetched):\n"
    )
    for library in libraries:
        text += f"  {library.package} {library.version}\n"
        text += "".join(f"    SHA-256 {sha256}  {name}\n" for sha256, name in library.archives)
    text += (
        f"\n"
        f"To build the same bytes: with these toolchain package versions, check\n"
        f"out the commit and run scripts/release. It fetches each library's\n"
        f"source with apt-get source, at the version of the machine's own\n"
        f"installed package where there is one, else the newest its package\n"
        f"sources offer; where that is not the one above, point them at an\n"
        f"archive snapshot that has it. SHA256SUMS in the zip holds the SHA-256 of\n"
        f"Quellar.exe to compare.\n"
    )
    return text
