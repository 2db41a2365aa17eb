#!/usr/bin/env bash
# Prints spool files of 1 GiB with an optimised build of the agent onto a trace printer that
# writes to /dev/null, and reports each run's time and peak resident memory. Fails when the
# peak memory of a run exceeds LIMIT_KIB (default 32768): memory must not grow with the file.
#
#   bench/large_spool.sh [SIZE]     SIZE as for truncate and head -c (default 1G)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
size=${1:-1G}
limit_kib=${LIMIT_KIB:-32768}
. "$root/bench/build_agent.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
ln "$build/lentar" "$work/lentar" 2>/dev/null || cp "$build/lentar" "$work/lentar"

# make_spool NAME: writes $work/NAME.spl of $size bytes.
make_spool() {
  local file="$work/$1.spl"
  case "$1" in
    no-cr-sparse)  # one line: 300 bytes of text, then zeros that take no disk
      head -c 300 /dev/zero | tr '\0' 'A' >"$file"
      truncate -s "$size" "$file" ;;
    no-cr-text)  # one line of letters, written out
      head -c "$size" /dev/zero | tr '\0' 'A' >"$file" ;;
    text-lines)  # a ruled table row of code page 852 text, CR LF after each
      yes $'\xBA \x0E\x8A\xA0dek sestavy\x14 \xB3 1234,50 \xB3 \xDB\xB0\xB1\xB2 \xBA\r' |
        head -c "$size" >"$file" || true ;;
  esac
}

failed=0
for name in no-cr-sparse no-cr-text text-lines; do
  make_spool "$name"
  report=$( { LENTAR_PRINTER=trace:/dev/null /usr/bin/time -f '%e %M' \
    "$work/lentar" '$' "$work/$name.spl" >/dev/null; } 2>&1 | tail -n 1)
  read -r seconds peak_kib <<<"$report"
  status=ok
  if [ -e "$work/$name.spl" ]; then
    status="FAILED: the spool file was not erased"
    failed=1
  elif [ "$peak_kib" -gt "$limit_kib" ]; then
    status="FAILED: more than $limit_kib KiB"
    failed=1
  fi
  echo "$name ($size): ${seconds} s, peak ${peak_kib} KiB: $status"
  rm -f "$work/$name.spl"
done
exit "$failed"
