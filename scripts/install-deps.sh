#!/usr/bin/env bash
# Installs, on a fresh Debian 12 machine, the packages of the groups asked for (all of them when
# none is named), and nothing that is already there. A package named name:arch makes the script
# add that foreign architecture first (32-bit Wine needs i386). Needs root (or sudo).
#
#   native   the native build, its tests and the demonstration: compilers, CMake, ICU, Perl's
#            Encode tables, GoogleTest, Python (the check of the guide's generated table)
#   windows  the Windows builds: mingw-w64 cross compilers (POSIX thread model) and Wine for
#            both word sizes
#   release  the release archive and its checks; cmark-gfm renders the guide as Guide.html
#            (pinned: a name=version installs that version, and another one installed is replaced)
#   tools    for working on the code: clang-format, Google Benchmark
#   fuzz     the fuzz build: clang, libFuzzer and llvm-symbolizer
#   linux    the Linux server builds: the arm64 cross compilers, qemu-user to run the arm64 tests,
#            ICU for arm64 (multiarch), and the toolchain the plug-in is built with, Debian 11's
#            GCC over glibc 2.31, unpacked into /opt/transglot/bullseye
#            (scripts/install-linux-sysroot.sh)
#   mac      the Mac bundle's cross build: lld 16's Mach-O linker, llvm-lipo, Node.js and npm, and
#            the zig compiler from npm, pinned with its registry checksum in
#            scripts/mac-toolchain/package-lock.json and installed with `npm ci` (which checks it
#            before anything of it runs, and runs no install script) into
#            /opt/transglot-toolchains/zig-0.11.0 (scripts/install-mac-toolchain.sh)
#
# A new group is one more entry in `groups` and its name in `group_order`, and in `group_scripts`
# when it needs more than packages.
set -euo pipefail

declare -A groups=(
  [native]="cmake ninja-build g++ gcc make pkg-config libicu-dev icu-devtools perl libperl5.36
            googletest python3"
  [windows]="g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686
             binutils-mingw-w64-x86-64 wine wine64 wine32:i386"
  [release]="git python3 cmark-gfm=0.29.0.gfm.6-6"
  [tools]="clang-format libbenchmark-dev"
  [fuzz]="clang-14 libclang-rt-14-dev llvm"
  [linux]="g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user-static libicu-dev:arm64"
  [mac]="lld-16 llvm-14 nodejs python3"
)
group_order=(native windows release tools fuzz linux mac)
# Groups that also need more than packages: the script that makes it, run after the packages.
declare -A group_scripts=([linux]="scripts/install-linux-sysroot.sh"
                          [mac]="scripts/install-mac-toolchain.sh")

usage() {
  echo "usage: $0 [${group_order[*]}]..." >&2
  exit 2
}

chosen=("$@")
if ((${#chosen[@]} == 0)); then chosen=("${group_order[@]}"); fi
packages=()
for group in "${chosen[@]}"; do
  [ -n "${groups[$group]+set}" ] || usage
  read -r -d '' -a members <<<"${groups[$group]}" || true # all lines, not the first alone
  packages+=("${members[@]}")
  # Debian's nodejs comes without npm; a Node.js that brings its own npm needs no other.
  if [ "$group" = mac ] && ! command -v npm >/dev/null; then
    packages+=(npm)
  fi
done

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# A foreign architecture makes the package lists stale until they are read again.
need_update=0
for package in "${packages[@]}"; do
  case "$package" in
    *:*)
      arch=${package#*:}
      if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        $sudo dpkg --add-architecture "$arch"
        need_update=1
      fi
      ;;
  esac
done

missing=()
for package in "${packages[@]}"; do
  name=${package%%=*}
  wanted=${package#"$name"}
  if ! dpkg-query -W -f='${Status}=${Version}\n' "$name" 2>/dev/null |
    grep -q "^install ok installed${wanted:-=}"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} || need_update)); then
  $sudo apt-get update -q
fi
if ((${#missing[@]})); then
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
for group in "${chosen[@]}"; do
  if [ -n "${group_scripts[$group]+set}" ]; then
    bash "$(dirname "$0")/../${group_scripts[$group]}"
  fi
done
