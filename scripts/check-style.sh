#!/usr/bin/env bash
# Checks the habits of the sources, and fails on any finding: the layout of every C++ file
# (clang-format with .clang-format), the shell scripts (shellcheck), and clang-tidy's checks
# (.clang-tidy) over every source of the native build, its tests and fuzz targets included.
#
#   scripts/check-style.sh [--no-tidy] [--changed [BASE]]
#
# --no-tidy leaves out clang-tidy, which takes about 17 processor-minutes. --changed checks
# only the files changed since BASE (a commit; by default where the branch left main, git
# merge-base HEAD main), committed or not, and new files not yet added: the layout of those
# of C++, the scripts among them, and clang-tidy over the changed sources of the native
# build. CI checks every file. Lay a file out with clang-format-14 -i FILE; clang-tidy-14 -p
# build-tidy FILE checks one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() {
  echo "usage: $0 [--no-tidy] [--changed [BASE]]" >&2
  exit 2
}
tidy=true
changed=false
while [ $# -gt 0 ]; do
  case "$1" in
  --no-tidy) tidy=false ;;
  --changed)
    changed=true
    if [ $# -gt 1 ] && [ "${2#-}" = "$2" ]; then
      base=$2
      shift
    fi
    ;;
  *) usage ;;
  esac
  shift
done
"$root/scripts/install-deps.sh" "$root/scripts/packages.txt" "$root/scripts/packages-test.txt" \
  "$root/scripts/packages-style.txt"
cd "$root"
failed=()

# files PATTERN...: the files to check that match a pattern: every file git knows, or with
# --changed those changed since the base that still exist.
if "$changed"; then
  base=${base:-$(git merge-base HEAD main)}
  git rev-parse --verify --quiet "$base^{commit}" >/dev/null || {
    echo "$0: no commit $base" >&2
    exit 2
  }
  echo "The files changed since $(git rev-parse --short "$base")"
fi
files() {
  if "$changed"; then
    {
      git diff --name-only --diff-filter=d "$base" -- "$@"
      git ls-files --others --exclude-standard -- "$@"
    } | sort -u
  else
    git ls-files "$@"
  fi
}

echo "The layout of the C++ files"
mapfile -t sources < <(files '*.cc' '*.h' '*.hpp' '*.inc')
[ ${#sources[@]} -eq 0 ] || clang-format-14 --dry-run -Werror "${sources[@]}" ||
  failed+=(clang-format)

echo "The shell scripts"
mapfile -t scripts < <(files '*.sh' .ci/run)
# The scripts that the changed ones source are read with them (-x), as they are when every
# script is checked.
follow=()
! "$changed" || follow=(-x)
[ ${#scripts[@]} -eq 0 ] || shellcheck "${follow[@]}" "${scripts[@]}" || failed+=(shellcheck)

# The sources for clang-tidy: every one of the build, or the changed ones (a changed header
# is checked with the changed sources that include it), as regular expressions of their
# paths.
tidy_files=('^(?!.*/(tests/layers/compile|layer-rules)/)')
if "$changed"; then
  tidy_files=()
  mapfile -t changed_sources < <(files '*.cc' | grep -v '^tests/layers/compile/' || true)
  for source in "${changed_sources[@]}"; do
    tidy_files+=("^$(printf '%s' "$root/$source" | sed 's/[][\\.^$*+?(){}|]/\\&/g')\$")
  done
  [ ${#tidy_files[@]} -gt 0 ] || tidy=false
fi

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
  run-clang-tidy-14 -p "$build" -j "$(nproc)" -quiet "${tidy_files[@]}" 2>&1 |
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
