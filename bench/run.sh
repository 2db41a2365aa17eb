#!/usr/bin/env bash
# shellcheck disable=SC2016 # the commands run by bash -c expand their own arguments, $1...
# Prints the same generated report with lentar (to PDF, to PDF through cairo, and to a
# trace) and with the tools a user would pick instead, and compares pages per second, peak
# memory and bytes per page.
#
#   bench/run.sh [--record] [PAGES...]     (default: 10 1000 10000)
#
# --record writes the tables into bench/README.md as well. paps | ps2pdf takes minutes per
# thousand pages, so it runs only up to BENCH_PAPS_MAX_PAGES (default 1000) pages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
record=false
if [ "${1:-}" = "--record" ]; then
  record=true
  shift
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 1000 10000)
paps_max=${BENCH_PAPS_MAX_PAGES:-1000}

"$root/scripts/install-deps.sh" "$root/scripts/packages.txt" "$root/scripts/packages-test.txt"
"$root/scripts/install-deps.sh" "$root/bench/packages.txt"
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLENTAR_TESTS=OFF >/dev/null
cmake --build "$build" --target lentar >/dev/null
lentar="$build/lentar"
texttopdf=/usr/lib/cups/filter/texttopdf
# CUPS runs its filters with the job's character set in CHARSET. Without it texttopdf reads
# the report as ASCII: it embeds no font and prints every accent and box character as
# several wrong ones, so it would not be doing the job it is compared on.
export CHARSET=utf-8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/out"
mkdir "$out"

# run NAME PAGES OUTPUT COMMAND...: runs the command once, appends "NAME PAGES SECONDS KIB
# BYTES" to $work/rows. OUTPUT is the file (or directory) the command writes.
run() {
  local name=$1 pages=$2 output=$3
  shift 3
  rm -rf "$out" && mkdir "$out"
  local start end
  start=$(date +%s%N)
  /usr/bin/time -f '%M' -o "$work/memory" "$@"
  end=$(date +%s%N)
  echo "$name $pages $(((end - start) / 1000)) $(tail -1 "$work/memory") $(bytes "$output")" \
    >>"$work/rows"
}

# bytes FILE|DIRECTORY: the size of the file, or of the files in the directory.
bytes() {
  find "$1" -type f -printf '%s\n' | awk '{ sum += $1 } END { print sum + 0 }'
}

# The agent erases what it prints, so every run gets a fresh copy of the report.
lentar_pdf() {
  cp "$1" "$out/report.spl"
  env LENTAR_PRINTER="pdf:$out" "$lentar" '$' "$out/report.spl"
}
lentar_cairo_pdf() {
  cp "$1" "$out/report.spl"
  env LENTAR_PRINTER="cairo-pdf:$out" "$lentar" '$' "$out/report.spl"
}
lentar_trace() {
  cp "$1" "$out/report.spl"
  env LENTAR_PRINTER="trace:$out/report.trace" "$lentar" '$' "$out/report.spl"
}
export -f lentar_pdf lentar_cairo_pdf lentar_trace
export lentar out

: >"$work/rows"
for pages in "${sizes[@]}"; do
  report="$work/report-$pages.spl"
  python3 "$root/bench/make_report.py" "$pages" "$report"
  iconv -f CP852 -t UTF-8 "$report" >"$work/report-$pages.txt"
  iconv -c -f CP852 -t ISO-8859-2 "$report" >"$work/report-$pages.latin2"
  run "lentar→PDF" "$pages" "$out" bash -c 'lentar_pdf "$1"' _ "$report"
  run "lentar→cairo-PDF" "$pages" "$out" bash -c 'lentar_cairo_pdf "$1"' _ "$report"
  run "lentar→trace" "$pages" "$out" bash -c 'lentar_trace "$1"' _ "$report"
  run "texttopdf" "$pages" "$out/t.pdf" \
    bash -c '"$1" 1 bench report 1 "" "$2" >"$3"' _ "$texttopdf" "$work/report-$pages.txt" \
    "$out/t.pdf"
  if [ "$pages" -le "$paps_max" ]; then
    run "paps→ps2pdf" "$pages" "$out/p.pdf" \
      bash -c 'paps "$1" | ps2pdf - "$2"' _ "$work/report-$pages.txt" "$out/p.pdf"
  fi
  run "enscript→PS" "$pages" "$out/e.ps" \
    enscript -q -X latin2 -o "$out/e.ps" "$work/report-$pages.latin2"
done

# A one-page job, process start to PDF closed and spool erased: the best of 20 runs. Timed
# with the shell's own clock, and every tool started by the shell itself, so that no other
# process (a date, an env) is counted in.
python3 "$root/bench/make_report.py" 1 "$work/one.spl"
iconv -f CP852 -t UTF-8 "$work/one.spl" >"$work/one.txt"
: >"$work/one"
for tool in lentar cairo texttopdf; do
  best=0
  for _ in $(seq 20); do
    rm -rf "$out" && mkdir "$out"
    cp "$work/one.spl" "$out/report.spl"
    start=$EPOCHREALTIME
    if [ "$tool" = lentar ]; then
      LENTAR_PRINTER="pdf:$out" "$lentar" '$' "$out/report.spl"
    elif [ "$tool" = cairo ]; then
      LENTAR_PRINTER="cairo-pdf:$out" "$lentar" '$' "$out/report.spl"
    else
      "$texttopdf" 1 bench report 1 "" "$work/one.txt" >"$out/t.pdf"
    fi
    end=$EPOCHREALTIME
    took=$((${end//[.,]/} - ${start//[.,]/}))
    if [ "$best" -eq 0 ] || [ "$took" -lt "$best" ]; then best=$took; fi
  done
  echo "$tool $best $(bytes "$out")" >>"$work/one"
done

# Copies do not add memory: three copies of the largest report.
largest=${sizes[-1]}
python3 "$root/bench/make_report.py" "$largest" "$work/copies.spl" 3
run "lentar→PDF×3" "$((largest * 3))" "$out" bash -c 'lentar_pdf "$1"' _ "$work/copies.spl"

tables=$(awk -v one="$work/one" '
  BEGIN {
    while ((getline line < one) > 0) { split(line, f, " "); first[f[1]] = f[2]; size[f[1]] = f[3] }
  }
  {
    name[NR] = $1; pages[NR] = $2; us[NR] = $3; kib[NR] = $4; bytes[NR] = $5
    rate[NR] = $2 / ($3 / 1e6)
    if ($1 == "lentar→PDF") lentar_rate[$2] = rate[NR]
  }
  END {
    print "| tool | pages | seconds | pages/s | lentar→PDF pages/s ÷ its | peak memory (MiB) |" \
      " bytes/page |"
    print "|---|---:|---:|---:|---:|---:|---:|"
    for (i = 1; i <= NR; ++i) {
      ratio = (pages[i] in lentar_rate) ? sprintf("%.2f", lentar_rate[pages[i]] / rate[i]) : "–"
      printf "| %s | %d | %.3f | %.0f | %s | %.1f | %.0f |\n", name[i], pages[i], us[i] / 1e6,
             rate[i], ratio, kib[i] / 1024, bytes[i] / pages[i]
    }
    print ""
    print "| one-page job (best of 20) | seconds | bytes |"
    print "|---|---:|---:|"
    printf "| lentar→PDF | %.4f | %d |\n", first["lentar"] / 1e6, size["lentar"]
    printf "| lentar→cairo-PDF | %.4f | %d |\n", first["cairo"] / 1e6, size["cairo"]
    printf "| texttopdf | %.4f | %d |\n", first["texttopdf"] / 1e6, size["texttopdf"]
    printf "| lentar / texttopdf | %.2f | |\n", first["lentar"] / first["texttopdf"]
  }' "$work/rows")
echo "$tables"

if $record; then
  readme="$root/bench/README.md"
  {
    sed '/<!-- results begin -->/q' "$readme"
    echo "Recorded $(date -u +%Y-%m-%d) on $(nproc) cores, $(uname -m), load average" \
      "$(cut -d' ' -f1-3 /proc/loadavg):"
    echo
    echo "$tables"
    sed -n '/<!-- results end -->/,$p' "$readme"
  } >"$readme.new"
  mv "$readme.new" "$readme"
fi
