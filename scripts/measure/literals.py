"""Text as a literal of the host's calculation language: between quotation marks, with `\\"`,
`\\\\` and `\\¶` escaped, a carriage return as a bare `¶`, and every other character that a line
of standard input cannot carry (line feed, tab, other controls) joined in as `Char ( n )`."""

PILCROW = "\u00b6"
_ESCAPES = {'"': '\\"', "\\": "\\\\", PILCROW: "\\" + PILCROW, "\r": PILCROW}


def _needs_char(character):
    code = ord(character)
    return (code < 0x20 and character != "\r") or code == 0x7F or 0xD800 <= code <= 0xDFFF \
        or character in ("\u2028", "\u2029", "\u0085")


def _utf16_units(character):
    code = ord(character)
    if code < 0x10000:
        return [code]
    code -= 0x10000
    return [0xD800 + (code >> 10), 0xDC00 + (code & 0x3FF)]


def literal(text):
    """The calculation that evaluates to `text`, code unit for code unit."""
    pieces, current = [], []
    for character in text:
        if _needs_char(character):
            if current:
                pieces.append('"' + "".join(current) + '"')
                current = []
            pieces.extend(f"Char ( {unit} )" for unit in _utf16_units(character))
        else:
            current.append(_ESCAPES.get(character, character))
    if current or not pieces:
        pieces.append('"' + "".join(current) + '"')
    return " & ".join(pieces)


def call(function, *arguments):
    """`Function ( a ; b )` with each argument already a calculation."""
    return f"{function} ( {' ; '.join(arguments)} )"
