#!/usr/bin/env bash
# What a crowded month costs a job of the archive, with an optimised build of the agent:
# the median time of a one-page job to PDF files into an archive whose month holds no file,
# and into one whose month holds FILES files (copies of earlier jobs), alternately; and the
# ratio of the two, which is to stay at most 1.5: no job reads the month's directory.
#
#   bench/archive_crowded.sh [JOBS] [FILES]     (default 200 20000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/build_agent.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$build/lentar" "$work" "${1:-200}" "${2:-20000}" <<'PYTHON'
import os, shutil, statistics, subprocess, sys, time
agent, work, jobs, files = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])

def archive(name, crowded):
    """An archive whose month of today holds `files` copies when `crowded`."""
    directory = f"{work}/{name}"
    month = f"{directory}/{time.strftime('%Y/%m')}"
    os.makedirs(month)
    if crowded:
        for i in range(files):
            with open(f"{month}/2000-01-01_000000_Faktura-{i}.pdf", "w") as copy:
                copy.write("%PDF-1.4\n")
    return directory

def run(directory):
    run_dir = f"{work}/run"
    shutil.rmtree(run_dir, ignore_errors=True)
    for d in ("out", "home/.config/lentar"):
        os.makedirs(f"{run_dir}/{d}")
    with open(f"{run_dir}/home/.config/lentar/lentar.conf", "w") as conf:
        conf.write(f"archive = {directory}\n")
    with open(f"{run_dir}/job.spl", "w") as job:
        job.write("Faktura 17\r\n")
    env = dict(os.environ, HOME=f"{run_dir}/home", LENTAR_MACHINE_CONFIG="/nonexistent",
               LENTAR_PRINTER=f"pdf:{run_dir}/out")
    start = time.perf_counter()
    subprocess.run([agent, "$", f"{run_dir}/job.spl"], env=env, check=True)
    return time.perf_counter() - start

archives = {False: archive("empty", False), True: archive("crowded", True)}
times = {False: [], True: []}
for _ in range(jobs):
    for crowded in (False, True):
        times[crowded].append(run(archives[crowded]))
empty, crowded = (statistics.median(times[c]) for c in (False, True))
print("one-page job into an archive whose month holds 0 files: median %.2f ms" % (1000 * empty))
print("one-page job into an archive whose month holds %d files: median %.2f ms" %
      (files, 1000 * crowded))
print("ratio %.2f (at most 1.50)" % (crowded / empty))
sys.exit(0 if crowded / empty <= 1.5 else 1)
PYTHON
