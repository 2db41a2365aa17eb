#!/usr/bin/env bash
# The archive's cost and its record under attack, with an optimised build of the agent:
# the median time of a one-page job to PDF files without and with an archive (the journal,
# its SHA-256 library and its fsync), and jobs killed by SIGKILL at random moments, counting
# the archive's copies of documents that were never delivered (a copy under its name while
# the output has none).
#
#   bench/archive.sh [JOBS] [KILLS] [MAX_KILL_MS]     (default 400 500 9)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/bench/build_agent.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$build/lentar" "$work" "${1:-400}" "${2:-500}" "${3:-9}" <<'PYTHON'
import glob, os, random, shutil, signal, statistics, subprocess, sys, time
agent, work, jobs, kills, max_kill_ms = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:])

def fresh(archive, spool):
    shutil.rmtree(work + "/run", ignore_errors=True)
    for d in ("out", "archive", "home/.config/lentar"):
        os.makedirs(f"{work}/run/{d}")
    if archive:
        with open(f"{work}/run/home/.config/lentar/lentar.conf", "w") as conf:
            conf.write(f"archive = {work}/run/archive\n")
    with open(f"{work}/run/job.spl", "w") as job:
        job.write(spool)
    return dict(os.environ, HOME=f"{work}/run/home", LENTAR_MACHINE_CONFIG="/nonexistent",
                LENTAR_PRINTER=f"pdf:{work}/run/out")

times = {False: [], True: []}
for _ in range(jobs):
    for archive in (False, True):
        env = fresh(archive, "Faktura 17\r\n")
        start = time.perf_counter()
        subprocess.run([agent, "$", f"{work}/run/job.spl"], env=env, check=True)
        times[archive].append(time.perf_counter() - start)
for archive, spent in times.items():
    print("one-page job %s an archive: median %.2f ms" %
          ("with" if archive else "without", 1000 * statistics.median(spent)))

random.seed(7)
killed = undelivered = 0
spool = "".join("Radek %d sestavy\r\n" % i for i in range(600))
for _ in range(kills):
    env = fresh(True, spool)
    process = subprocess.Popen([agent, "$", f"{work}/run/job.spl"], env=env)
    time.sleep(random.uniform(0, max_kill_ms / 1000))
    process.send_signal(signal.SIGKILL)
    process.wait()
    killed += process.returncode == -signal.SIGKILL
    delivered = glob.glob(f"{work}/run/out/*.pdf")
    copies = glob.glob(f"{work}/run/archive/**/*.pdf", recursive=True)
    undelivered += bool(copies) and not delivered
print("%d jobs killed of %d: %d archive copies of documents never delivered" %
      (killed, kills, undelivered))
PYTHON
