#!/usr/bin/env bash
# The checks of lentar.exe printing through GDI under Wine, one a ctest test
# (tests/windows/windows_tests.cmake):
#
#   gdi_checks.sh STATE CHECK
#
# Real printing into the queue of the tests' private CUPS scheduler, whose documents are
# read back as text, counted in pages and compared with the native agent's; the faces taken
# where the system has Courier New, and where it has only other faces; the Print dialog and
# the message boxes on a virtual display. The fixtures (fixture.sh) keep the print
# server and the Wine prefixes in STATE; LENTAR_TEST_BUILD names the native test build and
# LENTAR_WINDOWS_BUILD the mingw-w64 build of lentar.exe.
set -euo pipefail
state=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
test_build=$LENTAR_TEST_BUILD
windows_build=$LENTAR_WINDOWS_BUILD
. "$root/tests/windows/state.sh"
load_print_server
work=$(mktemp -d "$state/check.XXXXXX")
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAILED: $check: $*" >&2
  failures=$((failures + 1))
}

# The prefix of the check: the one as a user's is once made; the one whose Wine sees no face
# of Courier New's metrics; the one whose desktop opens on the virtual display.
in_main_prefix() {
  export WINEPREFIX=$main_prefix
}

in_fonts_prefix() {
  export WINEPREFIX=$fonts_prefix FONTCONFIG_FILE=$state/fonts.conf
  host_fonts=$state/host-fonts
}

on_display() {
  export WINEPREFIX=$display_prefix
  display=":$(cat "$state/display")"
}

# prepare SPOOL_TEXT: a fresh job directory with lentar.exe and the spool file SPOOL_TEXT
# (UTF-8, written in code page 852), and an empty queue. With ask_printer=1 the settings
# ask for the printer.
prepare() {
  rm -rf "$work/job" "${captured:?}"/*
  mkdir "$work/job"
  cp "$windows_build/lentar.exe" "$work/job/"
  printf '%s' "$1" | iconv -f UTF-8 -t CP852 >"$work/job/job.spl"
  [ "${ask_printer:-0}" = 0 ] || printf '97,0,0,0,1' >"$work/job/LENTAR98.INI"
}

agent=("$work/job/lentar.exe" '$' "$work/job/job.spl")

# collect: the jobs printed, oldest first, in $jobs, each also as a PDF beside it.
collect() {
  # Wine hands each document to CUPS as it ends; the backend may still be writing it.
  local before=-1 count
  for _ in $(seq 40); do
    count=$(lpstat -o | wc -l)
    [ "$count" -eq 0 ] && [ "$before" -eq 0 ] && break
    before=$count
    sleep 0.1
  done
  mapfile -t jobs < <(find "$captured" -maxdepth 1 -regextype egrep -regex '.*/job-[0-9]+\.out' \
    -printf '%f\n' | sort -t- -k2 -n)
  for i in "${!jobs[@]}"; do
    jobs[i]="$captured/${jobs[i]}"
    ps2pdf "${jobs[i]}" "${jobs[i]%.out}.pdf" || fail "${jobs[i]} is not a readable document"
  done
}

# run SPOOL_TEXT [NAME=VALUE...]: prints SPOOL_TEXT with lentar.exe beside no settings file,
# the NAME=VALUE pairs in its environment; leaves the exit code in $status, standard error
# in $message and the jobs in $jobs.
run() {
  prepare "$1"
  shift
  status=0
  message=$(env "$@" wine "${agent[@]}" 2>&1 >/dev/null) || status=$?
  collect
}

expect_printed() {
  [ "$status" -eq 0 ] || fail "exit code $status"
  [ -z "$message" ] || fail "message: $message"
  [ ! -e "$work/job/job.spl" ] || fail "spool file kept"
}

# expect_application_error TEXT: the job ended with the generic report, whose text begins
# with TEXT, and kept the spool file.
expect_application_error() {
  [ "$status" -eq 1 ] || fail "exit code $status"
  case "$message" in
  "Application Error: $1"*) ;;
  *) fail "message: $message" ;;
  esac
  [ -e "$work/job/job.spl" ] || fail "spool file erased"
}

expect_jobs() {
  [ "${#jobs[@]}" -eq "$1" ] || fail "${#jobs[@]} documents printed, expected $1"
}

# expect_page JOB PAGE TEXT: the text of that page of that job is TEXT, line for line.
expect_page() {
  local job=${jobs[$1]:-} text
  text=$(pdftotext -layout -f "$2" -l "$2" "${job%.out}.pdf" - 2>&1 |
    sed -e 's/[[:space:]]*$//' -e '/^$/d') || true
  [ "$text" = "$3" ] || fail "document $1 page $2 reads \"$text\", expected \"$3\""
}

expect_pages() {
  local job=${jobs[$1]:-} pages
  pages=$(pdfinfo "${job%.out}.pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }') || true
  [ "$pages" = "$2" ] || fail "document $1 has $pages pages, expected $2"
}

expect_orientation() {
  grep -aq "^%%Orientation: $2" "${jobs[$1]:-}" || fail "document $1 is not $2"
}

# expect_titles NAME: every job printed is named NAME in the queue.
expect_titles() {
  local job title
  for job in "${jobs[@]}"; do
    title=$(cat "${job%.out}.title" 2>/dev/null) || true
    [ "$title" = "$1" ] || fail "${job##*/} is named \"$title\", expected \"$1\""
  done
}

# expect_paper NAME: the first job is on the paper of that PPD name.
expect_paper() {
  grep -aq "^%%BeginFeature: \*PageSize $1" "${jobs[0]:-}" || fail "not on $1 paper"
}

# completed_on QUEUE: how many jobs QUEUE has completed.
completed_on() {
  lpstat -W completed -o "$1" 2>/dev/null | wc -l
}

# configure WHOSE TEXT: writes the configuration file of the machine
# (%ProgramData%\lentar\lentar.conf) or the user (%APPDATA%\lentar\lentar.conf) of the
# check's prefix, where a Windows office keeps them; without TEXT it removes it.
configure() {
  local file
  if [ "$1" = machine ]; then
    file="$WINEPREFIX/drive_c/ProgramData/lentar/lentar.conf"
  else
    file=$(wine cmd /c echo '%APPDATA%' </dev/null 2>/dev/null | tr -d '\r')
    file="$(winepath -u "$file" 2>/dev/null)/lentar/lentar.conf"
  fi
  if [ $# -lt 2 ]; then
    rm -f "$file"
    return
  fi
  mkdir -p "$(dirname "$file")"
  printf '%s' "$2" >"$file"
}

# expect_faces FONT...: the line of the measuring check (below) printed with the fonts of
# these PostScript names, in sorted order, on a grid measured from a face of Courier New's
# metrics. At 300 dpi the 12-point measuring font's M is 30 pixels wide, so the cell is 29
# pixels (97 per cent): ten cells are 290 pixels, 69.6 points.
measuring_line=$'M         M \x02bold\x02 \x17italic\x17\r\n'
expect_faces() {
  local fonts ten_cells
  fonts=$(pdffonts "${jobs[0]%.out}.pdf" 2>/dev/null |
    awk 'NR > 2 { sub(/^[A-Z]+\+/, "", $1); print $1 }' | sort | tr '\n' ' ') || true
  [ "$fonts" = "$* " ] || fail "fonts: $fonts"
  ten_cells=$(pdftotext -bbox "${jobs[0]%.out}.pdf" - 2>/dev/null |
    awk -F'"' '/>M<\/word>/ { x[n++] = $2 } END { printf "%.0f", (x[1] - x[0]) * 300 / 72 }') ||
    true
  [ "$ten_cells" = 290 ] || fail "ten cells are $ten_cells pixels wide, expected 290"
}

# expect_like_native SPOOL_TEXT: lentar.exe prints SPOOL_TEXT on one page as the native
# agent's PDF printer does. Rendered at 75 dpi, the pages differ by the share of their ink
# that has no ink of the other page within two pixels: at most 0.03. Wine's PostScript
# driver ignores the width of a font and draws hatches coarsely, with outlines; lentar.exe
# draws around both.
expect_like_native() {
  run "$1"
  expect_printed
  expect_jobs 1
  rm -rf "$work/native"
  mkdir "$work/native"
  printf '%s' "$1" | iconv -f UTF-8 -t CP852 >"$work/native/job.spl"
  local native_status=0 native_message difference
  native_message=$(LENTAR_PRINTER="pdf:$work/native" "$test_build/lentar" '$' \
    "$work/native/job.spl" 2>&1 >/dev/null) || native_status=$?
  if [ "$native_status" != "$status" ] || [ "$native_message" != "$message" ]; then
    fail "the native agent ended with $native_status and \"$native_message\""
  fi
  [ ! -e "$work/native/job.spl" ] || fail "the native agent kept the spool file"
  if ! pdftoppm -r 75 -gray -singlefile "${jobs[0]%.out}.pdf" "$work/wine-page" ||
    ! pdftoppm -r 75 -gray -singlefile "$work/native/job.pdf" "$work/native-page"; then
    fail "cannot render the pages"
  fi
  difference=$("$test_build/tests/lentar_page_difference" "$work/wine-page.pgm" \
    "$work/native-page.pgm") || true
  echo "$check: the page differs from the native agent's by $difference"
  awk -v d="$difference" 'BEGIN { exit !(d != "" && d <= 0.03) }' ||
    fail "the page differs from the native agent's by $difference, more than 0.03"
}

# install_faces DIRECTORY FAMILY NAME: copies of Liberation Mono (regular, bold, italic)
# in DIRECTORY whose family is FAMILY and whose PostScript names are NAME-Regular etc.,
# made by Debian's python3, which has fontTools (python3-fonttools).
install_faces() {
  local style
  mkdir -p "$1"
  for style in Regular Bold Italic; do
    /usr/bin/python3 "$root/tests/support/rename_face.py" \
      "/usr/share/fonts/truetype/liberation2/LiberationMono-$style.ttf" "$1/$3-$style.ttf" \
      "$2" "$3-$style" || fail "cannot make the face $3-$style"
  done
}

# answer TITLE KEY...: sends the keys to the window whose title matches TITLE once it is
# open.
answer() {
  local window
  window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name "$1" |
    head -1) || true
  if [ -z "$window" ]; then
    fail "no window \"$1\""
    return
  fi
  # A window is found once it is mapped, a moment before it can take the focus.
  for _ in $(seq 50); do
    DISPLAY=$display xdotool windowfocus --sync "$window" 2>/dev/null && break
    sleep 0.1
  done
  # The dialog fills in a printer's details a moment after a change: keys wait for it. A
  # word click:X,Y clicks at that place of the window instead (Wine's Print dialog takes
  # its page numbers only in fields clicked into).
  local word
  for word in "${@:2}"; do
    case "$word" in
    click:*)
      # shellcheck disable=SC2046 # the two coordinates
      DISPLAY=$display xdotool mousemove --window "$window" $(tr , ' ' <<<"${word#click:}") \
        click 1 || fail "cannot click into \"$1\""
      sleep 0.3
      ;;
    *) DISPLAY=$display xdotool key --delay 200 "$word" || fail "cannot type into \"$1\"" ;;
    esac
  done
}

# run_with_dialog SPOOL_TEXT TITLE|KEYS...: like run, with settings that ask for the
# printer; each window whose title is TITLE is answered with its KEYS, one after the other
# (the Print dialog, its printer's Options, a message box that follows).
run_with_dialog() {
  ask_printer=1 prepare "$1"
  shift
  DISPLAY=$display timeout 60 wine "${agent[@]}" >/dev/null 2>"$work/err" &
  local pid=$! window
  for window in "$@"; do
    # shellcheck disable=SC2086 # one word per key
    answer "^${window%%|*}\$" ${window#*|}
  done
  status=0
  wait $pid || status=$?
  message=$(cat "$work/err")
  collect
}

# The page of wide, narrow and short lines and shades that is compared with the native
# agent's.
page=$'Obyčejný řádek: Příliš žluťoučký kůň úpěl ďábelské ódy.\r
\x11Široký řádek\x11 a zase normální\r
\x01Řádek na 12 znaků na palec: Příliš žluťoučký kůň úpěl\x01\r
\x05Úzký řádek na 17 znaků na palec: Příliš žluťoučký kůň úpěl ďábelské ódy, 0123456789\x05\r
\x14Krátký řádek 1: Příliš žluťoučký kůň úpěl ďábelské ódy\r
Krátký řádek 2: 0123456789 ABCDEFGHIJ abcdefghij\r
Krátký řádek 3\x14\r
\x16Úzký a krátký řádek: Příliš žluťoučký kůň úpěl ďábelské ódy\x16\r
░░░░░░░░░░░░ ▒▒▒▒▒▒▒▒▒▒▒▒ ▓▓▓▓▓▓▓▓▓▓▓▓ ████\r
░░░░░░░░░░░░ ▒▒▒▒▒▒▒▒▒▒▒▒ ▓▓▓▓▓▓▓▓▓▓▓▓ ████\r
┌──────────┬──────────┐\r
│ \x02tučně\x02    │ \x17kurzíva\x17  │\r
└──────────┴──────────┘\r
\x13podtržené\x13\r
'

# The user's interface language is the desktop's (Wine takes it from LANG): the generic
# report says what happened in Czech, from the catalogue in lentar.exe, before the reason.
# The tests' own Czech locale stands in for the system's where it lacks one.
czech=(LANG=cs_CZ.UTF-8 LOCPATH="$test_build/tests/locales")

CopiesOnTheDefaultPrinter() {
  in_main_prefix
  check="copies on the default printer, with accented letters, frames and a form feed"
  run $'.ti2\r\nPříliš žluťoučký kůň úpěl\r\n┌──┐ ░▒▓█\r\n\fDruhá strana\r\n'
  expect_printed
  expect_jobs 2
  # Each copy is a document of the spooler's, which Wine hands to CUPS under its name: the
  # report's, as the native agent's CUPS job is named.
  expect_titles job
  for job in 0 1; do
    expect_pages $job 2
    expect_page $job 1 "Příliš žluťoučký kůň úpěl"
    expect_page $job 2 "Druhá strana"
    expect_orientation $job Portrait
  done
}

# The marker line turns the printer to landscape but leaves the landscape flag clear, so the
# first control code 24 starts another landscape document and the second a portrait one.
OrientationFromTheMarkerLineAndCode24() {
  in_main_prefix
  check="orientation from the marker line and control code 24, set between documents"
  run $'\x18\r\nNa šířku\r\n\x18Znovu na šířku\r\n\x18Na výšku\r\n'
  expect_printed
  expect_jobs 3
  expect_orientation 0 Landscape
  expect_page 0 1 "Na šířku"
  expect_orientation 1 Landscape
  expect_page 1 1 "Znovu na šířku"
  expect_orientation 2 Portrait
  expect_page 2 1 "Na výšku"
}

# Wine's generic printer: 300 dpi, a printable area 3358 pixels high, so 67 lines of 50
# pixels fill a page.
PageHeightAndResolution() {
  in_main_prefix
  check="the page height and resolution of the printer's device context"
  run "$(for i in $(seq 68); do printf 'line %d\r\n' "$i"; done)" LENTAR_PRINTER=gdi:cap
  expect_printed
  expect_jobs 1
  expect_pages 0 2
  expect_page 0 2 "line 68"
}

# Where the system has no Courier New, lentar.exe takes Liberation Mono, which has its
# metrics; the face that Wine gives for the name has others.
MeasuringFontAndCellGrid() {
  in_main_prefix
  check="the measuring font, the cell grid and the weights and slants of the fonts made"
  run "$measuring_line"
  expect_printed
  expect_jobs 1
  expect_faces LiberationMono LiberationMono-Bold LiberationMono-Italic
}

LinesAndShadesLikeTheNativeAgent() {
  in_main_prefix
  check="wide, narrow and short lines and shades as the native agent prints them"
  expect_like_native "$page"
}

# Three quarters of every line, 60 cells of 80, are the three shades, side by side and row
# under row.
PageOfShadesLikeTheNativeAgent() {
  in_main_prefix
  check="a page mostly of shades as the native agent prints it"
  local shades
  shades=$(for i in $(seq 40); do
    printf '%s%s%s Řádek %02d: stínování\r\n' "$(printf '░%.0s' $(seq 20))" \
      "$(printf '▒%.0s' $(seq 20))" "$(printf '▓%.0s' $(seq 20))" "$i"
  done)$'\n'
  expect_like_native "$shades"
}

# The same outcome as natively: exit code 0, the message naming the file, nothing printed.
MissingSpoolFile() {
  in_main_prefix
  check="a spool file that does not exist"
  prepare $'text\r\n'
  rm "$work/job/job.spl"
  status=0
  message=$(wine "${agent[@]}" 2>&1 >/dev/null) || status=$?
  collect
  local native_status=0 native_message
  native_message=$("$test_build/lentar" '$' "$work/job/job.spl" 2>&1 >/dev/null) ||
    native_status=$?
  if [ "$status" -ne 0 ] || [ "$status" != "$native_status" ]; then
    fail "exit code $status, natively $native_status"
  fi
  if [ "$message" != "Lentar04: Chyba: Nemohu otevřít soubor $work/job/job.spl" ] ||
    [ "$message" != "$native_message" ]; then
    fail "message: $message, natively: $native_message"
  fi
  expect_jobs 0
}

MissingPrinter() {
  in_main_prefix
  check="a printer that does not exist"
  run $'text\r\n' LENTAR_PRINTER=gdi:nowhere
  expect_application_error "cannot open the printer nowhere"
}

NoPrinterAtAll() {
  in_main_prefix
  check="no printer at all"
  run $'text\r\n' CUPS_SERVER="$work/nowhere.sock"
  expect_application_error "there is no default printer"
}

NoPrinterAtAllAskingForThePrinter() {
  in_main_prefix
  check="no printer at all, with the settings asking for the printer"
  ask_printer=1 run $'text\r\n' CUPS_SERVER="$work/nowhere.sock"
  expect_application_error "there is no default printer"
}

MissingPrinterOnACzechDesktop() {
  in_main_prefix
  check="a printer that does not exist, on a Czech desktop"
  run $'text\r\n' LENTAR_PRINTER=gdi:nowhere "${czech[@]}"
  expect_application_error $'Tiskárna „nowhere“ neexistuje. Zkontrolujte název tiskárny v nastavení (printer = …).\n\ncannot open the printer nowhere'
}

NoPrinterAtAllOnACzechDesktop() {
  in_main_prefix
  check="no printer at all, on a Czech desktop"
  run $'text\r\n' CUPS_SERVER="$work/nowhere.sock" "${czech[@]}"
  expect_application_error $'Žádná tiskárna není nastavena jako výchozí.\n\nthere is no default printer'
}

# The configuration files where a Windows office keeps them, UTF-8 with or without a byte
# order mark: the machine's names the printer.
MachinesConfigurationNamesThePrinter() {
  in_main_prefix
  check="the printer of the machine's configuration file"
  configure machine $'\xEF\xBB\xBF# the office\r\nprinter = gdi:a4q\r\n'
  local before
  before=$(completed_on a4q)
  run $'Do kanceláře\r\n'
  expect_printed
  expect_jobs 1
  expect_page 0 1 "Do kanceláře"
  [ "$(completed_on a4q)" -eq $((before + 1)) ] || fail "the job did not go to a4q"
  configure machine
}

UsersConfigurationGoesOverTheMachines() {
  in_main_prefix
  check="the paper of the user's configuration file, over the machine's"
  configure machine $'paper = a4\r\n'
  configure user $'paper = letter\n'
  run $'Na dopis\r\n'
  expect_printed
  expect_jobs 1
  expect_paper Letter
  configure user
  configure machine
}

# The archive, the PDF files and the preview are not lentar.exe's: a key for them is a
# mistake, which the generic report names with its file and line.
AKeyThatDoesNotApplyOnWindows() {
  in_main_prefix
  check="a key that does not apply on Windows"
  configure machine $'printer = gdi:a4q\r\narchive = /srv/archiv\r\n'
  run $'text\r\n'
  expect_application_error 'C:\ProgramData\lentar\lentar.conf:2: the key "archive" does not apply on Windows'
  expect_jobs 0
  configure machine
}

# With notify = all the report sent is told, on standard error as in the notification area,
# without waiting for anyone.
NotifyAllTellsEveryReportSent() {
  in_main_prefix
  check="notify = all tells every report sent"
  configure machine $'notify = all\r\n'
  run $'.ti 2\r\nOznámení\r\n'
  [ "$status" -eq 0 ] || fail "exit code $status"
  [ "$message" = "lentar: The report job was sent to the printer cap: 1 page, 2 copies" ] ||
    fail "message: $message"
  expect_jobs 2
  configure machine
}

# The desktop's native agent is the test build installed as the package installs it
# (bin/lentar a link to lib/lentar/lentar), into a root of the check's own, and
# LENTAR_NATIVE_AGENT names it instead of the package's /usr/bin/lentar; the desktop's user
# configuration archives every job. The host's directory is C:\vermio, where lentar.exe is
# unpacked beside the spool files.
native_agent=()

# prepare_hand_off SPOOL_TEXT: the native agent installed, lentar.exe in a fresh C:\vermio
# with $settings_beside (if set) as its settings file, SPOOL_TEXT as C:\vermio\UCTY.SPL, an
# empty archive and queue.
prepare_hand_off() {
  if [ ${#native_agent[@]} -eq 0 ]; then
    DESTDIR="$work/package" cmake --install "$test_build" >/dev/null
    local prefix
    prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$test_build/CMakeCache.txt")
    native_agent=(LENTAR_NATIVE_AGENT="$work/package$prefix/bin/lentar"
      XDG_CONFIG_HOME="$work/config")
  fi
  vermio="$WINEPREFIX/drive_c/vermio"
  mkdir -p "$work/config/lentar"
  printf 'archive = %s\n' "$work/archive" >"$work/config/lentar/lentar.conf"
  rm -rf "$vermio" "$work/archive" "${captured:?}"/*
  mkdir -p "$vermio" "$work/archive"
  cp "$windows_build/lentar.exe" "$vermio/"
  [ -z "${settings_beside:-}" ] || printf '%s' "$settings_beside" >"$vermio/LENTAR98.INI"
  printf '%s' "$1" | iconv -f UTF-8 -t CP852 >"$vermio/UCTY.SPL"
}

# hand_off SPOOL_TEXT [NAME=VALUE...]: prints SPOOL_TEXT as C:\vermio\UCTY.SPL with
# lentar.exe in C:\vermio and the native agent installed; leaves the exit code in $status,
# standard error in $message and the jobs in $jobs.
hand_off() {
  prepare_hand_off "$1"
  shift
  status=0
  message=$(env "${native_agent[@]}" "$@" wine "$vermio/lentar.exe" '$' 'C:\vermio\UCTY.SPL' \
    2>&1 >/dev/null) || status=$?
  collect
}

# expect_journal_lines N: the archive's journal has N lines.
expect_journal_lines() {
  local lines=0
  [ ! -e "$work/archive/journal.jsonl" ] || lines=$(wc -l <"$work/archive/journal.jsonl")
  [ "$lines" -eq "$1" ] || fail "the archive's journal has $lines lines, expected $1"
}

HandedToTheNativeAgent() {
  in_main_prefix
  check="a report handed to the native agent: one CUPS job named after it, its copies as documents"
  hand_off $'.ti 2\r\nÚčty za leden\r\n'
  [ "$status" -eq 0 ] || fail "exit code $status"
  [ -z "$message" ] || fail "message: $message"
  [ ! -e "$vermio/UCTY.SPL" ] || fail "spool file kept"
  expect_jobs 1
  local title="" documents
  [ -z "${jobs[0]:-}" ] || title=$(cat "${jobs[0]%.out}.title" 2>/dev/null) || true
  [ "$title" = UCTY ] || fail "the CUPS job is named \"$title\""
  documents=$(grep -ao '%PDF-' "${jobs[0]:-/dev/null}" | wc -l) || true
  [ "$documents" -eq 2 ] || fail "the CUPS job has $documents documents, expected 2"
  expect_journal_lines 1
}

# The native agent has no display here: its printer setup dialog counts as cancelled.
HandedOverWithTheSettingsBesideLentarExe() {
  in_main_prefix
  check="the settings file beside lentar.exe, asking for the printer"
  settings_beside=97,0,0,0,1 hand_off $'text\r\n'
  [ "$status" -eq 0 ] || fail "exit code $status"
  [ "$message" = "Lentar04: Tisk zrušen." ] || fail "message: $message"
  [ -e "$vermio/UCTY.SPL" ] || fail "spool file erased"
  expect_jobs 0
}

HandedOverToAFailingDefaultQueue() {
  in_main_prefix
  check="the default queue failing, on a Czech desktop"
  lpadmin -d failq
  hand_off $'text\r\n' "${czech[@]}"
  lpadmin -d cap
  [ "$status" -eq 1 ] || fail "exit code $status"
  case "$message" in
  *'Tiskárna „failq“ sestavu nevytiskla: úlohu kvůli chybě ukončila.'*) ;;
  *) fail "message: $message" ;;
  esac
  [ -e "$vermio/UCTY.SPL" ] || fail "spool file erased"
  expect_journal_lines 1
}

# The printer of lentar.exe's own configuration file is the job's, as a CUPS queue.
HandedOverOnThePrinterOfLentarExesConfiguration() {
  in_main_prefix
  check="the printer of lentar.exe's configuration file"
  configure user $'printer = gdi:failq\r\n'
  hand_off $'text\r\n'
  configure user
  [ "$status" -eq 1 ] || fail "exit code $status"
  case "$message" in
  *'CUPS destination "failq"'*) ;;
  *) fail "message: $message" ;;
  esac
}

# The agent is killed while CUPS tries to reach the printer of connq (four seconds);
# lentar.exe explains it in the desktop's language.
HandedToANativeAgentKilledDuringTheJob() {
  in_main_prefix
  check="a native agent killed during the job"
  cat >"$work/killed-agent" <<AGENT
#!/bin/sh
echo \$\$ >"$work/agent.pid"
exec "$test_build/lentar" "\$@"
AGENT
  chmod +x "$work/killed-agent"
  rm -f "$work/agent.pid"
  (
    for _ in $(seq 100); do
      [ -s "$work/agent.pid" ] && break
      sleep 0.05
    done
    sleep 1
    kill -KILL "$(cat "$work/agent.pid")"
  ) &
  local killer=$!
  hand_off $'text\r\n' LENTAR_NATIVE_AGENT="$work/killed-agent" LENTAR_PRINTER=gdi:connq \
    "${czech[@]}"
  wait "$killer" || fail "the agent was not there to be killed"
  [ "$status" -eq 1 ] || fail "exit code $status"
  case "$message" in
  "Application Error: Linuxový program lentar, kterému byla sestava předána, skončil dřív"*"the native agent $work/killed-agent ended without confirming the job's end; the spool file C:\vermio\UCTY.SPL is kept") ;;
  *) fail "message: $message" ;;
  esac
  [ -e "$vermio/UCTY.SPL" ] || fail "spool file erased"
}

# expect_gdi_without_the_agent AGENT: never worse than without it: where the native agent is
# not there, cannot be started or ends before it takes the job, lentar.exe prints through
# GDI and says nothing of it.
expect_gdi_without_the_agent() {
  check="GDI where the native agent is $1"
  hand_off $'.ti2\r\ntext\r\n' LENTAR_NATIVE_AGENT="$1"
  [ "$status" -eq 0 ] || fail "exit code $status"
  [ -z "$message" ] || fail "message: $message"
  [ ! -e "$vermio/UCTY.SPL" ] || fail "spool file kept"
  # GDI's documents are PostScript, one CUPS job each.
  expect_jobs 2
  grep -aq '^%!PS' "${jobs[0]:-/dev/null}" || fail "not printed through GDI"
  expect_journal_lines 0
}

GdiWhereTheNativeAgentIsNotInstalled() {
  in_main_prefix
  expect_gdi_without_the_agent "$work/not-installed/lentar"
}

GdiWhereTheNativeAgentIsNoProgram() {
  in_main_prefix
  printf 'not a program\n' >"$work/not-a-program"
  expect_gdi_without_the_agent "$work/not-a-program"
}

GdiWhereTheNativeAgentFails() {
  in_main_prefix
  printf '#!/bin/sh\nexit 3\n' >"$work/failing-agent"
  chmod +x "$work/failing-agent"
  expect_gdi_without_the_agent "$work/failing-agent"
}

# The user who has set Wine to take Liberation Mono for Courier New gets the same page.
LiberationMonoSetForCourierNew() {
  in_main_prefix
  check="the page with Liberation Mono set as Wine's replacement for Courier New"
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /t REG_SZ \
    /d 'Liberation Mono' /f >/dev/null 2>&1
  expect_like_native "$page"
  wine reg delete 'HKCU\Software\Wine\Fonts\Replacements' /v 'Courier New' /f >/dev/null 2>&1
}

# The grid is measured from the face the system gives, whose letters then keep no given
# distance.
NoFaceOfCourierNewsMetrics() {
  in_fonts_prefix
  check="no face of Courier New's metrics: the face the system gives"
  run "$measuring_line"
  expect_printed
  expect_jobs 1
  local letters
  letters=$(pdftotext "${jobs[0]%.out}.pdf" - 2>/dev/null | tr -d ' \n\f') || true
  [ "$letters" = "MMbolditalic" ] || fail "the page reads \"$letters\""
}

CousineWithoutCourierNewOrLiberationMono() {
  in_fonts_prefix
  check="Cousine where the system has neither Courier New nor Liberation Mono"
  install_faces "$host_fonts" Cousine CousineCopy
  run "$measuring_line"
  expect_printed
  expect_jobs 1
  expect_faces CousineCopy-Bold CousineCopy-Italic CousineCopy-Regular
}

# In the prefix whose Wine sees no face of Courier New's metrics of the host's, so that the
# face comes from the system's Courier New alone.
CourierNewWhereTheSystemHasIt() {
  in_fonts_prefix
  check="Courier New where the system has it"
  local windows_fonts="$WINEPREFIX/drive_c/windows/Fonts"
  install_faces "$windows_fonts" "Courier New" CourierNewCopy
  run "$measuring_line"
  expect_printed
  expect_jobs 1
  expect_faces CourierNewCopy-Bold CourierNewCopy-Italic CourierNewCopy-Regular
  rm "$windows_fonts"/CourierNewCopy-*
}

# The dialog opens with the copies of the report's header, and Return prints them.
HeaderCopiesFromTheDialog() {
  on_display
  check="the header's copies printed from the Print dialog"
  run_with_dialog $'.ti 3\r\nTři kopie\r\n' "Print|Return"
  expect_printed
  expect_jobs 3
  expect_titles job
  expect_page 2 1 "Tři kopie"
}

DialogOpensOnTheConfigurationsPrinter() {
  on_display
  check="the Print dialog opens on the printer of the configuration"
  configure machine $'printer = gdi:a4q\r\n'
  local before
  before=$(completed_on a4q)
  run_with_dialog $'Do kanceláře\r\n' "Print|Return"
  expect_printed
  expect_jobs 1
  [ "$(completed_on a4q)" -eq $((before + 1)) ] || fail "the job did not go to a4q"
  configure machine
}

# The copies chosen go over the header's, and the pages chosen are all that prints of each:
# Pages, the first page's field (2 for 1), the last page's (3 for 9999), the number of
# copies' (2 for 3), Print.
CopiesAndPagesFromTheDialog() {
  on_display
  check="the copies and the pages chosen in the Print dialog"
  run_with_dialog $'.ti 3\r\nPrvní\r\n\fDruhá\r\n\fTřetí\r\n' \
    "Print|alt+g click:129,192 End BackSpace 2 Tab 3 click:372,164 End BackSpace 2 Return"
  expect_printed
  expect_jobs 2
  local job
  for job in 0 1; do
    expect_pages $job 2
    expect_page $job 1 "Druhá"
    expect_page $job 2 "Třetí"
  done
}

# The printer's Options (Properties, Alt+P): Legal paper (the second size of the queue's
# driver), then Landscape (the next field on); then Print.
PrinterPaperAndOrientationFromTheDialog() {
  on_display
  check="the printer, paper and orientation chosen in the Print dialog"
  run_with_dialog $'Vybraná tiskárna\r\n' "Print|alt+p" "Options|Home Down Tab Down Return" \
    "Print|Return"
  expect_printed
  expect_jobs 1
  expect_page 0 1 "Vybraná tiskárna"
  expect_orientation 0 Landscape
  expect_paper Legal
}

# The box is the system's: nothing goes to standard error.
CancellingTheDialog() {
  on_display
  check="cancelling the Print dialog shows a box captioned Lentar04"
  run_with_dialog $'text\r\n' "Print|Escape" "Lentar04|Return"
  [ "$status" -eq 0 ] || fail "exit code $status"
  [ -z "$message" ] || fail "message on standard error: $message"
  [ -e "$work/job/job.spl" ] || fail "spool file erased"
  expect_jobs 0
}

TheGenericReportIsABox() {
  on_display
  check="the generic report is a box too"
  prepare $'text\r\n'
  DISPLAY=$display LENTAR_PRINTER=gdi:nowhere timeout 60 wine "${agent[@]}" >/dev/null \
    2>"$work/err" &
  local box=$!
  answer "^Application Error$" Return
  status=0
  wait $box || status=$?
  [ "$status" -eq 1 ] || fail "exit code $status"
  [ ! -s "$work/err" ] || fail "message on standard error: $(cat "$work/err")"
}

# The usage box of an executable of a long name is captioned with that name, and its text is
# short: the box is as wide as its caption needs (any legible type gives a lower-case m at
# least six pixels), its button in its middle.
ABoxAtLeastAsWideAsItsCaption() {
  on_display
  check="a box at least as wide as its caption"
  prepare $'text\r\n'
  local long_name box window width
  long_name="lentar$(printf 'm%.0s' $(seq 60))"
  cp "$windows_build/lentar.exe" "$work/job/$long_name.exe"
  DISPLAY=$display timeout 60 wine "$work/job/$long_name.exe" >/dev/null 2>&1 &
  box=$!
  window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible \
    --name "^$long_name\$" | head -1) || true
  width=$(DISPLAY=$display xdotool getwindowgeometry --shell "$window" 2>/dev/null |
    sed -n 's/^WIDTH=//p') || true
  [ "${width:-0}" -ge $((6 * ${#long_name})) ] || fail "the box is ${width:-no} pixels wide"
  answer "^$long_name\$" Return
  wait $box || fail "exit code $?"
}

# The box of a short text leaves a window manager's title bar room for its caption: three
# buttons of 32 pixels, and the caption in a type of up to 9 pixels a letter.
ABoxOfAShortTextLeavesRoomForItsCaption() {
  on_display
  check="the box of a short text leaves room for its caption"
  ask_printer=1 prepare $'text\r\n'
  DISPLAY=$display timeout 60 wine "${agent[@]}" >/dev/null 2>&1 &
  local box=$! window width
  answer "^Print$" Escape
  window=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name "^Lentar04\$" |
    head -1) || true
  width=$(DISPLAY=$display xdotool getwindowgeometry --shell "$window" 2>/dev/null |
    sed -n 's/^WIDTH=//p') || true
  [ "${width:-0}" -ge $((3 * 32 + 9 * 8)) ] || fail "the box is ${width:-no} pixels wide"
  answer "^Lentar04$" Return
  wait $box || fail "exit code $?"
}

# Handed to the native agent, the job's windows are the desktop's, on lentar.exe's display:
# GTK's print setup dialog that the settings beside lentar.exe ask for, then the box of the
# cancelled job.
HandedOverWithTheNativeAgentsDialog() {
  on_display
  check="the native agent's print setup dialog and box on lentar.exe's display"
  settings_beside=97,0,0,0,1 prepare_hand_off $'text\r\n'
  DISPLAY=$display env "${native_agent[@]}" timeout 60 wine "$vermio/lentar.exe" '$' \
    'C:\vermio\UCTY.SPL' >/dev/null 2>&1 &
  local handed=$!
  answer "^Print setup$" Escape
  answer "^Lentar04$" Return
  status=0
  wait $handed || status=$?
  [ "$status" -eq 0 ] || fail "exit code $status"
  [ -e "$vermio/UCTY.SPL" ] || fail "spool file erased"
  collect
  expect_jobs 0
}

name=${2:-}
if [[ ! "$name" =~ ^[A-Z][A-Za-z0-9]*$ ]] || [ "$(type -t "$name")" != function ]; then
  echo "usage: $0 STATE CHECK (no check \"$name\")" >&2
  exit 2
fi
"$name"
if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)" >&2
  exit 1
fi
