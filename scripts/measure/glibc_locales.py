"""Names that glibc's locale sources hold in <Uxxxx> notation: months and days (full,
abbreviated and the forms used alone), the country and language names, yes and no."""

import re

LOCALE_FOLDER = "/usr/share/i18n/locales"
NAME_KEYWORDS = ("mon", "abmon", "alt_mon", "ab_alt_mon", "day", "abday",
                 "country_name", "lang_name", "yesstr", "nostr")
_UNICODE_POINT = re.compile(r"<U([0-9A-Fa-f]{4,6})>")
_QUOTED = re.compile(r'"([^"]*)"')


def decode_points(quoted):
    """The text of a "<U0434><U0430>" string; characters outside <> stand for themselves."""
    return _UNICODE_POINT.sub(lambda m: chr(int(m.group(1), 16)), quoted)


def _logical_lines(text):
    """The lines of a locale source with "/" continuations joined and comments dropped."""
    joined, pending = [], ""
    for raw in text.splitlines():
        if raw.lstrip().startswith("%"):
            continue
        if raw.rstrip().endswith("/"):
            pending += raw.rstrip()[:-1]
            continue
        joined.append(pending + raw)
        pending = ""
    if pending:
        joined.append(pending)
    return joined


def locale_names(name):
    """The names of locale source `name` (`ru_RU`), in file order, each once."""
    try:
        with open(f"{LOCALE_FOLDER}/{name}", encoding="utf-8", errors="strict") as f:
            text = f.read()
    except (OSError, UnicodeDecodeError):
        return []
    names = []
    for line in _logical_lines(text):
        keyword = line.split(None, 1)[0] if line.strip() else ""
        if keyword not in NAME_KEYWORDS:
            continue
        for quoted in _QUOTED.findall(line):
            value = decode_points(quoted).strip()
            if value and value not in names:
                names.append(value)
    return names
