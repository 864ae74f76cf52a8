#!/usr/bin/env bash
# Installs, on a fresh Debian 12 machine, the packages of the groups asked for (all of them when
# none is named), and nothing that is already there. A package named name:arch makes the script
# add that foreign architecture first (32-bit Wine needs i386). Needs root (or sudo).
#
#   native   the native build, its tests and the demonstration: compilers, CMake, ICU, Perl's
#            Encode (the test that holds the committed codec tables to their generator),
#            GoogleTest, Python (the check of the guide's generated table), mandoc (reads
#            fmxhost's manual page: mandoc -l docs/fmxhost.1, and checks it)
#   windows  the Windows builds: mingw-w64 cross compilers (POSIX thread model) and Wine for
#            both word sizes
#   release  the release archive and its checks; cmark-gfm renders the guide as Guide.html
#            (pinned: a name=version installs that version, and another one installed is replaced)
#   tools    for working on the code: clang-format, Google Benchmark
#   fuzz     the fuzz build: clang, libFuzzer and llvm-symbolizer
#   linux    the Linux server builds: the arm64 cross compilers, qemu-user to run the arm64 tests,
#            ICU for arm64 (multiarch), and the toolchain the plug-in is built with, Debian 11's
#            GCC over glibc 2.31, unpacked into /opt/transglot/bullseye
#            (scripts/install-linux-sysroot.sh)
#   mac      the Mac bundle's cross build: lld 16's Mach-O linker, llvm-lipo, Node.js and npm, and
#            the zig compiler from npm, pinned with its registry checksum in
#            scripts/mac-toolchain/package-lock.json and installed with `npm ci` (which checks it
#            before anything of it runs, and runs no install script) into
#            /opt/transglot-toolchains/zig-0.11.0 (scripts/install-mac-toolchain.sh)
#   model    only when named: the inputs of the model of real text at their pinned versions
#            (scripts/generate/model_inputs.py lists the same), which scripts/generate/check.sh
#            regenerates the model from; no build or test needs them
#
# Each group is installed in turn. A group that fails (its architecture, its packages or the
# script that completes it) is named on a line of its own, the other groups are still installed,
# and the script ends with a line naming every group that failed and exits with 1.
#
#   bash scripts/install-deps.sh [--dry-run] [--failed-groups FILE] [GROUP]...
#   bash scripts/install-deps.sh --list GROUP...
#
# --dry-run says what would be run (architectures added, packages installed, scripts run) and
# changes nothing. --list prints the packages of the groups, one a line, and does nothing else. --failed-groups FILE writes the names of the groups that failed, one a line,
# into FILE (scripts/test.sh reads it). For testing these reports, TGLOT_FAIL_GROUPS="mac ..."
# makes the groups it names fail as a failed install would, without anything of theirs tried.
#
# A new group is one more entry in `groups` and its name in `group_order`, and in `group_scripts`
# when it needs more than packages.
set -euo pipefail

declare -A groups=(
  [native]="cmake ninja-build g++ gcc make pkg-config libicu-dev icu-devtools perl libperl5.36
            googletest python3 mandoc"
  [windows]="g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-i686
             binutils-mingw-w64-x86-64 wine wine64 wine32:i386"
  [release]="git python3 cmark-gfm=0.29.0.gfm.6-6"
  [tools]="clang-format libbenchmark-dev"
  [fuzz]="clang-14 libclang-rt-14-dev llvm"
  [linux]="g++-aarch64-linux-gnu binutils-aarch64-linux-gnu qemu-user-static libicu-dev:arm64"
  [mac]="lld-16 llvm-14 nodejs python3"
  [model]="python3 dict-freedict-cym-eng=2022.04.21-1 dict-freedict-fin-eng=2022.12.07-2
           dict-freedict-mkd-bul=2022.04.21-1 hunspell-af=1:7.5.0-1 hunspell-ar=3.2-1.2
           hunspell-be=0.53-3.1 hunspell-bg=1:7.5.0-1 hunspell-bs=1:7.5.0-1
           hunspell-ca=3.0.7+repack1-5 hunspell-cs=1:7.5.0-1 hunspell-da=1:7.5.0-1
           hunspell-de-de=20161207-11 hunspell-el=1:7.5.0-1 hunspell-en-us=1:2020.12.07-2
           hunspell-es=1:7.5.0-1 hunspell-eu=5.1-4 hunspell-fr-classical=1:7.0-1
           hunspell-gl=1:7.5.0-1 hunspell-he=1:7.5.0-1 hunspell-hi=1:7.5.0-1
           hunspell-hr=1:7.5.0-1 hunspell-hu=1:7.5.0-1 hunspell-id=1:7.5.0-1
           hunspell-is=1:7.5.0-1 hunspell-it=1:7.5.0-1 hunspell-kk=1.1-3 hunspell-ko=0.7.92-1
           hunspell-lt=1:7.5.0-1 hunspell-lv=1.4.0-4 hunspell-mn=1:7.5.0-1
           hunspell-nl=2:2.20.19-2 hunspell-no=1:7.5.0-1 hunspell-pl=1:7.5.0-1
           hunspell-pt-br=1:7.5.0-1 hunspell-pt-pt=1:7.5.0-1 hunspell-ro=1:7.5.0-1
           hunspell-ru=1:7.5.0-1 hunspell-sk=1:7.5.0-1 hunspell-sl=1:7.5.0-1
           hunspell-sr=1:7.5.0-1 hunspell-sv=1:7.5.0-1 hunspell-th=1:7.5.0-1
           hunspell-tr=1:7.5.0-1 hunspell-uk=1:7.5.0-1 hunspell-vi=1:7.5.0-1
           myspell-et=1:20030606-32 myspell-fo=0.4.2+repack1-4 myspell-ga=2.0-27.1
           myspell-sq=1.6.4-1.2 unicode-data=15.0.0-1"
)
group_order=(native windows release tools fuzz linux mac)
# Groups installed only when named: what no build or test needs.
optional_groups=(model)
# Groups that also need more than packages: the script that makes it, run after the packages.
declare -A group_scripts=([linux]="scripts/install-linux-sysroot.sh"
                          [mac]="scripts/install-mac-toolchain.sh")

usage() {
  echo "usage: $0 [--dry-run] [--failed-groups FILE] [${group_order[*]} ${optional_groups[*]}]..." >&2
  echo "       $0 --list GROUP..." >&2
  exit 2
}

dry_run=0
list=0
failed_groups_file=""
chosen=()
while (($#)); do
  case "$1" in
    --dry-run) dry_run=1; shift ;;
    --list) list=1; shift ;;
    --failed-groups) (($# >= 2)) || usage; failed_groups_file=$2; shift 2 ;;
    *) [ -n "${groups[$1]+set}" ] || usage; chosen+=("$1"); shift ;;
  esac
done
if ((${#chosen[@]} == 0)); then
  ((list == 0)) || usage
  chosen=("${group_order[@]}")
fi

read -r -a made_to_fail <<<"${TGLOT_FAIL_GROUPS:-}"
for group in "${made_to_fail[@]}"; do
  if [ -z "${groups[$group]+set}" ]; then
    echo "install-deps: TGLOT_FAIL_GROUPS names '$group', which is no group (${group_order[*]})" >&2
    exit 2
  fi
done

root=$(realpath "$(dirname "$0")/..")
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# Runs a command that changes the machine; with --dry-run only says that it would.
change() {
  if ((dry_run)); then
    echo "install-deps: would run: $*"
  else
    "$@"
  fi
}

# The packages of a group, one a line (all lines of its entry). Debian's nodejs comes without
# npm; a Node.js that brings its own npm needs no other.
packages_of() {
  local members=()
  read -r -d '' -a members <<<"${groups[$1]}" || true
  if [ "$1" = mac ] && ! command -v npm >/dev/null; then members+=(npm); fi
  printf '%s\n' "${members[@]}"
}

if ((list)); then
  for group in "${chosen[@]}"; do packages_of "$group"; done
  exit 0
fi

# The packages of a group that are not installed, or not at the version that it names.
missing_of() {
  local package name wanted
  while IFS= read -r package; do
    name=${package%%=*}
    wanted=${package#"$name"}
    if ! dpkg-query -W -f='${Status}=${Version}\n' "$name" 2>/dev/null |
      grep -q "^install ok installed${wanted:-=}"; then
      echo "$package"
    fi
  done < <(packages_of "$1")
}

# Adds the foreign architectures that a group's packages name; an added one leaves the package
# lists stale until they are read again.
lists_stale=0
add_architectures_of() {
  local package name arch
  while IFS= read -r package; do
    name=${package%%=*}
    if [[ $name == *:* ]]; then
      arch=${name#*:}
      if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        change $sudo dpkg --add-architecture "$arch" || return
        lists_stale=1
      fi
    fi
  done < <(packages_of "$1")
}

failed=()
fail_group() {
  echo "install-deps: the $1 group FAILED to install: $2" >&2
  failed+=("$1")
}

is_made_to_fail() {
  [[ " ${made_to_fail[*]} " == *" $1 "* ]]
}

# A group's missing packages, then the script that completes it.
install_group() {
  local group=$1 missing=() status=0
  mapfile -t missing < <(missing_of "$group")
  if ((${#missing[@]})); then
    change $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" || status=$?
    if ((status)); then
      fail_group "$group" "apt-get install exited with status $status"
      return
    fi
  fi
  if [ -n "${group_scripts[$group]+set}" ]; then
    change bash "$root/${group_scripts[$group]}" || status=$?
    if ((status)); then
      fail_group "$group" "${group_scripts[$group]} exited with status $status"
    fi
  fi
}

ready=()
for group in "${chosen[@]}"; do
  if is_made_to_fail "$group"; then
    fail_group "$group" "made to fail by TGLOT_FAIL_GROUPS (nothing of it was tried)"
  elif ! add_architectures_of "$group"; then
    fail_group "$group" "dpkg could not add the architecture that it needs"
  else
    ready+=("$group")
  fi
done

# The package lists are read once, before the first install, when a group lacks a package.
update=$lists_stale
for group in "${ready[@]}"; do
  if [ -n "$(missing_of "$group")" ]; then update=1; fi
done
if ((update)) && ! change $sudo apt-get update -q; then
  echo "install-deps: apt-get update failed; installing from the package lists as they are" >&2
fi

for group in "${ready[@]}"; do
  install_group "$group"
done

if [ -n "$failed_groups_file" ]; then
  printf '%s' "${failed[@]/%/$'\n'}" >"$failed_groups_file"
fi
if ((${#failed[@]})); then
  echo "install-deps: ${#failed[@]} of ${#chosen[@]} groups FAILED to install: ${failed[*]}" >&2
  exit 1
fi
