"""Tests of scripts/check_macho.py on the built Mac bundle: it passes the real bundle, and fails
each planted copy made from it, naming the planted fault; what it reads of the symbols agrees
with llvm-nm; the Core Foundation names that the Mac build compiles against are all Apple's.

  TGLOT_MAC_BUNDLE=<Transglot.fmplugin> TGLOT_SOURCES=<source tree> python3 check_macho_test.py

A planted copy that should fail for one reason only is signed again after the change (its page
hashes computed anew), so that the checker's complaint about the signature does not hide
whether it saw the fault itself.
"""
import hashlib
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zipfile

SOURCES = os.environ["TGLOT_SOURCES"]
BUNDLE = os.environ["TGLOT_MAC_BUNDLE"]
sys.path.insert(0, os.path.join(SOURCES, "scripts"))
import check_macho as checker  # noqa: E402

BINARY = "Contents/MacOS/Transglot"


def run_checker(path):
    done = subprocess.run([sys.executable, os.path.join(SOURCES, "scripts", "check_macho.py"),
                           "--sources", SOURCES, path],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    return done.returncode, done.stderr


class Universal:
    """The universal binary of a copy of the bundle, with its slices edited in place."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as file:
            self.data = bytearray(file.read())
        count = struct.unpack_from(">I", self.data, 4)[0]
        self.slices = {}
        for index in range(count):
            cputype, _, offset, size, _ = struct.unpack_from(">iiIII", self.data, 8 + 20 * index)
            self.slices[checker.SLICE_NAMES[cputype & 0xFFFFFFFF]] = (offset, size, index)

    def slice(self, name):
        offset, size, _ = self.slices[name]
        return checker.Slice(name, bytes(self.data[offset : offset + size]))

    def write_slice(self, name, data):
        offset, size, _ = self.slices[name]
        assert len(data) == size
        self.data[offset : offset + size] = data

    def keep_only(self, name):
        offset, size, index = self.slices[name]
        entry = self.data[8 + 20 * index : 28 + 20 * index]
        self.data[4:8] = struct.pack(">I", 1)
        self.data[8:28] = entry

    def save(self):
        with open(self.path, "wb") as file:
            file.write(self.data)


def commands_of(data):
    cputype = struct.unpack_from("<I", data, 4)[0]
    piece = checker.Slice(checker.SLICE_NAMES[cputype], bytes(data))
    assert checker.parse_header(piece, checker.Faults())
    return piece.commands


def resign(data):
    """The page hashes of a slice's CodeDirectory computed again over its bytes."""
    for cmd, offset, _ in commands_of(data):
        if cmd == checker.LC_CODE_SIGNATURE:
            dataoff = struct.unpack_from("<I", data, offset + 8)[0]
    count = struct.unpack_from(">I", data, dataoff + 8)[0]
    for index in range(count):
        slot, blob_offset = struct.unpack_from(">II", data, dataoff + 12 + 8 * index)
        if slot == checker.CSSLOT_CODEDIRECTORY:
            cd = dataoff + blob_offset
    hash_offset, = struct.unpack_from(">I", data, cd + 16)
    code_slots, code_limit = struct.unpack_from(">II", data, cd + 28)
    page = 1 << data[cd + 39]
    for index in range(code_slots):
        start = index * page
        digest = hashlib.sha256(data[start : min(start + page, code_limit)]).digest()
        data[cd + hash_offset + 32 * index : cd + hash_offset + 32 * (index + 1)] = digest


def first_section_offset(data, section):
    for cmd, offset, _ in commands_of(data):
        if cmd == 0x19:  # LC_SEGMENT_64
            nsects = struct.unpack_from("<I", data, offset + 64)[0]
            for index in range(nsects):
                header = offset + 72 + 80 * index
                if data[header : header + 16].rstrip(b"\0") == section:
                    return struct.unpack_from("<I", data, header + 48)[0]
    raise AssertionError(f"no section {section}")


def change_code_byte(data):
    data[first_section_offset(data, b"__text") + 5] ^= 0x40


def export_a_local_symbol(data):
    """A second export in the symbol table: a local function made external."""
    for cmd, offset, _ in commands_of(data):
        if cmd == checker.LC_SYMTAB:
            symoff, nsyms = struct.unpack_from("<II", data, offset + 8)
    for index in range(nsyms):
        entry = symoff + 16 * index
        n_type = data[entry + 4]
        if n_type == checker.N_SECT:  # a local symbol of a section
            data[entry + 4] = n_type | checker.N_EXT
            return
    raise AssertionError("no local symbol to export")


def uleb(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def two_export_trie(address):
    """A canonical export trie of _FMExternCallProc and _TglotSecond, both at address."""
    terminal = uleb(0) + uleb(address)  # flags, address
    leaf = bytes([len(terminal)]) + terminal + b"\0"
    first, second = b"FMExternCallProc\0", b"TglotSecond\0"
    # root: no terminal, one child "_"; node: two children; then the two leaves.
    root_size = 1 + 1 + 2 + 1
    node_size = 1 + 1 + len(first) + 1 + len(second) + 1
    node = root_size
    leaf_one = node + node_size
    leaf_two = leaf_one + len(leaf)
    trie = b"\0\1_\0" + uleb(node)
    trie += b"\0\2" + first + uleb(leaf_one) + second + uleb(leaf_two)
    assert len(trie) == leaf_one
    return trie + leaf + leaf


def export_a_second_name(data):
    """A second export in the export trie, written where the function starts were."""
    trie_command = starts = None
    for cmd, offset, _ in commands_of(data):
        if cmd in (checker.LC_DYLD_INFO, checker.LC_DYLD_INFO_ONLY):
            trie_command = offset
        if cmd == 0x26:  # LC_FUNCTION_STARTS
            starts = offset
    address = export_address(data)
    new_trie = two_export_trie(address)
    starts_off, starts_size = struct.unpack_from("<II", data, starts + 8)
    assert len(new_trie) <= starts_size
    data[starts_off : starts_off + len(new_trie)] = new_trie
    struct.pack_into("<II", data, trie_command + 40, starts_off, len(new_trie))
    struct.pack_into("<II", data, starts + 8, starts_off, 0)


def export_address(data):
    for cmd, offset, _ in commands_of(data):
        if cmd in (checker.LC_DYLD_INFO, checker.LC_DYLD_INFO_ONLY):
            export_off, export_size = struct.unpack_from("<II", data, offset + 40)
    trie = bytes(data[export_off : export_off + export_size])
    position = trie.index(b"\0", 2) + 1
    child, _ = checker.uleb(trie, position)
    _, position = checker.uleb(trie, child)  # terminal size
    _, position = checker.uleb(trie, position)  # flags
    return checker.uleb(trie, position)[0]


def defer_the_entry_point_to_eh_frame(data):
    """The compact unwind encoding that _FMExternCallProc uses made the one that defers to
    __eh_frame, at an offset where no description of it lies."""
    cputype = struct.unpack_from("<I", data, 4)[0]
    piece = checker.Slice(checker.SLICE_NAMES[cputype], bytes(data))
    checker.parse_header(piece, checker.Faults())
    start, size, _ = checker.section(piece, "__TEXT", "__unwind_info")
    table = bytes(data[start : start + size])
    function = export_address(data)
    _, common_offset, common_count, _, _, index_offset, index_count = struct.unpack_from(
        "<7I", table, 0)
    for entry in range(index_count):
        first, page, _ = struct.unpack_from("<3I", table, index_offset + 12 * entry)
        if page == 0 or struct.unpack_from("<I", table, page)[0] != 3:
            continue  # only compressed pages, which lld writes
        entries, count, local_offset, _ = struct.unpack_from("<HHHH", table, page + 4)
        for item in range(count):
            packed = struct.unpack_from("<I", table, page + entries + 4 * item)[0]
            if first + (packed & 0xFFFFFF) != function:
                continue
            index = packed >> 24
            slot = (common_offset + 4 * index if index < common_count
                    else page + local_offset + 4 * (index - common_count))
            dwarf = checker.UNWIND_MODE_DWARF[piece.name] | 0x10
            struct.pack_into("<I", data, start + slot, dwarf)
            return
    raise AssertionError("no compact unwind entry of _FMExternCallProc")


def piece_of(data):
    cputype = struct.unpack_from("<I", data, 4)[0]
    piece = checker.Slice(checker.SLICE_NAMES[cputype], bytes(data))
    checker.parse_header(piece, checker.Faults())
    return piece


def lose_a_runtime_description(data):
    """The compact unwind entry of a function of the C++ runtime that unwinds through __eh_frame
    made to point at the section's first record, a CIE, instead of its own description."""
    piece = piece_of(data)
    start, size, _ = checker.section(piece, "__TEXT", "__unwind_info")
    table = bytes(data[start : start + size])
    names = {name: function for function, name in checker.function_names(piece).items()}
    function = names["___cxa_begin_catch"]
    _, common_offset, common_count, _, _, index_offset, index_count = struct.unpack_from(
        "<7I", table, 0)
    for entry in range(index_count):
        first, page, _ = struct.unpack_from("<3I", table, index_offset + 12 * entry)
        if page == 0 or struct.unpack_from("<I", table, page)[0] != 3:
            continue
        entries, count, local_offset, _ = struct.unpack_from("<HHHH", table, page + 4)
        for item in range(count):
            packed = struct.unpack_from("<I", table, page + entries + 4 * item)[0]
            if first + (packed & 0xFFFFFF) != function:
                continue
            index = packed >> 24
            # Its DWARF encoding, common or local, is its own: it holds its description's offset.
            slot = (common_offset + 4 * index if index < common_count
                    else page + local_offset + 4 * (index - common_count))
            encoding = struct.unpack_from("<I", table, slot)[0]
            assert encoding & checker.UNWIND_MODE_MASK == checker.UNWIND_MODE_DWARF["arm64"]
            struct.pack_into("<I", data, start + slot, encoding & ~checker.UNWIND_DWARF_OFFSET)
            return
    raise AssertionError("no compact unwind entry of ___cxa_begin_catch")


def drop_the_uuid(data):
    """The LC_UUID command turned into an LC_SOURCE_VERSION, which says nothing of identity."""
    for cmd, offset, _ in commands_of(data):
        if cmd == checker.LC_UUID:
            struct.pack_into("<I", data, offset, 0x2A)
            return
    raise AssertionError("no LC_UUID")


PLANTED_PATH = b"/home/builder/transglot/build/mac\0"


def name_a_build_path(data):
    """A build folder's path in place of the first strings of __cstring."""
    start = first_section_offset(data, b"__cstring")
    data[start : start + len(PLANTED_PATH)] = PLANTED_PATH


def name_a_build_path_in_constant_data(data):
    """The build folder's path as a C string of its own amid __TEXT's constant tables."""
    start = first_section_offset(data, b"__const") + 64
    data[start : start + len(PLANTED_PATH) + 1] = b"\0" + PLANTED_PATH


def spell_a_path_in_a_table(data):
    """Table bytes that happen to spell a path, glued to the bytes around them."""
    start = first_section_offset(data, b"__const") + 64
    data[start : start + len(PLANTED_PATH) + 1] = b")" + PLANTED_PATH[:-1] + b"}"


EXTRA_LIBRARY = "/usr/lib/libcurl.4.dylib"


def load_an_extra_library(data):
    """LC_LOAD_DYLIB of one more library, in the room of the function starts and data-in-code
    commands (which loading does not need)."""
    ncmds, sizeofcmds = struct.unpack_from("<II", data, 16)
    kept = bytearray()
    dropped = 0
    for cmd, offset, size in commands_of(data):
        if cmd in (0x26, 0x29):  # LC_FUNCTION_STARTS, LC_DATA_IN_CODE
            dropped += 1
        else:
            kept += data[offset : offset + size]
    name = EXTRA_LIBRARY.encode() + b"\0"
    size = (24 + len(name) + 7) // 8 * 8
    dylib = struct.pack("<IIIIII", checker.LC_LOAD_DYLIB, size, 24, 2, 0x10000, 0x10000)
    kept += dylib + name + b"\0" * (size - 24 - len(name))
    room = first_section_offset(data, b"__text") - 32
    assert len(kept) <= room, "no room for the extra load command"
    data[32 : 32 + len(kept)] = kept
    data[32 + len(kept) : 32 + sizeofcmds] = b"\0" * max(0, sizeofcmds - len(kept))
    struct.pack_into("<II", data, 16, ncmds - dropped + 1, len(kept))


class CheckerOnTheBundle(unittest.TestCase):
    def setUp(self):
        self.scratch = tempfile.mkdtemp()
        self.copy = os.path.join(self.scratch, "Transglot.fmplugin")
        shutil.copytree(BUNDLE, self.copy)

    def tearDown(self):
        shutil.rmtree(self.scratch)

    def assertFailsNaming(self, path, fault):
        status, report = run_checker(path)
        self.assertEqual(status, 1, f"the checker passed a copy with {fault!r}")
        self.assertIn(fault, report)

    def test_real_bundle_passes(self):
        status, report = run_checker(BUNDLE)
        self.assertEqual((status, report), (0, ""))

    def test_table_bytes_that_spell_a_path_pass(self):
        universal = Universal(os.path.join(self.copy, BINARY))
        data = bytearray(universal.slice("arm64").data)
        spell_a_path_in_a_table(data)
        resign(data)
        universal.write_slice("arm64", bytes(data))
        universal.save()
        self.assertEqual(run_checker(self.copy), (0, ""))

    def test_planted_faults_in_the_binary_are_named(self):
        cases = [
            ("one slice missing", lambda u: u.keep_only("arm64"), "the x86_64 slice is missing"),
            ("a byte changed after signing", ("arm64", change_code_byte, False),
             "arm64: code page hash mismatch: page 0 of"),
            ("a second export in the symbol table", ("arm64", export_a_local_symbol, True),
             "arm64: the symbol table exports ["),
            ("a second export in the export trie", ("arm64", export_a_second_name, True),
             "arm64: exports ['_FMExternCallProc', '_TglotSecond']"),
            ("an extra library", ("arm64", load_an_extra_library, True),
             f"arm64: loads a library that is not one of the system's it may: LC_LOAD_DYLIB "
             f"{EXTRA_LIBRARY}"),
            ("unwinding through a missing description",
             ("arm64", defer_the_entry_point_to_eh_frame, True),
             "arm64: functions that unwind through __eh_frame find no description of themselves "
             "there: _FMExternCallProc"),
            ("a runtime function's description lost",
             ("arm64", lose_a_runtime_description, True),
             "arm64: functions that unwind through __eh_frame find no description of themselves "
             "there: ___cxa_begin_catch"),
            ("unwinding through a missing description, x86_64",
             ("x86_64", defer_the_entry_point_to_eh_frame, True),
             "functions unwind through __eh_frame, which it lacks"),
            ("no LC_UUID", ("arm64", drop_the_uuid, True), "arm64: has 0 LC_UUID commands, not one"),
            ("no LC_UUID, x86_64", ("x86_64", drop_the_uuid, True),
             "x86_64: has 0 LC_UUID commands, not one"),
            ("a build path", ("x86_64", name_a_build_path, True),
             "x86_64: names a path that is no system library's: /home/builder/transglot/build/mac"),
            ("a build path in constant data", ("arm64", name_a_build_path_in_constant_data, True),
             "arm64: names a path that is no system library's: /home/builder/transglot/build/mac"),
            ("an extra library, x86_64", ("x86_64", load_an_extra_library, True),
             "x86_64: loads a library that is not one of the system's it may"),
            ("a byte changed after signing, x86_64", ("x86_64", change_code_byte, False),
             "x86_64: code page hash mismatch: page 0 of"),
        ]
        for name, plant, fault in cases:
            with self.subTest(name):
                shutil.rmtree(self.copy)
                shutil.copytree(BUNDLE, self.copy)
                universal = Universal(os.path.join(self.copy, BINARY))
                if callable(plant):
                    plant(universal)
                else:
                    arch, edit, sign_again = plant
                    data = bytearray(universal.slice(arch).data)
                    edit(data)
                    if sign_again:
                        resign(data)
                    universal.write_slice(arch, bytes(data))
                universal.save()
                status, report = run_checker(self.copy)
                self.assertEqual(status, 1, f"the checker passed a copy with {name}")
                self.assertIn(fault, report)
                if callable(plant) or plant[2]:
                    self.assertNotIn("hash mismatch", report, "signed again, yet not matching")

    def test_planted_faults_in_the_bundle_files_are_named(self):
        def replace(relative, old, new):
            path = os.path.join(self.copy, relative)
            with open(path, "rb") as file:
                text = file.read()
            self.assertIn(old, text)
            with open(path, "wb") as file:
                file.write(text.replace(old, new))

        strings = "Contents/Resources/English.lproj/Localizable.strings"
        cases = [
            ("package type", lambda: replace("Contents/Info.plist", b"BNDL", b"APPL"),
             "CFBundlePackageType is 'APPL', not 'BNDL'"),
            ("executable", lambda: replace("Contents/Info.plist",
                                           b"<string>Transglot</string>\n\t<key>CFBundleId",
                                           b"<string>Other</string>\n\t<key>CFBundleId"),
             "CFBundleExecutable is 'Other', not 'Transglot'"),
            ("a string changed", lambda: replace(strings, b'"String3" = "2.2"',
                                                 b'"String3" = "2.3"'),
             "String3 is '2.3', the plug-in's is '2.2'"),
            ("a string lost", lambda: replace(strings, b'"String109"', b'"String110"'),
             "String109 is None, the plug-in's is"),
            ("a strings file that does not parse", lambda: replace(strings, b'"2.2";', b'"2.2"'),
             "does not parse as a strings file"),
            ("a stray file",
             lambda: open(os.path.join(self.copy, "Contents", "extra"), "w").close(),
             "holds Contents/extra, which the bundle should not"),
        ]
        for name, plant, fault in cases:
            with self.subTest(name):
                shutil.rmtree(self.copy)
                shutil.copytree(BUNDLE, self.copy)
                plant()
                self.assertFailsNaming(self.copy, fault)

    def test_archive_modes_are_checked(self):
        def archive(binary_mode):
            path = os.path.join(self.scratch, f"bundle-{binary_mode:o}.zip")
            with zipfile.ZipFile(path, "w") as zipped:
                for folder, _, files in sorted(os.walk(BUNDLE)):
                    relative = os.path.relpath(folder, os.path.dirname(BUNDLE))
                    info = zipfile.ZipInfo(relative + "/")
                    info.external_attr = (0o40755 << 16) | 0x10
                    zipped.writestr(info, b"")
                    for name in sorted(files):
                        entry = os.path.join(relative, name)
                        info = zipfile.ZipInfo(entry)
                        mode = binary_mode if entry.endswith(BINARY) else 0o644
                        info.external_attr = (0o100000 | mode) << 16
                        with open(os.path.join(folder, name), "rb") as file:
                            zipped.writestr(info, file.read())
            return path

        status, report = run_checker(archive(0o755))
        self.assertEqual((status, report), (0, ""))
        self.assertFailsNaming(archive(0o644), "Transglot.fmplugin/Contents/MacOS/Transglot has "
                                               "mode 644, not 755")


class CheckerAgreesWithLlvm(unittest.TestCase):
    """The checker's own reading of exports and imports, compared with llvm-nm's."""

    def test_exports_and_imports_are_llvm_nms(self):
        listed = subprocess.run([sys.executable, os.path.join(SOURCES, "scripts", "check_macho.py"),
                                 "--list-symbols", os.path.join(BUNDLE, BINARY)],
                                check=True, stdout=subprocess.PIPE, text=True).stdout
        ours = set(listed.splitlines())
        theirs = set()
        for arch in ("arm64", "x86_64"):
            nm = subprocess.run(["llvm-nm-14", "-m", "--arch", arch, os.path.join(BUNDLE, BINARY)],
                                check=True, stdout=subprocess.PIPE, text=True).stdout
            for line in nm.splitlines():
                match = re.match(r"\s*(?:[0-9a-f]+ )?\((undefined|__TEXT,__text)\) external (\S+)"
                                 r"(?: \((from (\S+)|dynamically looked up)\))?", line)
                if not match:
                    continue
                kind, name, _, library = match.groups()
                if kind != "undefined":
                    theirs.add(f"{arch} export {name}")
                    continue
                if library is None:
                    source = "dynamic lookup"
                else:
                    source = {"libSystem": checker.LIBSYSTEM,
                              "CoreFoundation": checker.COREFOUNDATION}.get(library, library)
                theirs.add(f"{arch} undefined {name} {source}")
        self.assertEqual(ours, theirs)


class CoreFoundationNames(unittest.TestCase):
    def test_every_declared_name_is_apples(self):
        knowledge = checker.Knowledge(SOURCES)
        self.assertIn("CFBundleCopyLocalizedString", knowledge.declared)
        self.assertIn("kCFAllocatorDefault", knowledge.declared)
        self.assertEqual(knowledge.declared - knowledge.apple_exports, set())

    def test_the_mac_sources_calls_are_required(self):
        knowledge = checker.Knowledge(SOURCES)
        for name in ("_CFBundleCopyLocalizedString", "_CFStringCreateWithFormat",
                     "_CFStringGetCharacters", "_CFStringCreateWithBytes", "_CFRelease"):
            self.assertIn(name, knowledge.mac_calls)


if __name__ == "__main__":
    unittest.main(verbosity=2)
