"""The pinned Debian packages of packages.txt: their names and versions, whether the installed
ones are those, and which files each one installed. Every corpus is read from these files
alone, so that the text measured depends on the pins and not on what else a machine holds."""

import os
import subprocess

PINS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "packages.txt")


def read_pins(section=None):
    """The pins of packages.txt as {name: version}, of one section or of all."""
    pins, current = {}, None
    with open(PINS_FILE, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if not line or line.startswith("#"):
                continue
            if line.startswith("["):
                current = line.strip("[]")
                continue
            name, _, version = line.partition("=")
            if section is None or section == current:
                pins[name] = version
    return pins


def installed_version(name):
    """The version of package `name` that dpkg has installed, or None."""
    done = subprocess.run(["dpkg-query", "-W", "-f=${Status}\t${Version}", name],
                          capture_output=True, text=True)
    status, _, version = done.stdout.partition("\t")
    if done.returncode != 0 or not status.endswith(" installed"):
        return None
    return version


def pin_mismatches(section=None):
    """Lines naming each pinned package that is missing or installed at another version."""
    problems = []
    for name, version in read_pins(section).items():
        have = installed_version(name)
        if have != version:
            problems.append(f"{name}: pinned {version}, installed {have or 'none'}")
    return problems


def package_files(name):
    """The paths that package `name` installed (dpkg -L), files only."""
    done = subprocess.run(["dpkg", "-L", name], capture_output=True, text=True, check=True)
    return [p for p in done.stdout.splitlines() if os.path.isfile(p)]
