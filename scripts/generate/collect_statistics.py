"""Counts the letter statistics of every language of model_inputs.py from its word list, in
parallel, into one JSON file each in a cache folder: the slow first stage of gen_text_model.py,
which a later run reuses while the dictionary's package version is unchanged."""

import json
import multiprocessing
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import hunspell_words  # noqa: E402
import model_inputs  # noqa: E402
import unicode_data  # noqa: E402
from word_statistics import WordStatistics  # noqa: E402

HUNSPELL = os.environ.get("TGLOT_HUNSPELL_DIR", "/usr/share/hunspell")

# Written beside the version in a cached file: a change of what is counted makes the cache stale.
STATISTICS_FORMAT = "+pairs-of-marks"

_characters = None


def _collect(job):
    language, cache = job
    package, version, name = model_inputs.DICTIONARIES[language]
    path = os.path.join(cache, language + ".json")
    if os.path.exists(path):
        with open(path, encoding="utf-8") as cached:
            if json.load(cached).get("version") == version + STATISTICS_FORMAT:
                return language, "cached"
    global _characters
    if _characters is None:
        _characters = unicode_data.Characters()
    forms = hunspell_words.word_forms(os.path.join(HUNSPELL, name + ".aff"),
                                      os.path.join(HUNSPELL, name + ".dic"),
                                      model_inputs.MOST_FORMS)
    statistics = WordStatistics()
    for form in forms:
        statistics.add_form(form, _characters)
    data = statistics.to_json()
    data["package"], data["version"] = package, version + STATISTICS_FORMAT
    with open(path + ".new", "w", encoding="utf-8") as out:
        json.dump(data, out, ensure_ascii=False)
    os.replace(path + ".new", path)
    return language, f"{statistics.forms} forms, {statistics.words} words"


def collect(cache, jobs):
    os.makedirs(cache, exist_ok=True)
    languages = sorted(model_inputs.DICTIONARIES)
    with multiprocessing.Pool(jobs) as pool:
        for language, what in pool.imap_unordered(_collect, [(l, cache) for l in languages]):
            print(f"  {language}: {what}", file=sys.stderr, flush=True)


def load(cache, language):
    with open(os.path.join(cache, language + ".json"), encoding="utf-8") as cached:
        return WordStatistics.from_json(json.load(cached))


if __name__ == "__main__":
    collect(sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count())
