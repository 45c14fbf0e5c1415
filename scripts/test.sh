#!/usr/bin/env bash
# Installs what is missing, builds with the sanitizers and runs every test,
# with a throw-away PostgreSQL server for the tests labelled pg.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/deps.sh"

build="${SHOP_TEST_BUILD:-$top/build-test}"
SHOP_SANITIZE=1 BUILD_TYPE=Debug "$top/scripts/build.sh" "$build" -DSHOP_BENCH=OFF

pgdir="$(mktemp -d /tmp/shop-pg.XXXXXX)"
chmod 755 "$pgdir"
trap '"$top/scripts/pg.sh" stop "$pgdir"; rm -rf "$pgdir"' EXIT
eval "$("$top/scripts/pg.sh" start "$pgdir")"
export SHOP_TEST_PG

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=0:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure -j "$(nproc)" "$@"
