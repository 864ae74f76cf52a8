#!/usr/bin/env bash
# Builds the shipping plug-ins from the committed tree (HEAD, exported with git archive into a
# folder of its own, so that nothing uncommitted or left from another build gets in) and writes
# dist/ with exactly the release's archives and SHA256SUMS. The exported tree is itself the
# source archive of the release, Transglot-<version>-source.tar.gz: git archive's own bytes for
# the commit. In a source tree without git (a downloaded archive of the sources) it builds from
# the tree's files instead, says so, and makes no source archive (there is no commit to archive).
# Every archive's entries are in a fixed order, dated from the commit (or from the newest source
# file), and the binaries carry no link time, so the same sources give the same bytes wherever
# they are built (scripts/check-release.sh checks that).
#
#   scripts/release.sh [--work DIR] [--dist DIR]   (defaults: build/release and dist)
#
# Each archive is one function, release_<name>, named in `archives`: it builds its presets in
# the exported tree, writes its archive into dist/ with release_archive.py, and names what it
# wrote (`written`) and the binaries it ships (`shipped`, which check-release.sh compares).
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

archives=(windows linux mac source)
# The install-deps.sh groups that the archives' builds need.
bash scripts/install-deps.sh native windows release linux mac

version=$(sed -n 's/^project(Transglot VERSION \([0-9]*\.[0-9]*\)\..*/\1/p' CMakeLists.txt)
src=$work/src
source_archive="Transglot-$version-source.tar.gz"
source_folder="Transglot-$version"

# The sources of the release: HEAD when this is a git checkout, written once as the source
# archive (its entries under Transglot-<version>/) and unpacked from it, so that the plug-ins
# are built from exactly what it holds; else the files of the tree as they stand (without what
# builds and releases leave in it).
export_sources() {
  rm -rf "$work"
  mkdir -p "$src"
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
      echo "release: the working tree has uncommitted changes; the release is of HEAD without them" >&2
    fi
    origin="commit $(git rev-parse HEAD)"
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct HEAD)
    git archive --format=tar.gz --prefix="$source_folder/" -o "$work/$source_archive" HEAD
    tar -x -z -f "$work/$source_archive" -C "$src" --strip-components=1
  else
    echo "release: $root is not a git checkout: building from the files of this tree as they stand" >&2
    origin="the source tree $root (no git)"
    tar -c --exclude=./build --exclude=./dist --exclude=./.git -f - . | tar -x -C "$src"
    # Dated from the newest source file, which an unpacked source archive keeps.
    SOURCE_DATE_EPOCH=$(find "$src" -type f -printf '%T@\n' | sort -n | tail -n 1 | cut -d. -f1)
  fi
  export SOURCE_DATE_EPOCH
}

# The documents that every archive ships after its plug-ins, in this order: the guide as written
# and rendered (its internal links checked), the changes and the licence.
render_documents() {
  python3 "$src/scripts/render-guide.py" render "$src/docs/guide.md" "$work/Guide.html"
  documents=("Guide.md=$src/docs/guide.md" "Guide.html=$work/Guide.html"
             "CHANGES.md=$src/CHANGES.md" "LICENSE.txt=$src/LICENSE")
}

build_presets() {
  local preset
  for preset in "$@"; do
    (cd "$src" && cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset")
  done
}

# write_archive ARCHIVE [--executable NAME]... NAME=PATH...: the archive in dist/, checked to
# hold exactly those names, among them every one of the documents.
write_archive() {
  local archive=$1 argument document
  shift
  local names=()
  for argument in "$@"; do
    if [[ $argument == *=* ]]; then names+=("${argument%%=*}"); fi
  done
  for document in "${documents[@]}"; do
    if [[ " ${names[*]} " != *" ${document%%=*} "* ]]; then
      echo "release: $archive would not hold ${document%%=*}, which every archive ships" >&2
      exit 1
    fi
  done
  python3 scripts/release_archive.py write "$dist/$archive" "$SOURCE_DATE_EPOCH" "$@"
  python3 scripts/release_archive.py check "$dist/$archive" "${names[@]}"
  written+=("$archive")
}

# The tree of the commit, as export_sources archived it; none without git.
release_source() {
  if [ ! -f "$work/$source_archive" ]; then
    echo "release: no $source_archive: $origin has no commit to archive" >&2
    return
  fi
  cp "$work/$source_archive" "$dist/"
  echo "  $source_archive: $(tar -t -z -f "$dist/$source_archive" | grep -vc '/$') files of $origin"
  written+=("$source_archive")
}

# Transglot.fmx (32-bit hosts) and Transglot.fmx64 (64-bit hosts), and the documents.
release_windows() {
  build_presets release-win32 release-win64
  local fmx=build/release-win32/plugins/Transglot.fmx
  local fmx64=build/release-win64/plugins/Transglot.fmx64
  write_archive "Transglot-$version-windows.zip" \
    "Transglot.fmx=$src/$fmx" \
    "Transglot.fmx64=$src/$fmx64" \
    "${documents[@]}"
  shipped+=("src/$fmx" "src/$fmx64")
}

# The Linux server plug-in for each machine the server runs on (the folder is `uname -m`'s
# name), built against glibc 2.31, and the documents.
release_linux() {
  build_presets release-linux-x86_64 release-linux-arm64
  local x86_64=build/release-linux-x86_64/plugins/Transglot.fmx
  local aarch64=build/release-linux-arm64/plugins/Transglot.fmx
  write_archive "Transglot-$version-linux.tar.gz" \
    --executable x86_64/Transglot.fmx --executable aarch64/Transglot.fmx \
    "x86_64/Transglot.fmx=$src/$x86_64" \
    "aarch64/Transglot.fmx=$src/$aarch64" \
    "${documents[@]}"
  shipped+=("src/$x86_64" "src/$aarch64")
}

# Transglot.fmplugin (the universal bundle for Mac OS X hosts, its binary executable) and the
# documents; the bundle is checked from inside the archive.
release_mac() {
  build_presets release-mac
  local bundle=build/release-mac/plugins/Transglot.fmplugin
  local archive="Transglot-$version-mac.zip"
  write_archive "$archive" \
    --executable Transglot.fmplugin/Contents/MacOS/Transglot \
    "Transglot.fmplugin/=$src/$bundle" \
    "${documents[@]}"
  python3 "$src/scripts/check_macho.py" --sources "$src" "$dist/$archive"
  shipped+=("src/$bundle/Contents/MacOS/Transglot")
}

export_sources
render_documents
rm -rf "$dist"
mkdir -p "$dist"
written=()
shipped=()
for name in "${archives[@]}"; do
  "release_$name"
done
(cd "$dist" && sha256sum "${written[@]}" >SHA256SUMS)
printf '%s\n' "${shipped[@]}" >"$work/shipped"

echo "release of $origin: $(cd "$dist" && realpath --relative-to="$root" "$PWD")/"
held=$(find "$dist" -mindepth 1 -printf '%f\n' | sort | tr '\n' ' ')
expected=$(printf '%s\n' "${written[@]}" SHA256SUMS | sort | tr '\n' ' ')
if [ "$held" != "$expected" ]; then
  echo "release: $dist holds $held but should hold exactly $expected" >&2
  exit 1
fi
(cd "$dist" && sha256sum --check --quiet SHA256SUMS)
cat "$dist/SHA256SUMS"
