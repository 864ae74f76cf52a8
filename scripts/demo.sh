#!/usr/bin/env bash
# Builds the native preset and runs a short demonstration of the plug-ins in fmxhost.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset native >/dev/null
cmake --build --preset native

fmxhost=build/native/bin/fmxhost
# Shows a command as one would type it (the demonstration's expressions hold no single quote).
show() {
  local options=("${@:1:$#-1}") expression="${*: -1}"
  printf "\n\$ fmxhost %s-e '%s'\n" "${options[*]:+${options[*]} }" "$expression"
  "$fmxhost" "${options[@]}" -e "$expression"
}

printf '$ fmxhost --info\n'
"$fmxhost" --info
show 'TGlot_Version ( "long" )'
show 'TGlot_Version ( "platform" )'
show 'External ( "Probe_Echo" ; "a\"b\\c\¶d¶e" )'
show --units 'External ( "Probe_Echo" ; "a\"b\\c\¶d¶e" )'
show 'External ( "Probe_Hex" ; "é" )'

lines='External ( "Probe_Number" ; "abc" )
"one line" & " of standard input"'
printf '\n$ fmxhost <<END\n%s\nEND\n' "$lines"
"$fmxhost" <<<"$lines"
