#!/usr/bin/env bash
# Installs, as root, the pinned Debian packages of packages.txt: the sources of the clean text
# the measurement reads (translation catalogs, locale data, translated manual pages; no
# spelling dictionary among them) and the three detectors it compares with.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if ((EUID != 0)); then
  echo "install.sh: run as root (apt-get installs the packages)" >&2
  exit 1
fi
mapfile -t pins < <(grep -Ev '^\s*(#|\[|$)' "$here/packages.txt")
apt-get update -qq
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${pins[@]}"
