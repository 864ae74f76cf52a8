"""The clean corpora: from each language's raw text, the texts measured, of seven kinds
(short fields, record lines, multi-line fields, paragraphs, and words before typographic
punctuation in lower case, Capitalized and ALL CAPS), each in the `dev` or the `held-out`
half by a hash of its text. Every choice is made by hashes, so two runs build the same."""

import hashlib
import random
import unicodedata
from dataclasses import dataclass, asdict

import sources
import text_filters

CR = "\r"
NBSP = "\u00a0"
NARROW_NBSP = "\u202f"

KIND_CAPS = {                # texts per language and kind at scale 1
    "short": 500,
    "line": 400,
    "multiline": 150,
    "paragraph": 100,
    "typo-lower": 200,
    "typo-capitalized": 200,
    "typo-caps": 200,
}
TYPO_KINDS = ("typo-lower", "typo-capitalized", "typo-caps")
MULTILINE_PARTS = (2, 4)
JOINED_SENTENCES = (3, 6)
SPLITS = ("dev", "held-out")

# Word-final punctuation as real text writes it: {w} and {v} are words of the language.
TYPO_TEMPLATES = (
    "{w}…", "{w}… {v}", "{w} — {v}", "{w}—{v}", "{w} – {v}", "{w}’", "{w}’ {v}", "“{w}”",
    "„{w}“", "«{w}»", "«" + NBSP + "{w}" + NBSP + "»", "{w}» {v}", "{w}”", "{w}²", "{w}³",
    "{w}°", "{w} · {v}", "• {w}", "{w} •", "{w}, {v}…", "{w}" + NBSP + ":", "{w}" + NBSP + "!",
    "{w}" + NBSP + "?", "{w}" + NBSP + ";", "{w}" + NARROW_NBSP + "!", "{w}" + NBSP + ": {v}",
    "{w}?", "{w}!", "({w})", "{w}.", "{w}:", "{w}‚ {v}", "‘{w}’", "{w}™", "{w}®", "{w} № {v}",
)
UNCASED_SCRIPTS = ("HEBREW", "ARABIC", "THAI", "DEVANAGARI", "HANGUL", "CJK")
MIN_TYPO_WORD = 2
MAX_TYPO_WORD = 12           # a CJK "word" between blanks can be a whole sentence


@dataclass(frozen=True)
class CleanText:
    id: str
    lang: str
    kind: str
    split: str
    source: str
    text: str


def text_hash(text, salt=""):
    """The hex SHA-256 of a text (with a salt naming what the hash decides)."""
    return hashlib.sha256((salt + "\0" + text).encode("utf-8", "surrogatepass")).hexdigest()


def split_of(text):
    """`dev` or `held-out`, by the last hex digit of the text's hash."""
    return SPLITS[int(text_hash(text, "split")[-1], 16) % 2]


def rng_for(text, purpose):
    """A random generator seeded by the text and by what it chooses."""
    return random.Random(text_hash(text, purpose))


def _sample(items, count, salt):
    """The `count` items (text, source) whose hashes come first: a fixed random sample."""
    ranked = sorted(items, key=lambda item: text_hash(item[0], salt))
    return ranked[:count]


def _make(language, kind, text, source):
    return CleanText(id=text_hash(text, language.code + kind)[:16], lang=language.code,
                     kind=kind, split=split_of(text), source=source, text=text)


def _multiline_fields(language, raw, count):
    pool = _sample(raw.names, 4 * count, "multiline-names") + \
        _sample(raw.sentences, 2 * count, "multiline-lines")
    pool.sort(key=lambda item: text_hash(item[0], "multiline-order"))
    fields, at = [], 0
    for index in range(count):
        size = rng_for(f"{language.code}{index}", "multiline-size").randint(*MULTILINE_PARTS)
        parts = pool[at:at + size]
        at += size
        if len(parts) < MULTILINE_PARTS[0]:
            break
        fields.append((CR.join(p[0] for p in parts), "joined:" + parts[0][1]))
    return fields


def _joined_paragraphs(language, raw, count):
    by_source = {}
    for text, source in raw.sentences:
        by_source.setdefault(source, []).append(text)
    paragraphs = []
    for source, sentences in sorted(by_source.items()):
        sentences.sort(key=lambda t: text_hash(t, "joined"))
        at = 0
        while at < len(sentences) and len(paragraphs) < 4 * count:
            size = rng_for(f"{source}{at}", "joined-size").randint(*JOINED_SENTENCES)
            chunk = sentences[at:at + size]
            at += size
            if len(chunk) == size:
                paragraphs.append((" ".join(_as_sentence(s) for s in chunk), "joined:" + source))
    return _sample(paragraphs, count, "joined-paragraphs")


def _as_sentence(text):
    return text if text[-1] in ".!?。！？:;" else text + "."


def _is_word(word):
    """Letters with their marks (Thai and Devanagari vowel signs are marks), a letter first."""
    return (unicodedata.category(word[0]).startswith("L")
            and all(unicodedata.category(c)[0] in "LM" for c in word))


def _typo_words(raw):
    """Words of the language's names and sentences, ending in a letter."""
    words = set()
    for text, _ in raw.names + raw.sentences[:2000]:
        for word in text.split():
            word = word.strip(".,;:!?()\"'«»„“”‘’")
            if MIN_TYPO_WORD <= len(word) <= MAX_TYPO_WORD and _is_word(word):
                words.add(word)
    ranked = sorted(words, key=lambda w: text_hash(w, "typo-words"))
    beyond_ascii = [w for w in ranked if not w.isascii()]
    ascii_only = [w for w in ranked if w.isascii()]
    return beyond_ascii + ascii_only


def _in_case(text, kind):
    if kind == "typo-caps":
        return text.upper()
    if kind == "typo-capitalized":
        return " ".join(w[:1].upper() + w[1:].lower() for w in text.split(" "))
    return text.lower()


def _typographic_texts(language, raw, kind, count):
    if kind != "typo-lower" and language.script in UNCASED_SCRIPTS:
        return []  # a script without case: only the lower-case kind holds its words
    words = _typo_words(raw)
    if not words:
        return []
    texts, seen = [], set()
    for index in range(count * 2):
        rng = rng_for(f"{language.code}{index}", "typo")
        template = TYPO_TEMPLATES[index % len(TYPO_TEMPLATES)]
        w = words[index % len(words)]
        v = words[rng.randrange(len(words))]
        text = _in_case(template.format(w=w, v=v), kind)
        if kind != "typo-lower" and text == _in_case(text, "typo-lower"):
            continue  # a word without case adds nothing to the lower-case kind
        if text not in seen:
            seen.add(text)
            texts.append((text, "typography"))
        if len(texts) == count:
            break
    return texts


def language_corpus(index, language, scale=1.0):
    """The clean texts of one language, every kind, each text once."""
    raw = sources.raw_text(index, language)
    caps = {kind: max(1, int(cap * scale)) for kind, cap in KIND_CAPS.items()}
    chosen = {
        "short": _sample(raw.names, caps["short"], "short"),
        "line": _sample(raw.sentences, caps["line"], "line"),
        "multiline": _multiline_fields(language, raw, caps["multiline"]),
    }
    paragraphs = _sample(raw.paragraphs, caps["paragraph"], "paragraph")
    if len(paragraphs) < caps["paragraph"]:
        paragraphs += _joined_paragraphs(language, raw, caps["paragraph"] - len(paragraphs))
    chosen["paragraph"] = paragraphs
    for kind in TYPO_KINDS:
        chosen[kind] = _typographic_texts(language, raw, kind, caps[kind])
    texts, seen = [], set()
    for kind, items in chosen.items():
        for text, source in items:
            if text and text not in seen and text_filters.in_script(text, language.script):
                seen.add(text)
                texts.append(_make(language, kind, text, source))
    return texts


def as_record(clean):
    return asdict(clean)
