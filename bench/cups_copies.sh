#!/usr/bin/env bash
# Prints a one-page report asking for COPIES copies (default 5) to the PostScript queues of
# a private CUPS scheduler, with an optimised build of the agent, RUNS times (default 10),
# and reports the time from process start to exit, best and median, beside that of one
# copy: the copies of a report are one CUPS job, which the agent watches once. The device of
# psq takes the job at once; that of busyq, like a printer that is busy or warming up, a
# second after it has begun.
#
#   bench/cups_copies.sh [COPIES [RUNS]]
#
# BENCH_LENTAR names another build of the agent to time instead of building one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
copies=${1:-5}
runs=${2:-10}
if [ -n "${BENCH_LENTAR:-}" ]; then
  lentar=$BENCH_LENTAR
else
  . "$root/bench/build_agent.sh"
  lentar="$build/lentar"
fi

work=$(mktemp -d)
cleanup() {
  if [ -n "${cupsd:-}" ]; then
    kill "$cupsd" 2>/dev/null || true
    wait "$cupsd" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The scheduler, on a socket of its own, with one queue: CUPS's generic PostScript driver,
# whose device is the tests' capture backend. As root, cupsd runs the filters as the print
# user, who must reach them.
chmod 755 "$work"
mkdir -p "$work"/{etc/ppd,spool/tmp,cache,state/certs,log,bin/backend,out,client,home}
for dir in cgi-bin daemon driver filter monitor notifier; do
  ln -s "/usr/lib/cups/$dir" "$work/bin/$dir"
done
cp "$root/tests/support/capture_backend.sh" "$work/bin/backend/capture"
cat >"$work/bin/backend/busy" <<'EOB'
#!/bin/sh
if [ $# -eq 0 ]; then
  echo 'file busy "Unknown" "A device that takes a job a second after it has begun"'
  exit 0
fi
sleep 1
if [ $# -ge 6 ]; then cat "$6" >/dev/null; else cat >/dev/null; fi
EOB
chmod 700 "$work/bin/backend/capture" "$work/bin/backend/busy"
chmod 1777 "$work/out"
cat >"$work/etc/cupsd.conf" <<EOC
Listen $work/cups.sock
Browsing Off
WebInterface No
PreserveJobHistory Yes
ErrorPolicy abort-job
<Location />
  Order Allow,Deny
  Allow @LOCAL
</Location>
<Policy default>
  <Limit All>
    Order Deny,Allow
  </Limit>
</Policy>
EOC
cat >"$work/etc/cups-files.conf" <<EOC
Printcap $work/printcap
SystemGroup $(id -gn)
ServerRoot $work/etc
StateDir $work/state
CacheDir $work/cache
ServerBin $work/bin
DataDir /usr/share/cups
DocumentRoot /usr/share/cups/doc-root
RequestRoot $work/spool
TempDir $work/spool/tmp
AccessLog $work/log/access_log
ErrorLog $work/log/error_log
PageLog $work/log/page_log
EOC
env -u CUPS_SERVER -u CUPS_SERVERROOT /usr/sbin/cupsd -f -c "$work/etc/cupsd.conf" \
  -s "$work/etc/cups-files.conf" >"$work/log/cupsd.out" 2>&1 &
cupsd=$!
export CUPS_SERVER="$work/cups.sock" CUPS_SERVERROOT="$work/client" HOME="$work/home"
for _ in $(seq 200); do
  lpstat -r >/dev/null 2>&1 && break
  sleep 0.05
done
/usr/lib/cups/daemon/cups-driverd cat drv:///sample.drv/generic.ppd >"$work/generic.ppd" 2>/dev/null
lpadmin -p psq -E -v "capture:$work/out" -P "$work/generic.ppd" 2>/dev/null
lpadmin -p busyq -E -v "busy:/" -P "$work/generic.ppd" 2>/dev/null

# time_job QUEUE N: prints the report with N copies to QUEUE RUNS times; "best median" in
# seconds.
time_job() {
  local queue=$1 n=$2 times=()
  for _ in $(seq "$runs"); do
    printf '.ti %d\r\nA line of the report\r\n' "$n" >"$work/job.spl"
    local start end
    start=$(date +%s%N)
    LENTAR_PRINTER="cups:$queue" "$lentar" '$' "$work/job.spl"
    end=$(date +%s%N)
    times+=($((end - start)))
  done
  printf '%s\n' "${times[@]}" | sort -n |
    awk '{ t[NR] = $1 } END { printf "best %.3f s, median %.3f s", t[1] / 1e9, t[int((NR + 1) / 2)] / 1e9 }'
}

for queue in psq busyq; do
  echo "$queue, one copy: $(time_job "$queue" 1)"
  echo "$queue, $copies copies: $(time_job "$queue" "$copies")"
done
echo "$((4 * runs)) runs made $(grep -c . "$work/log/page_log" || true) CUPS jobs; the last:"
tail -1 "$work/log/page_log"
