#!/usr/bin/env bash
# Builds lentar and prints the bundled example report. The agent erases what it prints, so
# it prints a copy of the example.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLENTAR_TESTS=OFF >/dev/null
cmake --build "$build" --target lentar >/dev/null
work=$(mktemp -d)
cp "$root/examples/report.spl" "$work/report.spl"
"$build/lentar" '$' "$work/report.spl"
rmdir "$work" 2>/dev/null || true
