"""Runs the benchmarks of the performance report and writes docs/performance.md with its plots.

    performance.py [--build DIR] [--docs DIR] [--results FILE] [--quick] [--report-only]
                   [--parts host,frames,load,shaded,detail,convert] [--note TEXT]...

Needs the host build and both cross builds under DIR (scripts/bench makes
them). The results are kept as JSON (--results), from which --report-only
writes the page again without measuring, and --parts measures some
of the figures again and keeps the others. --quick is for trying the
benchmarks out: small terrains only and short frame-rate runs. Each --note
adds a line to the report's notes.
"""

import argparse
import datetime
import json
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
# The environment of a run under Wine, Wine's trace lines and the builds,
# which the benchmarks share with the end-to-end tests.
sys.path.insert(0, os.path.join(REPO, "harness"))

import frame_rates  # noqa: E402
import host_ratios  # noqa: E402
import level_of_detail  # noqa: E402
import load_times  # noqa: E402
import machine  # noqa: E402
import report  # noqa: E402
import shaded_build  # noqa: E402
from environment import Environment  # noqa: E402


def log(text):
    print(f"bench: {text}", file=sys.stderr, flush=True)


PARTS = ("host", "frames", "load", "shaded", "detail", "convert")
# Seconds that each frame-rate run of the detail part lasts after its first frames: a sixth
# of the turntable's turn.
DETAIL_SECONDS = 10


def now():
    return datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")


def sample_terrain(build):
    """The sample landscape as the host's haldrun-terrain writes it."""
    tool = os.path.join(build, "host", "haldrun-terrain")
    if not os.path.exists(tool):
        sys.exit(f"bench: {tool} is missing; build the presets first (scripts/bench)")
    with tempfile.TemporaryDirectory(prefix="haldrun-bench-sample-") as folder:
        path = os.path.join(folder, "sample.txt")
        subprocess.run([tool, "sample", "-o", path], check=True, timeout=60)
        with open(path) as f:
            return f.read()


def measure(build, quick, parts, results):
    """Measures the given parts into results (a fresh dict, or an earlier run's to update)."""
    cross = {"x86_64": os.path.join(build, "mingw-x86_64"), "i686": os.path.join(build, "mingw-i686")}
    readers = {"host": os.path.join(build, "host", "bench", "reader-bench")}
    readers.update({abi: os.path.join(folder, "bench", "reader-bench.exe")
                    for abi, folder in cross.items()})
    needed = list(readers.values()) if "load" in parts else []
    needed += level_of_detail.programs(build) if "detail" in parts else []
    for program in needed:
        if not os.path.exists(program):
            sys.exit(f"bench: {program} is missing; build the presets first (scripts/bench)")
    sample = sample_terrain(build)
    seconds = 2 if quick else 5

    date = now()
    results.setdefault("parts", {})
    results.setdefault("machine", {}).update(machine.describe())
    results["notes"] = []
    if quick:
        load_times.SIZES = load_times.SIZES[:3]
        results["notes"].append("A quick run: small terrains and short frame-rate runs only.")
    if "host" in parts:
        log("host benchmarks")
        results["host"] = {
            "call_layer": host_ratios.call_layer(os.path.join(build, "host", "bench",
                                                              "call-layer-bench")),
            "frame_routine": host_ratios.frame_routine(os.path.join(build, "host", "bench",
                                                                    "frame-bench")),
        }
        results["parts"]["host"] = date
    if "convert" in parts:
        log("convert-bench (about two minutes: it writes an 800 MB raster)")
        bench = os.path.join(build, "host", "bench", "convert-bench")
        args = [bench] + (["--small"] if quick else [])
        results["convert"] = subprocess.run(args, check=True, capture_output=True, text=True,
                                            timeout=1800).stdout
        results["parts"]["convert"] = date
    if not {"frames", "load", "shaded", "detail"} & set(parts):
        return results
    with Environment("bench") as env:
        version, renderer = frame_rates.gl_renderer(env, frame_rates.programs(cross["x86_64"], "a")
                                                    ["reference"], sample)
        results["machine"].update(gl_version=version, gl_renderer=renderer)
        if "frames" in parts:
            results["fps_seconds"] = seconds
            results["same_calls"] = frame_rates.same_calls(env, cross, log)
            # The reference runs beside the viewer, on a display of its own.
            with Environment("bench-reference") as other:
                results["frames"] = frame_rates.frame_rates((env, other), cross, sample, seconds,
                                                            log)
            results["first_frame"] = frame_rates.first_frames(env, cross, sample,
                                                              3 if quick else 5, log)
            results["parts"]["frames"] = date
        if "shaded" in parts:
            results["shaded_seconds"] = seconds
            with Environment("bench-shaded") as other, \
                    tempfile.TemporaryDirectory(prefix="haldrun-bench-shaded-") as folder:
                results["shaded"] = shaded_build.shaded_against_c(
                    (env, other), cross, folder, seconds, log,
                    sizes=shaded_build.SIZES[:2] if quick else shaded_build.SIZES)
            results["parts"]["shaded"] = date
        if "detail" in parts:
            started = time.monotonic()
            with Environment("bench-detail") as other, \
                    tempfile.TemporaryDirectory(prefix="haldrun-bench-detail-") as folder:
                results["detail"] = level_of_detail.measure(
                    (env, other), build, sample, folder, 2 if quick else DETAIL_SECONDS, log,
                    quick=quick)
            results["detail"]["minutes"] = (time.monotonic() - started) / 60
            results["detail"]["quick"] = quick
            results["detail"]["date"] = date
            results["parts"]["detail"] = date
            log(f"detail: {results['detail']['minutes']:.1f} minutes")
        if "load" in parts:
            with tempfile.TemporaryDirectory(prefix="haldrun-bench-terrains-") as folder:
                results["load"] = load_times.load_times(env, readers, folder, log,
                                                        large=not quick)
            results["parts"]["load"] = date
    return results


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(REPO, "build"))
    parser.add_argument("--docs", default=os.path.join(REPO, "docs"))
    parser.add_argument("--results", default=os.path.join(REPO, "build", "bench-results.json"))
    parser.add_argument("--quick", action="store_true")
    parser.add_argument("--report-only", action="store_true")
    parser.add_argument("--parts", help="measure only these (comma-separated: "
                        "host,frames,load,shaded,detail,convert) "
                        "and keep the other figures of the results file")
    parser.add_argument("--note", action="append", default=[],
                        help="a line for the report's notes (may be given more than once)")
    args = parser.parse_args()

    parts = args.parts.split(",") if args.parts else list(PARTS)
    if any(part not in PARTS for part in parts):
        parser.error(f"--parts takes some of {','.join(PARTS)}")
    results = {}
    if args.report_only or (args.parts and os.path.exists(args.results)):
        with open(args.results) as f:
            results = json.load(f)
    if not args.report_only:
        started = time.monotonic()
        try:
            measure(args.build, args.quick, parts, results)
        finally:
            # What was measured is kept, also when a later part failed.
            results["minutes"] = (time.monotonic() - started) / 60
            results["notes"] = results.get("notes", []) + args.note
            with open(args.results, "w") as f:
                json.dump(results, f, indent=1)
            log(f"results in {args.results}")
    else:
        results["notes"] += args.note
    missing = [part for part in PARTS if part not in results.get("parts", {})]
    page = os.path.join(args.docs, "performance.md")
    if missing and os.path.exists(page):
        # Build S's sections measured alone: written anew in the page as it is.
        written = report.write_sections(results, args.docs)
        if written:
            log(f"wrote the sections of {', '.join(written)} in {page} and their plots")
            return
    if missing:
        log(f"no page yet: {', '.join(missing)} still to measure (--parts)")
        return
    report.write(results, args.docs)
    log(f"wrote {os.path.join(args.docs, 'performance.md')} and its plots")


if __name__ == "__main__":
    main()
