"""Writes and checks the release archive, so that the same files give the same bytes.

  release_archive.py write ARCHIVE EPOCH NAME=PATH...   entries in the order given, each dated
                                                        EPOCH (seconds, UTC), mode 0644, deflated
  release_archive.py check ARCHIVE NAME...              fails unless the archive holds exactly
                                                        these entries, in this order, and each
                                                        reads back whole
"""
import sys
import time
import zipfile

FILE_MODE = 0o100644  # a regular file, rw-r--r--
UNIX = 3  # "made by" system of every entry, whatever machine writes the archive


def write(archive, epoch, pairs):
    date_time = time.gmtime(int(epoch))[:6]
    with zipfile.ZipFile(archive, "w") as out:
        for pair in pairs:
            name, _, path = pair.partition("=")
            if not name or not path:
                sys.exit(f"release_archive: '{pair}' is not NAME=PATH")
            entry = zipfile.ZipInfo(name, date_time)
            entry.create_system = UNIX
            entry.external_attr = FILE_MODE << 16
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                out.writestr(entry, source.read(), compresslevel=9)


def check(archive, expected):
    with zipfile.ZipFile(archive) as source:
        names = source.namelist()
        if names != expected:
            sys.exit(
                f"release_archive: {archive} holds {names}, not exactly {expected}"
            )
        broken = source.testzip()
        if broken is not None:
            sys.exit(f"release_archive: {archive}: entry {broken} does not read back")
    for name in names:
        print(f"  {name}")


def main(arguments):
    if len(arguments) >= 3 and arguments[0] == "write":
        write(arguments[1], arguments[2], arguments[3:])
    elif len(arguments) >= 2 and arguments[0] == "check":
        check(arguments[1], arguments[2:])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
