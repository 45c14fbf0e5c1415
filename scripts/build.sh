#!/usr/bin/env bash
# Configures and builds one build folder.
#   scripts/build.sh [build-dir] [extra cmake arguments...]
# SHOP_SANITIZE=1 builds with address and undefined-behaviour sanitizers.
# SHOP_BUILD_TARGETS (blank separated) builds only those targets and what
# they need; without it everything is built, tests and benchmarks included.
# SHOP_JOBS limits the parallel compile jobs (default: every core).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$top/build}"
shift || true

# ccache keyed on paths relative to the checkout, so that a fresh clone in
# another folder of the same machine reuses what an earlier build compiled.
export CCACHE_BASEDIR="$top"
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"

sanitize=OFF
if [ "${SHOP_SANITIZE:-0}" = "1" ]; then sanitize=ON; fi

# A CI run on a machine whose cache is empty would only miss: ccache would
# add its own preprocessor pass and store to every compile of a cold build.
# There it is left out; a developer's build fills the cache that later CI
# runs on the same machine use.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  cached=$( (ccache --print-stats 2>/dev/null || true) | awk -F'\t' '$1 == "files_in_cache" { print $2 }')
  if [ "${CI:-}" != "true" ] || [ "${cached:-0}" -gt 0 ]; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
fi

cmake -S "$top" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
  -DSHOP_SANITIZE="$sanitize" "${launcher[@]}" "$@" >/dev/null
targets=()
for t in ${SHOP_BUILD_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$build" -j "${SHOP_JOBS:-$(nproc)}" "${targets[@]}"
