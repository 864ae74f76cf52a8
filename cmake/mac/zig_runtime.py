"""Has zig build its C++ runtime for one Mac target and copies the archives out of its cache.

  zig_runtime.py ZIG OBJCOPY TARGET CACHE OUTPUT_FOLDER

zig builds libc++, libc++abi and compiler-rt for a target the first time something links for
it, into its cache. This links a one-line library for TARGET with CACHE as zig's only cache
(a folder of the build, so that nothing is read from or left in a user's cache), then copies
the three archives into OUTPUT_FOLDER, where the bundle's own link (lld) takes them.

The runtime is compiled as the bundle is: optimised, with frame pointers (which Apple's arm64
ABI requires, and without which most functions could not be described by compact unwind).

For x86_64, OBJCOPY (llvm-objcopy) then takes __eh_frame out of the copies: compact unwind
describes every x86_64 function of the runtime, so no x86_64 function unwinds through __eh_frame
and the slice carries none (check_macho.py proves it for the bundle). arm64 keeps the runtime's
descriptions: a few of its functions (__cxa_begin_catch, std::terminate, __dynamic_cast, memcpy,
memmove, memcmp) save their registers in a way that compact unwind cannot say and unwind
through them, and the bundle's linker, lld 16, relocates them to their functions (lld 14 did
not: their compact entries pointed at nothing); check_macho.py proves that each one finds its own.
"""
import glob
import os
import shutil
import subprocess
import sys
import tempfile

ARCHIVES = ["libc++.a", "libc++abi.a", "libcompiler_rt.a"]
PROBE = "#include <string>\nstd::string tglot_probe(const char* text) { return text; }\n"


def main(zig, objcopy, target, cache, output):
    os.makedirs(cache, exist_ok=True)
    os.makedirs(output, exist_ok=True)
    env = dict(os.environ, ZIG_GLOBAL_CACHE_DIR=cache, ZIG_LOCAL_CACHE_DIR=cache)
    with tempfile.TemporaryDirectory(dir=cache) as scratch:
        source = os.path.join(scratch, "probe.cpp")
        with open(source, "w", encoding="utf-8") as file:
            file.write(PROBE)
        command = [zig, "c++", "-target", target, "-O2", "-g0", "-fno-omit-frame-pointer",
                   "-shared", source, "-o", os.path.join(scratch, "probe.dylib"),
                   "-Wl,-undefined,dynamic_lookup"]
        done = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        if done.returncode != 0:
            sys.exit(f"zig_runtime: zig could not link for {target}:\n"
                     + done.stdout.decode(errors="replace"))
    for archive in ARCHIVES:
        found = glob.glob(os.path.join(cache, "o", "*", archive))
        if len(found) != 1:
            sys.exit(f"zig_runtime: expected one {archive} for {target} in {cache}, "
                     f"found {len(found)}")
        copy = os.path.join(output, archive)
        shutil.copyfile(found[0], copy)
        if target.startswith("x86_64-"):
            subprocess.run([objcopy, "--remove-section=__TEXT,__eh_frame", copy], check=True)


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit("usage: zig_runtime.py ZIG OBJCOPY TARGET CACHE OUTPUT_FOLDER")
    main(*sys.argv[1:])
