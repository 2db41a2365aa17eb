# Sourced by the scripts of the checks of lentar.exe under Wine, with $state set: where the
# fixtures (fixture.sh) keep their Wine prefixes and the print server's environment, and
# the environment that every Wine program of the checks runs in: no display unless a check
# gives one, and no native agent to hand the job to unless a check names one.
# shellcheck shell=bash
# shellcheck disable=SC2154 # $state is the sourcing script's
# shellcheck disable=SC2034 # the prefixes are the sourcing script's to use
main_prefix=$state/wine
fonts_prefix=$state/wine-fonts
display_prefix=$state/wine-display
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# lentar.exe prints itself, as on a desktop without the lentar package, whatever this machine
# has installed; its hand-off to the native agent has checks of its own (gdi_checks.sh).
export LENTAR_NATIVE_AGENT=

# load_print_server: exports the environment of the print server's clients, and sets
# $captured to the directory where its queue "cap" keeps every job as job-N.out.
load_print_server() {
  [ -f "$state/print-server.env" ] || { echo "the print server's fixture is not set up" >&2; exit 1; }
  # shellcheck source=/dev/null # written by fixture.sh
  . "$state/print-server.env"
  # shellcheck disable=SC2034 # read by the sourcing script
  captured=$LENTAR_CAPTURE_DIR
  unset LENTAR_CAPTURE_DIR
}
