"""Checks the Mac OS X bundle of the plug-in, reading the Mach-O binary itself.

  check_macho.py [--sources DIR] BUNDLE_OR_ZIP
  check_macho.py --list-symbols BINARY

BUNDLE_OR_ZIP is Transglot.fmplugin, or the release archive that holds it (then the entries'
modes are checked too: the binary 0755, everything else 0644). DIR is the project's source
tree (default: the one this script is in), from which the checker reads what the bundle must
agree with: the plug-in's strings (resources/Transglot.rc, the table that the Windows build
compiles), the Core Foundation declarations and Apple's list of Core Foundation exports
(hostsim/corefoundation/), the Mac sources (platform/mac/) and the version (CMakeLists.txt).

What it proves, each fault named in one line of its own on standard error (status 1):
  - the bundle holds Contents/Info.plist, Contents/MacOS/Transglot and
    Contents/Resources/English.lproj/Localizable.strings, and nothing else;
  - Info.plist: CFBundleExecutable Transglot, a CFBundleIdentifier, CFBundlePackageType BNDL,
    CFBundleShortVersionString and CFBundleVersion the project's version;
  - the strings file parses, and its String<n> entries are exactly the plug-in's strings;
  - the binary is universal, with one arm64 and one x86_64 slice and nothing else;
  - each slice: MH_BUNDLE, two-level namespace, deployment target macOS 11.0 or earlier, only
    libSystem and Core Foundation loaded, no search paths; one export, _FMExternCallProc, in
    the export trie and the symbol table alike; every undefined symbol is a host FM_ function
    looked up at load time, one of Apple's public Core Foundation exports bound to Core
    Foundation, or bound to libSystem; the Core Foundation calls of platform/mac all there;
  - no slice names a file-system path but the two system libraries' (a build, source or cache
    path would make the bytes depend on where they were built);
  - each slice can unwind its functions (for C++ exceptions): it has a compact unwind table,
    and each function that the table defers to __eh_frame, every one without exception, finds
    its own description there, relocated to the function's address (a linker that copies the
    descriptions without relocating them leaves them pointing elsewhere);
  - each slice carries one LC_UUID, not all zero (what crash reports and the system's tools
    match a binary by);
  - each slice is signed ad hoc, and the SHA-256 of every code page of it matches its
    CodeDirectory (Apple silicon runs only signed code; the Intel slice is signed alike).

--list-symbols prints, for each slice, its exports and its undefined symbols with where each
comes from, as the checker reads them (the tests compare this with llvm-nm).
"""
import argparse
import hashlib
import os
import plistlib
import re
import struct
import sys
import tempfile
import zipfile

# Mach-O constants (mach-o/loader.h, mach-o/fat.h, mach-o/nlist.h).
FAT_MAGIC = 0xCAFEBABE
MH_MAGIC_64 = 0xFEEDFACF
CPU_TYPE_X86_64 = 0x01000007
CPU_TYPE_ARM64 = 0x0100000C
SLICE_NAMES = {CPU_TYPE_ARM64: "arm64", CPU_TYPE_X86_64: "x86_64"}
MH_BUNDLE = 8
MH_TWOLEVEL = 0x80
LC_REQ_DYLD = 0x80000000
LC_SYMTAB = 0x2
LC_UUID = 0x1B
LC_LOAD_DYLIB = 0xC
LC_ID_DYLIB = 0xD
LC_LOAD_DYLINKER = 0xE
LC_LOAD_WEAK_DYLIB = 0x18 | LC_REQ_DYLD
LC_RPATH = 0x1C | LC_REQ_DYLD
LC_CODE_SIGNATURE = 0x1D
LC_REEXPORT_DYLIB = 0x1F | LC_REQ_DYLD
LC_LAZY_LOAD_DYLIB = 0x20
LC_DYLD_INFO = 0x22
LC_DYLD_INFO_ONLY = 0x22 | LC_REQ_DYLD
LC_LOAD_UPWARD_DYLIB = 0x23 | LC_REQ_DYLD
LC_VERSION_MIN_MACOSX = 0x24
LC_DYLD_ENVIRONMENT = 0x27
LC_BUILD_VERSION = 0x32
LC_DYLD_EXPORTS_TRIE = 0x33 | LC_REQ_DYLD
DYLIB_COMMANDS = {
    LC_LOAD_DYLIB: "LC_LOAD_DYLIB",
    LC_LOAD_WEAK_DYLIB: "LC_LOAD_WEAK_DYLIB",
    LC_REEXPORT_DYLIB: "LC_REEXPORT_DYLIB",
    LC_LAZY_LOAD_DYLIB: "LC_LAZY_LOAD_DYLIB",
    LC_LOAD_UPWARD_DYLIB: "LC_LOAD_UPWARD_DYLIB",
}
REFUSED_COMMANDS = {
    LC_ID_DYLIB: "LC_ID_DYLIB (a library, not a bundle)",
    LC_LOAD_DYLINKER: "LC_LOAD_DYLINKER (a program, not a bundle)",
    LC_RPATH: "LC_RPATH (a search path for libraries)",
    LC_DYLD_ENVIRONMENT: "LC_DYLD_ENVIRONMENT",
}
PLATFORM_MACOS = 1
N_STAB = 0xE0
N_TYPE = 0x0E
N_EXT = 0x01
N_UNDF = 0x0
N_SECT = 0xE
DYNAMIC_LOOKUP_ORDINAL = 0xFE
EXPORT_SYMBOL_FLAGS_REEXPORT = 0x08
EXPORT_SYMBOL_FLAGS_STUB_AND_RESOLVER = 0x10

LC_SEGMENT_64 = 0x19
# A section's type (the low byte of its flags): one that holds C string literals.
SECTION_TYPE = 0xFF
S_CSTRING_LITERALS = 0x2
# Compact unwind (mach-o/compact_unwind_encoding.h): an encoding's mode, and the mode by which a
# function defers to its DWARF description in __eh_frame.
UNWIND_MODE_MASK = 0x0F000000
UNWIND_DWARF_OFFSET = 0x00FFFFFF
UNWIND_MODE_DWARF = {"arm64": 0x03000000, "x86_64": 0x04000000}
UNWIND_SECOND_LEVEL_REGULAR = 2
UNWIND_SECOND_LEVEL_COMPRESSED = 3

# Code signing (Security's cs_blobs.h); every field big-endian.
CSMAGIC_EMBEDDED_SIGNATURE = 0xFADE0CC0
CSMAGIC_CODEDIRECTORY = 0xFADE0C02
CSSLOT_CODEDIRECTORY = 0
CS_HASHTYPE_SHA256 = 2
CS_ADHOC = 0x2

# What the bundle must be.
BINARY = "Contents/MacOS/Transglot"
INFO_PLIST = "Contents/Info.plist"
STRINGS = "Contents/Resources/English.lproj/Localizable.strings"
BUNDLE_FILES = [INFO_PLIST, BINARY, STRINGS]
BUNDLE_FOLDER = "Transglot.fmplugin"
EXECUTABLE = "Transglot"
EXPORT = "_FMExternCallProc"
HOST_PREFIX = "_FM_"
LIBSYSTEM = "/usr/lib/libSystem.B.dylib"
COREFOUNDATION = "/System/Library/Frameworks/CoreFoundation.framework/Versions/A/CoreFoundation"
SYSTEM_LIBRARIES = [LIBSYSTEM, COREFOUNDATION]
# Paths that the C++ runtime linked in names itself, never loaded by the plug-in: libc++'s
# exception strings ask, when one is made, whether the old GNU runtime is already loaded
# (dlopen with RTLD_NOLOAD of this system path), to share its empty string.
RUNTIME_PATHS = ["/usr/lib/libstdc++.6.dylib"]
DEPLOYMENT_TARGET = (11, 0, 0)
# An absolute path of two parts or more, as a build, source or cache folder would appear.
PATH_PATTERN = re.compile(rb"/(?:[A-Za-z0-9_.+-]+/)+[A-Za-z0-9_.+-]+")
SHORTEST_PATH = 8
# What clang's CFSTR refers to, on the Mac: constant strings laid out at compile time.
CONSTANT_STRING_CLASS = "___CFConstantStringClassReference"


class Faults:
    """The faults found so far, each one line that names it."""

    def __init__(self):
        self.lines = []

    def add(self, where, message):
        self.lines.append(f"{where}: {message}")

    def require(self, condition, where, message):
        if not condition:
            self.add(where, message)
        return condition


class Slice:
    """One Mach-O slice: its bytes and its parsed load commands."""

    def __init__(self, name, data):
        self.name = name
        self.data = data
        self.commands = []  # (cmd, offset of the command, cmdsize)
        self.filetype = None
        self.flags = 0

    def u32(self, offset):
        return struct.unpack_from("<I", self.data, offset)[0]


# --- The universal header ---------------------------------------------------------------------


def read_slices(data, faults, where):
    """The slices of a universal binary, by architecture name."""
    if len(data) < 8 or struct.unpack_from(">I", data, 0)[0] != FAT_MAGIC:
        faults.add(where, "not a universal binary (no fat header)")
        return {}
    count = struct.unpack_from(">I", data, 4)[0]
    if 8 + 20 * count > len(data):
        faults.add(where, f"the fat header claims {count} slices, more than the file holds")
        return {}
    slices = {}
    spans = []
    for index in range(count):
        cputype, _, offset, size, align = struct.unpack_from(">iiIII", data, 8 + 20 * index)
        cputype &= 0xFFFFFFFF
        name = SLICE_NAMES.get(cputype, f"cputype 0x{cputype:08x}")
        if cputype not in SLICE_NAMES:
            faults.add(where, f"an unexpected slice, {name}")
            continue
        if name in slices:
            faults.add(where, f"two {name} slices")
            continue
        if offset + size > len(data) or offset < 8 + 20 * count or offset % (1 << align):
            faults.add(where, f"the {name} slice lies outside the file or out of its alignment")
            continue
        spans.append((offset, offset + size, name))
        slices[name] = Slice(name, data[offset : offset + size])
    spans.sort()
    for (_, end, first), (start, _, second) in zip(spans, spans[1:]):
        faults.require(end <= start, where, f"the {first} and {second} slices overlap")
    for name in SLICE_NAMES.values():
        faults.require(name in slices, where, f"the {name} slice is missing")
    return slices


# --- One slice's load commands ------------------------------------------------------------------


def parse_header(piece, faults):
    where = piece.name
    data = piece.data
    if len(data) < 32 or piece.u32(0) != MH_MAGIC_64:
        faults.add(where, "not a 64-bit Mach-O file")
        return False
    cputype, _, filetype, ncmds, sizeofcmds, flags, _ = struct.unpack_from("<iiIIIII", data, 4)
    expected = {v: k for k, v in SLICE_NAMES.items()}[piece.name]
    faults.require(cputype & 0xFFFFFFFF == expected, where,
                   "the slice's own cputype is not the one the fat header gives")
    piece.filetype, piece.flags = filetype, flags
    offset = 32
    end = offset + sizeofcmds
    if end > len(data):
        faults.add(where, "the load commands run past the end of the slice")
        return False
    for _ in range(ncmds):
        if offset + 8 > end:
            faults.add(where, "the load commands are truncated")
            return False
        cmd, cmdsize = struct.unpack_from("<II", data, offset)
        if cmdsize < 8 or offset + cmdsize > end or cmdsize % 8:
            faults.add(where, f"a load command (0x{cmd:x}) of a wrong size")
            return False
        piece.commands.append((cmd, offset, cmdsize))
        offset += cmdsize
    return True


def c_string(data, offset, limit):
    end = data.find(b"\0", offset, limit)
    return data[offset : end if end >= 0 else limit].decode("utf-8", errors="replace")


def dylibs(piece):
    """The libraries a slice loads, in ordinal order: (command name, path)."""
    loaded = []
    for cmd, offset, size in piece.commands:
        if cmd in DYLIB_COMMANDS:
            name_offset = piece.u32(offset + 8)
            loaded.append((DYLIB_COMMANDS[cmd], c_string(piece.data, offset + name_offset,
                                                         offset + size)))
    return loaded


def version(encoded):
    return (encoded >> 16, (encoded >> 8) & 0xFF, encoded & 0xFF)


def check_header_and_commands(piece, faults):
    where = piece.name
    faults.require(piece.filetype == MH_BUNDLE, where,
                   f"file type {piece.filetype}, not MH_BUNDLE ({MH_BUNDLE})")
    faults.require(piece.flags & MH_TWOLEVEL, where,
                   "not linked with a two-level namespace (symbols not bound to libraries)")
    targets = []
    for cmd, offset, _ in piece.commands:
        if cmd in REFUSED_COMMANDS:
            faults.add(where, f"has {REFUSED_COMMANDS[cmd]}")
        if cmd == LC_BUILD_VERSION:
            platform, minos = struct.unpack_from("<II", piece.data, offset + 8)
            faults.require(platform == PLATFORM_MACOS, where,
                           f"built for platform {platform}, not macOS")
            targets.append(version(minos))
        elif cmd == LC_VERSION_MIN_MACOSX:
            targets.append(version(piece.u32(offset + 8)))
    if faults.require(len(targets) == 1, where, "no single deployment target (LC_BUILD_VERSION)"):
        target = targets[0]
        faults.require(target <= DEPLOYMENT_TARGET, where,
                       "deployment target macOS %d.%d.%d, later than 11.0" % target)
    paths = [path for _, path in dylibs(piece)]
    for kind, path in dylibs(piece):
        faults.require(path in SYSTEM_LIBRARIES and kind == "LC_LOAD_DYLIB", where,
                       f"loads a library that is not one of the system's it may: {kind} {path}")
    for path in SYSTEM_LIBRARIES:
        faults.require(path in paths, where, f"does not load {path}")
    faults.require(len(paths) == len(set(paths)), where, "loads a library twice")
    uuids = [piece.data[offset + 8 : offset + 24] for cmd, offset, _ in piece.commands
             if cmd == LC_UUID]
    if faults.require(len(uuids) == 1, where, f"has {len(uuids)} LC_UUID commands, not one"):
        faults.require(any(uuids[0]), where, "its LC_UUID is all zero")


# --- Symbols ------------------------------------------------------------------------------------


def command(piece, wanted):
    return [(offset, size) for cmd, offset, size in piece.commands if cmd in wanted]


def symbol_table(piece, with_values=False):
    """(name, n_type, library ordinal) of every symbol of the symbol table, and its value when
    asked for."""
    found = command(piece, {LC_SYMTAB})
    if len(found) != 1:
        return None
    symoff, nsyms, stroff, strsize = struct.unpack_from("<IIII", piece.data, found[0][0] + 8)
    if symoff + 16 * nsyms > len(piece.data) or stroff + strsize > len(piece.data):
        return None
    symbols = []
    for index in range(nsyms):
        strx, n_type, _, n_desc, value = struct.unpack_from("<IBBHQ", piece.data,
                                                            symoff + 16 * index)
        name = c_string(piece.data, stroff + strx, stroff + strsize) if strx < strsize else ""
        symbol = (name, n_type, (n_desc >> 8) & 0xFF)
        symbols.append(symbol + (value,) if with_values else symbol)
    return symbols


def uleb(data, offset):
    result = shift = 0
    while True:
        byte = data[offset]
        offset += 1
        result |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return result, offset


def export_trie(piece):
    """The names that the export trie exports, or None when the slice has no trie."""
    found = [(piece.u32(o + 40), piece.u32(o + 44)) for o, _ in command(
        piece, {LC_DYLD_INFO, LC_DYLD_INFO_ONLY})]
    found += [(piece.u32(o + 8), piece.u32(o + 12)) for o, _ in command(
        piece, {LC_DYLD_EXPORTS_TRIE})]
    if len(found) != 1:
        return None
    start, size = found[0]
    trie = piece.data[start : start + size]
    names = []
    pending = [(0, "")]
    visited = set()
    while pending:
        node, prefix = pending.pop()
        if node in visited or node >= len(trie):
            return None  # a loop or a child outside the trie: not a trie a loader reads
        visited.add(node)
        terminal, offset = uleb(trie, node)
        if terminal:
            flags, _ = uleb(trie, offset)
            kind = " (re-export)" if flags & EXPORT_SYMBOL_FLAGS_REEXPORT else ""
            names.append(prefix + kind)
        offset += terminal
        children = trie[offset]
        offset += 1
        for _ in range(children):
            end = trie.index(b"\0", offset)
            edge = trie[offset:end].decode("utf-8", errors="replace")
            child, offset = uleb(trie, end + 1)
            pending.append((child, prefix + edge))
    return sorted(names)


def classify_undefined(piece, symbols):
    """Each undefined external symbol with where it comes from: 'dynamic lookup', a library
    path, or a note of what is wrong."""
    libraries = [path for _, path in dylibs(piece)]
    where = {}
    for name, n_type, ordinal in symbols:
        if n_type & N_STAB or not n_type & N_EXT or n_type & N_TYPE != N_UNDF:
            continue
        if ordinal == DYNAMIC_LOOKUP_ORDINAL:
            where[name] = "dynamic lookup"
        elif 1 <= ordinal <= len(libraries):
            where[name] = libraries[ordinal - 1]
        else:
            where[name] = f"library ordinal {ordinal}"
    return where


def check_symbols(piece, faults, knowledge):
    where = piece.name
    symbols = symbol_table(piece)
    if not faults.require(symbols is not None, where, "no readable symbol table"):
        return
    trie = export_trie(piece)
    faults.require(trie == [EXPORT], where,
                   f"exports {trie if trie is not None else 'no readable export trie'}, "
                   f"not {EXPORT} alone")
    defined = sorted(name for name, n_type, _ in symbols
                     if not n_type & N_STAB and n_type & N_EXT and n_type & N_TYPE == N_SECT)
    faults.require(defined == [EXPORT], where,
                   f"the symbol table exports {defined}, not {EXPORT} alone")
    imports = classify_undefined(piece, symbols)
    for name, source in sorted(imports.items()):
        if name.startswith(HOST_PREFIX):
            faults.require(source == "dynamic lookup", where,
                           f"host function {name} bound to {source}, not looked up at load time")
        elif source == "dynamic lookup":
            faults.add(where, f"{name} is looked up at load time, but it is no host FM_ function")
        elif source == COREFOUNDATION:
            faults.require(name[1:] in knowledge.apple_exports, where,
                           f"{name} is not one of Apple's public Core Foundation exports")
        elif source != LIBSYSTEM:
            faults.add(where, f"{name} comes from {source}")
    cf_imports = {name for name, source in imports.items() if source == COREFOUNDATION}
    for name in sorted(knowledge.mac_calls):
        faults.require(name in cf_imports, where,
                       f"does not call {name} of Core Foundation (platform/mac calls it)")
    faults.require(CONSTANT_STRING_CLASS in cf_imports, where,
                   "holds no Core Foundation constant string (platform/mac's CFSTR)")
    faults.require(any(name.startswith(HOST_PREFIX) for name in imports), where,
                   "calls no host FM_ function")


# --- Paths ---------------------------------------------------------------------------------------


def sections(piece):
    """(file offset, end, type) of every section that the slice's file holds."""
    found = []
    for cmd, offset, _ in piece.commands:
        if cmd != LC_SEGMENT_64:
            continue
        for index in range(piece.u32(offset + 64)):
            header = offset + 72 + 80 * index
            size = struct.unpack_from("<Q", piece.data, header + 40)[0]
            start, flags = piece.u32(header + 48), piece.u32(header + 64)
            if start:
                found.append((start, start + size, flags & SECTION_TYPE))
    return found


def is_whole_string(data, start, end):
    return start > 0 and data[start - 1] == 0 and end < len(data) and data[end] == 0


def check_paths(piece, faults):
    """Paths named in the load commands, the string literals and the link-edit data (the
    symbols' names), wherever they stand; in the other sections, whose tables may spell
    anything, a path only when it is a C string of its own."""
    allowed = {path.encode() for path in SYSTEM_LIBRARIES + RUNTIME_PATHS}
    tables = [(start, end) for start, end, kind in sections(piece)
              if kind != S_CSTRING_LITERALS]
    named = set()
    for match in PATH_PATTERN.finditer(piece.data):
        start, end = match.span()
        in_a_table = any(first <= start < last for first, last in tables)
        if end - start >= SHORTEST_PATH and (not in_a_table
                                             or is_whole_string(piece.data, start, end)):
            named.add(match.group())
    for path in sorted(named - allowed):
        faults.add(piece.name, f"names a path that is no system library's: "
                               f"{path.decode(errors='replace')}")


# --- Unwinding ---------------------------------------------------------------------------------


def section(piece, segment, name):
    """(file offset, size, address) of a section, or None."""
    for cmd, offset, _ in piece.commands:
        if cmd != LC_SEGMENT_64:
            continue
        nsects = piece.u32(offset + 64)
        for index in range(nsects):
            header = offset + 72 + 80 * index
            sectname = piece.data[header : header + 16].rstrip(b"\0").decode()
            segname = piece.data[header + 16 : header + 32].rstrip(b"\0").decode()
            if (segname, sectname) == (segment, name):
                address, size = struct.unpack_from("<QQ", piece.data, header + 32)
                return piece.u32(header + 48), size, address
    return None


def unwind_entries(table):
    """(function offset, encoding) of every entry of an __unwind_info section."""
    (version, common_offset, common_count, _, _, index_offset,
     index_count) = struct.unpack_from("<7I", table, 0)
    if version != 1:
        raise ValueError(f"version {version}")
    common = list(struct.unpack_from(f"<{common_count}I", table, common_offset))
    entries = []
    for entry in range(index_count):
        first, page, _ = struct.unpack_from("<3I", table, index_offset + 12 * entry)
        if page == 0:
            continue  # the closing entry
        kind = struct.unpack_from("<I", table, page)[0]
        if kind == UNWIND_SECOND_LEVEL_REGULAR:
            start, count = struct.unpack_from("<HH", table, page + 4)
            for item in range(count):
                entries.append(struct.unpack_from("<II", table, page + start + 8 * item))
        elif kind == UNWIND_SECOND_LEVEL_COMPRESSED:
            start, count, local_offset, local_count = struct.unpack_from("<HHHH", table, page + 4)
            encodings = common + list(struct.unpack_from(f"<{local_count}I", table,
                                                         page + local_offset))
            for item in range(count):
                packed = struct.unpack_from("<I", table, page + start + 4 * item)[0]
                entries.append((first + (packed & 0xFFFFFF), encodings[packed >> 24]))
        else:
            raise ValueError(f"a second-level page of kind {kind}")
    return entries


def read_pointer(data, offset, encoding, address):
    """A DWARF exception-handling pointer at offset (whose address is address)."""
    formats = {0x00: "<q", 0x03: "<I", 0x04: "<Q", 0x0B: "<i", 0x0C: "<q"}
    layout = formats[encoding & 0x0F]
    value = struct.unpack_from(layout, data, offset)[0]
    if encoding & 0x70 == 0x10:  # relative to the pointer's own address
        value += address
    elif encoding & 0x70:
        raise ValueError(f"pointer encoding 0x{encoding:02x}")
    return value, offset + struct.calcsize(layout)


def fde_start(data, fde, address_of):
    """The first address that the FDE at file offset fde describes."""
    cie = fde + 4 - struct.unpack_from("<I", data, fde + 4)[0]
    if struct.unpack_from("<I", data, cie + 4)[0] != 0:
        raise ValueError("an FDE whose CIE is not one")
    end = data.index(b"\0", cie + 9)
    augmentation = data[cie + 9 : end].decode()
    position = end + 1
    _, position = uleb(data, position)  # code alignment
    _, position = uleb(data, position)  # data alignment (signed, only skipped)
    position += 1 if data[cie + 8] == 1 else 0
    if data[cie + 8] != 1:
        _, position = uleb(data, position)
    encoding = 0  # absolute, pointer-wide
    if augmentation.startswith("z"):
        _, position = uleb(data, position)
        for letter in augmentation[1:]:
            if letter == "R":
                encoding = data[position]
                position += 1
            elif letter == "L":
                position += 1
            elif letter == "P":
                personality = data[position]
                _, position = read_pointer(data, position + 1, personality,
                                           address_of(position + 1))
    return read_pointer(data, fde + 8, encoding, address_of(fde + 8))[0]


def check_unwind(piece, faults):
    where = piece.name
    found = section(piece, "__TEXT", "__unwind_info")
    if not faults.require(found is not None, where, "has no compact unwind table (__unwind_info)"):
        return
    offset, size, _ = found
    try:
        entries = unwind_entries(piece.data[offset : offset + size])
    except (ValueError, struct.error, IndexError) as error:
        faults.add(where, f"the compact unwind table does not read: {error}")
        return
    faults.require(entries, where, "the compact unwind table has no entry")
    dwarf = [(function, code & UNWIND_DWARF_OFFSET) for function, code in entries
             if code & UNWIND_MODE_MASK == UNWIND_MODE_DWARF[piece.name]]
    if not dwarf:
        return
    frames = section(piece, "__TEXT", "__eh_frame")
    if not faults.require(frames is not None, where,
                          f"{len(dwarf)} functions unwind through __eh_frame, which it lacks"):
        return
    frames_offset, frames_size, frames_address = frames

    def address_of(file_offset):
        return frames_address + file_offset - frames_offset

    names = function_names(piece)
    wrong = []
    for function, fde in dwarf:
        try:
            if fde < frames_size and fde_start(piece.data, frames_offset + fde,
                                               address_of) == function:
                continue
        except (ValueError, KeyError, struct.error, IndexError):
            pass
        wrong.append(names.get(function, f"the function at 0x{function:x}"))
    faults.require(not wrong, where, "functions that unwind through __eh_frame find no "
                                     f"description of themselves there: {', '.join(wrong)}")


def function_names(piece):
    """The symbol table's names of the functions, by their offset in the image."""
    text = section(piece, "__TEXT", "__text")
    base = text[2] - text[0] if text else 0  # __TEXT's address: the image's start
    names = {}
    for name, n_type, _, value in symbol_table(piece, with_values=True) or []:
        if not n_type & N_STAB and n_type & N_TYPE == N_SECT:
            names.setdefault(value - base, name)
    return names


# --- The code signature -------------------------------------------------------------------------


def check_signature(piece, faults):
    where = piece.name
    found = command(piece, {LC_CODE_SIGNATURE})
    if not found:
        faults.add(where, "is not signed (no LC_CODE_SIGNATURE)")
        return
    dataoff, datasize = struct.unpack_from("<II", piece.data, found[0][0] + 8)
    data = piece.data
    if dataoff + datasize > len(data) or datasize < 12:
        faults.add(where, "the code signature lies outside the slice")
        return
    blob = data[dataoff : dataoff + datasize]
    magic, _, count = struct.unpack_from(">III", blob, 0)
    if magic != CSMAGIC_EMBEDDED_SIGNATURE or 12 + 8 * count > len(blob):
        faults.add(where, "the code signature is not an embedded signature")
        return
    directories = []
    for index in range(count):
        slot, offset = struct.unpack_from(">II", blob, 12 + 8 * index)
        if slot == CSSLOT_CODEDIRECTORY and offset + 44 <= len(blob):
            directories.append(offset)
    if not faults.require(len(directories) == 1, where, "no single CodeDirectory"):
        return
    cd = directories[0]
    # The special slots (hashes of an Info.plist or requirements beside the binary) are not
    # read: an ad hoc signature of a bare binary has none that the loader checks.
    (magic, length, _, flags, hash_offset, ident_offset, _, code_slots, code_limit,
     hash_size, hash_type, _, page_shift) = struct.unpack_from(">IIIIIIIIIBBBB", blob, cd)
    if not faults.require(magic == CSMAGIC_CODEDIRECTORY and cd + length <= len(blob), where,
                          "the CodeDirectory is malformed"):
        return
    faults.require(flags & CS_ADHOC, where, "the signature is not ad hoc")
    identifier = c_string(blob, cd + ident_offset, cd + length)
    faults.require(identifier == EXECUTABLE, where,
                   f"the signature's identifier is {identifier!r}, not {EXECUTABLE!r}")
    if not faults.require(hash_type == CS_HASHTYPE_SHA256 and hash_size == 32, where,
                          f"the page hashes are of type {hash_type}, not SHA-256"):
        return
    faults.require(code_limit == dataoff, where,
                   f"the signature covers {code_limit} bytes, not the {dataoff} before it")
    page = 1 << page_shift if page_shift else code_limit
    expected_slots = -(-code_limit // page)
    if not faults.require(code_slots == expected_slots, where,
                          f"{code_slots} page hashes for {expected_slots} pages"):
        return
    if not faults.require(cd + hash_offset + 32 * code_slots <= cd + length, where,
                          "the page hashes run past the CodeDirectory"):
        return
    bad = []
    for index in range(code_slots):
        start = index * page
        digest = hashlib.sha256(data[start : min(start + page, code_limit)]).digest()
        stored = blob[cd + hash_offset + 32 * index : cd + hash_offset + 32 * (index + 1)]
        if digest != stored:
            bad.append(index)
    if bad:
        shown = ", ".join(str(index) for index in bad[:8]) + (", ..." if len(bad) > 8 else "")
        faults.add(where, f"code page hash mismatch: page {shown} of {code_slots} "
                          "(changed after signing)")


# --- The bundle's other files -------------------------------------------------------------------


def check_info_plist(path, faults, knowledge):
    where = INFO_PLIST
    try:
        with open(path, "rb") as file:
            info = plistlib.load(file)
    except (OSError, plistlib.InvalidFileException, ValueError) as error:
        faults.add(where, f"does not parse: {error}")
        return
    expected = {
        "CFBundleExecutable": EXECUTABLE,
        "CFBundlePackageType": "BNDL",
        "CFBundleShortVersionString": knowledge.version,
        "CFBundleVersion": knowledge.version,
    }
    for key, value in expected.items():
        faults.require(info.get(key) == value, where,
                       f"{key} is {info.get(key)!r}, not {value!r}")
    identifier = info.get("CFBundleIdentifier")
    faults.require(isinstance(identifier, str) and
                   re.fullmatch(r"[A-Za-z0-9-]+(\.[A-Za-z0-9-]+)+", identifier), where,
                   f"CFBundleIdentifier {identifier!r} is not a reverse-DNS name")


STRINGS_TOKEN = re.compile(r'\s+|/\*.*?\*/|//[^\n]*|"((?:[^"\\]|\\.)*)"|([=;])', re.S)
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\", "'": "'"}


def read_strings_file(raw):
    """The entries of an old-style strings file (quoted keys and values), or None."""
    if raw.startswith((b"\xff\xfe", b"\xfe\xff")):
        text = raw.decode("utf-16")
    else:
        text = raw.decode("utf-8-sig")
    tokens = []
    position = 0
    while position < len(text):
        match = STRINGS_TOKEN.match(text, position)
        if not match:
            return None
        position = match.end()
        if match.group(1) is not None:
            tokens.append(("string", re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1),
                                                                            m.group(1)),
                                            match.group(1))))
        elif match.group(2):
            tokens.append((match.group(2), None))
    entries = {}
    index = 0
    while index < len(tokens):
        shape = [kind for kind, _ in tokens[index : index + 4]]
        if shape != ["string", "=", "string", ";"]:
            return None
        entries[tokens[index][1]] = tokens[index + 2][1]
        index += 4
    return entries


def check_strings(path, faults, knowledge):
    with open(path, "rb") as file:
        raw = file.read()
    try:
        entries = read_strings_file(raw)
    except UnicodeDecodeError:
        entries = None
    if not faults.require(entries is not None, STRINGS, "does not parse as a strings file"):
        return
    expected = {f"String{number}": text for number, text in knowledge.strings.items()}
    for key in sorted(set(expected) | set(entries)):
        faults.require(entries.get(key) == expected.get(key), STRINGS,
                       f"{key} is {entries.get(key)!r}, the plug-in's is {expected.get(key)!r}")


def check_bundle(bundle, faults, knowledge):
    present = []
    for folder, _, files in os.walk(bundle):
        present += [os.path.relpath(os.path.join(folder, name), bundle) for name in files]
    for name in sorted(set(present) - set(BUNDLE_FILES)):
        faults.add(BUNDLE_FOLDER, f"holds {name}, which the bundle should not")
    for name in BUNDLE_FILES:
        faults.require(name in present, BUNDLE_FOLDER, f"{name} is missing")
    if INFO_PLIST in present:
        check_info_plist(os.path.join(bundle, INFO_PLIST), faults, knowledge)
    if STRINGS in present:
        check_strings(os.path.join(bundle, STRINGS), faults, knowledge)
    if BINARY in present:
        with open(os.path.join(bundle, BINARY), "rb") as file:
            check_binary(file.read(), faults, knowledge)


def check_binary(data, faults, knowledge):
    for piece in read_slices(data, faults, BINARY).values():
        if parse_header(piece, faults):
            check_header_and_commands(piece, faults)
            check_symbols(piece, faults, knowledge)
            check_paths(piece, faults)
            check_unwind(piece, faults)
            check_signature(piece, faults)


def check_archive(archive, faults, knowledge, scratch):
    with zipfile.ZipFile(archive) as zipped:
        for entry in zipped.infolist():
            mode = (entry.external_attr >> 16) & 0o7777
            if entry.filename.startswith(BUNDLE_FOLDER + "/"):
                wanted = 0o755 if entry.filename == f"{BUNDLE_FOLDER}/{BINARY}" or \
                    entry.is_dir() else 0o644
                faults.require(mode == wanted, os.path.basename(archive),
                               f"{entry.filename} has mode {mode:o}, not {wanted:o}")
        names = zipped.namelist()
        if not faults.require(f"{BUNDLE_FOLDER}/" in names, os.path.basename(archive),
                              f"holds no {BUNDLE_FOLDER}/"):
            return
        zipped.extractall(scratch, [name for name in names
                                    if name.startswith(BUNDLE_FOLDER + "/")])
    check_bundle(os.path.join(scratch, BUNDLE_FOLDER), faults, knowledge)


# --- What the bundle must agree with ------------------------------------------------------------


class Knowledge:
    """What the project's sources say the bundle must hold."""

    def __init__(self, sources):
        def read(relative):
            with open(os.path.join(sources, relative), encoding="utf-8") as file:
                return file.read()

        self.version = re.search(r"project\(Transglot VERSION (\d+\.\d+)",
                                 read("CMakeLists.txt")).group(1)
        self.strings = self.string_table(read("resources/Transglot.rc"))
        self.apple_exports = {line.strip() for line in read(
            "hostsim/corefoundation/apple_exports.txt").splitlines()
            if line.strip() and not line.startswith("#")}
        self.declared = self.declared_names(
            read("hostsim/corefoundation/include/CoreFoundation/CoreFoundation.h"))
        calls = set()
        folder = os.path.join(sources, "platform", "mac")
        for name in sorted(os.listdir(folder)):
            if name.endswith(".cpp"):
                calls |= set(re.findall(r"\b(CF\w+)\s*\(", read(f"platform/mac/{name}")))
        self.mac_calls = {"_" + name for name in calls & self.declared}

    @staticmethod
    def declared_names(header):
        """The names that a C header declares with CF_EXPORT (functions and constants)."""
        text = re.sub(r"/\*.*?\*/", " ", header, flags=re.S)
        text = re.sub(r"#\s*define[^\n]*(\\\n[^\n]*)*", " ", text)
        return set(re.findall(r"CF_EXPORT\b[^;{]*?\b(\w+)\s*[(;\[]", text))

    @staticmethod
    def string_table(rc):
        table = re.search(r"STRINGTABLE\s+BEGIN(.*?)\bEND\b", rc, re.S).group(1)
        return {int(number): text.replace('""', '"')
                for number, text in re.findall(r'^\s*(\d+)\s+"((?:[^"]|"")*)"', table, re.M)}


def list_symbols(path):
    with open(path, "rb") as file:
        data = file.read()
    faults = Faults()
    for name, piece in sorted(read_slices(data, faults, path).items()):
        if not parse_header(piece, faults):
            continue
        for export in export_trie(piece) or []:
            print(f"{name} export {export}")
        for symbol, source in sorted(classify_undefined(piece, symbol_table(piece)).items()):
            print(f"{name} undefined {symbol} {source}")
    return 0


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sources", default=os.path.dirname(os.path.dirname(
        os.path.abspath(__file__))))
    parser.add_argument("--list-symbols", action="store_true")
    parser.add_argument("path")
    args = parser.parse_args(argv)
    if args.list_symbols:
        return list_symbols(args.path)
    knowledge = Knowledge(args.sources)
    faults = Faults()
    if args.path.endswith(".zip"):
        with tempfile.TemporaryDirectory() as scratch:
            check_archive(args.path, faults, knowledge, scratch)
    elif os.path.isdir(args.path):
        check_bundle(args.path, faults, knowledge)
    else:
        faults.add(args.path, "is neither a bundle folder nor a .zip archive")
    for line in faults.lines:
        print(f"check_macho: {line}", file=sys.stderr)
    if faults.lines:
        return 1
    print(f"check_macho: {args.path}: universal bundle (arm64, x86_64) checked, no fault")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
