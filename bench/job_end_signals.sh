#!/usr/bin/env bash
# Jobs ended from outside while CUPS has them, with an optimised build of the agent: JOBS
# jobs at once (default 30) on the queue QUEUE of the tests' private print server (default
# cap; slowq reaches its device for 3 s first, so that the signals come during the watch),
# each sent SIGNAL (TERM, INT, HUP or KILL; default TERM) at a random moment of its first
# second. Counts the reports printed, the spool files kept, and those both printed and kept,
# which a retry would print again; then retries every report kept, as the host does, and
# counts the reports printed twice.
#
#   bench/job_end_signals.sh [SIGNAL [JOBS [QUEUE]]]
#
# BENCH_LENTAR names another build of the agent to attack instead of building one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
signal=${1:-TERM}
jobs=${2:-30}
queue=${3:-cap}
if [ -n "${BENCH_LENTAR:-}" ]; then
  lentar=$BENCH_LENTAR
else
  . "$root/bench/build_agent.sh"
  lentar="$build/lentar"
fi
# The private print server of the tests (the test build of scripts/test.sh).
test_build="$root/build-test"
cmake -S "$root" -B "$test_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLENTAR_SANITIZE=ON \
  >/dev/null
cmake --build "$test_build" --target lentar_test_cupsd >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
coproc CUPSD { "$test_build/tests/lentar_test_cupsd"; }
while read -r line <&"${CUPSD[0]}"; do
  [ -z "$line" ] && break
  export "${line?}"
done

# run N: becomes the job of report N, in a directory of its own, with its own home (in a
# subshell: the shell that runs it is the job).
run() {
  local dir="$work/$1"
  cd "$dir" && HOME="$dir/home" LANG=C.UTF-8 LENTAR_PRINTER="cups:$queue" \
    exec ./lentar '$' "$dir/r$1.spl" 2>>"$dir/err"
}
# printed N: how many times the queue printed report N (the jobs' titles are the reports').
printed() {
  { grep -lx "r$1" "$LENTAR_CAPTURE_DIR"/*.title 2>/dev/null || true; } | wc -l
}
# settle: waits until the queue has printed every job it holds.
settle() {
  for _ in $(seq 600); do
    [ "$(lpstat -o "$queue" | wc -l)" -eq 0 ] && break
    sleep 0.1
  done
}

pids=()
for n in $(seq "$jobs"); do
  mkdir -p "$work/$n/home"
  printf 'Faktura %s\r\n' "$n" >"$work/$n/r$n.spl"
  cp "$lentar" "$work/$n/lentar"
  run "$n" &
  pids+=($!)
done
for pid in "${pids[@]}"; do
  (
    sleep "0.$((RANDOM % 10))$((RANDOM % 10))"
    kill -"$signal" "$pid" 2>/dev/null || true
  ) &
done
wait "${pids[@]}" 2>/dev/null || true
settle
total=0 kept=0 both=0
for n in $(seq "$jobs"); do
  p=$(printed "$n")
  k=0
  [ -e "$work/$n/r$n.spl" ] && k=1
  [ "$p" -gt 0 ] && total=$((total + 1))
  kept=$((kept + k))
  [ "$p" -gt 0 ] && [ "$k" -eq 1 ] && both=$((both + 1))
done
echo "SIG$signal to $jobs jobs on $queue: $total printed, $kept spool files kept, $both printed and kept"
for n in $(seq "$jobs"); do
  [ -e "$work/$n/r$n.spl" ] && { (run "$n") || true; }
done
settle
twice=0
for n in $(seq "$jobs"); do
  [ "$(printed "$n")" -gt 1 ] && twice=$((twice + 1))
done
echo "after every kept report was printed again: $twice printed twice"
# The server stops once its standard input ends.
eval "exec ${CUPSD[1]}>&-"
wait
