"""The headwords of a translation dictionary in the dictd format of Debian's freedict packages
(/usr/share/dictd/freedict-<pair>.index): the word list of a language that no hunspell
dictionary covers. Each line of the index is a headword, a tab, and where its entry lies; the
index's own entries (00database...) are not words."""

import os

DICTD = os.environ.get("TGLOT_DICTD_DIR", "/usr/share/dictd")


def headwords(pair):
    """The distinct headwords of the freedict dictionary of the language pair, sorted."""
    path = os.path.join(DICTD, f"freedict-{pair}.index")
    words = set()
    with open(path, encoding="utf-8", errors="replace") as index:
        for line in index:
            word = line.split("\t", 1)[0].strip()
            if word and not word.startswith("00database"):
                words.add(word)
    return sorted(words)
