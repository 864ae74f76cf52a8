"""The single-byte character sets through which UTF-8 is mis-read, as the host reads them: each
set's table of 255 bytes is read from the host once (TGlot_FromBytes of every byte), so that a
mis-read made here is the host's own reading. Which bytes a set leaves undefined comes from its
published mapping (Python's codec of the same set), where other programs' converters differ."""

import codecs

import literals

REPLACEMENT = "\ufffd"
MISREAD_ENCODINGS = ("windows-1252", "x-mac-roman", "iso-8859-1", "windows-1250",
                     "x-mac-centraleurroman", "windows-1251", "x-mac-cyrillic", "windows-1253",
                     "windows-1254", "windows-1257", "dos")
PUBLISHED_CODEC = {
    "windows-1252": "cp1252", "x-mac-roman": "mac_roman", "iso-8859-1": "latin_1",
    "windows-1250": "cp1250", "x-mac-centraleurroman": "mac_latin2", "windows-1251": "cp1251",
    "x-mac-cyrillic": "mac_cyrillic", "windows-1253": "cp1253", "windows-1254": "cp1254",
    "windows-1257": "cp1257", "dos": "cp437",
}


class CharacterSets:
    """The host's tables of the mis-reading sets, and mis-reads made with them."""

    def __init__(self, host):
        calculations = [literals.call("TGlot_FromBytes", f'"{byte:02X}"', f'"{name}"')
                        for name in MISREAD_ENCODINGS for byte in range(1, 256)]
        results = host.evaluate(calculations)
        self.tables = {}
        for at, name in enumerate(MISREAD_ENCODINGS):
            row = results[at * 255:(at + 1) * 255]
            if any(r is None or len(r) != 1 for r in row):
                raise RuntimeError(f"the host did not read every byte of {name} as one character")
            self.tables[name] = [""] + row
        self.undefined = {name: self._published_undefined(name) for name in MISREAD_ENCODINGS}

    @staticmethod
    def _published_undefined(name):
        decoder = codecs.getdecoder(PUBLISHED_CODEC[name])
        undefined = set()
        for byte in range(0x80, 0x100):
            try:
                decoder(bytes([byte]))
            except UnicodeDecodeError:
                undefined.add(byte)
        return undefined

    def read(self, data, name, undefined_as=None):
        """Bytes read as text in set `name`; a byte the set leaves undefined becomes
        `undefined_as` (a text, or a function of the byte) when one is given."""
        table, undefined = self.tables[name], self.undefined[name]
        out = []
        for byte in data:
            if undefined_as is not None and byte in undefined:
                out.append(undefined_as(byte) if callable(undefined_as) else undefined_as)
            else:
                out.append(table[byte])
        return "".join(out)

    def keeps_every_byte(self, data, name):
        """True when set `name` gives every byte a character of its own: no byte that its
        published mapping leaves undefined, none that the host reads as U+FFFD."""
        table, undefined = self.tables[name], self.undefined[name]
        return all(byte not in undefined and table[byte] != REPLACEMENT for byte in data)

    def undefined_bytes(self, data, name):
        """The positions in `data` of bytes that set `name` leaves undefined."""
        undefined = self.undefined[name]
        return [at for at, byte in enumerate(data) if byte in undefined]

    def misread(self, text, name):
        """The text's UTF-8 read as set `name`, or None where a byte would be lost."""
        data = text.encode("utf-8")
        if not self.keeps_every_byte(data, name):
            return None
        return self.read(data, name)

    def misread_layers(self, text, names):
        """The text mis-read once for each set of `names` in turn, or None where a layer
        would lose a byte."""
        for name in names:
            text = self.misread(text, name)
            if text is None:
                return None
        return text
