# Sourced by the benchmarks, with $root set: installs the packages the project needs and
# builds the agent optimised, without the tests, into $build (build-bench).
# shellcheck shell=bash
# shellcheck disable=SC2154 # root is the benchmark's, which sources this
"$root/scripts/install-deps.sh" "$root/scripts/packages.txt" "$root/scripts/packages-test.txt"
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLENTAR_TESTS=OFF >/dev/null
cmake --build "$build" --target lentar >/dev/null
