#!/usr/bin/env python3
"""Generates the model of real text (functions/text_model_data.cpp) that TGlot_Repair and
TGlot_Detect judge plausibility by, from word lists of Debian's packages (hunspell dictionaries,
and freedict headwords for the few languages that have no hunspell dictionary: model_inputs.py
names each package and version), the Unicode Character Database of Debian's unicode-data package,
and the first levels of GB 2312, JIS X 0208, Big5 and the Hangul of KS X 1001 from Python's
codecs. Run by scripts/generate/check.sh; never part of a build.

Usage: gen_text_model.py CACHE_FOLDER OUTPUT.cpp

What comes out (text_model_tables.h says how each is laid out):
- the character data: for every code point the class that the model gives it (a letter, a
  combining mark, Han, Kana, Hangul, a blank, ASCII, punctuation, a symbol, a control, ...), its
  script, whether it is a capital, and for letters of a modeled script its slot: the number of its
  lower-case form among the letters of its script that some model's words hold;
- the compositions of a letter and a combining mark into a letter of some alphabet, as
  canonical composition makes them (a mark that composes into no such letter is one that words do
  not put on that letter: the lists' words decompose into no other pair);
- the scripts that each combining mark of no script of its own is written with, where the
  character data restricts it;
- for every model (one language, or a few lists of one written language): its alphabet, the
  letters its words hold often enough to be its own, each slot's place in it, and the cost of each
  letter after each other letter and at a word's edges, from the word forms' letter pairs, and the
  hashes of its words of two letters;
- which Han characters are of the first levels of GB 2312, Big5 and JIS X 0208, and which Hangul
  syllables are KS X 1001's, with the cost of each of those from the Korean list.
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
from word_statistics import EDGE  # noqa: E402

# A letter is of a model's alphabet when at least this share of its words' letters is it: rarer
# ones are the letters of the foreign names and loan words that every list holds a few of. A
# letter and a mark that do not compose are a common pair on the same condition.
ALPHABET_SHARE = 2e-5
# The weight of the letter's own frequency in the estimate of a pair never seen: a pair's cost is
# that of (count of the pair + SMOOTHING * share of the letter) / (count of the first + SMOOTHING).
SMOOTHING = 8.0
# The letters of every language are counted as if its list held this many, so that a language
# weighs the same whatever the size of its list, and SMOOTHING means the same for each.
SCALE = 1e7
# What a letter outside a model's alphabet costs in that model, in bits.
OTHER_LETTER_BITS = 16.0
QUARTER_BITS = 4
MOST_COST = 255
# The models' lexicons hold their words of this many letters, whose letter pairs tell least.
LEXICON_LETTERS = 2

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
SCRIPTED_CLASSES = {"letter", "han", "kana", "hangul", "digit"}

# Characters that may stand inside a word: apostrophes (the modifier letters among them that
# languages write as apostrophes), hyphens, the Catalan middle dot.
WORD_INNER = {0x2019, 0x02BC, 0x02BB, 0x2010, 0x2011, 0x00B7}
# The blanks of typeset text beyond ASCII's: the no-break and narrow spaces, the CJK ideographic
# space. Punctuation (general category P) is punctuation; these are its blanks.
BLANKS = {0x00A0, 0x2002, 0x2003, 0x2009, 0x200A, 0x202F, 0x3000}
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
    """The model's class of a code point; letter_scripts are the scripts whose marks are letters
    of their words (the marks of other scripts are combining marks)."""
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
    if point in FORMATS:
        return "format"
    if any(first <= point <= last for first, last in MODIFIER_BLOCKS) and script in NO_SCRIPT:
        return "modifier"
    extensions = characters.script_extensions.get(point, ())
    if category.startswith("L") and (characters.script_of(point) in ("Hiragana", "Katakana") or
                                     "Hiragana" in extensions or "Katakana" in extensions):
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
    if category.startswith("P") or point in BLANKS or category == "Zs":
        return "punctuation"
    if point in SYMBOLS:
        return "symbol"
    if category == "Cf":
        return "stranger"
    if point in characters.pictographic:
        return "emoji"
    return "technical"


def bits(probability):
    return min(MOST_COST, max(0, round(-math.log2(probability) * QUARTER_BITS)))


class Model:
    """One model's alphabet, pair costs and lexicon, estimated from its languages' counts."""

    def __init__(self, name, languages, statistics, characters):
        self.name = name
        letters, pairs, short = {}, {}, set()
        for language in languages:
            each = statistics[language]
            total = sum(each.letters.values())
            # Lists of one language are weighed alike, whatever their sizes.
            for point, count in each.letters.items():
                letters[point] = letters.get(point, 0) + count / total
            for key, count in each.pairs.items():
                pairs[key] = pairs.get(key, 0) + count / total
            short |= each.short
        scripts = {}
        for point, share in letters.items():
            script = script_name(characters, point)
            if script not in NO_SCRIPT:
                scripts[script] = scripts.get(script, 0) + share
        self.script = max(scripts, key=scripts.get)
        total = sum(letters.values())
        # The letters common in the lists, and those of the short words, which are frequent in
        # text although a list holds each once (French où).
        common = {point for point, share in letters.items()
                  if share / total >= ALPHABET_SHARE and script_name(characters, point) == self.script}
        in_short = {ord(ch) for word in short if len(word) == LEXICON_LETTERS for ch in word
                    if ord(ch) in letters and script_name(characters, ord(ch)) == self.script}
        self.alphabet = sorted(common | in_short, key=lambda point: (-letters[point], point))[:250]
        self.index = {point: at + 1 for at, point in enumerate(self.alphabet)}
        self.edge = len(self.alphabet) + 1
        self.costs = self._pair_costs(letters, pairs, total)
        self.lexicon = {word for word in short if len(word) == LEXICON_LETTERS and
                        all(ord(ch) in self.index for ch in word)}

    def _pair_costs(self, letters, pairs, total):
        size = self.edge + 1
        other_share = 2 ** -OTHER_LETTER_BITS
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


def fnv1a(model_number, slots):
    """text_model_tables.h's lexicon hash: FNV-1a over the model's number and each letter's slot
    as two bytes, lowest first."""
    value = 0x811C9DC5
    for byte in [model_number] + [b for slot in slots for b in slot.to_bytes(2, "little")]:
        value = ((value ^ byte) * 0x01000193) & 0xFFFFFFFF
    return value


def cjk_sets():
    """The first levels of the CJK sets, as sets of code points."""
    def rows(codec, leads, trails, last=0xFFFF):
        found = set()
        for lead in leads:
            for trail in trails:
                if (lead << 8 | trail) > last:
                    continue
                try:
                    found.add(ord(bytes([lead, trail]).decode(codec)))
                except UnicodeDecodeError:
                    pass
        return found
    gb = rows("gb2312", range(0xB0, 0xD8), range(0xA1, 0xFF))
    jis = rows("euc_jp", range(0xB0, 0xD0), range(0xA1, 0xFF))
    hangul = rows("euc_kr", range(0xB0, 0xC9), range(0xA1, 0xFF))
    big5 = rows("big5", range(0xA4, 0xC7), list(range(0x40, 0x7F)) + list(range(0xA1, 0xFF)), 0xC67E)
    return gb, big5, jis, hangul


def load(cache):
    characters = unicode_data.Characters()
    languages = sorted({lang for _, langs in model_inputs.MODELS for lang in langs})
    statistics = {lang: collect_statistics.load(cache, lang) for lang in languages}
    models = [Model(name, langs, statistics, characters) for name, langs in model_inputs.MODELS]
    if len(models) > 64:
        raise SystemExit("more than 64 models: the slots' model masks are 64 bits")
    return characters, languages, statistics, models


class Output:
    def __init__(self, path):
        self.out = open(path, "w", encoding="utf-8")

    def line(self, text=""):
        self.out.write(text + "\n")

    def array(self, ctype, name, values, per_line=16, size=""):
        self.line(f"const {ctype} {name}[{size}] = {{")
        for at in range(0, len(values), per_line):
            self.line("    " + ", ".join(str(v) for v in values[at:at + per_line]) + ",")
        self.line("};")


def main():
    cache, output = sys.argv[1], sys.argv[2]
    characters, languages, statistics, models = load(cache)

    # Scripts: every script of the code space, numbered in order of first appearance.
    script_numbers = {"": 0}
    for point in range(0x110000):
        name = script_name(characters, point)
        if name not in NO_SCRIPT and name not in script_numbers:
            script_numbers[name] = len(script_numbers)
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

    # --- character data --------------------------------------------------------------------------
    def info(point):
        kind = class_of(characters, point, letter_scripts)
        script = script_name(characters, point)
        number = script_numbers.get(script, 0) if kind in SCRIPTED_CLASSES else 0
        slot = 0
        if kind == "letter" and script in slots:
            slot = slots[script].get(characters.lower_of(point), 0)
        capital = characters.category_of(point) in ("Lu", "Lt")
        return slot | (0x8000 if capital else 0), CLASS[kind], number
    infos = [info(point) for point in range(0x10000)]
    pages, page_of = [], []
    for page in range(256):
        block = tuple(infos[page * 256:(page + 1) * 256])
        if block not in pages:
            pages.append(block)
        page_of.append(pages.index(block))
    astral = []
    for point in range(0x10000, 0x110000):
        each = info(point)
        if not astral or astral[-1][1:] != each:
            astral.append((point,) + each)

    # Compositions into letters of some alphabet, both cases, as canonical composition makes
    # them: a letter of two code points' decomposition, the first a letter.
    compositions = []
    for point in range(0x10000):
        parts = characters.decomposition.get(point)
        if parts is None or len(parts) != 2 or infos[point][0] & 0x7FFF == 0:
            continue
        if unicodedata.normalize("NFC", chr(parts[0]) + chr(parts[1])) != chr(point):
            continue  # excluded from composition
        compositions.append((parts[0], parts[1], point))
    compositions.sort()
    mark_scripts = []
    for point in sorted(characters.script_extensions):
        if point >= 0x10000 or infos[point][1] != CLASS["mark"] or \
                characters.script_of(point) != "Inherited":
            continue
        numbers = sorted({script_numbers[SCRIPT_ALIASES.get(s, s)]
                          for s in characters.script_extensions[point]
                          if SCRIPT_ALIASES.get(s, s) in script_numbers})
        if numbers:
            mark_scripts.append((point, numbers[:4]))

    out = Output(output)
    out.line("// Generated by scripts/generate/gen_text_model.py. Do not edit: regenerate with")
    out.line("// scripts/generate/check.sh --update. Inputs:")
    out.line(f"// - {model_inputs.UNICODE_DATA[0]} {model_inputs.UNICODE_DATA[1]} "
             f"({characters.version})")
    out.line("// - the first levels of GB 2312, JIS X 0208, Big5 and KS X 1001's Hangul, from "
             f"Python {sys.version_info.major}.{sys.version_info.minor}'s codecs")
    for language in languages:
        package, version, name = model_inputs.DICTIONARIES[language]
        each = statistics[language]
        out.line(f"// - {package} {version} ({name}): {each.forms} forms, {each.words} words")
    out.line("// clang-format off")
    out.line('#include "functions/text_model_tables.h"')
    out.line()
    out.line("// Scripts: " + " ".join(f"{n}={s}" for s, n in script_numbers.items() if n))
    out.line(f"static_assert(kSBModelCount == {len(models)}, \"the models\");")
    out.line(f"static_assert(kSBLatinScript == {script_numbers['Latin']}, \"Latin's number\");")
    out.line(f"static_assert(kSBGreekScript == {script_numbers['Greek']}, \"Greek's number\");")
    out.line(f"static_assert(kSBMostModeledScripts >= {len(modeled_scripts)}, \"the modeled scripts\");")
    out.line(f"static_assert(kSBCharacterPageCount == {len(pages)}, \"the pages\");")
    out.line()
    out.array("unsigned char", "kSBCharacterPageOf", page_of, size="256")
    out.line()
    out.line("const SBCharacterInfo kSBCharacterPages[kSBCharacterPageCount][256] = {")
    for block in pages:
        out.line("    {")
        for at in range(0, 256, 8):
            out.line("        " + " ".join(f"{{0x{s:04X}, {c}, {n}}}," for s, c, n in
                                          block[at:at + 8]))
        out.line("    },")
    out.line("};")
    out.line()
    out.line("const SBAstralRange kSBAstralRanges[] = {")
    for point, slot, kind, script in astral:
        out.line(f"    {{0x{point:06X}, {kind}, {script}}},")
    out.line("};")
    out.line("const fmx::uint32 kSBAstralRangeCount = sizeof kSBAstralRanges / sizeof "
             "kSBAstralRanges[0];")
    out.line()
    out.line("const SBComposition kSBCompositions[] = {")
    for base, mark, composed in compositions:
        out.line(f"    {{0x{base:04X}, 0x{mark:04X}, 0x{composed:04X}}},")
    out.line("};")
    out.line("const fmx::uint32 kSBCompositionCount = sizeof kSBCompositions / sizeof "
             "kSBCompositions[0];")
    out.line()
    out.line("const SBMarkScripts kSBMarkScripts[] = {")
    for point, numbers in mark_scripts:
        padded = numbers + [0] * (4 - len(numbers))
        out.line(f"    {{0x{point:04X}, {{{', '.join(map(str, padded))}}}}},")
    out.line("};")
    out.line("const fmx::uint32 kSBMarkScriptCount = sizeof kSBMarkScripts / sizeof "
             "kSBMarkScripts[0];")
    out.line()

    # --- models ----------------------------------------------------------------------------------
    for number, model in enumerate(models):
        ident = model.name.replace("-", "_")
        table = slots[model.script]
        local = [0] * (len(table) + 1)
        for point, slot in table.items():
            local[slot] = model.index.get(point, 0)
        out.line(f"// {model.name}: {len(model.alphabet)} letters: "
                 + "".join(chr(p) for p in model.alphabet))
        out.array("unsigned char", f"kLocal_{ident}", local, 32)
        out.array("unsigned char", f"kPairs_{ident}", [c for row in model.costs for c in row], 32)
        hashes = sorted({fnv1a(number, [table[ord(ch)] for ch in word]) for word in model.lexicon})
        model.hash_count = len(hashes)
        out.array("fmx::uint32", f"kLexicon_{ident}", [f"0x{h:08X}u" for h in hashes] or ["0u"], 8)
        out.line()
    out.line("const SBModel kSBModels[kSBModelCount] = {")
    for number, model in enumerate(models):
        ident = model.name.replace("-", "_")
        out.line(f"    {{\"{model.name}\", {script_numbers[model.script]}, {len(model.alphabet)}, "
                 f"kLocal_{ident}, kPairs_{ident}, kLexicon_{ident}, {model.hash_count}}},")
    out.line("};")
    out.line()

    # --- scripts ---------------------------------------------------------------------------------
    for script in modeled_scripts:
        masks = [0] * (len(slots[script]) + 1)
        for number, model in enumerate(models):
            if model.script == script:
                for point in model.alphabet:
                    masks[slots[script][point]] |= 1 << number
        out.array("std::uint64_t", f"kSlotModels_{script}", [f"0x{m:016X}u" for m in masks], 4)
    out.line()
    out.line("const SBModeledScript kSBModeledScripts[] = {")
    for script in modeled_scripts:
        mask = sum(1 << n for n, m in enumerate(models) if m.script == script)
        out.line(f"    {{{script_numbers[script]}, {len(slots[script])}, kSlotModels_{script}, "
                 f"0x{mask:016X}u}}, // {script}")
    out.line("};")
    out.line("const fmx::uint32 kSBModeledScriptCount = sizeof kSBModeledScripts / sizeof "
             "kSBModeledScripts[0];")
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
    ko = statistics["ko"]
    hangul_total = sum(count for point, count in ko.letters.items() if point in hangul)
    costs = [max(1, bits((ko.letters.get(point, 0) + 1) / (hangul_total + len(hangul))))
             if point in hangul else 0 for point in range(0xAC00, 0xD7A4)]
    out.array("unsigned char", "kSBHangulCosts", costs, 32)
    out.out.close()


if __name__ == "__main__":
    main()
