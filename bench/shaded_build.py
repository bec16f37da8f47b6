"""Build S against build C under Wine: frame rates, time to the first frame and peak memory.

For each ABI and generated terrain (256, 1021, 2049 and 4096 heights a side),
S and C run at the same time for the same number of seconds, each in an
Environment of its own, then again with the environments swapped, so that the
load of a shared machine falls on both. Peak memory is the process's peak
resident set and peak virtual size (VmHWM, VmPeak), read from /proc just
before the program is ended; start to first frame comes from Wine's +fps
channel, whose first line is printed at the first wglSwapBuffers.
"""

import os
import statistics

from frame_rates import _run_together
from terrain_files import write_terrain

SIZES = (256, 1021, 2049, 4096)
BUILDS = ("s", "c")


def _peaks(pid):
    """{"rss": VmHWM bytes, "virtual": VmPeak bytes} of a running process (zeros once it has gone)."""
    found = {"rss": 0, "virtual": 0}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                for key, field in (("rss", "VmHWM:"), ("virtual", "VmPeak:")):
                    if line.startswith(field):
                        found[key] = int(line.split()[1]) * 1024
    except OSError:
        pass
    return found


def _run_pair(runs, seconds):
    """Runs S and C (runs: (env, exe, workdir) each) side by side as the frame-rate benchmark
    does; for each: rate over the run, seconds to the first frame, peaks."""
    peaks = {}
    measured = _run_together([(env, exe, "viewer", workdir) for env, exe, workdir in runs], seconds,
                             inspect=lambda n, program: peaks.update({n: _peaks(program.pid)}),
                             first_frame_timeout=600)
    return [{"fps": total, "first_s": first, **peaks[n]}
            for n, (_, total, first) in enumerate(measured)]


def s_against_c(envs, build_dir, workdirs, seconds):
    """S and C of one cross build side by side (envs: two, workdirs: one each, holding the
    terrain as myterrain.txt), then again with the environments swapped:
    {"s": {...}, "c": {...}}, each figure the mean of the two runs."""
    exes = {b: os.path.join(build_dir, f"haldrun-{b}.exe") for b in BUILDS}
    runs = {b: [] for b in BUILDS}
    for order in (BUILDS, BUILDS[::-1]):
        pair = [(env, exes[b], w) for env, b, w in zip(envs, order, workdirs)]
        for b, result in zip(order, _run_pair(pair, seconds)):
            runs[b].append(result)
    return {b: {key: statistics.mean(r[key] for r in runs[b]) for key in runs[b][0]} for b in BUILDS}


def shaded_against_c(envs, abis, folder, seconds, log, sizes=SIZES):
    """{abi: {terrain: {"s": {...}, "c": {...}, "heights": N}}}, each figure the mean of two runs."""
    terrains = {}
    for size in sizes:
        path = os.path.join(folder, f"shaded-{size}.txt")
        write_terrain(path, size)
        with open(path) as f:
            terrains[f"{size}x{size}"] = (f.read(), size * size)
    results = {}
    for abi, build_dir in abis.items():
        results[abi] = {}
        for name, (text, heights) in terrains.items():
            workdirs = [env.workdir(f"shaded-{name}", terrain=text) for env in envs]
            entry = {"heights": heights, **s_against_c(envs, build_dir, workdirs, seconds)}
            results[abi][name] = entry
            s, c = entry["s"], entry["c"]
            log(f"shaded {abi} {name}: fps S {s['fps']:.1f} C {c['fps']:.1f} "
                f"(x{s['fps'] / c['fps']:.2f}); first frame S {s['first_s']:.2f} s C {c['first_s']:.2f} s "
                f"(x{s['first_s'] / c['first_s']:.2f}); peak RSS S-C "
                f"{(s['rss'] - c['rss']) / heights:.1f} B/height, virtual S-C "
                f"{(s['virtual'] - c['virtual']) / heights:.1f} B/height")
    return results
