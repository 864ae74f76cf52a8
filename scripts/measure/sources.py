"""The raw text of each language, gathered from the pinned packages: short names (iso-codes
catalogs, glibc locale names, short strings of other catalogs), sentences (catalog strings,
sentences of manual pages) and paragraphs (of manual pages and long catalog strings), each
with the source it came from. Nothing here decides what is measured; corpus.py does."""

import os
import re
from dataclasses import dataclass, field

import catalogs
import glibc_locales
import manuals
import packages
import text_filters

MAN_ROOT = "/usr/share/man"
NAME_CATALOG_PREFIX = "iso_"
SHORT_WORDS = (1, 3)
LINE_WORDS = (4, 30)
PARAGRAPH_WORDS = (25, 220)
MIN_NAME_LENGTH = 2
_SENTENCE_END = re.compile(r"(?<=[.!?。！？])\s+(?=[^\s])|(?<=[。！？])")


@dataclass
class RawText:
    """What one language's sources hold, each text with its source's name."""
    names: list = field(default_factory=list)
    sentences: list = field(default_factory=list)
    paragraphs: list = field(default_factory=list)


def _text_package_files():
    files = []
    for name in packages.read_pins("text"):
        files.extend(packages.package_files(name))
    return files


def _sentences_of(paragraph):
    return [s.strip() for s in _SENTENCE_END.split(paragraph) if s and s.strip()]


def _between(text, bounds):
    low, high = bounds
    return low <= text_filters.word_count(text) <= high


class SourceIndex:
    """The files of the pinned text packages, indexed by language folder."""

    def __init__(self):
        files = _text_package_files()
        self.catalogs = catalogs.catalogs_by_folder(files)
        self.manuals = {}
        for path in files:
            rel = os.path.relpath(path, MAN_ROOT)
            if rel.startswith(".."):
                continue
            parts = rel.split(os.sep)
            folder = "" if parts[0].startswith("man") else parts[0]
            self.manuals.setdefault(folder, []).append(path)
        for paths in self.manuals.values():
            paths.sort()

    def english_pairs(self):
        """Catalog pairs of one full set of catalogs whose originals are the English text."""
        folder = "de" if "de" in self.catalogs else sorted(self.catalogs)[0]
        return [(path, original, original) for path in self.catalogs[folder]
                for original, _ in catalogs.catalog_pairs(path)]

    def translated_pairs(self, folders):
        """(catalog, original, translation) of the given folders, untranslated ones dropped."""
        triples = []
        for folder in folders:
            for path in self.catalogs.get(folder, []):
                triples.extend((path, o, t) for o, t in catalogs.catalog_pairs(path) if o != t)
        return triples


def _catalog_name(path):
    return "gettext:" + os.path.basename(path)[:-3]


def _add_catalog_text(raw, triples, language, english):
    for path, _, text in triples:
        if "\n" in text or len(text) < MIN_NAME_LENGTH:
            continue
        text = " ".join(text.split())
        if not text_filters.is_clean_prose(text, language.script, english):
            continue
        source = _catalog_name(path)
        is_name_catalog = os.path.basename(path).startswith(NAME_CATALOG_PREFIX)
        if _between(text, SHORT_WORDS):
            raw.names.append((text, source))
        elif is_name_catalog or text_filters.has_placeholder(text):
            continue
        elif _between(text, LINE_WORDS):
            raw.sentences.append((text, source))
        elif _between(text, PARAGRAPH_WORDS):
            raw.paragraphs.append((text, source))
            raw.sentences.extend((s, source) for s in _sentences_of(text)
                                 if _between(s, LINE_WORDS))


def _add_manual_text(raw, paths, language, english):
    for path in paths:
        source = manuals.read_page(path)
        if source is None:
            continue
        name = "man:" + os.path.basename(path).replace(".gz", "")
        for paragraph in manuals.page_paragraphs(source):
            if (not text_filters.is_clean_prose(paragraph, language.script, english)
                    or text_filters.has_placeholder(paragraph)):
                continue
            if _between(paragraph, PARAGRAPH_WORDS):
                raw.paragraphs.append((paragraph, name))
            raw.sentences.extend((s, name) for s in _sentences_of(paragraph)
                                 if _between(s, LINE_WORDS))


def _add_locale_names(raw, language):
    for locale in language.locales:
        for name in glibc_locales.locale_names(locale):
            if (len(name) >= MIN_NAME_LENGTH
                    and text_filters.is_clean_prose(name, language.script, True)):
                raw.names.append((name, "glibc:" + locale))


def _unique(items):
    seen, kept = set(), []
    for text, source in items:
        if text not in seen:
            seen.add(text)
            kept.append((text, source))
    return kept


def raw_text(index, language):
    """Everything the sources hold for `language`, each text once."""
    english = language.code == "en"
    raw = RawText()
    _add_locale_names(raw, language)
    triples = index.english_pairs() if english else index.translated_pairs(language.catalogs)
    _add_catalog_text(raw, triples, language, english)
    for folder in language.manuals:
        _add_manual_text(raw, index.manuals.get(folder, []), language, english)
    raw.names = _unique(raw.names)
    raw.sentences = _unique(raw.sentences)
    raw.paragraphs = _unique(raw.paragraphs)
    return raw
