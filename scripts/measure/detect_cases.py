"""The detection cases: the bytes of clean texts in their languages' natural encodings, written
by the host (TGlot_Bytes) wherever the encoding writes the text exactly (TGlot_Check = 0).
Texts of ASCII alone are left out: every encoding reads them alike."""

from dataclasses import dataclass, asdict

import literals
from corpus import text_hash
from languages import BY_CODE

DETECT_KIND = {            # the clean kind -> the size class reported
    "short": "short", "typo-lower": "short", "typo-capitalized": "short", "typo-caps": "short",
    "line": "line", "multiline": "line",
    "paragraph": "document",
}
DETECT_CAPS = {"short": 60, "line": 40, "document": 20}   # per language and encoding, scale 1
TRIES_PER_CASE = 3


@dataclass
class DetectCase:
    id: str
    lang: str
    kind: str
    split: str
    encoding: str
    text: str
    hex: str


def _candidates(clean_texts, scale):
    """(clean text, encoding, size class) to try, more than the caps, in hash order."""
    by_language = {}
    for clean in clean_texts:
        if not clean.text.isascii():
            by_language.setdefault(clean.lang, []).append(clean)
    tried = []
    for code, texts in sorted(by_language.items()):
        for encoding in BY_CODE[code].native:
            for size, cap in DETECT_CAPS.items():
                pool = [c for c in texts if DETECT_KIND[c.kind] == size]
                pool.sort(key=lambda c: text_hash(c.text, "detect" + encoding))
                wanted = max(1, int(cap * scale))
                tried += [(c, encoding, size, wanted) for c in pool[:wanted * TRIES_PER_CASE]]
    return tried


def detect_cases(host, clean_texts, scale=1.0):
    """The cases, each the host's bytes of a text that its encoding writes exactly."""
    tried = _candidates(clean_texts, scale)
    calculations = []
    for clean, encoding, _, _ in tried:
        text, name = literals.literal(clean.text), literals.literal(encoding)
        calculations.append(literals.call("TGlot_Check", text, name))
        calculations.append(literals.call("TGlot_Bytes", text, name))
    results = host.evaluate(calculations)
    cases, taken = [], {}
    for at, (clean, encoding, size, wanted) in enumerate(tried):
        check, data = results[2 * at], results[2 * at + 1]
        key = (clean.lang, encoding, size)
        if check != "0" or not data or taken.get(key, 0) >= wanted:
            continue
        taken[key] = taken.get(key, 0) + 1
        cases.append(DetectCase(id=text_hash(data, encoding)[:16], lang=clean.lang, kind=size,
                                split=clean.split, encoding=encoding, text=clean.text,
                                hex=data.replace(" ", "")))
    return cases


def as_record(case):
    return asdict(case)
