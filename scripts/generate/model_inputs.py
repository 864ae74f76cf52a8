"""The inputs of the model of real text: which Debian package gives each language's word list, at
which version, and which languages each model of the plug-in is estimated from. Changing a version
here is what regenerating the model for a new package means; scripts/install-deps.sh's model
group installs exactly these (run as a script, this prints them as that group lists them, and
scripts/generate/check.sh compares the two)."""

# Debian package, its version, the dictionary's file name in /usr/share/hunspell, or for a
# language that no hunspell dictionary covers, "freedict:" and the language pair of a freedict
# translation dictionary, whose headwords are the list.
DICTIONARIES = {
    "cy": ("dict-freedict-cym-eng", "2022.04.21-1", "freedict:cym-eng"),
    "fi": ("dict-freedict-fin-eng", "2022.12.07-2", "freedict:fin-eng"),
    "ga": ("myspell-ga", "2.0-27.1", "ga_IE"),
    "mk": ("dict-freedict-mkd-bul", "2022.04.21-1", "freedict:mkd-bul"),
    "sq": ("myspell-sq", "1.6.4-1.2", "sq_AL"),
    "af": ("hunspell-af", "1:7.5.0-1", "af_ZA"),
    "ar": ("hunspell-ar", "3.2-1.2", "ar"),
    "be": ("hunspell-be", "0.53-3.1", "be_BY"),
    "bg": ("hunspell-bg", "1:7.5.0-1", "bg_BG"),
    "bs": ("hunspell-bs", "1:7.5.0-1", "bs_BA"),
    "ca": ("hunspell-ca", "3.0.7+repack1-5", "ca"),
    "cs": ("hunspell-cs", "1:7.5.0-1", "cs_CZ"),
    "da": ("hunspell-da", "1:7.5.0-1", "da_DK"),
    "de": ("hunspell-de-de", "20161207-11", "de_DE"),
    "el": ("hunspell-el", "1:7.5.0-1", "el_GR"),
    "en": ("hunspell-en-us", "1:2020.12.07-2", "en_US"),
    "es": ("hunspell-es", "1:7.5.0-1", "es_ES"),
    "et": ("myspell-et", "1:20030606-32", "et_EE"),
    "eu": ("hunspell-eu", "5.1-4", "eu"),
    "fo": ("myspell-fo", "0.4.2+repack1-4", "fo_FO"),
    "fr": ("hunspell-fr-classical", "1:7.0-1", "fr_FR"),
    "gl": ("hunspell-gl", "1:7.5.0-1", "gl_ES"),
    "he": ("hunspell-he", "1:7.5.0-1", "he_IL"),
    "hi": ("hunspell-hi", "1:7.5.0-1", "hi_IN"),
    "hr": ("hunspell-hr", "1:7.5.0-1", "hr_HR"),
    "hu": ("hunspell-hu", "1:7.5.0-1", "hu_HU"),
    "id": ("hunspell-id", "1:7.5.0-1", "id_ID"),
    "is": ("hunspell-is", "1:7.5.0-1", "is_IS"),
    "it": ("hunspell-it", "1:7.5.0-1", "it_IT"),
    "kk": ("hunspell-kk", "1.1-3", "kk_KZ"),
    "ko": ("hunspell-ko", "0.7.92-1", "ko_KR"),
    "lt": ("hunspell-lt", "1:7.5.0-1", "lt_LT"),
    "lv": ("hunspell-lv", "1.4.0-4", "lv_LV"),
    "mn": ("hunspell-mn", "1:7.5.0-1", "mn_MN"),
    "nb": ("hunspell-no", "1:7.5.0-1", "nb_NO"),
    "nn": ("hunspell-no", "1:7.5.0-1", "nn_NO"),
    "nl": ("hunspell-nl", "2:2.20.19-2", "nl_NL"),
    "pl": ("hunspell-pl", "1:7.5.0-1", "pl_PL"),
    "pt-br": ("hunspell-pt-br", "1:7.5.0-1", "pt_BR"),
    "pt-pt": ("hunspell-pt-pt", "1:7.5.0-1", "pt_PT"),
    "ro": ("hunspell-ro", "1:7.5.0-1", "ro_RO"),
    "ru": ("hunspell-ru", "1:7.5.0-1", "ru_RU"),
    "sk": ("hunspell-sk", "1:7.5.0-1", "sk_SK"),
    "sl": ("hunspell-sl", "1:7.5.0-1", "sl_SI"),
    "sr": ("hunspell-sr", "1:7.5.0-1", "sr_RS"),
    "sr-latn": ("hunspell-sr", "1:7.5.0-1", "sr_Latn_RS"),
    "sv": ("hunspell-sv", "1:7.5.0-1", "sv_SE"),
    "th": ("hunspell-th", "1:7.5.0-1", "th_TH"),
    "tr": ("hunspell-tr", "1:7.5.0-1", "tr_TR"),
    "uk": ("hunspell-uk", "1:7.5.0-1", "uk_UA"),
    "vi": ("hunspell-vi", "1:7.5.0-1", "vi_VN"),
}

# The character data, and the Python whose codecs give the first levels of the CJK sets.
UNICODE_DATA = ("unicode-data", "15.0.0-1")

# Forms taken from one dictionary at most (hunspell_words.word_forms).
MOST_FORMS = 3_000_000

# The models: a name, the languages whose word lists it is estimated from, weighed alike. One
# language each, but where two lists are one written language (Norway's two, Portugal's and
# Brazil's spelling, the Serbo-Croatian Latin lists).
MODELS = [
    ("af", ["af"]), ("ca", ["ca"]), ("cs", ["cs"]), ("da", ["da"]), ("de", ["de"]),
    ("cy", ["cy"]), ("en", ["en"]), ("es", ["es"]), ("et", ["et"]), ("eu", ["eu"]),
    ("fi", ["fi"]), ("fo", ["fo"]), ("ga", ["ga"]),
    ("fr", ["fr"]), ("gl", ["gl"]), ("hr", ["hr", "bs", "sr-latn"]), ("hu", ["hu"]),
    ("id", ["id"]), ("is", ["is"]), ("it", ["it"]), ("lt", ["lt"]), ("lv", ["lv"]),
    ("no", ["nb", "nn"]), ("nl", ["nl"]), ("pl", ["pl"]), ("pt", ["pt-pt", "pt-br"]),
    ("ro", ["ro"]), ("sk", ["sk"]), ("sl", ["sl"]), ("sq", ["sq"]), ("sv", ["sv"]),
    ("tr", ["tr"]),
    ("vi", ["vi"]),
    ("be", ["be"]), ("bg", ["bg"]), ("kk", ["kk"]), ("mk", ["mk"]), ("mn", ["mn"]), ("ru", ["ru"]),
    ("sr", ["sr"]), ("uk", ["uk"]),
    ("el", ["el"]), ("he", ["he"]), ("ar", ["ar"]), ("th", ["th"]), ("hi", ["hi"]),
    ("ko", ["ko"]),
]


def packages():
    """Every package of the inputs, as name=version, sorted."""
    return sorted({f"{package}={version}" for package, version, _ in DICTIONARIES.values()} |
                  {"=".join(UNICODE_DATA)})


if __name__ == "__main__":
    print("\n".join(packages()))
