"""BUILDINFO.txt: what a release was built from, so that anyone can build the
same bytes again: the commit, the Debian packages of the toolchain and the
libraries' source packages."""
import platform
import subprocess
import zlib

from libraries import ReleaseError

# The Debian packages whose versions decide the bytes of Quellar.exe and of
# the libraries in it.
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
]


def installed_versions(packages):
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


def os_name():
    with open("/etc/os-release", encoding="utf-8") as f:
        fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    return fields.get("PRETTY_NAME", "").strip('"') or "an unnamed system"


def buildinfo_text(version, commit, libraries):
    def table(rows):
        width = max(len(name) for name, _ in rows)
        return "".join(f"  {name:<{width}}  {value}\n" for name, value in rows)

    text = (
        f"Quellar {version} for 64-bit Windows\n"
        f"\n"
        f"Built by scripts/release from commit {commit}\n"
        f"on {os_name()}.\n"
        f"\n"
        f"Toolchain (Debian packages):\n"
        f"{table(installed_versions(TOOLCHAIN))}"
        f"\n"
        f"Libraries, cross-built statically from their Debian source packages:\n"
    )
    for library in libraries:
        text += f"  {library.package} {library.version}\n"
        text += "".join(f"    SHA-256 {sha256}  {name}\n" for sha256, name in library.tarballs)
    text += (
        f"\n"
        f"The zip was written by Python {platform.python_version()} with zlib {zlib.ZLIB_RUNTIME_VERSION}.\n"
        f"\n"
        f"To build the same bytes: on that system with these package versions,\n"
        f"check out the commit and run scripts/release. It fetches each library's\n"
        f"source with apt-get source, which takes the newest version the machine's\n"
        f"package sources offer; where that is not the one above, point them at an\n"
        f"archive snapshot that has it. SHA256SUMS in the zip holds the SHA-256 of\n"
        f"Quellar.exe to compare.\n"
    )
    return text
