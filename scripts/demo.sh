#!/usr/bin/env bash
# Builds the native preset and runs a short demonstration of the plug-in in fmxhost.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset native >/dev/null
cmake --build --preset native

fmxhost=build/native/bin/fmxhost
show() {
  printf '\n$ fmxhost -e %q\n' "$1"
  "$fmxhost" -e "$1"
}

printf '$ fmxhost --info\n'
"$fmxhost" --info
show 'External ( "Probe_Echo" ; "a\"b\\c\¶d¶e" )'
show 'External ( "Probe_Hex" ; "é" )'
