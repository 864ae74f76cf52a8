#!/usr/bin/env bash
# Explores with every fuzz target at once for a while (default 10 minutes), after the fuzz build
# is made: the search that the test command's fixed runs leave out. Run it before submitting any
# change that touches a conversion, the shell or a function. What each target finds is kept in
# build/fuzz/fuzz/explore/<target>/ from one run to the next (never in the repository's corpus);
# a failing input is written to build/fuzz/fuzz/artifacts/<target>/ and makes the script fail.
# A finding becomes a kept input: a file in fuzz/corpus/<target>/ named for what it shows, which
# every build then replays, and a named row in the test table of the part it is in.
#
#   scripts/fuzz.sh [minutes]
set -uo pipefail
cd "$(dirname "$0")/.." || exit
source scripts/settings.sh

minutes=${1:-10}
if ! [[ $minutes =~ ^[0-9]+$ ]] || ((minutes == 0)); then
  echo "usage: $0 [minutes]   (a whole number of minutes, default 10)" >&2
  exit 2
fi

bash scripts/install-deps.sh native fuzz || exit
cmake --preset fuzz >/dev/null && cmake --build --preset fuzz || exit

build=build/fuzz
targets=(transcode external codecs language repair detect)
pids=()
for target in "${targets[@]}"; do
  TGLOT_PLUGIN_DIR=$build/plugins cmake -DFUZZER="$build/bin/${target}_fuzzer" \
    -DSEEDS="fuzz/corpus/$target" -DWORK="$build/fuzz/explore/$target" \
    -DARTIFACTS="$build/fuzz/artifacts/$target" -DSECONDS=$((minutes * 60)) \
    -P fuzz/run_fuzzer.cmake >"$build/fuzz/explore-$target.log" 2>&1 &
  pids+=($!)
done
echo "fuzz: ${targets[*]} for $minutes minutes each, all at once (logs: $build/fuzz/explore-*.log)"

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "==> $target: nothing found"
  else
    echo "==> $target: FOUND A FAILING INPUT (in $build/fuzz/artifacts/$target/)"
    failed=$((failed + 1))
  fi
  grep -E 'DONE|stat::average_exec_per_sec' "$build/fuzz/explore-$target.log" | sed 's/^/    /'
done
echo "fuzz: $((${#targets[@]} - failed)) passed, $failed failed"
((failed == 0))
