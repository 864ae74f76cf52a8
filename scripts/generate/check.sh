#!/usr/bin/env bash
# Regenerates every committed generated source from its pinned inputs and compares it with the
# committed file: the model of real text (functions/text_model_data.cpp, from the word lists of
# the model group of scripts/install-deps.sh and Debian's Unicode data), the single-byte sets'
# data (functions/single_byte_sets_data.cpp, from the stand-in host's converters) and the stand-in
# host's codec tables (hostsim/fmwrapper/codec_tables_data.cpp and codec_table_sentinels.h, from
# Perl's Encode). A check, not a step of the build: it installs the native and model groups,
# builds what it runs in build/native, counts the word lists afresh (a few minutes on many
# cores), and exits 1 naming each file that differs. With --update it writes the new files over
# the committed ones instead.
#
#   bash scripts/generate/check.sh [--update]
set -euo pipefail

update=0
case "${1:-}" in
  "") ;;
  --update) update=1 ;;
  *) echo "usage: $0 [--update]" >&2; exit 2 ;;
esac

root=$(realpath "$(dirname "$0")/../..")
cd "$root"
bash scripts/install-deps.sh native model

# The model group installs what model_inputs.py says the model is made from.
if ! diff <(bash scripts/install-deps.sh --list model | grep -vx python3) \
          <(python3 scripts/generate/model_inputs.py); then
  echo "check: install-deps.sh's model group and scripts/generate/model_inputs.py differ" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --preset native >/dev/null
cmake --build build/native --target dump_single_byte_sets >/dev/null
build/native/bin/dump_single_byte_sets >"$work/single_byte_sets_data.cpp"
perl scripts/generate/gen-encoding-tables.pl "$work/codec_tables_data.cpp" \
  "$work/codec_table_sentinels.h"
python3 scripts/generate/collect_statistics.py "$work/model-cache"
python3 scripts/generate/gen_text_model.py "$work/model-cache" "$work/text_model_data.cpp"

differ=0
for pair in text_model_data.cpp:functions single_byte_sets_data.cpp:functions \
            codec_tables_data.cpp:hostsim/fmwrapper codec_table_sentinels.h:hostsim/fmwrapper; do
  name=${pair%%:*}
  committed=${pair#*:}/$name
  if cmp -s "$work/$name" "$committed"; then
    echo "check: $committed is what its generator writes"
  elif ((update)); then
    cp "$work/$name" "$committed"
    echo "check: $committed written anew"
  else
    echo "check: $committed DIFFERS from what its generator writes now" >&2
    differ=1
  fi
done
exit "$differ"
