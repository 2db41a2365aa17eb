#!/usr/bin/env bash
# shellcheck disable=SC2016 # the commands run by bash -c expand their own arguments, $1...
# Prints the same generated report with lentar (to PDF, to PDF through cairo, to a trace,
# and with drawing switched off) and with the tools a user would pick instead, and compares
# pages per second, peak memory and bytes per page; then times a one-page job.
#
#   bench/run.sh [--record] [PAGES...]     (default: 10 1000 10000 100000)
#
# --record writes the tables into bench/README.md as well. lentar→PDF, texttopdf and the
# core without drawing run BENCH_REPEAT times (default 5), one after the other in turn, and
# each figure is the median of its runs: the machine may be busy with other work, and runs
# side by side see the same load. texttopdf runs up to BENCH_TEXTTOPDF_MAX_PAGES (default
# 10000) pages, paps | ps2pdf (minutes per thousand pages) up to BENCH_PAPS_MAX_PAGES
# (default 1000), cairo's PDF, the trace and enscript up to BENCH_OTHERS_MAX_PAGES (default
# 10000), once each.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
record=false
if [ "${1:-}" = "--record" ]; then
  record=true
  shift
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 1000 10000 100000)
repeat=${BENCH_REPEAT:-5}
texttopdf_max=${BENCH_TEXTTOPDF_MAX_PAGES:-10000}
paps_max=${BENCH_PAPS_MAX_PAGES:-1000}
others_max=${BENCH_OTHERS_MAX_PAGES:-10000}

. "$root/bench/build_agent.sh"
cmake --build "$build" --target lentar_core_without_drawing >/dev/null
"$root/scripts/install-deps.sh" "$root/bench/packages.txt"
lentar="$build/lentar"
core="$build/bench/lentar_core_without_drawing"
texttopdf=/usr/lib/cups/filter/texttopdf
# CUPS runs its filters with the job's character set in CHARSET. Without it texttopdf reads
# the report as ASCII: it embeds no font and prints every accent and box character as
# several wrong ones, so it would not be doing the job it is compared on.
export CHARSET=utf-8

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/out"
mkdir "$out"
# The agent's caches (the faces fontconfig found, their metrics, the subsets) are a user's:
# the first job fills them, and the timed ones find them, as every job after a user's first.
export HOME="$work/home"
mkdir "$HOME"

# run NAME PAGES OUTPUT COMMAND...: runs the command once, appends "NAME PAGES MICROSECONDS
# KIB BYTES" to $work/rows. OUTPUT is the file (or directory) the command writes.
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
lentar_core() {
  cp "$1" "$out/report.spl"
  "$core" '$' "$out/report.spl"
}
export -f lentar_pdf lentar_cairo_pdf lentar_trace lentar_core
export lentar core out

# The caches filled, as a user's are after the first job.
python3 "$root/bench/make_report.py" 2 "$work/warm.spl"
bash -c 'lentar_pdf "$1"' _ "$work/warm.spl"

: >"$work/rows"
for pages in "${sizes[@]}"; do
  report="$work/report-$pages.spl"
  python3 "$root/bench/make_report.py" "$pages" "$report"
  if [ "$pages" -le "$texttopdf_max" ]; then
    iconv -f CP852 -t UTF-8 "$report" >"$work/report-$pages.txt"
  fi
  for _ in $(seq "$repeat"); do
    run "lentar→PDF" "$pages" "$out" bash -c 'lentar_pdf "$1"' _ "$report"
    if [ "$pages" -le "$texttopdf_max" ]; then
      run "texttopdf" "$pages" "$out/t.pdf" bash -c '"$1" 1 bench report 1 "" "$2" >"$3"' _ \
        "$texttopdf" "$work/report-$pages.txt" "$out/t.pdf"
    fi
    run "lentar-core" "$pages" "$out" bash -c 'lentar_core "$1"' _ "$report"
  done
  if [ "$pages" -le "$others_max" ]; then
    run "lentar→cairo-PDF" "$pages" "$out" bash -c 'lentar_cairo_pdf "$1"' _ "$report"
    run "lentar→trace" "$pages" "$out" bash -c 'lentar_trace "$1"' _ "$report"
    iconv -c -f CP852 -t ISO-8859-2 "$report" >"$work/report-$pages.latin2"
    run "enscript→PS" "$pages" "$out/e.ps" \
      enscript -q -X latin2 -o "$out/e.ps" "$work/report-$pages.latin2"
  fi
  if [ "$pages" -le "$paps_max" ] && [ "$pages" -le "$texttopdf_max" ]; then
    run "paps→ps2pdf" "$pages" "$out/p.pdf" \
      bash -c 'paps "$1" | ps2pdf - "$2"' _ "$work/report-$pages.txt" "$out/p.pdf"
  fi
  rm -f "$report" "$work/report-$pages.txt" "$work/report-$pages.latin2"
done

# Copies do not add memory: three copies of the largest report that texttopdf printed.
copies=$texttopdf_max
for pages in "${sizes[@]}"; do
  if [ "$pages" -le "$texttopdf_max" ]; then copies=$pages; fi
done
python3 "$root/bench/make_report.py" "$copies" "$work/copies.spl" 3
run "lentar→PDF×3" "$((copies * 3))" "$out" bash -c 'lentar_pdf "$1"' _ "$work/copies.spl"
rm -f "$work/copies.spl"

# A one-page job, process start to PDF closed (and written to disk) and spool erased, and a
# failure reported without a display (a spool file that does not exist): 30 runs each, in
# turn, with the shell's own clock and every tool started by the shell itself, so that no
# other process (a date, an env) is counted in. The best run and the median.
python3 "$root/bench/make_report.py" 1 "$work/one.spl"
iconv -f CP852 -t UTF-8 "$work/one.spl" >"$work/one.txt"
: >"$work/one"
for _ in $(seq 30); do
  for tool in lentar texttopdf failure cairo; do
    rm -rf "$out" && mkdir "$out"
    if [ "$tool" != texttopdf ]; then cp "$work/one.spl" "$out/report.spl"; fi
    start=$EPOCHREALTIME
    case $tool in
      lentar) LENTAR_PRINTER="pdf:$out" "$lentar" '$' "$out/report.spl" ;;
      cairo) LENTAR_PRINTER="cairo-pdf:$out" "$lentar" '$' "$out/report.spl" ;;
      texttopdf) "$texttopdf" 1 bench report 1 "" "$work/one.txt" >"$out/t.pdf" ;;
      failure) (unset DISPLAY WAYLAND_DISPLAY
        LENTAR_PRINTER="pdf:$out" exec "$lentar" '$' "$out/missing.spl" 2>/dev/null) || true ;;
    esac
    end=$EPOCHREALTIME
    echo "$tool $((${end//[.,]/} - ${start//[.,]/})) $(bytes "$out")" >>"$work/one"
  done
done

# Instructions, which a busy machine does not change: the one-page job under callgrind.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : *//p'
}
: >"$work/instructions"
if command -v valgrind >/dev/null; then
  rm -rf "$out" && mkdir "$out"
  cp "$work/one.spl" "$out/report.spl"
  echo "lentar $(LENTAR_PRINTER="pdf:$out" instructions "$lentar" '$' "$out/report.spl")" \
    >>"$work/instructions"
  echo "texttopdf $(instructions "$texttopdf" 1 bench report 1 "" "$work/one.txt")" \
    >>"$work/instructions"
fi

tables=$(awk -v one="$work/one" -v instructions="$work/instructions" '
  function median(list, count,    sorted, i, j, t) {
    for (i = 1; i <= count; ++i) sorted[i] = list[i]
    for (i = 2; i <= count; ++i)
      for (j = i; j > 1 && sorted[j - 1] > sorted[j]; --j) {
        t = sorted[j]; sorted[j] = sorted[j - 1]; sorted[j - 1] = t
      }
    return count % 2 ? sorted[(count + 1) / 2] : (sorted[count / 2] + sorted[count / 2 + 1]) / 2
  }
  BEGIN {
    while ((getline line < one) > 0) {
      split(line, f, " ")
      n = ++runs[f[1]]; took[f[1], n] = f[2]; size[f[1]] = f[3]
    }
    while ((getline line < instructions) > 0) { split(line, f, " "); count[f[1]] = f[2] }
  }
  {
    key = $1 SUBSEP $2
    if (!(key in seen)) { seen[key] = 1; order[++keys] = key; tool[keys] = $1; pages[keys] = $2 }
    n = ++times[key]; us[key, n] = $3; kib[key, n] = $4; bytes[key] = $5
  }
  END {
    for (k = 1; k <= keys; ++k) {
      key = order[k]
      for (i = 1; i <= times[key]; ++i) { a[i] = us[key, i]; b[i] = kib[key, i] }
      t[key] = median(a, times[key]); m[key] = median(b, times[key])
      rate[key] = pages[k] / (t[key] / 1e6)
    }
    print "| tool | pages | runs | seconds (median) | pages/s | lentar→PDF pages/s ÷ its |" \
      " peak memory (MiB) | bytes/page |"
    print "|---|---:|---:|---:|---:|---:|---:|---:|"
    for (k = 1; k <= keys; ++k) {
      key = order[k]
      pdf = "lentar→PDF" SUBSEP pages[k]
      ratio = (pdf in rate) ? sprintf("%.2f", rate[pdf] / rate[key]) : "–"
      per_page = tool[k] == "lentar-core" ? "–" : sprintf("%.0f", bytes[key] / pages[k])
      printf "| %s | %d | %d | %.3f | %.0f | %s | %.1f | %s |\n", tool[k], pages[k], times[key],
             t[key] / 1e6, rate[key], ratio, m[key] / 1024, per_page
    }
    print ""
    print "| one-page job (30 runs each, in turn) | best (s) | median (s) | bytes |"
    print "|---|---:|---:|---:|"
    names["lentar"] = "lentar→PDF"; names["cairo"] = "lentar→cairo-PDF"
    names["texttopdf"] = "texttopdf"; names["failure"] = "lentar, failure without a display"
    split("lentar cairo texttopdf failure", shown, " ")
    for (s = 1; s <= 4; ++s) {
      name = shown[s]
      for (i = 1; i <= runs[name]; ++i) a[i] = took[name, i]
      best[name] = median(a, 1); mid[name] = median(a, runs[name])
      for (i = 1; i <= runs[name]; ++i) if (a[i] < best[name]) best[name] = a[i]
      printf "| %s | %.4f | %.4f | %s |\n", names[name], best[name] / 1e6, mid[name] / 1e6,
             name == "failure" ? "–" : size[name]
    }
    printf "| lentar→PDF / texttopdf | %.2f | %.2f | |\n", best["lentar"] / best["texttopdf"],
           mid["lentar"] / mid["texttopdf"]
    printf "| failure / lentar→PDF | %.2f | %.2f | |\n", best["failure"] / best["lentar"],
           mid["failure"] / mid["lentar"]
    if ("lentar" in count) {
      print ""
      print "| one-page job under callgrind | instructions |"
      print "|---|---:|"
      printf "| lentar→PDF | %d |\n| texttopdf | %d |\n| lentar / texttopdf | %.2f |\n",
             count["lentar"], count["texttopdf"], count["lentar"] / count["texttopdf"]
    }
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
