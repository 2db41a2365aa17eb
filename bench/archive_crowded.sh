#!/usr/bin/env bash
# What a crowded directory costs a job, with an optimised build of the agent: the median time
# of a one-page job to PDF files into an archive whose month holds no file, and into one whose
# month holds FILES files (copies of earlier jobs), alternately; and the ratio of the two,
# which is to stay at most 1.5: no job reads the month's directory. With --pdf, the same for
# the pdf: directory that the job writes into, empty or of FILES earlier reports: a job
# sweeps it of the parts of killed jobs at most once a day, as the record in the user's cache
# tells.
#
#   bench/archive_crowded.sh [--pdf] [JOBS] [FILES]     (default 200 20000)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=archive
if [[ ${1:-} == --pdf ]]; then
  kind=pdf
  shift
fi
. "$root/bench/build_agent.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$build/lentar" "$work" "${1:-200}" "${2:-20000}" "$kind" <<'PYTHON'
import os, shutil, statistics, subprocess, sys, time
agent, work, jobs, files, kind = (sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]),
                                  sys.argv[5])
where = "an archive whose month holds" if kind == "archive" else "a pdf: directory of"

def crowd(directory, name):
    """`files` earlier PDFs in `directory`."""
    os.makedirs(directory)
    for i in range(files):
        with open(f"{directory}/{name}-{i}.pdf", "w") as copy:
            copy.write("%PDF-1.4\n")

def archive(name, crowded):
    """An archive whose month of today holds `files` copies when `crowded`."""
    directory = f"{work}/{name}"
    month = f"{directory}/{time.strftime('%Y/%m')}"
    if crowded:
        crowd(month, "2000-01-01_000000_Faktura")
    else:
        os.makedirs(month)
    return directory

def pdf_directory(name, crowded):
    """A pdf: directory that holds `files` earlier reports when `crowded`."""
    directory = f"{work}/{name}"
    if crowded:
        crowd(directory, "Faktura")
    else:
        os.makedirs(directory)
    return directory

# The home of the pdf: jobs stays, with the cache that records the sweeps.
os.makedirs(f"{work}/home/.cache")

def run(directory):
    run_dir = f"{work}/run"
    shutil.rmtree(run_dir, ignore_errors=True)
    for d in ("out", "home/.config/lentar"):
        os.makedirs(f"{run_dir}/{d}")
    with open(f"{run_dir}/job.spl", "w") as job:
        job.write("Faktura 17\r\n")
    if kind == "archive":
        with open(f"{run_dir}/home/.config/lentar/lentar.conf", "w") as conf:
            conf.write(f"archive = {directory}\n")
        home, printer = f"{run_dir}/home", f"pdf:{run_dir}/out"
    else:
        home, printer = f"{work}/home", f"pdf:{directory}"
    env = dict(os.environ, HOME=home, LENTAR_MACHINE_CONFIG="/nonexistent",
               LENTAR_PRINTER=printer)
    env.pop("XDG_CACHE_HOME", None)
    start = time.perf_counter()
    subprocess.run([agent, "$", f"{run_dir}/job.spl"], env=env, check=True)
    return time.perf_counter() - start

made = archive if kind == "archive" else pdf_directory
directories = {False: made("empty", False), True: made("crowded", True)}
times = {False: [], True: []}
for _ in range(jobs):
    for crowded in (False, True):
        times[crowded].append(run(directories[crowded]))
empty, crowded = (statistics.median(times[c]) for c in (False, True))
print("one-page job into %s 0 files: median %.2f ms" % (where, 1000 * empty))
print("one-page job into %s %d files: median %.2f ms" % (where, files, 1000 * crowded))
print("ratio %.2f (at most 1.50)" % (crowded / empty))
sys.exit(0 if crowded / empty <= 1.5 else 1)
PYTHON
