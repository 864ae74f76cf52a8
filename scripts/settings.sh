# shellcheck shell=bash
# What every script of the project sets before it builds or tests, sourced by each: a UTF-8
# locale whatever the calling shell has (or lacks), so that tools and tests read and write file
# names beyond ASCII, and one build or test job for each core unless the caller chose.
export LANG=C.UTF-8 LC_ALL=C.UTF-8
unset LANGUAGE
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
