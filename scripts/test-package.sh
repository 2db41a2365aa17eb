#!/usr/bin/env bash
# Tests lentar as a new user and an administrator first meet it: the README's first command
# in a home that has never seen the agent; then the package of scripts/package.sh: lintian,
# its fields and the Windows zip, installing it with apt-get, printing from PATH with the
# settings in /etc/lentar and without a print server, its texts on a Czech desktop, lentarctl
# from PATH, the configuration file (a conffile that sets nothing) and the documentation, the
# manual pages (lentar(1) lists every file of the package), and removing and purging it
# without a trace.
#
# It installs into the system, so it runs as root on a machine of its own (CI's); the
# package is purged again also when a check fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "$(id -u)" -ne 0 ]; then
  echo "$0 installs the package into the system: run it as root" >&2
  exit 1
fi
if dpkg-query -W -f='${Status}' lentar 2>/dev/null | grep -q "installed"; then
  echo "lentar is installed already: this test would purge it" >&2
  exit 1
fi
"$root/scripts/install-deps.sh" "$root/scripts/packages.txt" "$root/scripts/packages-test.txt" \
  "$root/scripts/packages-package.txt"
export DEBIAN_FRONTEND=noninteractive

work=$(mktemp -d)
cleanup() {
  if dpkg-query -W -f='${Status}' lentar 2>/dev/null | grep -q "installed"; then
    apt-get purge -y -qq lentar >/dev/null 2>&1 || dpkg --purge lentar >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
  echo "FAILED: $check: $*" >&2
  failures=$((failures + 1))
}

# pdf_has FILE TEXT: the PDF's text holds TEXT.
pdf_has() {
  pdftotext "$1" - 2>/dev/null | grep -qF "$2"
}

echo "The README's first command in an empty home"
check="scripts/run-example.sh"
home="$work/example-home"
mkdir "$home"
status=0
said=$(HOME="$home" "$root/scripts/run-example.sh" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "exit code $status: $said"
[ "$said" = "Printed to $home/PDF/report.pdf" ] || fail "says: $said"
pdf_has "$home/PDF/report.pdf" "Výkaz zisku a ztráty" || fail "no example report in ~/PDF"

echo "Building the package"
"$root/scripts/package.sh" | tee "$work/package.out"
deb=$(sed -n 's/^Debian package: //p' "$work/package.out")
zip=$(sed -n 's/^Windows zip: //p' "$work/package.out")
version=$(dpkg-deb -f "$deb" Version)

check="lintian"
lintian --fail-on error "$deb" || fail "lintian reports errors"

check="the package's relations"
depends=$(dpkg-deb -f "$deb" Depends)
for wanted in "libc6 " "libcairo2 " "libdeflate0 " "libharfbuzz-subset0 " "libfontconfig1" \
  "fonts-liberation2" "libnettle8"; do
  [[ "$depends" == *"$wanted"* ]] || fail "Depends lacks $wanted: $depends"
done
for unwanted in libcups libgtk; do
  [[ "$depends" != *"$unwanted"* ]] || fail "Depends has $unwanted: $depends"
done
recommends=$(dpkg-deb -f "$deb" Recommends)
[ "$recommends" = "libcups2, libgtk-3-0" ] || fail "Recommends: $recommends"

check="the Windows zip"
[ "$(basename "$zip")" = "lentar-$version-windows.zip" ] || fail "named $(basename "$zip")"
listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[ "$listed" = "LENTAR98.INI README.txt lentar.exe " ] || fail "holds $listed"
[ "$(unzip -p "$zip" LENTAR98.INI)" = $'97,0,0,0,0\r' ] ||
  fail "settings: $(unzip -p "$zip" LENTAR98.INI)"

echo "Installing $deb"
(cd "$(dirname "$deb")" && apt-get install -y -qq "./$(basename "$deb")" >/dev/null)
dpkg -L lentar >"$work/files"

check="the installed layout"
[ "$(command -v lentar)" = /usr/bin/lentar ] || fail "lentar on PATH is $(command -v lentar)"
[ "$(readlink -f /usr/bin/lentar)" = /usr/lib/lentar/lentar ] ||
  fail "/usr/bin/lentar leads elsewhere"
[ -f /usr/lib/lentar/lentar_gtk.so ] || fail "no GTK module beside the executable"
[ -f /usr/lib/lentar/lentar_cairo.so ] || fail "no cairo module beside the executable"
[ "$(readlink /usr/lib/lentar/LENTAR98.INI)" = /etc/lentar/LENTAR98.INI ] ||
  fail "the settings beside the executable are no link to /etc/lentar/LENTAR98.INI"
[ "$(cat /etc/lentar/LENTAR98.INI)" = "97,0,0,0,0" ] ||
  fail "settings: $(cat /etc/lentar/LENTAR98.INI)"
dpkg-query -W -f='${Conffiles}' lentar | grep -q "^ /etc/lentar/LENTAR98.INI " ||
  fail "the settings file is no conffile"

check="lentarctl and the configuration file"
[ "$(command -v lentarctl)" = /usr/bin/lentarctl ] ||
  fail "lentarctl on PATH is $(command -v lentarctl)"
[ "$(readlink -f /usr/bin/lentarctl)" = /usr/lib/lentar/lentarctl ] ||
  fail "/usr/bin/lentarctl leads elsewhere"
[ "$(lentarctl --version)" = "lentarctl $version" ] || fail "lentarctl --version: $(lentarctl --version)"
dpkg-query -W -f='${Conffiles}' lentar | grep -q "^ /etc/lentar/lentar.conf " ||
  fail "the configuration file is no conffile"
# Every key is there, commented out: the file sets nothing.
for key in printer paper pdf-margins pdf-directory archive preview notify; do
  grep -q "^#$key = " /etc/lentar/lentar.conf || fail "lentar.conf does not explain $key"
done
grep -v '^#' /etc/lentar/lentar.conf | grep -q '[^[:space:]]' && fail "lentar.conf sets a key"
said=$(cd / && env -i PATH=/usr/bin:/bin HOME="$work" lentarctl check 2>&1) ||
  fail "lentarctl check on the installed files: $said"
[[ "$said" == *"/etc/lentar/lentar.conf"* && "$said" == *"No faults."* ]] ||
  fail "lentarctl check says: $said"
for doc in README.md.gz administration.md.gz examples/lentar.conf; do
  [ -f "/usr/share/doc/lentar/$doc" ] || fail "no /usr/share/doc/lentar/$doc"
done

# agent [NAME=VALUE...] -- ARGUMENT...: runs lentar from PATH in / with only the given
# environment (no display, no print server of the machine's); leaves the exit code in
# $status and standard error in $message.
agent() {
  local settings=()
  while [ "$1" != -- ]; do
    settings+=("$1")
    shift
  done
  shift
  status=0
  message=$(cd / && env -i PATH=/usr/bin:/bin HOME="$work" CUPS_SERVER="$work/no-server.sock" \
    "${settings[@]}" lentar "$@" 2>&1 >/dev/null) || status=$?
}

# The settings reach the agent through the link beside its real directory: a top margin of
# one unit is 2.2 lines of 100 pixels at 600 dpi, a left margin of two units 2 x 3.94 cells
# of 60 pixels.
echo "Printing from PATH"
while IFS='|' read -r settings first_text; do
  check="a job with the settings \"$settings\" in /etc/lentar"
  printf '%s\n' "$settings" >/etc/lentar/LENTAR98.INI
  printf 'A\r\n' >"$work/job.spl"
  agent LENTAR_PRINTER="trace:$work/trace" -- '$' "$work/job.spl"
  [ "$status" -eq 0 ] || fail "exit code $status: $message"
  [ ! -e "$work/job.spl" ] || fail "spool file kept"
  first=$(grep -m1 '^text ' "$work/trace" | cut -d' ' -f1-4) || true
  [ "$first" = "$first_text" ] || fail "first text \"$first\", expected \"$first_text\""
done <<'EOF'
97,0,0,0,0|text 0 0 65
97,1,2,0,0|text 473 220 65
EOF

check="a job without a print server, in a fresh home"
fresh="$work/fresh-home"
mkdir "$fresh"
printf 'Bez tiskového serveru\r\n' | iconv -f UTF-8 -t CP852 >"$work/job.spl"
agent HOME="$fresh" -- '$' "$work/job.spl"
[ "$status" -eq 0 ] || fail "exit code $status: $message"
[[ "$message" == *"$fresh/PDF/job.pdf"* ]] || fail "message: $message"
pdf_has "$fresh/PDF/job.pdf" "Bez tiskového serveru" || fail "no job in ~/PDF"

# The installed catalogue gives the agent's texts on a Czech desktop; the machine's Czech
# locale is made beside the test where it lacks one, as the tests make theirs.
check="the agent's texts on a Czech desktop"
grep -qx /usr/share/locale/cs/LC_MESSAGES/lentar.mo "$work/files" ||
  fail "the package has no Czech catalogue"
mkdir "$work/locales"
localedef --quiet -i cs_CZ -f UTF-8 "$work/locales/cs_CZ.UTF-8" || true
printf 'A\r\n' >"$work/job.spl"
agent LANG=cs_CZ.UTF-8 LOCPATH="$work/locales" LENTAR_PRINTER=nonsense -- '$' "$work/job.spl"
[ "$status" -eq 1 ] || fail "exit code $status"
[[ "$message" == "Application Error: Tisk se nezdařil. "* ]] || fail "message: $message"

# With a display named (without one, the agent does not load the module), the usage message
# loads the GTK module, which finds that no such display answers and leaves the message to
# standard error, captioned with the name of the real executable.
check="the GTK module beside the real executable"
agent LD_DEBUG=files DISPLAY=:4242 --
[ "$status" -eq 0 ] || fail "exit code $status"
[[ "$message" == *"file=/usr/lib/lentar/lentar_gtk.so "* ]] || fail "the module was not loaded"
[[ "$message" == *"lentar: Pro tisk z programu VERMIO."* ]] || fail "message: $message"

check="the cairo module beside the real executable"
mkdir "$work/png"
printf 'A\r\n' >"$work/job.spl"
agent LD_DEBUG=files LENTAR_PRINTER="png:$work/png" -- '$' "$work/job.spl"
[ "$status" -eq 0 ] || fail "exit code $status"
[[ "$message" == *"file=/usr/lib/lentar/lentar_cairo.so "* ]] || fail "the module was not loaded"
[ -f "$work/png/job-1-1.png" ] || fail "no image of the page"

check="the manual pages"
for page in lentar lentarctl; do
  [ "$(man -w "$page")" = "/usr/share/man/man1/$page.1.gz" ] ||
    fail "man -w $page: $(man -w "$page" 2>&1)"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings "$page" 2>&1 >/dev/null) || true
  [ -z "$warnings" ] || fail "man $page warns: $warnings"
done
# lentar(1) lists every file of the package.
manual=$(LC_ALL=C.UTF-8 MANWIDTH=200 man lentar 2>/dev/null)
while read -r path; do
  [ -d "$path" ] && continue
  [[ "$manual" == *"$path"* ]] || fail "lentar(1) does not list $path"
done <"$work/files"

echo "Removing and purging"
check="removing the package"
echo "paper = a5" >>/etc/lentar/lentar.conf
apt-get remove -y -qq lentar >/dev/null
[ "$(cat /etc/lentar/LENTAR98.INI 2>/dev/null)" = "97,1,2,0,0" ] ||
  fail "the edited settings are gone"
[ "$(tail -n 1 /etc/lentar/lentar.conf 2>/dev/null)" = "paper = a5" ] ||
  fail "the edited configuration is gone"
check="purging the package"
apt-get purge -y -qq lentar >/dev/null
[ ! -e /etc/lentar ] || fail "/etc/lentar is left"
dpkg-query -W -f='${Status}' lentar 2>/dev/null | grep -q "installed" && fail "still known to dpkg"
# What the package held is gone, but for the directories that other packages hold too.
while read -r path; do
  [ "$path" = /. ] && continue
  if [ -e "$path" ] || [ -L "$path" ]; then
    if [ ! -d "$path" ] || ! dpkg-query -S "$path" >/dev/null 2>&1; then
      fail "$path is left"
    fi
  fi
done <"$work/files"

if [ "$failures" -gt 0 ]; then
  echo "$failures package check(s) failed" >&2
  exit 1
fi
echo "Package checks passed"
