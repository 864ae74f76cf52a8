"""Paragraphs of prose from translated manual pages: the roff source of a page read as
paragraphs of running text, with the requests, option tags, examples and font changes taken
out and roff's character escapes turned into the characters they stand for."""

import gzip
import re

BREAK_REQUESTS = {"PP", "P", "LP", "SH", "SS", "TP", "IP", "HP", "sp", "br", "TH", "RS", "RE",
                  "TQ", "in", "ti", "bp", "ne", "SY", "YS", "OP", "UR", "UE", "MT", "ME"}
SKIP_BLOCK_START = {"nf", "EX", "TS", "EQ", "de", "ig"}
SKIP_BLOCK_END = {"fi", "EE", "TE", "EN", "..", "."}
FONT_REQUESTS = {"B", "I", "BI", "IB", "BR", "RB", "IR", "RI", "SM", "SB"}

NAMED_CHARACTERS = {
    "em": "—", "en": "–", "hy": "-", "aq": "'", "dq": '"', "lq": "“", "rq": "”", "oq": "‘",
    "cq": "’", "Fo": "«", "Fc": "»", "fo": "‹", "fc": "›", "bu": "•", "co": "©", "rg": "®",
    "tm": "™", "de": "°", "ps": "¶", "sc": "§", "mu": "×", "di": "÷", "+-": "±", "<=": "≤",
    ">=": "≥", "!=": "≠", "->": "→", "<-": "←", "ga": "`", "ha": "^", "ti": "~", "rs": "\\",
    "lh": "☜", "rh": "☞", "ct": "¢", "Po": "£", "Ye": "¥", "Eu": "€", "eu": "€", "ss": "ß",
    "Sd": "ð", "TP": "Þ", "Tp": "þ", "12": "½", "14": "¼", "34": "¾", "S1": "¹", "S2": "²",
    "S3": "³", "pc": "·", "r!": "¡", "r?": "¿", "Bq": "„", "bq": "‚", "fm": "′", "sd": "″",
}

_ESCAPE = re.compile(
    r"\\(?:"
    r"\((?P<two>..)"            # \(xx
    r"|\[(?P<long>[^\]]*)\]"    # \[name]
    r"|[fFs]\[[^\]]*\]"         # \f[B], \s[+1]
    r"|[fF]\(.."                # \f(CW
    r"|s[-+]?\d"                # \s-1
    r"|[fF]."                   # \fB
    r"|\*\(..|\*\[[^\]]*\]|\*." # strings: dropped
    r"|[nk]\(..|[nk]\[[^\]]*\]|[nk]."
    r"|[hvwolLDNxXzbSHRC]'[^']*'"
    r"|(?P<one>.)"
    r")")
_SINGLE = {"-": "-", "e": "\\", "\\": "\\", " ": " ", "~": "\u00a0", "0": " ", "'": "´",
           "`": "`", ".": ".", '"': ""}


def _escape_value(match):
    two, long, one = match.group("two"), match.group("long"), match.group("one")
    if two is not None:
        return NAMED_CHARACTERS.get(two, "\ufffc")
    if long is not None:
        if long.startswith("u") and re.fullmatch(r"u[0-9A-Fa-f]{4,6}", long):
            return chr(int(long[1:], 16))
        return NAMED_CHARACTERS.get(long, "\ufffc")
    if one is not None:
        return _SINGLE.get(one, "")
    return ""


def unescape(line):
    """A text line of roff with its escapes resolved; U+FFFC marks one that has no character."""
    if '\\"' in line:
        line = line.split('\\"', 1)[0]
    return _ESCAPE.sub(_escape_value, line)


def read_page(path):
    """The roff source of a (gzipped) manual page as text, or None if it is not UTF-8."""
    opener = gzip.open if path.endswith(".gz") else open
    try:
        with opener(path, "rb") as f:
            return f.read().decode("utf-8")
    except (OSError, UnicodeDecodeError, EOFError):
        return None


def page_paragraphs(source):
    """The paragraphs of running text of a page's roff source, each one line of words."""
    paragraphs, current, skipping, skip_next = [], [], False, False

    def close():
        if current:
            paragraphs.append(" ".join(" ".join(current).split()))
            current.clear()

    for raw in source.splitlines():
        if raw.startswith((".", "'")):
            request = raw[1:].split(None, 1)
            name = request[0] if request else "."
            if skipping:
                skipping = name not in SKIP_BLOCK_END
                continue
            if name in SKIP_BLOCK_START:
                close()
                skipping = True
            elif name in BREAK_REQUESTS:
                close()
                skip_next = name in {"TP", "TQ", "SH", "SS"}
            elif name in FONT_REQUESTS and len(request) > 1 and not skip_next:
                current.append(unescape(request[1].replace('"', "")))
            continue
        if skipping:
            continue
        if not raw.strip():
            close()
            continue
        if skip_next:
            skip_next = False
            continue
        current.append(unescape(raw))
    close()
    return paragraphs
