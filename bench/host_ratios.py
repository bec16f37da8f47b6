"""The host benchmarks of the call layer and the frame routine, and the ratios they print."""

import re
import subprocess

PER_CALL = re.compile(r"^\s*(call layer|direct pointer)\s+[0-9.]+ s\s+([0-9.]+) ns/call", re.MULTILINE)
FRAME_RATIO = re.compile(r"^frameRoutine / (\w+): ([0-9.]+)$", re.MULTILINE)
MEDIAN = re.compile(r"^(\w+)_median\s+([0-9.]+) us", re.MULTILINE)
ESCAPE = re.compile(r"\x1b\[[0-9;]*m")  # the console reporter's colours
ALLOCATIONS = re.compile(r"^heap allocations in \d+ frames: \d+ \(([0-9.]+) per frame\)", re.MULTILINE)


def _output(command):
    result = subprocess.run(command, capture_output=True, text=True, timeout=300, check=True)
    return ESCAPE.sub("", result.stdout)


def _found(pattern, text, what):
    match = pattern.search(text)
    if not match:
        raise RuntimeError(f"no {what} in: {text[-400:]!r}")
    return match


def call_layer(bench, runs=3):
    """glVertex3f through the call layer against a direct pointer call: the best times of
    several runs of the benchmark, each itself the best of its rounds."""
    layer, direct = [], []
    for _ in range(runs):
        per_call = dict(PER_CALL.findall(_output([bench])))
        layer.append(float(per_call["call layer"]))
        direct.append(float(per_call["direct pointer"]))
    return {"ratio": min(layer) / min(direct), "layer_ns": min(layer), "direct_ns": min(direct)}


def frame_routine(bench, repetitions=5):
    """The frame routine against hand-written frames, medians of repeated runs."""
    text = _output([bench, f"--benchmark_repetitions={repetitions}",
                    "--benchmark_report_aggregates_only=true"])
    return {"ratios": {name: float(value) for name, value in FRAME_RATIO.findall(text)},
            "median_us": {name: float(value) for name, value in MEDIAN.findall(text)},
            "allocations_per_frame": float(_found(ALLOCATIONS, text, "allocation count").group(1))}
