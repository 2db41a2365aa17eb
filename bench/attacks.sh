#!/usr/bin/env bash
# Replays the attacks of docs/reliability.md on an optimised build of the agent, with an
# empty home, no configuration file and no display unless said otherwise, and prints what
# each ended with and after how long: exit code, message, the spool file kept or erased,
# the PDF files left, peak memory. BENCH_AGENT names another build of the agent to attack
# instead (an older one, for the figures before a mend).
#
#   bench/attacks.sh [ATTACK...]
#     (default: all of rewrite append rename cups display memory names)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ -n "${BENCH_AGENT:-}" ]; then
  agent=$BENCH_AGENT
else
  . "$root/bench/build_agent.sh"
  cmake --build "$build" --target lentar_gtk_module >/dev/null
  agent=$build/lentar
fi
[ $# -gt 0 ] || set -- rewrite append rename cups display memory names
work=$(mktemp -d)
listeners=()
cleanup() {
  for pid in "${listeners[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# An agent still running after this many seconds is killed (exit 137).
bound=${BENCH_BOUND:-200}

# run_agent ARGUMENT...: the agent with an empty home of its own, its message in
# $work/err, its exit code in $status and its time (seconds) and peak memory (KiB) in
# $seconds and $peak_kib.
run_agent() {
  rm -rf "${work:?}/home"
  mkdir -p "$work/home"
  status=0
  env -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS DISPLAY="${display:-}" HOME="$work/home" \
    XDG_RUNTIME_DIR="$work/home" CUPS_SERVER="${cups_server:-$work/no-server.sock}" \
    /usr/bin/time -o "$work/time" -f '%e %M' timeout -s KILL "$bound" "$agent" "$@" \
    2>"$work/err" >/dev/null || status=$?
  read -r seconds peak_kib < <(tail -n 1 "$work/time")
}

# wait_bounded PID: waits for the agent PID, killing it after $bound seconds; its exit
# code in $status.
wait_bounded() {
  local waited=0
  while kill -0 "$1" 2>/dev/null && [ "$waited" -lt $((bound * 10)) ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -KILL "$1" 2>/dev/null || true
  status=0
  { wait "$1"; } 2>/dev/null || status=$?
}

say() { printf '%-58s %s\n' "$1" "$2"; }
message() { tr '\n' ' ' <"$work/err" | cut -c 1-150; }

# A report of N lines of text in COPIES copies, as the host writes one, at $work/job.spl
# (or at FILE).
report() {
  python3 - "$1" "${3:-$work/job.spl}" "$2" <<'PY'
import sys
lines, path, copies = int(sys.argv[1]), sys.argv[2], sys.argv[3]
with open(path, "wb") as f:
    f.write(b".ti %s\r\n" % copies.encode())
    for i in range(lines):
        f.write(b"\xba Line %8d of the old report \xb3 1234,50 \xb3 \xdb\xb0\xb1\xb2 \xba\r\n" % i)
PY
}

# The agent printing a report of 200 000 lines in two copies to PDF files, stopped
# BENCH_STOP_AFTER seconds in (0.3, in the first copy), the spool file written to (MODE:
# rewrite, with O_TRUNC and a longer report; append) or replaced (rename, a new report
# moved onto its name), and let go on.
written_into() {
  local what
  case $1 in
    rewrite) what="spool file rewritten in place while it prints" ;;
    append) what="spool file appended to while it prints" ;;
    rename) what="a new report moved onto the spool file's name" ;;
  esac
  report 200000 2
  mkdir -p "$work/out"
  rm -f "$work/out/"*
  rm -rf "${work:?}/home" && mkdir -p "$work/home"
  start=$(date +%s%N)
  HOME="$work/home" LENTAR_PRINTER="pdf:$work/out" "$agent" '$' "$work/job.spl" \
    2>"$work/err" >/dev/null &
  local pid=$!
  sleep "${BENCH_STOP_AFTER:-0.3}"
  if ! kill -STOP "$pid" 2>/dev/null; then
    say "$what" "the job ended before it was stopped"
    return
  fi
  python3 - "$1" "$work/job.spl" <<'PY'
import os, sys
mode, path = sys.argv[1], sys.argv[2]
target = path + ".new" if mode == "rename" else path
with open(target, "ab" if mode == "append" else "wb") as f:
    for i in range(400000):
        f.write(b"Line %8d of the NEW report\r\n" % i)
if mode == "rename":
    os.rename(target, path)
PY
  kill -CONT "$pid"
  wait_bounded "$pid"
  end=$(date +%s%N)
  local pages=""
  for pdf in "$work/out/"*.pdf; do
    [ -e "$pdf" ] || continue
    pages+=" $(basename "$pdf"): $(pdfinfo "$pdf" 2>/dev/null | awk '/^Pages:/ { print $2 }') pages,"
    pages+=" $(pdftotext "$pdf" - 2>/dev/null | grep -c 'NEW report' || true) new lines;"
  done
  kept=erased
  if [ -e "$work/job.spl" ]; then
    kept="kept ($(grep -c 'NEW report' "$work/job.spl" || true) new lines)"
  fi
  say "$what" \
    "$(awk -v ns="$((end - start))" 'BEGIN { printf "%.1f s", ns / 1e9 }'), exit $status, spool $kept;$pages $(message)"
}

# A loopback listener of the bench's own on a free port, whose number it prints:
# "dropping" has its queue of connections full, so that the kernel drops every attempt;
# "trickling" sends one byte every 10 seconds on every connection.
listener() {
  python3 -u - "$1" <<'PY' &
import socket, sys, threading, time
kind = sys.argv[1]
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(0 if kind == "dropping" else 16)
print(server.getsockname()[1], flush=True)
if kind == "dropping":
    fillers = []
    for _ in range(8):
        s = socket.socket()
        s.setblocking(False)
        try:
            s.connect(("127.0.0.1", server.getsockname()[1]))
        except BlockingIOError:
            pass
        fillers.append(s)
    time.sleep(3600)
clients = []
def accept():
    while True:
        clients.append(server.accept()[0])
threading.Thread(target=accept, daemon=True).start()
while True:
    for c in list(clients):
        try:
            c.send(b"H")
        except OSError:
            clients.remove(c)
    time.sleep(10)
PY
  listeners+=($!)
}

cups() {
  for kind in dropping trickling; do
    listener "$kind" >"$work/port"
    while [ ! -s "$work/port" ]; do sleep 0.1; done
    cups_server=127.0.0.1:$(head -n 1 "$work/port")
    printf 'A line\r\n' >"$work/job.spl"
    LENTAR_PRINTER=cups:cap run_agent '$' "$work/job.spl"
    say "cups:cap, a server $kind" "$seconds s, exit $status: $(message)"
    printf 'A line\r\n' >"$work/job.spl"
    run_agent '$' "$work/job.spl"
    say "the default printer, a server $kind" "$seconds s, exit $status: $(message)"
    unset cups_server
  done
}

# A display of five digits that takes connections and never answers, and one that answers
# the first byte and then nothing, which a job's SIGTERM must end at once.
display() {
  python3 -u - >"$work/display" <<'PY' &
import random, socket, time
silent = socket.socket(socket.AF_UNIX)
while True:
    number = random.randint(10000, 59999)
    try:
        silent.bind("\0/tmp/.X11-unix/X%d" % number)
        break
    except OSError:
        pass
silent.listen(16)
stalling = socket.socket(socket.AF_UNIX)
stalling.bind("\0/tmp/.X11-unix/X%d" % (number + 1))
stalling.listen(16)
print(number, flush=True)
kept = []
while True:
    c, _ = stalling.accept()
    c.recv(12)
    c.send(b"\1")
    kept.append(c)
PY
  listeners+=($!)
  while [ ! -s "$work/display" ]; do sleep 0.1; done
  local number
  number=$(head -n 1 "$work/display")
  display=:$number run_agent '$'
  say "DISPLAY=:$number, never answering" "$seconds s, exit $status: $(message)"
  rm -rf "${work:?}/home" && mkdir -p "$work/home"
  start=$(date +%s%N)
  HOME="$work/home" DISPLAY=:$((number + 1)) "$agent" '$' 2>"$work/err" &
  local pid=$!
  sleep 2
  local sent
  sent=$(date +%s%N)
  kill -TERM "$pid"
  wait_bounded "$pid"
  end=$(date +%s%N)
  say "SIGTERM 2 s into a job waiting for its display" \
    "$(awk -v ns="$((end - sent))" 'BEGIN { printf "ended %.2f s after the signal", ns / 1e9 }'), exit $status"
}

# Low resolutions and large papers, on a report of 50 MB (resolution) and 15 MB (paper).
memory() {
  mkdir -p "$work/out"
  report 1000000 1 "$work/large.spl"
  for dpi in 3 50; do
    rm -f "$work/out/"*
    cp "$work/large.spl" "$work/job.spl"
    LENTAR_PRINTER="pdf:$work/out" LENTAR_DPI=$dpi run_agent '$' "$work/job.spl"
    say "LENTAR_DPI=$dpi, 50 MB report" "$seconds s, $((peak_kib / 1024)) MiB, exit $status: $(message)"
  done
  report 300000 1 "$work/large.spl"
  for paper in na_x_10000x10000in na_x_200x200in; do
    rm -f "$work/out/"*
    cp "$work/large.spl" "$work/job.spl"
    LENTAR_PRINTER="pdf:$work/out" LENTAR_PAPER=$paper run_agent '$' "$work/job.spl"
    say "LENTAR_PAPER=$paper, 15 MB report" "$seconds s, $((peak_kib / 1024)) MiB, exit $status: $(message)"
  done
}

# A spool file of a 251-character name in two copies; the agent with standard output and
# error closed, with a user's font configuration that fontconfig warns about.
names() {
  mkdir -p "$work/out"
  rm -f "$work/out/"*
  local stem
  stem=$(printf 'r%.0s' $(seq 251))
  printf '.ti 2\r\nA line\r\n' >"$work/$stem.spl"
  LENTAR_PRINTER="pdf:$work/out" run_agent '$' "$work/$stem.spl"
  say "a spool name of 251 characters, 2 copies" \
    "exit $status, $(find "$work/out" -name '*.pdf' | wc -l) PDF files, $(message)"
  rm -f "$work/out/"* "$work/$stem.spl"
  rm -rf "${work:?}/home" && mkdir -p "$work/home/.config/fontconfig"
  printf '<?xml version="1.0"?>\n<fontconfig><unknown/></fontconfig>\n' \
    >"$work/home/.config/fontconfig/fonts.conf"
  printf 'A line\r\n' >"$work/job.spl"
  HOME="$work/home" LENTAR_PRINTER="pdf:$work/out" "$agent" '$' "$work/job.spl" >&- 2>&- || true
  say "standard output and error closed" \
    "the PDF begins with \"$(head -c 24 "$work/out/job.pdf" | tr -c '[:print:]' '.')\""
}

for attack in "$@"; do
  case $attack in
    rewrite | append | rename) written_into "$attack" ;;
    cups | display | memory | names) "$attack" ;;
    *) echo "unknown attack $attack" >&2; exit 2 ;;
  esac
done
