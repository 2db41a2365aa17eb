#!/usr/bin/env bash
# Builds lentar.exe with mingw-w64 and tests it under Wine, headless, in Wine prefixes as a
# user's is once made: the checks labelled "windows" of the native test build
# (tests/windows/), each a ctest test: the end-to-end tests of the test program against
# lentar.exe (traces, messages, exit codes, the spool file kept or erased), then real
# printing through GDI into the queue of a private CUPS scheduler, whose documents are read
# back as text, counted in pages and compared with the native agent's, the faces taken where
# the system has Courier New and where it has only other faces, and the printer setup dialog
# and the message boxes on a virtual display.
#
#   scripts/test-windows.sh [CTEST-ARGUMENT...]     e.g. -R Gdi, -N to list them
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-deps.sh" "$root/scripts/packages.txt" "$root/scripts/packages-test.txt" \
  "$root/scripts/packages-windows.txt"

windows_build="$root/build-windows"
cmake -S "$root" -B "$windows_build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLENTAR_TESTS=OFF \
  -DLENTAR_WERROR=ON -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" >/dev/null
cmake --build "$windows_build"
# The native test build (the one scripts/test.sh builds), with the checks of lentar.exe.
test_build="$root/build-test"
cmake -S "$root" -B "$test_build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLENTAR_SANITIZE=ON \
  -DLENTAR_WERROR=ON -DLENTAR_WINDOWS_TESTS="$windows_build" >/dev/null
cmake --build "$test_build" --target lentar lentar_e2e_tests lentar_test_cupsd \
  lentar_page_difference lentar_test_locales
TEST_TMPDIR=$(mktemp -d)
export TEST_TMPDIR
trap 'rm -rf "$TEST_TMPDIR"' EXIT
# The end-to-end tests beside the checks of printing, and the fixtures set up beside them.
ctest --test-dir "$test_build" --output-on-failure -j 4 -L windows "$@"
