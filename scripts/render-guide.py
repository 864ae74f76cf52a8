#!/usr/bin/env python3
"""Renders the guide (docs/guide.md) as the Guide.html of the release archives, and checks it.

  render-guide.py render GUIDE.md OUT.html   write the page; fails if an internal link is broken
  render-guide.py check GUIDE.md             render twice: fails unless both give the same bytes
                                             and every internal link (#anchor) has its heading

The renderer is cmark-gfm, GitHub's fork of the CommonMark reference implementation, from
Debian's packages (the release group of scripts/install-deps.sh pins its version): it reads the
guide's nested lists and tables as CommonMark and GitHub read them, so that Guide.html and
Guide.md show the same document, and it gives the same bytes for the same input. The page is
titled with the guide's first heading ("Korvane Transglot Plug-In <version>: user guide").
cmark-gfm gives headings no ids; this script adds them as GitHub names a heading's anchor (lower case, only
letters, digits, blanks, hyphens and underscores kept, blanks made hyphens, "-1", "-2", … after
a repeated one), which is what the guide's own links use.
"""

import html
import re
import subprocess
import sys
from pathlib import Path

RENDERER = ["cmark-gfm", "--to", "html", "--extension", "table"]
HEADING = re.compile(r"<h([1-6])>(.*?)</h\1>", re.S)
TAG = re.compile(r"<[^>]+>")
LINK = re.compile(r'href="#([^"]*)"')
ID = re.compile(r'id="([^"]*)"')
STYLE = """body { font-family: sans-serif; max-width: 52em; margin: 2em auto; padding: 0 1em;
       line-height: 1.45; }
code, pre { font-family: monospace; background: #f4f4f4; }
pre { padding: 0.6em; overflow-x: auto; }
table { border-collapse: collapse; }
th, td { border: 1px solid #ccc; padding: 0.25em 0.5em; vertical-align: top; text-align: left; }"""


def slug(text):
    text = html.unescape(TAG.sub("", text)).strip().lower()
    text = "".join(c for c in text if c.isalnum() or c in " -_")
    return text.replace(" ", "-")


def with_heading_ids(body):
    seen = {}

    def add_id(match):
        anchor = slug(match.group(2))
        count = seen.get(anchor, 0)
        seen[anchor] = count + 1
        if count:
            anchor = f"{anchor}-{count}"
        return f'<h{match.group(1)} id="{anchor}">{match.group(2)}</h{match.group(1)}>'

    return HEADING.sub(add_id, body)


def page_title(body):
    """The text of the guide's first heading, which names the plug-in and its version."""
    first = HEADING.search(body)
    if not first:
        sys.exit("render-guide: the guide has no heading to title the page with")
    return html.unescape(TAG.sub("", first.group(2))).strip()


def render(guide):
    try:
        body = subprocess.run(RENDERER + [str(guide)], check=True, capture_output=True,
                              text=True, encoding="utf-8").stdout
    except FileNotFoundError:
        sys.exit("render-guide: cmark-gfm is not installed: bash scripts/install-deps.sh release")
    title = page_title(body)
    body = with_heading_ids(body)
    return ("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
            f"<title>{html.escape(title)}</title>\n<style>\n{STYLE}\n</style>\n</head>\n"
            f"<body>\n{body}</body>\n</html>\n")


def broken_links(page):
    anchors = set(ID.findall(page))
    return sorted({link for link in LINK.findall(page) if link not in anchors})


def checked(guide):
    page = render(guide)
    broken = broken_links(page)
    if broken:
        sys.exit(f"render-guide: {guide} links to anchors that no heading has: "
                 + ", ".join(f"#{link}" for link in broken))
    return page


def main(argv):
    if len(argv) == 3 and argv[0] == "render":
        Path(argv[2]).write_bytes(checked(Path(argv[1])).encode("utf-8"))
    elif len(argv) == 2 and argv[0] == "check":
        first, second = checked(Path(argv[1])), render(Path(argv[1]))
        if first != second:
            sys.exit("render-guide: two renderings of the same guide differ")
        print(f"render-guide: {argv[1]}: {len(LINK.findall(first))} internal links resolve, "
              "and two renderings give the same bytes")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
