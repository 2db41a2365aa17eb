#!/usr/bin/env bash
# Where a one-page PDF job's time goes: the job run RUNS times (default 20) under strace, each
# phase's end taken from the system call that ends it, in milliseconds after execve, and
# the median of the runs for each; then the median of as many runs without strace, for scale
# (strace makes every system call dearer, so the phases are shares, not times).
#
#   bench/one_page_phases.sh [RUNS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-20}
. "$root/bench/build_agent.sh"
lentar="$build/lentar"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir "$HOME" "$work/out"
python3 "$root/bench/make_report.py" 1 "$work/one.spl"
# The caches filled, as a user's are after the first job.
cp "$work/one.spl" "$work/out/report.spl"
LENTAR_PRINTER="pdf:$work/out" "$lentar" '$' "$work/out/report.spl"
: >"$work/phases"
: >"$work/plain"
for _ in $(seq "$runs"); do
  rm -rf "$work/out" && mkdir "$work/out"
  cp "$work/one.spl" "$work/out/report.spl"
  LENTAR_PRINTER="pdf:$work/out" strace -f -ttt -o "$work/trace" \
    -e trace=execve,openat,fsync,fdatasync,link,linkat,rename,renameat2,unlink,unlinkat,exit_group \
    "$lentar" '$' "$work/out/report.spl"
  # The last event of each phase; the trace's lines start with the pid and the time.
  awk '
    NR == 1 { start = $2 }
    { t = ($2 - start) * 1000 }
    /openat\(.*\.so[.0-9]*"/ { phase["libraries loaded"] = t }
    /openat\(.*lentar\.conf"/ { phase["configuration read"] = t }
    /openat\(.*report\.spl"/ { phase["spool opened"] = t }
    /openat\(.*"faces"/ { phase["caches opened"] = t }
    /openat\(.*\.part"/ { phase["PDF begun"] = t }
    /f(data)?sync\(/ { phase["PDF written, before fsync"] = t }
    /(link|rename)(at2?)?\(/ { phase["PDF named (after fsync)"] = t }
    /unlink(at)?\(.*report\.spl"/ { phase["spool erased"] = t }
    /exit_group/ { phase["exit"] = t }
    END { for (p in phase) printf "%s\t%.3f\n", p, phase[p] }
  ' "$work/trace" >>"$work/phases"
  rm -rf "$work/out" && mkdir "$work/out"
  cp "$work/one.spl" "$work/out/report.spl"
  start=$EPOCHREALTIME
  LENTAR_PRINTER="pdf:$work/out" "$lentar" '$' "$work/out/report.spl"
  end=$EPOCHREALTIME
  echo "$((${end//[.,]/} - ${start//[.,]/}))" >>"$work/plain"
done
median() { sort -n | awk '{ v[NR] = $1 } END { print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "| phase ends (under strace, median of $runs) | ms after execve |"
echo "|---|---:|"
for p in "libraries loaded" "configuration read" "spool opened" "caches opened" "PDF begun" \
  "PDF written, before fsync" "PDF named (after fsync)" "spool erased" "exit"; do
  printf '| %s | %.3f |\n' "$p" "$(awk -F'\t' -v p="$p" '$1 == p { print $2 }' "$work/phases" | median)"
done
printf '| the job without strace (median of %d) | %.3f |\n' "$runs" "$(median <"$work/plain" | awk '{ print $1 / 1000 }')"
