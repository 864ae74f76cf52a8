#!/usr/bin/env python3
"""Generates the model of real text (functions/text_model_data.cpp) that TGlot_Repair and
TGlot_Detect judge plausibility by, from Debian's hunspell word lists (model_inputs.py names each
package and version), the Unicode Character Database of Debian's unicode-data package, and the
first levels of GB 2312, JIS X 0208, Big5 and the Hangul of KS X 1001 from Python's codecs. Run by
scripts/generate/check.sh; never part of a build.

Usage: gen_text_model.py CACHE_FOLDER OUTPUT.cpp

What comes out:
- the character data: for every code point, the class that the model gives it (a letter, a
  combining mark, Han, Kana, Hangul, a blank, ASCII, punctuation, a symbol, a control, ...), its
  script, whether it is a capital, and for letters of a modeled script its slot: the number of its
  lower-case form among the letters of its script that some model's words hold;
- for every model (one language, or a few lists of one written language): its alphabet, the
  letters its words hold often enough to be its own, each slot's place in it, and the cost of each
  letter after each other letter and at a word's edges, from the word forms' letter pairs;
- for every model, the short words of its lists (up to four letters), as sorted hashes, and what a
  word of each length costs when it is one of them;
- for every script, the combining marks that its words put on letters;
- which Han characters are of the first levels of GB 2312, Big5 and JIS X 0208, and which Hangul
  syllables are KS X 1001's, with the cost of each of those syllables from the Korean list.
Costs are -log2 of a probability, in quarter bits, at most 255.
"""

import math
import os
import sys
import unicodedata

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import collect_statistics  # noqa: E402
import model_inputs  # noqa: E402
import unicode_data  # noqa: E402
from word_statistics import EDGE, SHORT_WORD_LETTERS  # noqa: E402

# A letter is of a model's alphabet when at least this share of its words' letters is it: rarer
# ones are the letters of the foreign names and loan words that every list holds a few of.
ALPHABET_SHARE = 2e-5
# The weight of the letter's own frequency in the estimate of a pair never seen: a pair's cost is
# that of (count of the pair + SMOOTHING * share of the letter) / (count of the first + SMOOTHING).
SMOOTHING = 8.0
# What a letter outside a model's alphabet costs at least, in bits, in that model.
LEAST_OTHER_LETTER_BITS = 16.0
QUARTER_BITS = 4
# The letters of every language are counted as if its list held this many, so that a language
# weighs the same whatever the size of its list, and SMOOTHING means the same for each.
SCALE = 1e7
MOST_COST = 255

# Scripts that the mixed-word rule takes as one: Japanese writes Han and Kana in one word.
SCRIPT_ALIASES = {"Hiragana": "Han", "Katakana": "Han", "Bopomofo": "Han"}
NO_SCRIPT = {"Common", "Inherited", "Unknown"}

# The classes of the model, as text_model_tables.h numbers them.
CLASSES = [
    "letter", "mark", "han", "kana", "halfwidth-kana", "hangul", "space", "ascii", "word-inner",
    "punctuation", "symbol", "technical", "emoji", "format", "replacement", "control", "stranger",
    "modifier", "digit",
]
CLASS = {name: number for number, name in enumerate(CLASSES)}

# Characters that may stand inside a word: apostrophes (the modifier letters among them that
# languages write as apostrophes), hyphens, the Catalan middle dot.
WORD_INNER = {0x2019, 0x02BC, 0x02BB, 0x2010, 0x2011, 0x00B7}
# The punctuation and blanks of typeset text: quotation marks, dashes, the ellipsis, guillemets,
# the bullet, the no-break and narrow spaces, the inverted marks of Spanish, the section sign.
PUNCTUATION = {
    0x00A0, 0x00A1, 0x00A7, 0x00AB, 0x00BB, 0x00BF, 0x2002, 0x2003, 0x2009, 0x200A, 0x202F,
    0x2013, 0x2014, 0x2015, 0x2018, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x2032,
    0x2033, 0x2039, 0x203A, 0x3001, 0x3002, 0x300C, 0x300D, 0x300E, 0x300F, 0x3010, 0x3011,
    0x30FB, 0x30FC, 0xFF01, 0xFF08, 0xFF09, 0xFF0C, 0xFF1A, 0xFF1B, 0xFF1F, 0x060C, 0x061B,
    0x061F, 0x05BE, 0x0964, 0x0965,
}
# The symbols that ordinary text holds: currencies, the legal signs, degree, units, the common
# superscripts and fractions, the arithmetic signs of the Latin-1 block.
SYMBOLS = {
    0x00A2, 0x00A3, 0x00A5, 0x20AC, 0x00A9, 0x00AE, 0x2122, 0x00B0, 0x00B1, 0x00B2, 0x00B3,
    0x00B9, 0x00BC, 0x00BD, 0x00BE, 0x00D7, 0x00F7, 0x00B5, 0x2030, 0x2116, 0x20BD, 0x20B4,
    0x20BA, 0x20B9, 0x20A9, 0x00AA, 0x00BA, 0x2020, 0x2021,
}
# The format characters of ordinary text: the soft hyphen, the zero-width space, joiners and
# non-joiners, the direction marks and embeddings, the word joiner, the byte order mark, and the
# variation selectors of emoji and CJK. Other format characters (Arabic number signs, tags,
# interlinear annotation) are what text never holds by accident.
FORMATS = set([0x00AD, 0x061C, 0x180E, 0x2060, 0xFEFF]) | set(range(0x200B, 0x2010)) | \
    set(range(0x202A, 0x202F)) | set(range(0x2066, 0x206A)) | set(range(0xFE00, 0xFE10)) | \
    set(range(0xE0100, 0xE01F0))
# The spacing modifier letters, which no word of a modeled language holds (but as an apostrophe,
# above): IPA's and the tone letters.
MODIFIER_BLOCKS = [(0x02B0, 0x02FF), (0xA700, 0xA71F), (0x1D2C, 0x1D6A)]


def script_name(characters, point):
    name = characters.script_of(point)
    return SCRIPT_ALIASES.get(name, name)


def class_of(characters, point, letter_scripts):
    """The model's class of a code point; letter_scripts are the scripts whose letters the models
    know (letters of other scripts are letters still, with no slot)."""
    category = characters.category_of(point)
    if point == 0xFFFD:
        return "replacement"
    if 0xD800 <= point <= 0xDFFF or category in ("Co", "Cn") or (point & 0xFFFE) == 0xFFFE or \
            0xFDD0 <= point <= 0xFDEF:
        return "stranger"
    if category == "Cc":
        return "space" if point in (0x09, 0x0A, 0x0D) else "control"
    if point == 0x20:
        return "space"
    script = script_name(characters, point)
    if 0xFF61 <= point <= 0xFF9F:
        return "halfwidth-kana"
    if point in WORD_INNER:
        return "word-inner"
    if any(first <= point <= last for first, last in MODIFIER_BLOCKS) and script in NO_SCRIPT:
        return "modifier"
    extensions = characters.script_extensions.get(point, ())
    if category.startswith("L") and (characters.script_of(point) in ("Hiragana", "Katakana") or
                                     "Hira" in extensions or "Kana" in extensions):
        return "kana"
    if script == "Han" and category.startswith("L"):
        return "han"
    if script == "Hangul" and 0xAC00 <= point <= 0xD7A3:
        return "hangul"
    if category.startswith("L"):
        return "letter"
    if category.startswith("M"):
        return "letter" if script in letter_scripts else "mark"
    if point < 0x80:
        return "ascii"
    if category == "Nd":
        return "digit"
    if point in PUNCTUATION or category == "Zs":
        return "punctuation"
    if point in SYMBOLS:
        return "symbol"
    if point in FORMATS:
        return "format"
    if category == "Cf":
        return "stranger"
    if point in characters.pictographic:
        return "emoji"
    if category.startswith("P"):
        return "punctuation" if point >= 0x3000 else "technical"
    return "technical"


def bits(probability):
    return min(MOST_COST, max(0, round(-math.log2(probability) * QUARTER_BITS)))


class Model:
    """One model's alphabet, pair costs and short words, estimated from its languages' counts."""

    def __init__(self, name, languages, statistics, characters):
        self.name = name
        letters, pairs, self.short, self.marks = {}, {}, set(), {}
        for language in languages:
            each = statistics[language]
            total = sum(each.letters.values())
            # Lists of one language are weighed alike, whatever their sizes.
            for point, count in each.letters.items():
                letters[point] = letters.get(point, 0) + count / total
            for key, count in each.pairs.items():
                pairs[key] = pairs.get(key, 0) + count / total
            self.short |= each.short
            for point, count in each.marks.items():
                self.marks[point] = self.marks.get(point, 0) + count
        scripts = {}
        for point, share in letters.items():
            script = script_name(characters, point)
            if script not in NO_SCRIPT:
                scripts[script] = scripts.get(script, 0) + share
        self.script = max(scripts, key=scripts.get)
        total = sum(letters.values())
        self.alphabet = sorted(
            (point for point, share in letters.items()
             if share / total >= ALPHABET_SHARE and script_name(characters, point) == self.script),
            key=lambda point: (-letters[point], point))
        if len(self.alphabet) > 250:
            self.alphabet = self.alphabet[:250]
        self.index = {point: at + 1 for at, point in enumerate(self.alphabet)}
        self.edge = len(self.alphabet) + 1
        self.costs = self._pair_costs(letters, pairs, total)
        self.short = {word for word in self.short
                      if all(ord(ch) in self.index for ch in word)}

    def _pair_costs(self, letters, pairs, total):
        size = self.edge + 1
        other_share = max(sum(share for point, share in letters.items() if point not in self.index)
                          / total, 2 ** -LEAST_OTHER_LETTER_BITS)
        other_share = min(other_share, 2 ** -LEAST_OTHER_LETTER_BITS)
        share = [other_share] + [letters[point] / total for point in self.alphabet]
        firsts = [0.0] * size
        counts = [[0.0] * size for _ in range(size)]
        for (a, b), count in pairs.items():
            i = self.edge if a == EDGE else self.index.get(a, 0)
            j = self.edge if b == EDGE else self.index.get(b, 0)
            counts[i][j] += count
            firsts[i] += count
        # A word's end is as likely as its letters make it: its share among the pairs' seconds.
        ends = sum(counts[i][self.edge] for i in range(size))
        seconds = sum(firsts)
        share.append(ends / seconds if seconds else 0.1)
        norm = sum(share)
        share = [each / norm for each in share]
        costs = []
        for i in range(size):
            row = []
            for j in range(size):
                if i == self.edge and j == self.edge:
                    row.append(MOST_COST)  # an empty word
                    continue
                p = (counts[i][j] * SCALE + SMOOTHING * share[j]) / (firsts[i] * SCALE + SMOOTHING)
                if j == 0:
                    p = min(p, other_share)
                row.append(bits(p))
            costs.append(row)
        return costs


def fnv1a(model_number, word):
    value = 0x811C9DC5
    for byte in [model_number] + [b for ch in word for b in ord(ch).to_bytes(4, "little")]:
        value = ((value ^ byte) * 0x01000193) & 0xFFFFFFFF
    return value


def cjk_sets():
    """The first levels of the CJK sets, as sets of characters."""
    def rows(codec, leads, trails):
        found = set()
        for lead in leads:
            for trail in trails:
                try:
                    found.add(ord(bytes([lead, trail]).decode(codec)))
                except UnicodeDecodeError:
                    pass
        return found
    gb = rows("gb2312", range(0xB0, 0xD8), range(0xA1, 0xFF))
    jis = rows("euc_jp", range(0xB0, 0xD0), range(0xA1, 0xFF))
    hangul = rows("euc_kr", range(0xB0, 0xC9), range(0xA1, 0xFF))
    big5 = set()
    for lead in range(0xA4, 0xC7):
        for trail in list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)):
            if (lead << 8 | trail) > 0xC67E:
                continue
            try:
                big5.add(ord(bytes([lead, trail]).decode("big5")))
            except UnicodeDecodeError:
                pass
    return gb, big5, jis, hangul


class Output:
    def __init__(self, path):
        self.out = open(path, "w", encoding="utf-8")

    def line(self, text=""):
        self.out.write(text + "\n")

    def array(self, ctype, name, values, per_line=16, width=None):
        self.line(f"const {ctype} {name}[] = {{")
        for at in range(0, len(values), per_line):
            chunk = values[at:at + per_line]
            self.line("    " + ", ".join(str(v) for v in chunk) + ",")
        self.line("};")


def main():
    cache, output = sys.argv[1], sys.argv[2]
    characters = unicode_data.Characters()
    languages = sorted({lang for _, langs in model_inputs.MODELS for lang in langs})
    statistics = {lang: collect_statistics.load(cache, lang) for lang in languages}
    models = [Model(name, langs, statistics, characters) for name, langs in model_inputs.MODELS]
    if len(models) > 64:
        raise SystemExit("more than 64 models: the slots' model masks are 64 bits")

    # Scripts: every script of the code space, numbered in order of first appearance.
    script_numbers = {"": 0}
    for point in range(0x110000):
        name = script_name(characters, point)
        if name not in NO_SCRIPT and name not in script_numbers:
            script_numbers[name] = len(script_numbers)
    if len(script_numbers) > 255:
        raise SystemExit("too many scripts")
    modeled_scripts = []
    for model in models:
        if model.script not in modeled_scripts:
            modeled_scripts.append(model.script)
    # Slots: per script, every letter of some model's alphabet, in code point order from 1.
    slots = {}
    for script in modeled_scripts:
        letters = sorted({p for m in models if m.script == script for p in m.alphabet})
        slots[script] = {point: at + 1 for at, point in enumerate(letters)}
    letter_scripts = set(modeled_scripts) - {"Hangul", "Han"}

    gb, big5, jis, hangul = cjk_sets()
    ko = statistics["ko"]
    hangul_total = sum(count for point, count in ko.letters.items() if point in hangul)

    # --- character data --------------------------------------------------------------------------
    infos = []  # per BMP code point: (slot | upper << 15, class, script)
    for point in range(0x10000):
        kind = class_of(characters, point, letter_scripts)
        script = script_name(characters, point)
        number = script_numbers.get(script, 0) if kind in ("letter", "han", "kana", "hangul") \
            else 0
        slot = 0
        upper = characters.category_of(point) in ("Lu", "Lt")
        if kind == "letter" and script in slots:
            slot = slots[script].get(characters.lower_of(point), 0)
        infos.append((slot | (0x8000 if upper else 0), CLASS[kind], number))
    pages, page_of = [], []
    for page in range(256):
        block = tuple(infos[page * 256:(page + 1) * 256])
        if block not in pages:
            pages.append(block)
        page_of.append(pages.index(block))
    astral = []
    for point in range(0x10000, 0x110000):
        kind = CLASS[class_of(characters, point, letter_scripts)]
        script = script_numbers.get(script_name(characters, point), 0) \
            if kind in (CLASS["letter"], CLASS["han"]) else 0
        if not astral or astral[-1][1:] != (kind, script):
            astral.append((point, kind, script))

    out = Output(output)
    out.line("// Generated by scripts/generate/gen_text_model.py. Do not edit: regenerate with")
    out.line("// scripts/generate/check.sh. Inputs:")
    out.line(f"// - {model_inputs.UNICODE_DATA[0]} {model_inputs.UNICODE_DATA[1]} ({characters.version})")
    out.line("// - the first levels of GB 2312, JIS X 0208, Big5 and KS X 1001's Hangul, from Python's codecs")
    for language in languages:
        package, version, name = model_inputs.DICTIONARIES[language]
        each = statistics[language]
        out.line(f"// - {package} {version} ({name}): {each.forms} forms, {each.words} words")
    out.line('#include "functions/text_model_tables.h"')
    out.line()
    out.line("// Scripts: " + " ".join(f"{n}={s}" for s, n in script_numbers.items() if n))
    out.line(f"static_assert(kSBModelCount == {len(models)}, \"the models\");")
    out.line(f"static_assert(kSBCharacterPageCount == {len(pages)}, \"the pages\");")
    out.line()
    out.array("unsigned char", "kSBCharacterPageOf", page_of)
    out.line()
    out.line("const SBCharacterInfo kSBCharacterPages[kSBCharacterPageCount][256] = {")
    for block in pages:
        out.line("    {")
        for at in range(0, 256, 8):
            out.line("        " + " ".join(f"{{0x{s:04X}, {c}, {n}}}," for s, c, n in block[at:at + 8]))
        out.line("    },")
    out.line("};")
    out.line()
    out.line("const SBAstralRange kSBAstralRanges[] = {")
    for point, kind, script in astral:
        out.line(f"    {{0x{point:06X}, {kind}, {script}}},")
    out.line("};")
    out.line("const fmx::uint32 kSBAstralRangeCount = sizeof kSBAstralRanges / sizeof kSBAstralRanges[0];")
    out.line()

    # --- models ----------------------------------------------------------------------------------
    for number, model in enumerate(models):
        table = slots[model.script]
        local = [0] * (len(table) + 1)
        for point, slot in table.items():
            local[slot] = model.index.get(point, 0)
        out.line(f"// {model.name}: {len(model.alphabet)} letters: "
                 + "".join(chr(p) for p in model.alphabet))
        out.array("unsigned char", f"kLocal_{model.name.replace('-', '_')}", local, 32)
        flat = [cost for row in model.costs for cost in row]
        out.array("unsigned char", f"kPairs_{model.name.replace('-', '_')}", flat, 32)
        hashes = sorted({fnv1a(number, word) for word in model.short})
        out.array("fmx::uint32", f"kShort_{model.name.replace('-', '_')}",
                  [f"0x{h:08X}u" for h in hashes] or ["0u"], 8)
        model.hash_count = len(hashes)
        model.lengths = [sum(1 for w in model.short if len(w) == n) for n in
                         range(1, SHORT_WORD_LETTERS + 1)]
        out.line()
    out.line("const SBModel kSBModels[kSBModelCount] = {")
    for number, model in enumerate(models):
        ident = model.name.replace("-", "_")
        known = ", ".join(str(round(math.log2(max(n, 1)) * 16)) for n in model.lengths)
        out.line(f"    {{\"{model.name}\", {script_numbers[model.script]}, {len(model.alphabet)}, "
                 f"kLocal_{ident}, kPairs_{ident}, kShort_{ident}, {model.hash_count}, {{{known}}}}},")
    out.line("};")
    out.line()

    # --- scripts ---------------------------------------------------------------------------------
    for script in modeled_scripts:
        masks = [0] * (len(slots[script]) + 1)
        for number, model in enumerate(models):
            for point in model.alphabet:
                if script_name(characters, point) == script:
                    masks[slots[script][point]] |= 1 << number
        out.array("fmx::uint64", f"kSlotModels_{script}", [f"0x{m:016X}u" for m in masks], 4)
        marks = sorted({p for m in models if m.script == script for p in m.marks})
        out.array("fmx::uint16", f"kMarks_{script}", [f"0x{p:04X}" for p in marks] or ["0"], 12)
    out.line()
    out.line("const SBModeledScript kSBModeledScripts[] = {")
    for script in modeled_scripts:
        numbers = [n for n, m in enumerate(models) if m.script == script]
        mask = sum(1 << n for n in numbers)
        marks = len({p for m in models if m.script == script for p in m.marks})
        out.line(f"    {{{script_numbers[script]}, {len(slots[script])}, kSlotModels_{script}, "
                 f"0x{mask:016X}u, kMarks_{script}, {marks}}}, // {script}")
    out.line("};")
    out.line("const fmx::uint32 kSBModeledScriptCount = sizeof kSBModeledScripts / sizeof kSBModeledScripts[0];")
    out.line()

    # --- CJK -------------------------------------------------------------------------------------
    def bitmap(found, first, last):
        values = [0] * ((last - first + 8) // 8)
        for point in found:
            if first <= point <= last:
                values[(point - first) // 8] |= 1 << ((point - first) % 8)
        return values
    for name, found in (("kSBGb2312Level1", gb), ("kSBBig5Level1", big5), ("kSBJisLevel1", jis)):
        out.array("unsigned char", name, bitmap(found, 0x4E00, 0x9FFF), 32)
    hangul_costs = []
    for point in range(0xAC00, 0xD7A4):
        if point not in hangul:
            hangul_costs.append(0)
        else:
            count = ko.letters.get(point, 0)
            hangul_costs.append(max(1, bits((count + 1) / (hangul_total + len(hangul)))))
    out.array("unsigned char", "kSBHangulCosts", hangul_costs, 32)
    out.out.close()


if __name__ == "__main__":
    main()
