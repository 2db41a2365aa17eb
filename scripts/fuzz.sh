#!/usr/bin/env bash
# Builds the fuzz targets with clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# and runs every target for SECONDS seconds, all at once, from the seeds; fails on any finding.
#
#   scripts/fuzz.sh SECONDS
#
# Each target runs in LENTAR_FUZZ_WORKERS processes (default: a quarter of the processors)
# that share one working corpus. Prints the executions of every target and their sum. A
# finding is left in build-fuzz/findings/, replayable with build-fuzz/fuzz/TARGET FILE.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:?usage: $0 SECONDS}
workers=${LENTAR_FUZZ_WORKERS:-$(($(nproc) / 4))}
[ "$workers" -ge 1 ] || workers=1
"$root/scripts/install-deps.sh" "$root/scripts/packages.txt" "$root/scripts/packages-test.txt"
build="$root/build-fuzz"
CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLENTAR_FUZZ=ON -DLENTAR_TESTS=OFF -DLENTAR_WERROR=ON >/dev/null
cmake --build "$build" >/dev/null

targets=(settings_fuzzer configuration_fuzzer spool_reader_fuzzer render_fuzzer print_job_fuzzer
  preview_fuzzer pdf_writer_fuzzer journal_line_fuzzer)
findings="$build/findings"
logs="$build/logs"
rm -rf "$logs"
mkdir -p "$findings" "$logs"
pids=()
for target in "${targets[@]}"; do
  # The working corpus grows in the build tree; the seeds in the repository stay as they are.
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  seeds=("$root/fuzz/corpus/$target")
  if [ "$target" = settings_fuzzer ]; then
    dict=-dict="$root/fuzz/settings.dict"
  elif [ "$target" = configuration_fuzzer ]; then
    dict=-dict="$root/fuzz/configuration.dict"
  elif [ "$target" = journal_line_fuzzer ]; then
    dict=-dict="$root/fuzz/journal.dict"
  else
    dict=-dict="$root/fuzz/spool.dict"
    for dir in "$root/tests/fixtures" "$root/examples"; do
      if [ -d "$dir" ]; then seeds+=("$dir"); fi
    done
  fi
  for worker in $(seq "$workers"); do
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 "$dict" \
      -artifact_prefix="$findings/$target-" "$corpus" "${seeds[@]}" \
      >"$logs/$target.$worker.log" 2>&1 &
    pids+=("$target:$worker:$!")
  done
done

failed=0
declare -A runs
for entry in "${pids[@]}"; do
  IFS=: read -r target worker pid <<<"$entry"
  log="$logs/$target.$worker.log"
  status=0
  wait "$pid" || status=$?
  count=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  runs[$target]=$((${runs[$target]:-0} + ${count:-0}))
  if [ "$status" -ne 0 ]; then
    echo "$target (worker $worker): FINDING, exit status $status; end of $log:" >&2
    tail -n 40 "$log" >&2
    failed=1
  fi
done
total=0
for target in "${targets[@]}"; do
  echo "$target: ${runs[$target]} executions in ${seconds} s by $workers processes"
  total=$((total + runs[$target]))
done
echo "all targets: $total executions"
[ "$failed" -eq 0 ] && echo "no finding"
exit "$failed"
