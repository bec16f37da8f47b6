"""Build S's levels of detail: frame rates while the view turns, under Wine; start and peak
memory against build C; triangles per frame on the host.

Frame rates: haldrun-s.exe --turntable --size 500,500 at four views (VIEWS) on the sample
terrain (256²), on the smooth landscape of terrain_files.write_terrain at 1021², 4096² and
8193² (the 64-bit program only), and on the rough terrain of write_rough_terrain at 4096²
(fractal relief with detail at every scale, as a real elevation model has). The two ABIs' programs of one terrain and view run at the same
time, each in an Environment of its own, then again with the environments swapped; a figure is
the mean of the two runs' rates over the run (the last +fps line's total, since the first
frame). Beside the 64-bit program at 8193², the 32-bit one turns the same view of 4096², so that
the machine carries the load of the other pairs; that run is not counted.

Against C: S and C at the opening view, side by side as shaded_build.py runs them, at 4096² and
8193² (64-bit): seconds to the first frame and peak resident memory.

Goal: each close view of 4096² (the landscape and the rough terrain) beside the sample's
opening view of the same ABI, at the same time and then swapped: the ratio the goal is about.

Host: detail-bench on every terrain at the same views, 36 frames a turn.
"""

import json
import os
import statistics
import subprocess

import shaded_build
from frame_rates import _run_together
from terrain_files import write_rough_terrain, write_terrain

ABIS = ("x86_64", "i686")
SIZES = (1021, 4096, 8193)
LARGEST_32_BIT = 4096  # a 32-bit program is not asked to hold 8193² heights and their text
AGAINST_C_SIZES = (4096, 8193)
SAMPLE = "256"  # the sample terrain's key: the baseline
ROUGH = "rough-4096"  # the rough terrain's key (terrain_files.write_rough_terrain), beside the landscapes
ROUGH_SIZE = 4096
GOAL_TERRAINS = ("4096", ROUGH)  # whose close views the goal is about
# The view's options of haldrun-s.exe; CORNER stands for the grid point of corner_point.
CORNER = "CORNER"
VIEWS = {"opening": [],
         "centre": ["--view", "180,35,0.1"],
         "corner": ["--view", "225,35,0.05", "--at", CORNER],
         "grazing": ["--view", "180,10,0.2"]}
OPENING = "opening"
CLOSE_VIEWS = ("centre", "corner", "grazing")
WINDOW = ["--size", "500,500"]


def corner_point(size):
    """A tenth of the width in from the north-west corner: column and row (from 1) of a square
    grid of `size` points a side."""
    n = 1 + (size - 1) // 10
    return f"{n},{n}"


def view_options(view, size):
    return [corner_point(size) if option == CORNER else option for option in VIEWS[view]]


def _linked_workdir(env, name, path):
    """A fresh working directory of env whose myterrain.txt is the file at path (a hard link, or
    a symbolic one across file systems), so that no terrain is copied."""
    folder = env.workdir(name)
    target = os.path.join(folder, "myterrain.txt")
    try:
        os.link(path, target)
    except OSError:
        os.symlink(path, target)
    return folder


def _write_terrains(folder, sample, sizes, log, rough):
    """{key: (path, size)}: the sample text given, the landscape at each size, and with rough
    the rough terrain."""
    terrains = {}
    path = os.path.join(folder, "sample.txt")
    with open(path, "w") as f:
        f.write(sample)
    terrains[SAMPLE] = (path, 256)
    for size in sizes:
        path = os.path.join(folder, f"landscape-{size}.txt")
        written = write_terrain(path, size, seed=None)
        log(f"detail: wrote {size}² ({written / 1e6:.0f} MB)")
        terrains[str(size)] = (path, size)
    if rough:
        path = os.path.join(folder, f"{ROUGH}.txt")
        written = write_rough_terrain(path, ROUGH_SIZE)
        log(f"detail: wrote the rough {ROUGH_SIZE}² ({written / 1e6:.0f} MB)")
        terrains[ROUGH] = (path, ROUGH_SIZE)
    return terrains


def _turning(envs, exes, runs, seconds):
    """Frame rates of the turning S: runs are (abi, terrain key, path, size, view) two at a time,
    each on one of the two environments, then swapped; the means of each run's two rates."""
    totals = [[], []]
    for order in ((0, 1), (1, 0)):
        started = []
        for env, n in zip(envs, order):
            abi, key, path, size, view = runs[n]
            workdir = _linked_workdir(env, f"detail-{abi}-{key}-{view}", path)
            started.append((env, exes[abi], "viewer", workdir,
                            ["--turntable", *WINDOW, *view_options(view, size)]))
        measured = _run_together(started, seconds, first_frame_timeout=600)
        for n, (_, total, _) in zip(order, measured):
            totals[n].append(total)
    return [statistics.mean(t) for t in totals]


def frame_rates(envs, builds, terrains, seconds, log):
    """{abi: {terrain key: {view: fps}}}."""
    exes = {abi: os.path.join(builds[abi], "haldrun-s.exe") for abi in ABIS}
    fps = {abi: {} for abi in ABIS}
    for key, (path, size) in terrains.items():
        for view in VIEWS:
            if size <= LARGEST_32_BIT:
                pair = [(abi, key, path, size, view) for abi in ABIS]
            else:
                # The 32-bit program keeps the load at 4096², not counted.
                company = next((k, p, s) for k, (p, s) in terrains.items()
                               if s == LARGEST_32_BIT and k != ROUGH)
                pair = [("x86_64", key, path, size, view), ("i686", *company, view)]
            rates = _turning(envs, exes, pair, seconds)
            for (abi, counted, *_), rate in zip(pair, rates):
                if counted == key:
                    fps[abi].setdefault(key, {})[view] = rate
            log(f"detail fps {key}² {view}: " + ", ".join(
                f"{abi} {rate:.1f}" for (abi, counted, *_), rate in zip(pair, rates) if counted == key))
    return fps


def goal_ratios(envs, builds, terrains, seconds, log):
    """{abi: {terrain key: {view: {"fps", "sample", "ratio"}}}}: each close view of the goal's
    terrains (GOAL_TERRAINS) run at the same time as the sample's opening view of the same ABI,
    then swapped, so that the ratio that the goal is about does not rest on runs minutes apart
    on a shared machine."""
    exes = {abi: os.path.join(builds[abi], "haldrun-s.exe") for abi in ABIS}
    sample_path, sample_size = terrains[SAMPLE]
    ratios = {abi: {} for abi in ABIS}
    for key in GOAL_TERRAINS:
        if key not in terrains:
            continue
        path, size = terrains[key]
        for abi in ABIS:
            for view in CLOSE_VIEWS:
                close, sample = _turning(envs, exes, [(abi, key, path, size, view),
                                                      (abi, SAMPLE, sample_path, sample_size, OPENING)],
                                         seconds)
                ratios[abi].setdefault(key, {})[view] = {"fps": close, "sample": sample,
                                                         "ratio": close / sample}
                log(f"detail goal {abi} {key}² {view}: {close:.1f} fps beside the sample's "
                    f"{OPENING} at {sample:.1f}: {close / sample:.2f}")
    return ratios


def against_c(envs, builds, terrains, sizes, seconds, log):
    """{abi: {terrain key: {"s": {...}, "c": {...}, "heights": N}}} at the opening view."""
    results = {}
    for abi in ABIS:
        results[abi] = {}
        for size in sizes:
            if abi != "x86_64" and size > LARGEST_32_BIT:
                continue
            key = str(size)
            path = terrains[key][0]
            workdirs = [_linked_workdir(env, f"detail-against-c-{abi}-{key}", path) for env in envs]
            entry = {"heights": size * size,
                     **shaded_build.s_against_c(envs, builds[abi], workdirs, seconds)}
            results[abi][key] = entry
            s, c = entry["s"], entry["c"]
            log(f"detail against C {abi} {key}²: first frame S {s['first_s']:.2f} s C "
                f"{c['first_s']:.2f} s; peak RSS S-C {(s['rss'] - c['rss']) / entry['heights']:.1f} B/height")
    return results


def host_triangles(bench, terrains, log):
    """{terrain key: detail-bench's figures of each view}."""
    results = {}
    for key, (path, size) in terrains.items():
        args = [bench, "--json", path]
        for view in VIEWS:
            args += ["--case", view, *WINDOW, *view_options(view, size)]
        found = json.loads(subprocess.run(args, check=True, capture_output=True, text=True,
                                          timeout=1800).stdout)
        results[key] = found["cases"]
        log(f"detail host {key}²: " + ", ".join(
            f"{view} {case['triangles_mean']:.0f} triangles, {case['cpu_us_warm_median']:.0f} us"
            for view, case in found["cases"].items()))
    return results


def _bench(build):
    return os.path.join(build, "host", "bench", "detail-bench")


def _builds(build):
    return {abi: os.path.join(build, f"mingw-{abi}") for abi in ABIS}


def programs(build):
    """The programs that the part runs, in the build folder of the presets."""
    return [_bench(build)] + [os.path.join(b, "haldrun-s.exe") for b in _builds(build).values()]


def measure(envs, build, sample, folder, seconds, log, quick=False):
    """Everything of the part, terrains written into folder (deleted by the caller)."""
    builds = _builds(build)
    bench = _bench(build)
    sizes = SIZES[:1] if quick else SIZES
    terrains = _write_terrains(folder, sample, sizes, log, rough=not quick)
    results = {"seconds": seconds, "sizes": {key: size for key, (_, size) in terrains.items()},
               "views": {view: " ".join(VIEWS[view]) for view in VIEWS},
               "corners": {key: corner_point(size) for key, (_, size) in terrains.items()},
               "largest_32_bit": LARGEST_32_BIT,
               "rough": [key for key in terrains if key == ROUGH]}
    results["host"] = host_triangles(bench, terrains, log)
    results["fps"] = frame_rates(envs, builds, terrains, seconds, log)
    results["goal_ratios"] = goal_ratios(envs, builds, terrains, seconds, log)
    results["against_c"] = against_c(envs, builds, terrains, sizes if quick else AGAINST_C_SIZES,
                                     seconds, log)
    return results
