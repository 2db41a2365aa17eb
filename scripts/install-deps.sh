#!/usr/bin/env bash
# Installs the Debian packages of the list files given as arguments where they are missing;
# without arguments, those that building and running lentar need (scripts/packages.txt).
# Runs apt-get as root, or through sudo.
#
# Another apt or dpkg that is running (a desktop's automatic updates) holds the package
# system's locks: apt-get waits for them, saying so, up to LENTAR_APT_LOCK_WAIT seconds in
# all (600 by default).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
[ $# -gt 0 ] || set -- "$here/packages.txt"
mapfile -t wanted < <(cat "$@" | grep -v '^\s*#' | grep -v '^\s*$')
missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}" >&2
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
deadline=$((SECONDS + ${LENTAR_APT_LOCK_WAIT:-600}))

# Passes on apt-get's lines that say it waits for a lock, each holder once.
say_waits() {
  awk '/^Waiting for cache lock/ && $0 != last {
         print "install-deps.sh: " $0 > "/dev/stderr"; fflush("/dev/stderr"); last = $0 }'
}

# apt_get ARGUMENT...: apt-get, quiet, waiting for the locks until the deadline: the dpkg lock
# inside apt-get (DPkg::Lock::Timeout), the lock of the package lists, which apt-get update
# does not wait for, by trying again.
apt_get() {
  local errors said="" left status
  errors=$(mktemp)
  while :; do
    left=$((deadline - SECONDS))
    [ "$left" -gt 0 ] || left=0
    status=0
    $sudo apt-get -q -o DPkg::Lock::Timeout="$left" "$@" 2>"$errors" | say_waits || status=$?
    if [ "$status" -ne 0 ] && [ "$left" -gt 0 ] && grep -q "Could not get lock" "$errors"; then
      local held
      held=$(grep -m 1 "Could not get lock" "$errors")
      if [ "$held" != "$said" ]; then
        echo "install-deps.sh: waiting for another apt or dpkg to finish: ${held#E: }" >&2
        said=$held
      fi
      sleep 2
      continue
    fi
    cat "$errors" >&2
    rm -f "$errors"
    return "$status"
  done
}

apt_get update
apt_get install -y --no-install-recommends "${missing[@]}"
