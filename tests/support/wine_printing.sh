# Sourced by the scripts that print with lentar.exe under Wine into the tests' private CUPS
# scheduler (bench/wine.sh; the fixtures of the Windows checks, tests/windows/fixture.sh, make
# their prefixes with new_prefix), with $work (a directory of the script's own, removed by
# it) and $test_build (the test build of scripts/test.sh, with lentar_test_cupsd built) set.
# shellcheck shell=bash
# shellcheck disable=SC2154 # $work and $test_build are the sourcing script's

# start_print_server: starts the scheduler, whose default queue "cap" keeps every job's
# bytes as $captured/job-N.out, and exports its clients' environment. It names that
# environment, then an empty line, and stops once its standard input ends.
start_print_server() {
  coproc cupsd { "$test_build/tests/lentar_test_cupsd"; }
  # shellcheck disable=SC2154 # set by coproc
  cupsd_pid=$cupsd_PID
  cupsd_input=${cupsd[1]}
  local line
  while IFS= read -r line <&"${cupsd[0]}" && [ -n "$line" ]; do
    export "${line?}"
  done
  [ -n "${LENTAR_CAPTURE_DIR:-}" ] || { echo "the private print server did not start" >&2; exit 1; }
  # shellcheck disable=SC2034 # read by the sourcing script
  captured=$LENTAR_CAPTURE_DIR
  unset LENTAR_CAPTURE_DIR
}

# new_prefix: makes the Wine prefix WINEPREFIX names, as a user's is once made, with one
# server for all the runs in it, instead of one that ends seconds after each. The prefix's
# services start with the first program and keep its standard output open: they start
# here, with none, and not with a program whose output a script reads to its end.
prefixes=()
new_prefix() {
  prefixes+=("$WINEPREFIX")
  wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; exit 1; }
  wineserver -k
  wineserver -p
  wine cmd /c exit </dev/null >/dev/null 2>&1
}

# stop_wine_and_print_server: ends only what these functions started: the Wine servers of
# the prefixes made, and the print server.
stop_wine_and_print_server() {
  local prefix
  for prefix in "${prefixes[@]}"; do
    WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  done
  if [ -n "${cupsd_pid:-}" ]; then
    exec {cupsd_input}>&-
    wait "$cupsd_pid" || true
  fi
}
