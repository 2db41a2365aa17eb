#!/usr/bin/env bash
# Checks the habits of the sources, and fails on any finding: the layout of every C++ file
# (clang-format with .clang-format), the shell scripts (shellcheck), and clang-tidy's checks
# (.clang-tidy) over every source of the native build, its tests and fuzz targets included.
#
#   scripts/check-style.sh [--no-tidy]
#
# --no-tidy leaves out clang-tidy, which takes about 17 processor-minutes. Lay a file out
# with clang-format-14 -i FILE; clang-tidy-14 -p build-tidy FILE checks one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
tidy=true
if [ "${1:-}" = "--no-tidy" ]; then
  tidy=false
elif [ $# -gt 0 ]; then
  echo "usage: $0 [--no-tidy]" >&2
  exit 2
fi
"$root/scripts/install-deps.sh" "$root/scripts/packages.txt" "$root/scripts/packages-test.txt" \
  "$root/scripts/packages-style.txt"
cd "$root"
failed=()

echo "The layout of the C++ files"
mapfile -t sources < <(git ls-files '*.cc' '*.h' '*.hpp' '*.inc')
clang-format-14 --dry-run -Werror "${sources[@]}" || failed+=(clang-format)

echo "The shell scripts"
mapfile -t scripts < <(git ls-files '*.sh' .ci/run)
shellcheck "${scripts[@]}" || failed+=(shellcheck)

if "$tidy"; then
  echo "clang-tidy"
  # Configured with the fuzz targets' compiler, not built: clang-tidy needs only the commands.
  # The probes of the layers (tests/layers/compile/) are meant to be refused, and the checks of
  # the layers' headers (BUILD/layer-rules/) are each header alone, which its includers check.
  build="$root/build-tidy"
  CXX=clang++-14 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DLENTAR_SANITIZE=ON -DLENTAR_WERROR=ON >/dev/null
  log="$build/clang-tidy.log"
  status=0
  run-clang-tidy-14 -p "$build" -j "$(nproc)" -quiet '^(?!.*/(tests/layers/compile|layer-rules)/)' 2>&1 |
    sed 's/\x1b\[[0-9;]*m//g' >"$log" || status=$?
  if [ "$status" -ne 0 ]; then
    # Each finding once (a header's are reported with every file that includes it); the
    # whole report is in the log.
    grep -E '(error|warning): ' "$log" | sort -u >&2 || true
    echo "clang-tidy's report: $log" >&2
    failed+=(clang-tidy)
  fi
fi

if [ ${#failed[@]} -gt 0 ]; then
  echo "style check failed: ${failed[*]}" >&2
  exit 1
fi
echo "style check passed"
