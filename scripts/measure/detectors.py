"""The detectors the plug-in's TGlot_Detect is compared with: uchardet (its command-line tool),
chardet and charset-normalizer (Debian's Python packages), each asked about every case's bytes,
and their answers' names mapped to the host's names where one stands for the same set."""

import codecs
import os
import subprocess
import tempfile
from multiprocessing import Pool

UCHARDET = "/usr/bin/uchardet"
UCHARDET_BATCH = 400
UCHARDET_NO_ANSWER = "unknown"
POOL_SIZE = 6

# Their names (lower case, without "-" and "_") -> the host's name of the same character set.
OUR_NAME = {
    "utf8": "utf8", "ascii": "utf8", "usascii": "utf8", "utf8sig": "utf8",
    "windows1252": "windows-1252", "cp1252": "windows-1252",
    "iso88591": "iso-8859-1", "latin1": "iso-8859-1", "l1": "iso-8859-1",
    "iso885915": "iso-8859-15", "latin9": "iso-8859-15",
    "macroman": "x-mac-roman", "xmacroman": "x-mac-roman", "macintosh": "x-mac-roman",
    "ibm437": "dos", "cp437": "dos", "437": "dos",
    "windows1250": "windows-1250", "cp1250": "windows-1250",
    "iso88592": "iso-8859-2", "latin2": "iso-8859-2",
    "maccentraleurope": "x-mac-centraleurroman", "maclatin2": "x-mac-centraleurroman",
    "xmaccentraleurroman": "x-mac-centraleurroman",
    "windows1251": "windows-1251", "cp1251": "windows-1251",
    "iso88595": "iso-8859-5", "maccyrillic": "x-mac-cyrillic", "xmaccyrillic": "x-mac-cyrillic",
    "windows1253": "windows-1253", "cp1253": "windows-1253", "iso88597": "iso-8859-7",
    "macgreek": "x-mac-greek",
    "windows1254": "windows-1254", "cp1254": "windows-1254", "iso88599": "iso-8859-9",
    "latin5": "iso-8859-9", "macturkish": "x-mac-turkish",
    "windows1257": "windows-1257", "cp1257": "windows-1257", "iso88594": "iso-8859-4",
    "windows1255": "windows-1255", "cp1255": "windows-1255", "iso88598": "iso-8859-8",
    "iso88598i": "iso-8859-8", "machebrew": "x-mac-hebrew",
    "windows1256": "windows-1256", "cp1256": "windows-1256", "iso88596": "iso-8859-6",
    "macarabic": "x-mac-arabic", "iso88593": "iso-8859-3",
    "shiftjis": "x-mac-japanese", "sjis": "x-mac-japanese", "cp932": "x-mac-japanese",
    "windows31j": "x-mac-japanese", "macjapanese": "x-mac-japanese", "eucjp": "euc-jp",
    "euckr": "euc-kr", "cp949": "euc-kr", "uhc": "euc-kr", "johab": "johab",
    "mackorean": "x-mac-korean",
    "big5": "big5", "cp950": "big5", "big5hkscs": "big5", "macchinesetrad": "x-mac-chinesetrad",
    "gb2312": "gb2312", "gbk": "gb2312", "gb18030": "gb2312", "euccn": "gb2312",
    "macchinesesimp": "x-mac-chinesesimp",
}


def normalized(name):
    return "".join(c for c in (name or "").lower() if c.isalnum())


def our_name(name):
    """The host's name for a detector's answer, or None where it has none."""
    return OUR_NAME.get(normalized(name))


def python_decodes_to(data, name, text):
    """True when Python's codec of the detector's own name reads the bytes as `text`."""
    if not name:
        return False
    try:
        return codecs.decode(data, name) == text
    except (LookupError, UnicodeDecodeError, ValueError):
        return False


def _chardet_one(data):
    import chardet
    return chardet.detect(data).get("encoding")


def _normalizer_one(data):
    import charset_normalizer
    best = charset_normalizer.from_bytes(data).best()
    return best.encoding if best is not None else None


def available():
    """The detectors that can run here, by name."""
    found = []
    if os.access(UCHARDET, os.X_OK):
        found.append("uchardet")
    for module, name in (("chardet", "chardet"), ("charset_normalizer", "charset-normalizer")):
        try:
            __import__(module)
            found.append(name)
        except ImportError:
            pass
    return found


def run_uchardet(blobs, scratch):
    """uchardet's answer for each blob, asked through files, many a call."""
    answers = []
    with tempfile.TemporaryDirectory(dir=scratch) as folder:
        for start in range(0, len(blobs), UCHARDET_BATCH):
            paths = []
            for offset, data in enumerate(blobs[start:start + UCHARDET_BATCH]):
                path = os.path.join(folder, f"{start + offset}.bin")
                with open(path, "wb") as f:
                    f.write(data)
                paths.append(path)
            done = subprocess.run([UCHARDET, *paths], capture_output=True, text=True, check=True)
            named = dict(line.rsplit(": ", 1) for line in done.stdout.splitlines()
                         if ": " in line)
            for path in paths:
                answer = named.get(path, "").strip()
                answers.append(None if answer in ("", UCHARDET_NO_ANSWER) else answer)
    return answers


def run_python_detector(name, blobs):
    """chardet's or charset-normalizer's answer for each blob, on a pool of processes."""
    one = _chardet_one if name == "chardet" else _normalizer_one
    with Pool(POOL_SIZE) as pool:
        return pool.map(one, blobs, chunksize=64)
