"""The letter statistics of one language's word forms, the raw counts that the model of real text
is estimated from (gen_text_model.py): how often each letter begins a word, follows each other
letter and ends a word, which letters the words hold, the short words themselves, and the
combining marks that the words put on letters when they are decomposed.

Letters are counted in lower case (the simple mapping of the character data), so that a model
judges a word's letters apart from its case. A form is cut into words at every character that is
neither a letter nor a mark (a hyphen, an apostrophe, a digit); a mark of no script of its own
(the combining diacritics) is taken with the letter before it, as it is written."""

import unicodedata

EDGE = -1  # the start or end of a word, in the pair counts

# Short words are the words of at most this many letters: the lexicon holds them whole, since
# letter pairs tell least about them.
SHORT_WORD_LETTERS = 4


def words_of(form, characters):
    """The words of a form, each a list of lower-case code points: runs of letters and marks."""
    words, word = [], []
    for ch in unicodedata.normalize("NFC", form):
        point = ord(ch)
        if characters.is_letter(point) or characters.is_mark(point):
            word.append(characters.lower_of(point))
        elif word:
            words.append(word)
            word = []
    if word:
        words.append(word)
    return words


class WordStatistics:
    def __init__(self):
        self.forms = 0
        self.words = 0
        self.letters = {}
        self.pairs = {}
        self.short = set()
        self.marks = {}  # (base letter, mark): how often the words put the mark on the letter

    def add_form(self, form, characters):
        self.forms += 1
        for word in words_of(form, characters):
            self.add_word(word, characters)

    def add_word(self, word, characters):
        self.words += 1
        previous = EDGE
        for point in word:
            self.letters[point] = self.letters.get(point, 0) + 1
            key = (previous, point)
            self.pairs[key] = self.pairs.get(key, 0) + 1
            previous = point
            parts = characters.nfd(point)
            for part in parts[1:]:
                if characters.script_of(part) == "Inherited":
                    key = (characters.lower_of(parts[0]), part)
                    self.marks[key] = self.marks.get(key, 0) + 1
        key = (previous, EDGE)
        self.pairs[key] = self.pairs.get(key, 0) + 1
        if len(word) <= SHORT_WORD_LETTERS:
            self.short.add("".join(map(chr, word)))

    def to_json(self):
        return {
            "forms": self.forms,
            "words": self.words,
            "letters": {str(point): count for point, count in sorted(self.letters.items())},
            "pairs": [[a, b, count] for (a, b), count in sorted(self.pairs.items())],
            "short": sorted(self.short),
            "marks": [[base, mark, count] for (base, mark), count in sorted(self.marks.items())],
        }

    @staticmethod
    def from_json(data):
        statistics = WordStatistics()
        statistics.forms = data["forms"]
        statistics.words = data["words"]
        statistics.letters = {int(point): count for point, count in data["letters"].items()}
        statistics.pairs = {(a, b): count for a, b, count in data["pairs"]}
        statistics.short = set(data["short"])
        statistics.marks = {(base, mark): count for base, mark, count in data["marks"]}
        return statistics
