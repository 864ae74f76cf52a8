"""The languages measured: for each, its script, where its text lies in the sources (catalog
folders, manual page folders, glibc locale files), the single-byte encodings through which
its UTF-8 is likely to be mis-read, and the encodings its bytes are naturally written in."""

from dataclasses import dataclass

WESTERN_MISREADS = ("windows-1252", "x-mac-roman", "iso-8859-1")
LATIN_MISREADS = WESTERN_MISREADS + ("dos",)

CYRILLIC_NATIVE = ("windows-1251", "x-mac-cyrillic", "iso-8859-5", "utf8")
CENTRAL_NATIVE = ("windows-1250", "iso-8859-2", "x-mac-centraleurroman", "utf8")
WESTERN_NATIVE = ("windows-1252", "iso-8859-1", "iso-8859-15", "x-mac-roman", "dos", "utf8")
TURKISH_NATIVE = ("windows-1254", "iso-8859-9", "x-mac-turkish", "utf8")
BALTIC_NATIVE = ("windows-1257", "iso-8859-4", "utf8")
GREEK_NATIVE = ("windows-1253", "iso-8859-7", "x-mac-greek", "utf8")
HEBREW_NATIVE = ("windows-1255", "iso-8859-8", "x-mac-hebrew", "utf8")
ARABIC_NATIVE = ("windows-1256", "iso-8859-6", "x-mac-arabic", "utf8")
JAPANESE_NATIVE = ("x-mac-japanese", "euc-jp", "utf8")
KOREAN_NATIVE = ("euc-kr", "x-mac-korean", "johab", "utf8")
SIMPLIFIED_NATIVE = ("gb2312", "x-mac-chinesesimp", "utf8")
TRADITIONAL_NATIVE = ("big5", "x-mac-chinesetrad", "utf8")
UTF8_ONLY = ("utf8",)


@dataclass(frozen=True)
class Language:
    code: str
    script: str            # the first word of the Unicode names of its letters
    catalogs: tuple        # folders under /usr/share/locale
    manuals: tuple         # folders under /usr/share/man
    locales: tuple         # files under /usr/share/i18n/locales
    misreads: tuple        # encodings its UTF-8 is read in by mistake
    native: tuple          # encodings its text is written in


def _cyrillic(code, locales, catalogs=None, manuals=()):
    return Language(code, "CYRILLIC", catalogs or (code,), manuals, locales,
                    WESTERN_MISREADS + ("windows-1251", "x-mac-cyrillic"), CYRILLIC_NATIVE)


def _central(code, locales, manuals=()):
    return Language(code, "LATIN", (code,), manuals, locales,
                    LATIN_MISREADS + ("windows-1250", "x-mac-centraleurroman"), CENTRAL_NATIVE)


def _western(code, locales, catalogs=None, manuals=()):
    return Language(code, "LATIN", catalogs or (code,), manuals, locales,
                    LATIN_MISREADS, WESTERN_NATIVE)


LANGUAGES = (
    _cyrillic("ru", ("ru_RU",), manuals=("ru",)),
    _cyrillic("uk", ("uk_UA",), manuals=("uk",)),
    _cyrillic("bg", ("bg_BG",)),
    _cyrillic("sr", ("sr_RS",), manuals=("sr",)),
    _cyrillic("be", ("be_BY",)),
    _cyrillic("kk", ("kk_KZ",)),
    _cyrillic("mk", ("mk_MK",), manuals=("mk",)),
    Language("el", "GREEK", ("el",), ("el",), ("el_GR",),
             WESTERN_MISREADS + ("windows-1253",), GREEK_NATIVE),
    _central("cs", ("cs_CZ",), manuals=("cs",)),
    _central("sk", ("sk_SK",)),
    _central("pl", ("pl_PL",), manuals=("pl",)),
    _central("hr", ("hr_HR",), manuals=("hr",)),
    _central("sl", ("sl_SI",), manuals=("sl",)),
    _central("hu", ("hu_HU",), manuals=("hu",)),
    _central("ro", ("ro_RO",), manuals=("ro",)),
    Language("tr", "LATIN", ("tr",), ("tr",), ("tr_TR",),
             LATIN_MISREADS + ("windows-1254",), TURKISH_NATIVE),
    Language("lt", "LATIN", ("lt",), (), ("lt_LT",),
             LATIN_MISREADS + ("windows-1257",), BALTIC_NATIVE),
    Language("lv", "LATIN", ("lv",), (), ("lv_LV",),
             LATIN_MISREADS + ("windows-1257",), BALTIC_NATIVE),
    Language("et", "LATIN", ("et",), (), ("et_EE",),
             LATIN_MISREADS + ("windows-1257",), BALTIC_NATIVE),
    Language("vi", "LATIN", ("vi",), ("vi",), ("vi_VN",), LATIN_MISREADS, UTF8_ONLY),
    _western("fr", ("fr_FR",), manuals=("fr",)),
    _western("pt", ("pt_PT", "pt_BR"), catalogs=("pt", "pt_BR"), manuals=("pt_BR", "pt")),
    _western("es", ("es_ES",), manuals=("es",)),
    _western("ca", ("ca_ES",)),
    _western("gl", ("gl_ES",)),
    _western("it", ("it_IT",), manuals=("it",)),
    _western("de", ("de_DE",), manuals=("de",)),
    _western("nl", ("nl_NL",), manuals=("nl",)),
    _western("da", ("da_DK",), manuals=("da",)),
    _western("sv", ("sv_SE",), manuals=("sv",)),
    _western("nb", ("nb_NO",), catalogs=("nb", "nb_NO", "no"), manuals=("nb",)),
    _western("fi", ("fi_FI",), manuals=("fi",)),
    _western("is", ("is_IS",)),
    _western("en", ("en_GB",), catalogs=(), manuals=("",)),
    _western("af", ("af_ZA",)),
    _western("eu", ("eu_ES",)),
    _western("id", ("id_ID",), manuals=("id",)),
    Language("he", "HEBREW", ("he",), (), ("he_IL",), WESTERN_MISREADS, HEBREW_NATIVE),
    Language("ar", "ARABIC", ("ar",), (), ("ar_EG",), WESTERN_MISREADS, ARABIC_NATIVE),
    Language("th", "THAI", ("th",), (), ("th_TH",), WESTERN_MISREADS, UTF8_ONLY),
    Language("hi", "DEVANAGARI", ("hi",), (), ("hi_IN",), WESTERN_MISREADS, UTF8_ONLY),
    Language("ko", "HANGUL", ("ko",), ("ko",), ("ko_KR",), WESTERN_MISREADS, KOREAN_NATIVE),
    Language("ja", "CJK", ("ja",), ("ja",), ("ja_JP",), WESTERN_MISREADS, JAPANESE_NATIVE),
    Language("zh-CN", "CJK", ("zh_CN",), ("zh_CN",), ("zh_CN",),
             WESTERN_MISREADS, SIMPLIFIED_NATIVE),
    Language("zh-TW", "CJK", ("zh_TW",), ("zh_TW",), ("zh_TW",),
             WESTERN_MISREADS, TRADITIONAL_NATIVE),
)

BY_CODE = {language.code: language for language in LANGUAGES}
