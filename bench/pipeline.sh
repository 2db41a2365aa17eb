#!/usr/bin/env bash
# shellcheck disable=SC2016 # the commands run by bash -c expand their own arguments, $1...
# Times lentar→PDF of one build against another (BENCH_BASE, the build directory of the
# agent before a change) and the core without drawing, on the same generated report,
# interleaved, on the cores that each taskset list names:
#
#   bench/pipeline.sh PAGES RUNS CPULIST...     (e.g. 10000 7 0-1 0-14)
#
# Prints a line per tool and CPU list: the median and best seconds of its runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
pages=$1 runs=$2
shift 2
build="$root/build-bench"
base=${BENCH_BASE:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir "$HOME" "$work/out"
python3 "$root/bench/make_report.py" 2 "$work/warm.spl"
python3 "$root/bench/make_report.py" "$pages" "$work/report.spl"
LENTAR_PRINTER="pdf:$work/out" "$build/lentar" '$' "$work/warm.spl"
tools=(now)
[ -n "$base" ] && tools+=(base)
tools+=(core)
: >"$work/rows"
for cpus in "$@"; do
  for _ in $(seq "$runs"); do
    for tool in "${tools[@]}"; do
      rm -rf "$work/out" && mkdir "$work/out"
      cp "$work/report.spl" "$work/out/report.spl"
      case $tool in
        now) program=$build/lentar ;;
        base) program=$base/lentar ;;
        core) program=$build/bench/lentar_core_without_drawing ;;
      esac
      start=$EPOCHREALTIME
      LENTAR_PRINTER="pdf:$work/out" taskset -c "$cpus" "$program" '$' "$work/out/report.spl"
      end=$EPOCHREALTIME
      echo "$tool $cpus $((${end//[.,]/} - ${start//[.,]/}))" >>"$work/rows"
    done
  done
done
sort -k1,1 -k2,2 -k3,3n "$work/rows" | awk '
  {
    key = $1 " " $2
    t[key, ++n[key]] = $3
    if (!(key in seen)) { seen[key] = 1; order[++k] = key }
  }
  END {
    for (i = 1; i <= k; ++i) {
      key = order[i]; c = n[key]
      mid = c % 2 ? t[key, (c + 1) / 2] : (t[key, c / 2] + t[key, c / 2 + 1]) / 2
      split(key, f, " ")
      printf "%s on cpus %s: median %.3f s, best %.3f s (%d runs)\n", f[1], f[2], mid / 1e6,
             t[key, 1] / 1e6, c
    }
  }'
