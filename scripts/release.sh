#!/usr/bin/env bash
# Builds the shipping Windows plug-ins from the committed tree (HEAD, exported with git archive
# into a folder of its own, so that nothing uncommitted or left from another build gets in) and
# writes dist/: Transglot-<version>-windows.zip with Transglot.fmx (32-bit hosts),
# Transglot.fmx64 (64-bit hosts), the user guide and the licence, and SHA256SUMS. The archive's
# entries are in a fixed order, dated from the commit, and the DLLs carry no link time, so the
# same commit gives the same bytes wherever it is built (scripts/check-release.sh checks that).
#
#   scripts/release.sh [--work DIR] [--dist DIR]   (defaults: build/release and dist)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/settings.sh

root=$PWD
work=build/release
dist=dist
while (($#)); do
  case "$1" in
    --work) work=$2; shift 2 ;;
    --dist) dist=$2; shift 2 ;;
    *) echo "usage: $0 [--work DIR] [--dist DIR]" >&2; exit 2 ;;
  esac
done

bash scripts/install-deps.sh native windows release

if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release: the working tree has uncommitted changes; the release is of HEAD without them" >&2
fi
commit=$(git rev-parse HEAD)
export SOURCE_DATE_EPOCH
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
version=$(sed -n 's/^project(Transglot VERSION \([0-9]*\.[0-9]*\)\..*/\1/p' CMakeLists.txt)
archive=Transglot-$version-windows.zip

rm -rf "$work"
mkdir -p "$work/src"
git archive --format=tar HEAD | tar -x -C "$work/src"
for preset in release-win32 release-win64; do
  (cd "$work/src" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset")
done

# Name in the archive, then the file it comes from: the archive's one list of what ships.
src=$work/src
entries=(
  "Transglot.fmx=$src/build/release-win32/plugins/Transglot.fmx"
  "Transglot.fmx64=$src/build/release-win64/plugins/Transglot.fmx64"
  "Guide.md=$src/docs/guide.md"
  "LICENSE.txt=$src/LICENSE"
)

rm -rf "$dist"
mkdir -p "$dist"
python3 scripts/release_archive.py write "$dist/$archive" "$SOURCE_DATE_EPOCH" "${entries[@]}"
(cd "$dist" && sha256sum "$archive" >SHA256SUMS)

echo "release of $commit: $(cd "$dist" && realpath --relative-to="$root" "$PWD")/$archive"
python3 scripts/release_archive.py check "$dist/$archive" "${entries[@]%%=*}"
held=$(find "$dist" -mindepth 1 -printf '%f\n' | sort | tr '\n' ' ')
expected=$(printf '%s\n' "$archive" SHA256SUMS | sort | tr '\n' ' ')
if [ "$held" != "$expected" ]; then
  echo "release: $dist holds $held but should hold exactly $expected" >&2
  exit 1
fi
(cd "$dist" && sha256sum --check --quiet SHA256SUMS)
cat "$dist/SHA256SUMS"
