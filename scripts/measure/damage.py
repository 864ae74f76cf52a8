"""The repair cases: damaged variants of the clean texts, each with the answers that count as
right. One layer of mis-reading, two and three layers, a clean part beside a mis-read one,
multi-line and tab-separated fields with some parts mis-read, lost bytes (U+FFFD or "?", a
field cut inside a sequence), undefined bytes read as the same-numbered character, and
x-mac-roman mis-reads for a Mac host. Every mis-read is made with the host's own tables."""

import itertools
from dataclasses import dataclass, asdict, field

from corpus import rng_for, text_hash, SPLITS, CR
from languages import BY_CODE

TAB = "\t"
LOSS_MARKERS = ("\ufffd", "?")
MAC_HOST = "x-mac-roman"
ALL_HOSTS = ("windows-1252", "x-mac-roman", "utf8")
MAX_LOST_CHARACTERS = 2
MIXED_SEPARATORS = (" ", ", ", " – ", ": ", " / ", " - ", "; ")
PART_KINDS = ("short", "line")
BEYOND_ASCII_SHARE = 0.8
LINES_LAYOUTS = ("cr", "tab", "grid")

CASE_CAPS = {                 # cases per language at scale 1 (one-layer: per encoding)
    "one-layer": 100,
    "two-layers": 100,
    "three-layers": 60,
    "mixed": 150,
    "lines-tabs": 150,
    "loss-undefined": 100,
    "loss-cut": 80,
    "undefined": 120,
    "mac-host": 150,
}
REPAIR_KINDS = tuple(CASE_CAPS)
LOSS_KINDS = ("loss-undefined", "loss-cut")


@dataclass
class RepairCase:
    id: str
    lang: str
    kind: str
    split: str
    source_kind: str
    encodings: list
    input: str
    answers: list                  # the right answers: the clean text, or for a loss the best
    hosts: list = field(default_factory=lambda: list(ALL_HOSTS))


def _has_beyond_ascii(text):
    return not text.isascii()


def _ordered(texts, salt):
    """Texts ordered by hash, the kinds taking turns, so that a capped list mixes kinds."""
    by_kind = {}
    for clean in sorted(texts, key=lambda c: text_hash(c.text, salt)):
        by_kind.setdefault(clean.kind, []).append(clean)
    lanes = [by_kind[k] for k in sorted(by_kind)]
    return [c for group in itertools.zip_longest(*lanes) for c in group if c is not None]


def _case(clean, kind, encodings, damaged, answers, split=None, source_kind=None, hosts=None):
    return RepairCase(
        id=text_hash(damaged, kind + ",".join(encodings))[:16], lang=clean.lang, kind=kind,
        split=split or clean.split, source_kind=source_kind or clean.kind,
        encodings=list(encodings), input=damaged, answers=list(dict.fromkeys(answers)),
        hosts=list(hosts or ALL_HOSTS))


def _one_layer(sets, texts, language, cap):
    cases = []
    for encoding in language.misreads:
        taken = 0
        for clean in _ordered(texts, "one-layer" + encoding):
            damaged = sets.misread(clean.text, encoding)
            if damaged is None or damaged == clean.text:
                continue
            cases.append(_case(clean, "one-layer", [encoding], damaged, [clean.text]))
            taken += 1
            if taken == cap:
                break
    return cases


def _layers(sets, texts, language, cap, depth):
    kind = "two-layers" if depth == 2 else "three-layers"
    cases = []
    for clean in _ordered(texts, kind):
        rng = rng_for(clean.text, kind)
        names = [rng.choice(language.misreads) for _ in range(depth)]
        damaged = sets.misread_layers(clean.text, names)
        if damaged is None:
            continue
        cases.append(_case(clean, kind, names, damaged, [clean.text]))
        if len(cases) == cap:
            break
    return cases


def _part_pools(texts):
    """Clean short fields and lines without line ends or tabs, by split: all of them, and
    those holding a character beyond ASCII (the ones a mis-read changes)."""
    pools = {split: ([], []) for split in SPLITS}
    for clean in sorted(texts, key=lambda c: text_hash(c.text, "parts")):
        if clean.kind in PART_KINDS and CR not in clean.text and TAB not in clean.text:
            every, beyond = pools[clean.split]
            every.append(clean)
            if _has_beyond_ascii(clean.text):
                beyond.append(clean)
    return pools


def _draw_parts(pools, rng, count):
    """`count` parts, most of them beyond ASCII where the language's text has such."""
    every, beyond = pools
    if not every:
        return []
    parts = []
    for _ in range(count):
        source = beyond if beyond and rng.random() < BEYOND_ASCII_SHARE else every
        parts.append(source[rng.randrange(len(source))])
    return parts


def _mixed(sets, texts, language, cap):
    pools = _part_pools(texts)
    cases = []
    for index in range(cap * 4):
        rng = rng_for(f"{language.code}{index}", "mixed")
        split = SPLITS[index % 2]
        parts = _draw_parts(pools[split], rng, 2)
        if len(parts) < 2:
            break
        clean, hurt = parts
        encoding = rng.choice(language.misreads)
        damaged = sets.misread(hurt.text, encoding)
        if damaged is None or damaged == hurt.text:
            continue
        separator = rng.choice(MIXED_SEPARATORS)
        pieces = [(clean.text, clean.text), (damaged, hurt.text)]
        if rng.random() < 0.5:
            pieces.reverse()
        text_in = pieces[0][0] + separator + pieces[1][0]
        answer = pieces[0][1] + separator + pieces[1][1]
        cases.append(_case(hurt, "mixed", [encoding], text_in, [answer], split=split,
                           source_kind="mixed"))
        if len(cases) == cap:
            break
    return cases


def _lines_layout(rng, parts):
    layout = rng.choice(LINES_LAYOUTS)
    if layout == "cr":
        return layout, lambda items: CR.join(items)
    if layout == "tab":
        return layout, lambda items: TAB.join(items)
    width = 2 if len(parts) % 2 == 0 else 3 if len(parts) % 3 == 0 else 2
    return layout, lambda items: CR.join(TAB.join(items[i:i + width])
                                         for i in range(0, len(items), width))


def _lines_tabs(sets, texts, language, cap):
    pools = _part_pools(texts)
    cases = []
    for index in range(cap * 4):
        rng = rng_for(f"{language.code}{index}", "lines-tabs")
        split = SPLITS[index % 2]
        parts = _draw_parts(pools[split], rng, rng.randint(3, 6))
        if len(parts) < 3:
            break
        encoding = rng.choice(language.misreads)
        hurt = [rng.random() < 0.5 for _ in parts]
        if not any(hurt):
            hurt[rng.randrange(len(parts))] = True
        damaged = [sets.misread(p.text, encoding) if h else p.text for p, h in zip(parts, hurt)]
        if any(d is None for d in damaged) or damaged == [p.text for p in parts]:
            continue
        layout, join = _lines_layout(rng, parts)
        cases.append(_case(parts[0], "lines-tabs", [encoding], join(damaged),
                           [join([p.text for p in parts])], split=split,
                           source_kind="lines-" + layout))
        if len(cases) == cap:
            break
    return cases


def _character_spans(text):
    """For each character, the range of its bytes in the text's UTF-8."""
    spans, at = [], 0
    for character in text:
        size = len(character.encode("utf-8"))
        spans.append((at, at + size))
        at += size
    return spans


def _loss_undefined(sets, texts, language, cap):
    cases = []
    for clean in _ordered(texts, "loss-undefined"):
        rng = rng_for(clean.text, "loss-undefined")
        for encoding in rng.sample(language.misreads, len(language.misreads)):
            data = clean.text.encode("utf-8")
            lost = set(sets.undefined_bytes(data, encoding))
            if not lost or any(sets.tables[encoding][b] == "\ufffd"
                               for at, b in enumerate(data) if at not in lost):
                continue
            spans = _character_spans(clean.text)
            hit = [i for i, (a, b) in enumerate(spans) if any(a <= p < b for p in lost)]
            if len(hit) > MAX_LOST_CHARACTERS:
                continue
            marker = rng.choice(LOSS_MARKERS)
            damaged = sets.read(data, encoding, undefined_as=marker)
            choices = []
            for i in hit:
                a, b = spans[i]
                remnant = sets.read(data[a:b], encoding, undefined_as=marker)
                choices.append(dict.fromkeys(["\ufffd", marker, remnant]))
            answers = []
            for picked in itertools.product(*choices):
                chars = list(clean.text)
                for i, replacement in zip(hit, picked):
                    chars[i] = replacement
                answers.append("".join(chars))
            cases.append(_case(clean, "loss-undefined", [encoding], damaged, answers))
            break
        if len(cases) == cap:
            break
    return cases


def _loss_cut(sets, texts, language, cap):
    cases = []
    for clean in _ordered(texts, "loss-cut"):
        spans = _character_spans(clean.text)
        wide = [i for i, (a, b) in enumerate(spans) if b - a >= 2]
        if len(wide) < 2:
            continue
        last = wide[-1]
        rng = rng_for(clean.text, "loss-cut")
        a, b = spans[last]
        cut = rng.randint(a + 1, b - 1)
        data = clean.text.encode("utf-8")[:cut]
        encoding = rng.choice(language.misreads)
        if not sets.keeps_every_byte(data, encoding):
            continue
        damaged = sets.read(data, encoding)
        kept = clean.text[:last]
        remnant = sets.read(data[a:cut], encoding)
        answers = [kept + "\ufffd", kept + remnant, kept]
        cases.append(_case(clean, "loss-cut", [encoding], damaged, answers))
        if len(cases) == cap:
            break
    return cases


def _undefined(sets, texts, language, cap):
    cases = []
    candidates = [e for e in language.misreads if sets.undefined[e]]
    for clean in _ordered(texts, "undefined"):
        rng = rng_for(clean.text, "undefined")
        for encoding in rng.sample(candidates, len(candidates)):
            data = clean.text.encode("utf-8")
            lost = set(sets.undefined_bytes(data, encoding))
            if not lost or any(sets.tables[encoding][b] == "\ufffd"
                               for at, b in enumerate(data) if at not in lost):
                continue
            damaged = sets.read(data, encoding, undefined_as=chr)
            cases.append(_case(clean, "undefined", [encoding], damaged, [clean.text]))
            break
        if len(cases) == cap:
            break
    return cases


def _mac_host(sets, texts, language, cap):
    cases = []
    for clean in _ordered(texts, "mac-host"):
        damaged = sets.misread(clean.text, MAC_HOST)
        if damaged is None or damaged == clean.text:
            continue
        cases.append(_case(clean, "mac-host", [MAC_HOST], damaged, [clean.text],
                           hosts=[MAC_HOST]))
        if len(cases) == cap:
            break
    return cases


def repair_cases(sets, clean_texts, scale=1.0):
    """Every repair case of the corpus, language by language."""
    by_language = {}
    for clean in clean_texts:
        by_language.setdefault(clean.lang, []).append(clean)
    caps = {kind: max(1, int(cap * scale)) for kind, cap in CASE_CAPS.items()}
    cases = []
    for code, texts in by_language.items():
        language = BY_CODE[code]
        cases += _mixed(sets, texts, language, caps["mixed"])
        cases += _lines_tabs(sets, texts, language, caps["lines-tabs"])
        texts = [c for c in texts if _has_beyond_ascii(c.text)]
        cases += _one_layer(sets, texts, language, caps["one-layer"])
        cases += _layers(sets, texts, language, caps["two-layers"], 2)
        cases += _layers(sets, texts, language, caps["three-layers"], 3)
        cases += _loss_undefined(sets, texts, language, caps["loss-undefined"])
        cases += _loss_cut(sets, texts, language, caps["loss-cut"])
        cases += _undefined(sets, texts, language, caps["undefined"])
        cases += _mac_host(sets, texts, language, caps["mac-host"])
    return cases


def as_record(case):
    return asdict(case)

