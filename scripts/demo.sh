#!/usr/bin/env bash
# Installs what the native build needs (nothing of the Windows builds), builds the native preset
# (only fmxhost and the two plug-ins) and runs a short demonstration of them in fmxhost.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/settings.sh

bash scripts/install-deps.sh native
cmake --preset native >/dev/null
cmake --build --preset native --target fmxhost Transglot probe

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
# Text whose UTF-8 bytes were once read as Latin-1, repaired; bytes that are not UTF-8 refused.
show 'TGlot_Transcode ( "cafÃ© Ã©tÃ©" ; "utf8" ; "iso-8859-1" )'
show 'TGlot_Transcode ( "é" ; "utf8" ; "iso-8859-1" )'
show 'TGlot_Transcode ( "é" ; "iso-8859-1" ; "utf8" )'
# The same repair without knowing how the text was mis-read, here twice, and once on the Mac.
show 'TGlot_Repair ( "cafÃƒÂ©" )'
show 'TGlot_Repair ( "K√∂nig" )'
# The bytes of a text, text from bytes, and the first character a set cannot write.
show 'TGlot_Bytes ( "café" ; "utf8" )'
show 'TGlot_FromBytes ( "63 61 66 C3 A9" ; "utf8" )'
show 'TGlot_Check ( "naïve 日本" ; "iso-8859-1" )'
# Another plug-in's function, its parameter carried as UTF-8 bytes read as x-mac-roman.
show 'TGlot_External ( "Probe_Hex" ; "é" ; "utf8" )'
show 'TGlot_External ( "Probe_Echo" ; "café" ; "utf8" )'
show 'External ( "Probe_Echo" ; "a\"b\\c\¶d¶e" )'
show --units 'External ( "Probe_Echo" ; "a\"b\\c\¶d¶e" )'
show 'External ( "Probe_Hex" ; "é" )'

lines='External ( "Probe_Number" ; "abc" )
"one line" & " of standard input"'
printf '\n$ fmxhost <<END\n%s\nEND\n' "$lines"
"$fmxhost" <<<"$lines"
