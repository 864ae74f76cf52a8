#!/usr/bin/env bash
# Builds and runs every test suite: the native build, the sanitizer build, then the two Windows
# builds (cross-compiled, tests under Wine), then the fuzz build, which runs each fuzz target for a
# minute. Exits non-zero on the first build that fails or test that fails.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"

for preset in native sanitize win32 win64 fuzz; do
  echo "==> $preset"
  cmake --workflow --preset "$preset"
done
