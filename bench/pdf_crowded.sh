#!/usr/bin/env bash
# What a crowded pdf: directory costs a job, with an optimised build of the agent: the median
# time of a one-page job to PDF files in a directory that holds no file, and in one that
# holds FILES files (earlier reports), alternately; and the ratio of the two, which is to
# stay at most 1.5: a job reads the directory for the parts of killed jobs at most once a
# day, as the record in the user's cache tells.
#
#   bench/pdf_crowded.sh [JOBS] [FILES]     (default 200 20000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/build_agent.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$build/lentar" "$work" "${1:-200}" "${2:-20000}" <<'PYTHON'
import os, statistics, subprocess, sys, time
agent, work, jobs, files = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])

def directory(name, crowded):
    """A pdf: directory that holds `files` earlier reports when `crowded`."""
    path = f"{work}/{name}"
    os.makedirs(path)
    if crowded:
        for i in range(files):
            with open(f"{path}/Faktura-{i}.pdf", "w") as report:
                report.write("%PDF-1.4\n")
    return path

home = f"{work}/home"
os.makedirs(f"{home}/.cache")
with open(f"{work}/job.spl", "w") as job:
    job.write("Faktura 17\r\n")

def run(path):
    env = dict(os.environ, HOME=home, LENTAR_MACHINE_CONFIG="/nonexistent",
               LENTAR_PRINTER=f"pdf:{path}")
    env.pop("XDG_CACHE_HOME", None)
    start = time.perf_counter()
    subprocess.run([agent, "$", f"{work}/job.spl"], env=env, check=True)
    return time.perf_counter() - start

directories = {False: directory("empty", False), True: directory("crowded", True)}
times = {False: [], True: []}
for _ in range(jobs):
    for crowded in (False, True):
        times[crowded].append(run(directories[crowded]))
empty, crowded = (statistics.median(times[c]) for c in (False, True))
print("one-page job into a pdf: directory of 0 files: median %.2f ms" % (1000 * empty))
print("one-page job into a pdf: directory of %d files: median %.2f ms" % (files, 1000 * crowded))
print("ratio %.2f (at most 1.50)" % (crowded / empty))
sys.exit(0 if crowded / empty <= 1.5 else 1)
PYTHON
