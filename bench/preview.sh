#!/usr/bin/env bash
# Times the preview window on long reports (bench/README.md, "The preview"): in the agent's
# own process the layout, the first page and the paging (bench/preview_speed.cc), and on a
# private X server the agent started with preview = always until its preview window is on
# the screen.
#
#   bench/preview.sh [PAGES...]     (default: 10 1000 10000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 1000 10000)
. "$root/bench/build_agent.sh"
cmake --build "$build" --target lentar_preview_bench >/dev/null
"$root/scripts/install-deps.sh" "$root/bench/packages.txt"

work=$(mktemp -d)
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null || true
    wait "$xvfb" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

for pages in "${sizes[@]}"; do
  python3 "$root/bench/make_report.py" "$pages" "$work/report-$pages.spl"
  echo "== $pages pages, in the agent's process"
  "$build/bench/lentar_preview_bench" "$work/report-$pages.spl"
done

# A private display; the agent's windows are looked for by their title.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do
  [ -s "$work/display" ] && break
  sleep 0.05
done
display=$(cat "$work/display")
export DISPLAY=":$display"
mkdir -p "$work/config/lentar" "$work/home"
echo "preview = always" >"$work/config/lentar/lentar.conf"

# window_milliseconds PAGES: starts the agent on the report of PAGES pages and prints the
# milliseconds until its preview window is on the screen (0 when it did not come within 30
# s); then prints the report from it, to no printer.
window_milliseconds() {
  cp "$work/report-$1.spl" "$work/job.spl"
  local start window=""
  start=$(date +%s%N)
  env HOME="$work/home" XDG_CONFIG_HOME="$work/config" GSETTINGS_BACKEND=memory \
    LENTAR_PRINTER=trace:/dev/null "$build/lentar" '$' "$work/job.spl" 2>/dev/null &
  local agent=$!
  local deadline=$((start + 30000000000))
  while [ -z "$window" ] && [ "$(date +%s%N)" -lt "$deadline" ]; do
    window=$(xdotool search --onlyvisible --name '^Náhled tisku$' 2>/dev/null | head -n 1 || true)
  done
  if [ -z "$window" ]; then
    echo 0
    kill "$agent"
  else
    echo "$((($(date +%s%N) - start) / 1000000))"
    xdotool windowfocus --sync "$window" key Return
  fi
  wait "$agent" || true
}

echo "== the agent started with preview = always, until its window shows (best of 5, ms)"
for pages in 1 "${sizes[@]}"; do
  [ -f "$work/report-$pages.spl" ] || python3 "$root/bench/make_report.py" "$pages" \
    "$work/report-$pages.spl"
  best=""
  for _ in 1 2 3 4 5; do
    ms=$(window_milliseconds "$pages")
    if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
  done
  echo "$pages pages: $best ms"
done
