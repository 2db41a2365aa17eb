#!/bin/sh
# A CUPS backend for the tests' private print server: device URI capture:DIR puts the bytes
# of job N (those of all its documents, one after the other) into DIR/job-N.out and its title
# into DIR/job-N.title; capture:DIR?fail fails every job, as a printer that cannot be reached
# does, and capture:DIR?connect-fail fails it too, after trying to reach the printer for four
# seconds; capture:DIR?slow captures the job as capture:DIR does after reaching the printer for
# three seconds. The job's options go into DIR/job-N.options and its copies into DIR/job-N.copies.
if [ $# -eq 0 ]; then
  echo 'file capture "Unknown" "Capture to a directory"'
  exit 0
fi
dir=${DEVICE_URI#capture:}
case "$dir" in
*\?fail)
  # A real backend's message reaches the scheduler before the backend ends; one that exits at
  # once races its own message, which a busy scheduler then drops.
  echo "ERROR: simulated device failure" >&2
  sleep 0.3
  exit 1
  ;;
*\?connect-fail)
  echo "STATE: +connecting-to-device" >&2
  sleep 4
  echo "ERROR: simulated device failure" >&2
  exit 1
  ;;
*\?slow)
  echo "STATE: +connecting-to-device" >&2
  sleep 3
  echo "STATE: -connecting-to-device" >&2
  dir=${dir%\?slow}
  ;;
esac
out="$dir/job-$1"
if [ $# -ge 6 ]; then cat "$6" >"$out.tmp" || exit 1; else cat >"$out.tmp" || exit 1; fi
printf '%s' "$3" >"$out.title" || exit 1
printf '%s' "$5" >"$out.options" || exit 1
printf '%s' "$4" >"$out.copies" || exit 1
mv "$out.tmp" "$out.out" || exit 1
exit 0
