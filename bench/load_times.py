"""Load time and peak memory of the terrain reader against terrain size.

Each terrain file is generated in the run's temporary folder, read by
reader-bench --json on the host and under Wine on both ABIs, one process per
file and platform (so that each peak is the process's own), and deleted. The
platforms take their turns file by file, side by side. reader-bench prints one
JSON object per file: the reader's time, the times of a strtod loop and a
std::from_chars loop over the same bytes, and the process's peak memory.
"""

import json
import os
import shutil
import subprocess

import terrain_files
from environment import Failure, wine_loader

SIZES = (257, 513, 1025, 2049, 4097)
# Over 2 GiB of text (about 6.8 bytes per height): for 64-bit programs only.
LARGE_SIZE = 18000
LARGE_PLATFORMS = ("host", "x86_64")


def _read(env, platform, exe, path, log):
    """reader-bench's result for one file, from a process of its own. A run that fails is
    tried once more (on a shared machine a Wine process now and then ends without a word)."""
    command = [exe, "--json", path]
    if platform != "host":
        command = [wine_loader(exe)] + command
    for attempt in (1, 2):
        # Started by a small shell that forks it: a process forked from this
        # one (the size of Python and numpy) would carry this one's resident
        # size in its peak, through the exec.
        result = env.run(["/bin/sh", "-c", '"$@"; exit $?', "sh"] + command, timeout=900,
                         check_status=False)
        lines = [line for line in result.stdout.splitlines() if line.startswith("{")]
        if result.returncode == 0 and len(lines) == 1:
            return json.loads(lines[0])
        problem = (f"{' '.join(command)} ended with {result.returncode} and {len(lines)} "
                   f"results: {(result.stderr.strip() or result.stdout.strip())[-400:]!r}")
        if attempt == 1:
            log(f"load: {problem}; once more")
    raise Failure(problem)


def _best(runs):
    """The fastest of repeated runs of one file, field by field (peak: the smallest)."""
    best = dict(runs[0])
    for key in ("reader_s", "strtod_s", "from_chars_s", "peak_bytes"):
        best[key] = min(run[key] for run in runs)
    return best


def _room_for_large(folder):
    """None if the machine has the disk and memory for the large file, else why not."""
    heights = LARGE_SIZE * LARGE_SIZE
    text = int(heights * 6.9)
    free_disk = shutil.disk_usage(folder).free
    if free_disk < text + (1 << 30):
        return f"{free_disk / 1e9:.1f} GB free on disk, {text / 1e9 + 1:.1f} GB needed"
    with open("/proc/meminfo") as f:
        info = dict(line.split(":", 1) for line in f)
    available = int(info["MemAvailable"].split()[0]) * 1024
    # The text held for the loops, the heights and one copy's worth of growth.
    needed = text + 16 * heights + (1 << 30)
    if available < needed:
        return f"{available / 1e9:.1f} GB of memory available, {needed / 1e9:.1f} GB needed"
    return None


def load_times(env, readers, folder, log, large=True):
    """{"files": [{"size", "heights", "bytes", "platforms": {platform: result}}], "large_skipped"}.

    readers maps a platform ("host", "x86_64", "i686") to its reader-bench.
    """
    plan = [(size, tuple(readers)) for size in SIZES]
    skipped = None
    if large:
        skipped = _room_for_large(folder)
        if skipped is None:
            plan.append((LARGE_SIZE, tuple(p for p in LARGE_PLATFORMS if p in readers)))
    else:
        skipped = "not asked for"
    if skipped:
        log(f"load: no file over 2 GiB: {skipped}")

    files = []
    for size, platforms in plan:
        path = os.path.join(folder, f"terrain-{size}.txt")
        written = terrain_files.write_terrain(path, size)
        # Small files are read in a few milliseconds: the best of three runs.
        repeats = 3 if size <= 1025 else 1
        entry = {"size": size, "heights": size * size, "bytes": written, "platforms": {}}
        try:
            for platform in platforms:
                runs = [_read(env, platform, readers[platform], path, log) for _ in range(repeats)]
                result = _best(runs)
                read = result.get("heights", result["numbers"] - 5)
                if read != size * size:
                    raise Failure(f"{platform}: read {read} heights of {path}, "
                                  f"expected {size * size}")
                entry["platforms"][platform] = result
                log(f"load {size} x {size} ({written / 1e6:.0f} MB) {platform}: reader "
                    f"{result['reader_s']:.3f} s, strtod {result['strtod_s']:.3f} s, from_chars "
                    f"{result['from_chars_s']:.3f} s, peak {result['peak_bytes'] / 1e6:.0f} MB")
        finally:
            os.remove(path)
        files.append(entry)
    return {"files": files, "large_skipped": skipped}
