#!/usr/bin/env python3
"""A long soak of Haldrun under Wine: a build draws while a storm of keys moves the eye.

    long_soak.py --minutes M --terrain FILE --process-list EXE [--keys-per-second K] EXE...

runs each build given (say build B of each ABI) at once, each on a display
and a Wine prefix of its own, for M minutes. Random arrows, Z and X arrive
K times a second (5 by default) while frames are drawn. Every 10 seconds it
notes the frames shown (trace+wgl's line per wglSwapBuffers), the resident
memory of the program's process (/proc) and the program's handle count (the
system's process list, through the process-list program); it prints them
once a minute, and at the end the figures after warm-up. Ends with status 1
if a program ended early, if resident memory grew by more than 2 MiB after
the warm-up, or if the handle count changed.
"""

import argparse
import os
import random
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The e2e modules, then what the tests share with the benchmarks.
sys.path[:0] = [HERE, os.path.join(HERE, "..", "..", "harness")]

from driving import SHOWN_TITLE, Build  # noqa: E402
from environment import Environment, Failure, check  # noqa: E402

KEYS = ["Left", "Right", "Up", "Down", "z", "x"]
SAMPLE_SECONDS = 10
WARM_UP_SECONDS = 60
GROWTH_KIB = 2048


class FrameCounter:
    """Counts the wglSwapBuffers lines of an error output file, reading on from where it stopped."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.count = 0

    def update(self):
        with open(self.path, "rb") as f:
            f.seek(self.offset)
            data = f.read()
        end = data.rfind(b"\n") + 1
        self.count += data[:end].count(b"wglSwapBuffers")
        self.offset += end
        return self.count


def handle_count(env, process_list, image_name):
    """The program's handle count from the system's process list (None if it is not listed)."""
    listing = env.run(["wine", process_list], timeout=60).stdout.splitlines()[1:]
    for line in listing:
        fields = line.split(maxsplit=3)
        if len(fields) == 4 and fields[3].lower() == image_name.lower():
            return int(fields[1])
    return None


def key_storm(env, window, rate, stop, sent):
    while not stop.is_set():
        env.run(["xdotool", "key", "--window", window, random.choice(KEYS)], check_status=False)
        sent[0] += 1
        stop.wait(random.uniform(0.5, 1.5) / rate)


def soak(build, options, say):
    with open(options.terrain, "rb") as f:
        terrain = f.read()
    with Environment(f"soak-{build.abi}") as env:
        workdir = env.workdir("soak", terrain)
        program = env.launch(build.path, workdir, debug="-all,trace+wgl")
        window = env.find_window(SHOWN_TITLE, program)
        frames = FrameCounter(program.stderr_path)
        image = os.path.basename(build.path)
        stop, sent = threading.Event(), [0]
        storm = threading.Thread(target=key_storm, args=(env, window, options.keys_per_second, stop, sent))
        started = time.monotonic()
        storm.start()
        samples = []  # (seconds, frames, resident KiB, handles)
        try:
            while True:
                elapsed = time.monotonic() - started
                check(program.running(), f"the program ended with {program.popen.returncode} "
                      f"after {elapsed:.0f} s")
                samples.append((elapsed, frames.update(), program.rss_kib(),
                                handle_count(env, options.process_list, image)))
                if len(samples) % (60 // SAMPLE_SECONDS) == 1:
                    seconds, count, rss, handles = samples[-1]
                    say(f"{seconds:6.0f} s {count:9d} frames {rss:8d} KiB resident {handles} handles "
                        f"{sent[0]} keys")
                if elapsed >= options.minutes * 60:
                    break
                time.sleep(max(0.0, started + len(samples) * SAMPLE_SECONDS - time.monotonic()))
        finally:
            stop.set()
            storm.join()
        env.key(window, "Escape", closing=True)
        status = program.wait(30, "the program after Esc")
        check(status == 0, f"exit status {status} after Esc, not 0")
        return samples, sent[0], frames.update()


def verdict(samples, keys, frames_total):
    """The summary of one soak, and whether memory and handles stayed flat after the warm-up."""
    settled = [s for s in samples if s[0] >= WARM_UP_SECONDS]
    check(len(settled) >= 2, "the soak was shorter than its warm-up")
    first, last = settled[0], settled[-1]
    rss = [s[2] for s in settled]
    growth = max(rss) - first[2]
    seconds = samples[-1][0]
    summary = (f"{frames_total} frames in {seconds:.0f} s ({frames_total / seconds:.0f} fps), {keys} keys; "
               f"resident {samples[0][2]} KiB at the window, {first[2]} KiB after {first[0]:.0f} s, "
               f"{last[2]} KiB at the end (at most {growth:+d} KiB after the warm-up); "
               f"handles {first[3]} after the warm-up, {last[3]} at the end")
    flat = growth <= GROWTH_KIB and first[3] is not None and first[3] == last[3]
    return summary, flat


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("exes", nargs="+", help="the builds to soak, e.g. haldrun-b.exe of each ABI")
    parser.add_argument("--minutes", type=float, default=30)
    parser.add_argument("--terrain", required=True, help="the terrain to draw (the sample terrain)")
    parser.add_argument("--process-list", required=True, help="process-list.exe")
    parser.add_argument("--keys-per-second", type=float, default=5)
    options = parser.parse_args(argv)
    lock, results = threading.Lock(), {}

    def run(build):
        def say(text):
            with lock:
                print(f"soak {build.abi}: {text}", flush=True)
        try:
            summary, flat = verdict(*soak(build, options, say))
            say(("flat: " if flat else "NOT FLAT: ") + summary)
            results[build.abi] = flat
        except Failure as failure:
            say(f"FAILED: {failure}")
            results[build.abi] = False

    threads = [threading.Thread(target=run, args=(Build(exe),)) for exe in options.exes]
    for thread in threads:
        thread.start()
    for thread in threads:
        thread.join()
    return 0 if all(results.values()) and len(results) == len(threads) else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
