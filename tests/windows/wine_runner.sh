#!/usr/bin/env bash
# LENTAR_TEST_RUNNER of the end-to-end tests against lentar.exe: runs its command under
# Wine, in the Wine prefix of the fixtures in STATE and with their print server's printers.
# The test build makes a copy of this script with STATE filled in
# (tests/windows/windows_tests.cmake), as the tests hand the runner nothing but the command.
# shellcheck disable=SC2034,SC2154 # state.sh reads $state and sets $main_prefix
set -euo pipefail
state=@LENTAR_WINE_STATE@
# shellcheck source=tests/windows/state.sh
. "@LENTAR_SOURCE_DIR@/tests/windows/state.sh"
load_print_server
export WINEPREFIX=$main_prefix
exec wine "$@"
