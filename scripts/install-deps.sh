#!/usr/bin/env bash
# Installs, on a fresh Debian 12 machine, every package that the builds and tests need: the native
# toolchain and libraries, and for the Windows builds the mingw-w64 cross compilers (POSIX thread
# model, linked statically) and Wine for both word sizes, which needs the i386 architecture. Safe
# to run again: packages already present are left alone. Needs root (or sudo).
set -euo pipefail

packages=(
  cmake ninja-build g++ gcc make pkg-config
  libicu-dev icu-devtools
  googletest libbenchmark-dev
  perl libperl5.36 clang-format
  clang-14 libclang-rt-14-dev llvm # the fuzz build: clang, libFuzzer, llvm-symbolizer
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix
  binutils-mingw-w64-i686 binutils-mingw-w64-x86-64
  wine wine64 wine32:i386
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

# 32-bit Wine (wine32:i386) needs the i386 architecture; adding it makes the package lists stale.
need_update=0
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
  need_update=1
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} || need_update)); then
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
fi
if ((${#missing[@]})); then
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
