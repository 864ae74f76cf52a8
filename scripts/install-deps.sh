#!/usr/bin/env bash
# Installs, on a fresh Debian 12 machine, every package that the builds and tests need. Safe to
# run again: packages already present are left alone. Needs root (or sudo).
set -euo pipefail

packages=(
  cmake ninja-build g++ gcc make pkg-config
  libicu-dev icu-devtools
  googletest libbenchmark-dev
  perl libperl5.36 clang-format
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -q
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
