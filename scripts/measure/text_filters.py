"""What counts as clean prose of a language: no format specifiers, markup, mnemonics, command
syntax or control characters, and letters of the language's own script. Strings of user
interfaces and manual pages that fail these tests are left out of every corpus."""

import re
import unicodedata

TECHNICAL_CHARACTERS = set("%{}<>_\\|$@#`~*[]=^/&\ufffc\ufffd\t\n\r")
MAX_MIDDLE_DOTS = 1
_OPTION = re.compile(r"(?:^|\s)--?[A-Za-z0-9]")
_FILE_LIKE = re.compile(r"\w\.\w{1,4}\b(?!\s)|\.\w+\(|\w\(\d?\)|::|->|\.\.\.")
_WORD = re.compile(r"\w+", re.UNICODE)
ENGLISH_MARKERS = {"the", "and", "of", "is", "to", "with", "this", "that", "for", "are", "be"}
ENGLISH_MARKER_LIMIT = 3
SCRIPT_LETTERS = {
    "CJK": ("CJK", "HIRAGANA", "KATAKANA"),
    "HANGUL": ("HANGUL", "CJK"),
}
MIN_OWN_SCRIPT_SHARE = 0.6


def letter_script(character):
    """The first word of a letter's Unicode name (LATIN, CYRILLIC, CJK...), or None."""
    if not unicodedata.category(character).startswith("L"):
        return None
    name = unicodedata.name(character, "")
    return name.split(" ", 1)[0] if name else None


def is_plain(text):
    """True for text free of technical characters, options, file names and controls."""
    if any(c in TECHNICAL_CHARACTERS for c in text) or text.count("·") > MAX_MIDDLE_DOTS:
        return False
    if any(unicodedata.category(c) in ("Cc", "Cf", "Co", "Cn", "Cs") for c in text):
        return False
    return not _OPTION.search(text) and not _FILE_LIKE.search(text)


def in_script(text, script):
    """True when the text's letters are mostly of `script` (Latin allowed beside others) and,
    for a Latin-script language, when every letter is Latin."""
    own = SCRIPT_LETTERS.get(script, (script,))
    scripts = [s for s in map(letter_script, text) if s]
    if not scripts:
        return False
    if script == "LATIN":
        return all(s == "LATIN" for s in scripts)
    mine = sum(1 for s in scripts if s in own)
    others = sum(1 for s in scripts if s not in own and s != "LATIN")
    return others == 0 and mine / len(scripts) >= MIN_OWN_SCRIPT_SHARE


def looks_english(text):
    """True when the text holds several of the commonest English words."""
    words = {w.lower() for w in _WORD.findall(text)}
    return len(words & ENGLISH_MARKERS) >= ENGLISH_MARKER_LIMIT


def has_placeholder(text):
    """True when the text holds a word in capitals of three letters or more, or a word that
    mixes letters and digits: the placeholders of help texts (FILE, ARG1, РЯДОК)."""
    for word in _WORD.findall(text):
        letters = [c for c in word if c.isalpha()]
        if len(letters) >= 3 and all(c.isupper() for c in letters):
            return True
        if letters and any(c.isdigit() for c in word):
            return True
    return False


def word_count(text):
    """Words for a text with blanks; for CJK and Thai, where words are not spaced, the
    number of characters divided by two."""
    words = text.split()
    if len(words) <= 2 and len(text) > 12:
        return len(text) // 2
    return len(words)


def is_clean_prose(text, script, english):
    """True for a plain text of the script that is not English unless English is wanted."""
    if not is_plain(text) or not in_script(text, script):
        return False
    return english or not looks_english(text)
