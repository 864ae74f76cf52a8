#!/usr/bin/env bash
# Builds the release of HEAD twice, in two folders, and fails unless both give byte-identical
# DLLs and archives: a release that cannot be rebuilt to the same bytes cannot be checked by
# anyone who did not make it.
set -euo pipefail
cd "$(dirname "$0")/.."

for run in a b; do
  bash scripts/release.sh --work "build/release-check-$run" \
    --dist "build/release-check-$run/dist" >/dev/null
done

files=(dist/SHA256SUMS src/build/release-win32/plugins/Transglot.fmx
       src/build/release-win64/plugins/Transglot.fmx64)
for archive in build/release-check-a/dist/*.zip; do
  files+=("dist/${archive##*/}")
done
for file in "${files[@]}"; do
  cmp "build/release-check-a/$file" "build/release-check-b/$file"
done
echo "release: two builds in two folders gave the same bytes:"
cat build/release-check-a/dist/SHA256SUMS
