#!/usr/bin/env bash
# scripts/install-deps.sh while another apt or dpkg holds the package system's locks: it
# waits for them, saying so, and installs once they are free; it fails with apt-get's
# reason once its time is up. apt-get, dpkg-query and sudo are fakes of the test's own,
# found first on PATH.
#
#   install_deps_test.sh SCRIPT
set -euo pipefail
script=${1:?usage: $0 SCRIPT}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
# Every package is missing.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
printf '#!/bin/sh\nexec "$@"\n' >"$work/bin/sudo"
# apt-get: its arguments go to calls.log. The lock of the package lists is held for the first
# LISTS_HELD updates; the dpkg lock makes an install wait (DPkg::Lock::Timeout) as long as
# apt-get does, for DPKG_HELD seconds, after which it is free.
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/bash
echo "$*" >>"$WORK/calls.log"
timeout=0
for argument in "$@"; do
  case $argument in DPkg::Lock::Timeout=*) timeout=${argument#*=} ;; esac
done
if [[ " $* " == *" update "* ]]; then
  updates=$(($(cat "$WORK/updates" 2>/dev/null || echo 0) + 1))
  echo "$updates" >"$WORK/updates"
  if [ "$updates" -le "$LISTS_HELD" ]; then
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4321 (apt-get)" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
  fi
  echo "Reading package lists..."
  exit 0
fi
for ((second = 0; second < DPKG_HELD; ++second)); do
  if [ "$second" -ge "$timeout" ]; then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4322 (unattended-upgr)" >&2
    exit 100
  fi
  echo "Waiting for cache lock: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4322 (unattended-upgr)..."
  sleep 1
done
echo "Reading package lists..."
exit 0
FAKE
chmod +x "$work/bin/"*
echo "lentar-test-package" >"$work/packages.txt"

failures=0
fail() {
  echo "FAIL: $1" >&2
  failures=$((failures + 1))
}

# run NAME WAIT LISTS_HELD DPKG_HELD: the script with LENTAR_APT_LOCK_WAIT=WAIT; its status
# in $status, its standard error in $work/NAME.err.
run() {
  rm -f "$work/calls.log" "$work/updates"
  status=0
  WORK=$work LISTS_HELD=$3 DPKG_HELD=$4 LENTAR_APT_LOCK_WAIT=$2 PATH="$work/bin:$PATH" \
    bash "$script" "$work/packages.txt" 2>"$work/$1.err" || status=$?
}

# Both locks held for a few seconds: the script waits, says so once for each, and installs.
run waiting 60 1 2
[ "$status" -eq 0 ] || fail "waiting: exit status $status: $(cat "$work/waiting.err")"
[ "$(grep -c "waiting for another apt or dpkg to finish: Could not get lock /var/lib/apt/lists/lock" "$work/waiting.err")" -eq 1 ] ||
  fail "waiting: not said once that it waits for the package lists: $(cat "$work/waiting.err")"
[ "$(grep -c "Waiting for cache lock: Could not get lock /var/lib/dpkg/lock-frontend" "$work/waiting.err")" -eq 1 ] ||
  fail "waiting: not said once that it waits for dpkg: $(cat "$work/waiting.err")"
grep -q "DPkg::Lock::Timeout=[1-9][0-9]* install -y --no-install-recommends lentar-test-package" "$work/calls.log" ||
  fail "waiting: the install does not wait for the dpkg lock: $(cat "$work/calls.log")"

# A lock that stays held past the wait: the script fails with apt-get's reason.
run held 2 100 0
[ "$status" -ne 0 ] || fail "held: exit status 0"
grep -q "Could not get lock /var/lib/apt/lists/lock" "$work/held.err" ||
  fail "held: apt-get's reason not given: $(cat "$work/held.err")"
grep -q " install " "$work/calls.log" && fail "held: installed without the package lists"

[ "$failures" -eq 0 ] && echo "PASS"
exit "$failures"
