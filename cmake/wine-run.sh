#!/usr/bin/env bash
# Runs a Windows program of a cross build under Wine, as CTest's emulator: with a private Wine
# prefix inside the build folder (found from the program's path, or TGLOT_WINEPREFIX), Wine's
# own diagnostics off, no display and no network, and a UTF-8 locale whatever the calling shell
# has: under the POSIX locale Wine cannot make a file whose name is beyond ASCII. The prefix is
# made once, quietly, under a lock so that parallel tests wait for it rather than racing to
# create it.
set -euo pipefail

program=$1
shift

find_build_dir() {
  local dir
  dir=$(cd "$(dirname "$program")" && pwd)
  while [ "$dir" != / ]; do
    if [ -f "$dir/CMakeCache.txt" ]; then
      echo "$dir"
      return
    fi
    dir=$(dirname "$dir")
  done
  echo "wine-run: no build folder (CMakeCache.txt) above $program" >&2
  exit 2
}

export WINEPREFIX=${TGLOT_WINEPREFIX:-$(find_build_dir)/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe="
export WINEARCH=win64
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE
unset DISPLAY WAYLAND_DISPLAY

ensure_prefix() {
  mkdir -p "$(dirname "$WINEPREFIX")"
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/.tglot-ready" ]; then
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      echo "wine-run: could not create the Wine prefix $WINEPREFIX" >&2
      exit 2
    fi
    touch "$WINEPREFIX/.tglot-ready"
  fi
  exec 9>&-
}

ensure_prefix
case "$program" in
  *.exe | *.EXE) exec wine "$program" "$@" ;;
  *) exec "$program" "$@" ;;
esac
