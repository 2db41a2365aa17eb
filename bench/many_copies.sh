#!/usr/bin/env bash
# Prints a one-line report asking for many copies to PDF files with an optimised build of
# the agent, and reports the time of each run: the naming of a job's documents must not
# grow faster than their number.
#
#   bench/many_copies.sh [COPIES...]     (default 2000 8000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/build_agent.sh"

[ $# -gt 0 ] || set -- 2000 8000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for n in "$@"; do
  mkdir -p "$work/out-$n"
  printf '.ti %d\r\nA line of the report\r\n' "$n" >"$work/job.spl"
  start=$(date +%s%N)
  LENTAR_PRINTER="pdf:$work/out-$n" "$build/lentar" '$' "$work/job.spl"
  end=$(date +%s%N)
  files=$(find "$work/out-$n" -name 'job*.pdf' | wc -l)
  awk -v n="$n" -v ns="$((end - start))" -v files="$files" \
    'BEGIN { printf "%6d copies: %7.2f s, %d PDF files\n", n, ns / 1e9, files }'
  rm -rf "$work/out-$n"
done
