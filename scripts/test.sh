#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test suite: each preset's CMake workflow
# in turn (configure, build, test) with a check that configuring it again leaves nothing to
# rebuild, then the release check. Every step runs even when one before it failed. An install
# group that fails (scripts/install-deps.sh names it) keeps the steps that need it from running,
# skipped; the others still run. The end is one line for the install and one per step, and a
# count; the exit status is non-zero when a group failed to install or a step failed or was
# skipped.
#
#   bash scripts/test.sh [--dry-run]
#
# --dry-run installs nothing (install-deps.sh --dry-run) and runs no step: each says what it
# would run and counts as passed. With TGLOT_FAIL_GROUPS (see install-deps.sh) it shows, in a
# few seconds, what a failed install leaves out.
#
# A new preset is one more name in `presets`; a new check, a function named in `checks`; either
# needs its install groups in `step_groups`.
set -uo pipefail
cd "$(dirname "$0")/.." || exit
source scripts/settings.sh

presets=(native sanitize win32 win64 fuzz linux-x86_64 linux-arm64 mac)
checks=(release)
# The install groups that each step needs (the release's are those that scripts/release.sh
# installs).
declare -A step_groups=(
  [native]="native" [sanitize]="native" [win32]="native windows" [win64]="native windows"
  [fuzz]="native fuzz" [linux-x86_64]="native linux" [linux-arm64]="native linux"
  [mac]="native mac" [release]="native windows release linux mac"
)

dry_run=0
case "${1-}" in
  --dry-run) dry_run=1 ;;
  "") ;;
  *) echo "usage: $0 [--dry-run]" >&2; exit 2 ;;
esac

# Every group, so that working on the code finds its tools too; install-deps.sh writes the
# groups that failed into a file, which gives failed_groups.
install_everything() {
  local options=(--failed-groups "$failed_groups_file")
  if ((dry_run)); then options+=(--dry-run); fi
  echo "==> install"
  bash scripts/install-deps.sh "${options[@]}"
  install_status=$?
  mapfile -t failed_groups <"$failed_groups_file"
  if ((${#failed_groups[@]})); then
    install_outcome="FAILED: ${failed_groups[*]}"
  elif ((install_status)); then
    install_outcome="FAILED (exit status $install_status) before it named a group"
  else
    install_outcome="passed"
  fi
}

# Configuring a built preset again must leave the build with no work to do: a step that
# rewrites one of its inputs at every configure would relink the plug-ins each time.
reconfigure_builds_nothing() {
  local preset=$1 plan
  cmake --preset "$preset" >/dev/null || return
  plan=$(cmake --build --preset "$preset" -- -n) || return
  if ! grep -q 'no work to do' <<<"$plan"; then
    echo "configuring $preset again left work to do:" >&2
    echo "$plan" >&2
    return 1
  fi
}

# The release archive, built twice from HEAD in two folders: what it holds, and the same bytes.
release() {
  bash scripts/check-release.sh
}

run_preset() {
  cmake --workflow --preset "$1" && reconfigure_builds_nothing "$1"
}

# The install groups of a step that failed to install, one a line.
failed_groups_of() {
  local group
  for group in ${step_groups[$1]}; do
    if [[ " ${failed_groups[*]} " == *" $group "* ]]; then echo "$group"; fi
  done
}

names=()
outcomes=()
failed=0
skipped=0
run_step() {
  local name=$1 missing=() status
  shift
  echo "==> $name"
  names+=("$name")
  mapfile -t missing < <(failed_groups_of "$name")
  if ((${#missing[@]})); then
    outcomes+=("skipped: it needs what failed to install: ${missing[*]}")
    echo "${outcomes[-1]}"
    skipped=$((skipped + 1))
    return
  fi
  if ((dry_run)); then
    echo "would run: $*"
    outcomes+=("passed (dry run)")
    return
  fi
  "$@"
  status=$?
  if ((status == 0)); then
    outcomes+=("passed")
  else
    outcomes+=("FAILED (exit status $status)")
    failed=$((failed + 1))
  fi
}

failed_groups_file=$(mktemp)
trap 'rm -f "$failed_groups_file"' EXIT
install_everything
for preset in "${presets[@]}"; do
  run_step "$preset" run_preset "$preset"
done
for check in "${checks[@]}"; do
  run_step "$check" "$check"
done

echo "==> summary"
printf '%-13s %s\n' install "$install_outcome"
for i in "${!names[@]}"; do
  printf '%-13s %s\n' "${names[$i]}" "${outcomes[$i]}"
done
counts="$((${#names[@]} - failed - skipped)) passed, $failed failed"
if ((skipped)); then counts+=", $skipped skipped"; fi
echo "steps: $counts"
((failed == 0 && skipped == 0 && install_status == 0))
