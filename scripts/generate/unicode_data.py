"""The character properties that the generated tables are made of, read from the Unicode
Character Database files of Debian's unicode-data package (/usr/share/unicode): each code point's
general category, script and script extensions, simple lower-case mapping and canonical
decomposition, and which are pictographs (emoji)."""

import os

UCD = os.environ.get("TGLOT_UCD_DIR", "/usr/share/unicode")


def _ranges(path):
    """(first, last, value) of each line of a UCD file of `range ; value` lines."""
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            points, value = [part.strip() for part in line.split(";")[:2]]
            first, _, last = points.partition("..")
            yield int(first, 16), int(last or first, 16), value


class Characters:
    """What the tables ask of every code point of U+0000 to U+10FFFF."""

    def __init__(self):
        self.category = {}
        self.lower = {}
        self.decomposition = {}
        self._read_unicode_data()
        self.script = {}
        for first, last, value in _ranges(os.path.join(UCD, "Scripts.txt")):
            for point in range(first, last + 1):
                self.script[point] = value
        long_names = self._script_names()
        self.script_extensions = {}
        for first, last, value in _ranges(os.path.join(UCD, "ScriptExtensions.txt")):
            for point in range(first, last + 1):
                self.script_extensions[point] = [long_names.get(v, v) for v in value.split()]
        self.pictographic = set()
        for first, last, value in _ranges(os.path.join(UCD, "emoji", "emoji-data.txt")):
            if value == "Extended_Pictographic":
                self.pictographic.update(range(first, last + 1))
        self.version = self._read_version()

    def _read_unicode_data(self):
        first_of_range = None
        with open(os.path.join(UCD, "UnicodeData.txt"), encoding="utf-8") as lines:
            for line in lines:
                fields = line.rstrip("\n").split(";")
                point = int(fields[0], 16)
                name, category = fields[1], fields[2]
                if name.endswith(", First>"):
                    first_of_range = point
                    continue
                points = range(first_of_range, point + 1) if name.endswith(", Last>") else [point]
                first_of_range = None
                for each in points:
                    self.category[each] = category
                if fields[5] and not fields[5].startswith("<"):
                    self.decomposition[point] = [int(part, 16) for part in fields[5].split()]
                if fields[13]:
                    self.lower[point] = int(fields[13], 16)

    @staticmethod
    def _script_names():
        """The long name of each script's short one (Latn: Latin), as Scripts.txt names them."""
        names = {}
        with open(os.path.join(UCD, "PropertyValueAliases.txt"), encoding="utf-8") as lines:
            for line in lines:
                fields = [field.strip() for field in line.split("#", 1)[0].split(";")]
                if len(fields) >= 3 and fields[0] == "sc":
                    names[fields[1]] = fields[2]
        return names

    def _read_version(self):
        with open(os.path.join(UCD, "ReadMe.txt"), encoding="utf-8", errors="replace") as readme:
            for line in readme:
                if "Version" in line and any(ch.isdigit() for ch in line):
                    return line.strip()
        return "unknown"

    def category_of(self, point):
        return self.category.get(point, "Cn")

    def script_of(self, point):
        return self.script.get(point, "Unknown")

    def is_letter(self, point):
        return self.category_of(point).startswith("L")

    def is_mark(self, point):
        return self.category_of(point).startswith("M")

    def lower_of(self, point):
        return self.lower.get(point, point)

    def nfd(self, point):
        """The full canonical decomposition of a code point (Hangul syllables are kept whole)."""
        parts = self.decomposition.get(point)
        if parts is None:
            return [point]
        out = []
        for part in parts:
            out.extend(self.nfd(part))
        return out
