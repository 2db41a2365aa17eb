#!/usr/bin/env bash
# Builds lentar with warnings as errors and with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" "$root/scripts/packages.txt" "$root/scripts/packages-test.txt"
build="$root/build-test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLENTAR_SANITIZE=ON \
  -DLENTAR_WERROR=ON >/dev/null
cmake --build "$build"
# The tests' files go into a directory of this run's own, so that runs in two checkouts at
# once do not share them.
TEST_TMPDIR=$(mktemp -d)
export TEST_TMPDIR
trap 'rm -rf "$TEST_TMPDIR"' EXIT
# The checks of lentar.exe under Wine are scripts/test-windows.sh's.
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE windows
