#!/usr/bin/env bash
# Prints the generated report (bench/make_report.py) with lentar.exe under Wine through GDI
# on a raw queue of the tests' private CUPS scheduler, in a Wine prefix as a user's is once
# made, with lentar.exe handing the job to the native agent (as where the lentar package is
# installed), and with the native agent alone on the same queue; reports the wall time of
# each run (the best of BENCH_WINE_RUNS, default 3), Wine's start included, the time a page
# adds beyond the first through GDI, and the bytes of PostScript a page that Wine's driver
# hands to CUPS.
#
#   bench/wine.sh [PAGES...]     (default: 1 100 1000)
#
# BENCH_WINE_EXE names another lentar.exe to measure (an older build, to compare with).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/build_agent.sh"
"$root/scripts/install-deps.sh" "$root/scripts/packages-windows.txt"
[ $# -gt 0 ] || set -- 1 100 1000
runs=${BENCH_WINE_RUNS:-3}

windows_build="$root/build-windows"
cmake -S "$root" -B "$windows_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLENTAR_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$windows_build" >/dev/null
exe=${BENCH_WINE_EXE:-$windows_build/lentar.exe}
# The private print server of the tests (the test build of scripts/test.sh).
test_build="$root/build-test"
cmake -S "$root" -B "$test_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLENTAR_SANITIZE=ON \
  >/dev/null
cmake --build "$test_build" --target lentar_test_cupsd >/dev/null

work=$(mktemp -d)
. "$root/tests/support/wine_printing.sh"
trap 'stop_wine_and_print_server; rm -rf "$work"' EXIT
start_print_server
export WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
new_prefix

# print_once REPORT COMMAND...: prints a copy of REPORT with the command (whose last
# argument is the spool file), waits for the queue to take the job, and sets $took to the
# command's microseconds and $bytes to the size of the job the queue received.
print_once() {
  local report=$1
  shift
  rm -f "$captured"/*
  cp "$report" "$work/job/job.spl"
  local start=$EPOCHREALTIME
  "$@" '$' "$work/job/job.spl"
  local end=$EPOCHREALTIME
  took=$((${end//[.,]/} - ${start//[.,]/}))
  for _ in $(seq 100); do
    [ "$(lpstat -o | wc -l)" -eq 0 ] && break
    sleep 0.1
  done
  bytes=$(cat "$captured"/job-*.out | wc -c)
}

# best REPORT COMMAND...: $best, the least $took of $runs runs, and $bytes.
best() {
  best=0
  for _ in $(seq "$runs"); do
    print_once "$@"
    if [ "$best" -eq 0 ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
}

mkdir "$work/job"
cp "$exe" "$work/job/lentar.exe"
echo "| pages | lentar.exe under Wine, GDI (s) | a page beyond the first run's (ms) | PostScript a page (KB) | lentar.exe handing off (s) | native agent (s) |"
echo "|---:|---:|---:|---:|---:|---:|"
first_pages=""
for pages in "$@"; do
  python3 "$root/bench/make_report.py" "$pages" "$work/report.spl"
  best "$work/report.spl" env LENTAR_NATIVE_AGENT= wine "$work/job/lentar.exe"
  wine_best=$best
  wine_bytes=$bytes
  if [ -z "$first_pages" ]; then
    first_pages=$pages
    first_us=$wine_best
  fi
  best "$work/report.spl" env LENTAR_NATIVE_AGENT="$build/lentar" wine "$work/job/lentar.exe"
  handoff_best=$best
  best "$work/report.spl" env LENTAR_PRINTER=cups:cap "$build/lentar"
  awk -v pages="$pages" -v us="$wine_best" -v first_pages="$first_pages" \
    -v first_us="$first_us" -v bytes="$wine_bytes" -v handoff="$handoff_best" \
    -v native="$best" 'BEGIN {
      per_page = "–"
      if (pages > first_pages)
        per_page = sprintf("%.1f", (us - first_us) / 1000 / (pages - first_pages))
      printf "| %d | %.2f | %s | %.0f | %.3f | %.3f |\n", pages, us / 1e6, per_page,
             bytes / pages / 1000, handoff / 1e6, native / 1e6
    }'
done
