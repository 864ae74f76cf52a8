"""Translated strings of gettext catalogs (.mo files): which catalogs of the pinned packages
a language has, and the (original, translation) pairs each holds, without plural forms and
with the message context taken off."""

import gettext
import os

LOCALE_ROOT = "/usr/share/locale"
CONTEXT_SEPARATOR = "\x04"


def catalog_language_folder(path):
    """The folder name under /usr/share/locale of a catalog's path (`de`, `pt_BR`), or None."""
    parts = os.path.relpath(path, LOCALE_ROOT).split(os.sep)
    if len(parts) == 3 and parts[1] == "LC_MESSAGES" and parts[2].endswith(".mo"):
        return parts[0]
    return None


def catalog_pairs(path):
    """The (original, translation) pairs of one .mo file, plural entries left out."""
    with open(path, "rb") as f:
        try:
            catalog = gettext.GNUTranslations(f)._catalog
        except (OSError, UnicodeDecodeError, ValueError):
            return []
    pairs = []
    for key, translation in catalog.items():
        if not isinstance(key, str) or not key or not isinstance(translation, str):
            continue
        original = key.rpartition(CONTEXT_SEPARATOR)[2]
        pairs.append((original, translation))
    return pairs


def catalogs_by_folder(files):
    """The .mo files among `files` grouped by their language folder, each list sorted."""
    groups = {}
    for path in files:
        folder = catalog_language_folder(path)
        if folder:
            groups.setdefault(folder, []).append(path)
    return {folder: sorted(paths) for folder, paths in groups.items()}
