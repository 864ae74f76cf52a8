"""The word forms of a hunspell dictionary: its stems, and what its prefix and suffix rules make of
them, one level of each and one level of the continuation classes, as the model of real text
counts them (scripts/generate/gen_text_model.py). Compounding is not followed: it makes words out
of other words, whose letter pairs the model has already.

A form that the dictionary marks as forbidden, or as only a part of a compound, is not a word; a
stem whose flags say it needs an affix is a word only with one. Characters that the dictionary's
IGNORE line names are dropped from every form, and its OCONV table applied, as hunspell does when
it writes a word out.
"""

import re
import unicodedata
import zlib

# Forms taken from one stem at most: a few stems of the agglutinative languages take tens of
# thousands, which would weigh the counts towards their endings.
MOST_FORMS_PER_STEM = 400

# An OCONV table longer than this is a table of compositions.
MOST_OUTPUT_CONVERSIONS = 256

_ENCODINGS = {
    "UTF-8": "utf-8",
    "ISO8859-1": "iso8859-1",
    "ISO8859-2": "iso8859-2",
    "ISO8859-7": "iso8859-7",
    "ISO8859-13": "iso8859-13",
    "ISO8859-15": "iso8859-15",
    "MICROSOFT-CP1251": "cp1251",
    "KOI8-R": "koi8-r",
    "KOI8-U": "koi8-u",
    "TIS620-2533": "tis-620",
}


class Rule:
    """One line of an affix class: what is stripped, what is added, when it applies."""

    def __init__(self, strip, add, continuation, condition, prefix):
        self.strip = strip
        self.add = add
        self.continuation = continuation
        if prefix:
            self.condition = re.compile("^(?:" + condition + ")") if condition != "." else None
        else:
            self.condition = re.compile("(?:" + condition + ")$") if condition != "." else None

    def applies(self, word, prefix):
        if not (word.startswith(self.strip) if prefix else word.endswith(self.strip)):
            return False
        return self.condition is None or self.condition.search(word) is not None

    def apply(self, word, prefix):
        if prefix:
            return self.add + word[len(self.strip):]
        return word[: len(word) - len(self.strip)] + self.add if self.strip else word + self.add


class AffixClass:
    def __init__(self, prefix, cross):
        self.prefix = prefix
        self.cross = cross
        self.rules = []


class Dictionary:
    """A parsed .aff file and the stems of its .dic file."""

    def __init__(self, aff_path, dic_path):
        self.encoding = "utf-8"
        self.flag_type = "char"
        self.aliases = []
        self.classes = {}
        self.need_affix = set()
        self.not_words = set()
        self.ignore = ""
        self.oconv = []
        self._read_aff(aff_path)
        self.stems = list(self._read_dic(dic_path))

    # --- the .aff file ---------------------------------------------------------------------------
    def _read_aff(self, path):
        raw = open(path, "rb").read()
        for line in raw.split(b"\n"):
            if line.startswith(b"SET"):
                name = line.split()[1].decode("ascii").upper()
                self.encoding = _ENCODINGS.get(name, name.lower())
                break
        text = raw.decode(self.encoding, errors="replace").lstrip("\ufeff")
        lines = [line.rstrip("\r") for line in text.split("\n")]
        pending = {}
        for line in lines:
            fields = line.split()
            if not fields or fields[0].startswith("#"):
                continue
            key = fields[0]
            if key == "FLAG" and len(fields) > 1:
                self.flag_type = fields[1].lower()
            elif key == "AF" and len(fields) > 1 and not fields[1].isdigit():
                self.aliases.append(self.parse_flags(fields[1], aliases=False))
            elif key == "AF" and len(fields) > 1 and fields[1].isdigit() and self.aliases:
                self.aliases.append(self.parse_flags(fields[1], aliases=False))
            elif key in ("NEEDAFFIX", "PSEUDOROOT") and len(fields) > 1:
                self.need_affix |= self.parse_flags(fields[1], aliases=False)
            elif key in ("FORBIDDENWORD", "ONLYINCOMPOUND") and len(fields) > 1:
                self.not_words |= self.parse_flags(fields[1], aliases=False)
            elif key == "IGNORE" and len(fields) > 1:
                self.ignore = fields[1]
            elif key == "OCONV" and len(fields) == 3 and not fields[1].isdigit():
                self.oconv.append((fields[1].replace("_", ""), fields[2].replace("_", "")))
            elif key in ("PFX", "SFX") and len(fields) >= 4:
                self._read_affix_line(key == "PFX", fields, pending)

    def _read_affix_line(self, prefix, fields, pending):
        flag = fields[1]
        if flag not in pending and fields[2] in ("Y", "N") and fields[3].isdigit():
            pending[flag] = int(fields[3])
            self.classes.setdefault(flag, AffixClass(prefix, fields[2] == "Y"))
            return
        if len(fields) < 4 or flag not in self.classes:
            return
        strip = "" if fields[2] == "0" else fields[2]
        add, _, continuation = fields[3].partition("/")
        add = "" if add == "0" else add
        condition = fields[4] if len(fields) > 4 else "."
        try:
            rule = Rule(self._plain(strip), self._plain(add),
                        self.parse_flags(continuation) if continuation else set(),
                        condition, prefix)
        except re.error:
            return
        self.classes[flag].rules.append(rule)

    def _plain(self, text):
        return "".join(ch for ch in text if ch not in self.ignore) if self.ignore else text

    def parse_flags(self, text, aliases=True):
        """The flags of a flag field, as strings, through the AF aliases where the file has them."""
        if aliases and self.aliases and text.isdigit():
            index = int(text)
            return set(self.aliases[index - 1]) if 0 < index <= len(self.aliases) else set()
        if self.flag_type == "long":
            return {text[i:i + 2] for i in range(0, len(text) - 1, 2)}
        if self.flag_type == "num":
            return {part for part in text.split(",") if part}
        return set(text)

    # --- the .dic file ---------------------------------------------------------------------------
    def _read_dic(self, path):
        text = open(path, "rb").read().decode(self.encoding, errors="replace").lstrip("\ufeff")
        lines = text.split("\n")
        for line in lines[1:]:
            line = line.rstrip("\r")
            if not line or line[0] in "#\t/" or line.startswith("::"):
                continue
            entry = line.split("\t")[0].split(" ")[0] if "\t" in line or " " in line else line
            word, flags = _split_entry(entry)
            if word:
                yield word, self.parse_flags(flags) if flags else set()

    # --- forms -----------------------------------------------------------------------------------
    def forms(self, word, flags):
        """The word forms of one stem: itself unless it needs an affix, its suffixed and prefixed
        forms (both, where the classes allow it), then the forms of its suffixed forms'
        continuation classes, at most MOST_FORMS_PER_STEM in all."""
        made = []
        if not flags & (self.need_affix | self.not_words):
            made.append(word)
        suffixed = []
        for affix in self._classes_of(flags, prefix=False):
            for rule in affix.rules:
                if len(made) >= MOST_FORMS_PER_STEM:
                    return made
                if rule.applies(word, False):
                    form = rule.apply(word, False)
                    suffixed.append((form, affix.cross, rule.continuation))
                    if not rule.continuation & (self.not_words | self.need_affix):
                        made.append(form)
        for affix in self._classes_of(flags, prefix=True):
            for rule in affix.rules:
                if len(made) >= MOST_FORMS_PER_STEM:
                    return made[:MOST_FORMS_PER_STEM]
                if rule.applies(word, True):
                    made.append(rule.apply(word, True))
                    if affix.cross:
                        made.extend(rule.apply(form, True) for form, cross, _ in suffixed
                                    if cross and rule.applies(form, True))
        for form, _, continuation in suffixed:
            for affix in self._classes_of(continuation, prefix=False):
                for rule in affix.rules:
                    if len(made) >= MOST_FORMS_PER_STEM:
                        return made
                    if rule.applies(form, False):
                        made.append(rule.apply(form, False))
        return made[:MOST_FORMS_PER_STEM]

    def _classes_of(self, flags, prefix):
        return [self.classes[flag] for flag in sorted(flags)
                if flag in self.classes and self.classes[flag].prefix == prefix]

    def output(self, form):
        if self.ignore:
            form = "".join(ch for ch in form if ch not in self.ignore)
        if len(self.oconv) > MOST_OUTPUT_CONVERSIONS:
            # A table this long recomposes a script's letters (Korean's jamo into syllables),
            # which canonical composition does at once.
            return unicodedata.normalize("NFC", form)
        for source, target in self.oconv:
            form = form.replace(source, target)
        return form


def _split_entry(entry):
    """The word and the flag field of a .dic entry, a slash escaped by a backslash being part of
    the word."""
    at = 0
    while True:
        slash = entry.find("/", at)
        if slash < 0:
            return entry.replace("\\/", "/"), ""
        if slash > 0 and entry[slash - 1] == "\\":
            at = slash + 1
            continue
        return entry[:slash].replace("\\/", "/"), entry[slash + 1:]


def word_forms(aff_path, dic_path, most_forms):
    """The distinct word forms of the dictionary, about `most_forms` of them at most: the stems are
    taken in the order of a hash of each, so that a dictionary too large to take whole gives the
    forms of a fixed sample of its stems, the same in every run."""
    dictionary = Dictionary(aff_path, dic_path)
    seen = set()
    stems = sorted(dictionary.stems, key=lambda stem: (zlib.crc32(stem[0].encode("utf-8")), stem[0]))
    for word, flags in stems:
        for form in dictionary.forms(word, flags):
            seen.add(dictionary.output(form))
        if len(seen) >= most_forms:
            break
    seen.discard("")
    return sorted(seen)
