#!/usr/bin/env bash
# Builds everything, the tests too, as a user's Release build, with warnings as errors: the
# optimiser of a Release build warns where a Debug build does not, and a user's build must
# show no warning. The benchmarks' programs, which no other build makes, are built too, so
# that they keep up with the layers they use.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" "$root/scripts/packages.txt" "$root/scripts/packages-test.txt"
build="$root/build-release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLENTAR_WERROR=ON >/dev/null
cmake --build "$build" --target all lentar_core_without_drawing lentar_preview_bench
