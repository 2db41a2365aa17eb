#!/usr/bin/env bash
# Builds lentar and prints the bundled example report to a PDF file in ~/PDF (the built-in
# PDF printer, so that no paper is used even where a CUPS printer is set up), and says where
# it is. The agent erases what it prints, so it prints a copy of the example. Installs only
# what building and running need (scripts/packages.txt).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh"
build="$root/build-example"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLENTAR_TESTS=OFF >/dev/null
cmake --build "$build" --target lentar >/dev/null
work=$(mktemp -d)
cp "$root/examples/report.spl" "$work/report.spl"
marker="$work/started"
touch "$marker"
# The PDF printer writes into a directory that exists; on a machine that has never printed
# with the agent, ~/PDF does not yet.
mkdir -p "$HOME/PDF"
LENTAR_PRINTER="pdf:$HOME/PDF" "$build/lentar" '$' "$work/report.spl"
printed=$(find "$HOME/PDF" -maxdepth 1 -name 'report*.pdf' -newer "$marker" -print -quit)
rm -rf "$work"
echo "Printed to ${printed:-$HOME/PDF}"
