#!/usr/bin/env python3
"""Runs the end-to-end scenario groups of Haldrun: the real program under Wine, driven from outside.

    run.py [--group NAME]... [--keep] [--input NAME=FILE]... EXE...
        runs the scenario groups (all by default) on the given builds
        (haldrun-a.exe, haldrun-b.exe, haldrun-c.exe of one ABI), each group in
        an environment of its own and the groups side by side; prints one line
        per scenario and ends with status 1 if any failed, 77 if every one was
        skipped. Inputs are files that scenarios need: sample-terrain (the
        sample terrain), glu32 (the stand-in glu32.dll without
        gluNurbsSurface), version-header (haldrun_version.h) and readme
        (README.md, which the download's guide is written from).
    run.py --groups
        prints the group names, separated by ";", for CMake.

Each group is a module in groups/, named after the group ("bad_terrain.py" is
the group bad-terrain), whose SCENARIOS list its scenarios (driving.Scenario).
A module may also define skip_reason(builds), which says why its group cannot
run on this machine (or returns None); then no environment is started for it.
"""

import argparse
import concurrent.futures
import importlib
import os
import signal
import sys
import threading
import time
import traceback

HERE = os.path.dirname(os.path.abspath(__file__))
# The e2e modules, then what the tests share with the benchmarks.
sys.path[:0] = [HERE, os.path.join(HERE, "..", "..", "harness")]

from driving import RELAYED, Build, Inputs, Skipped  # noqa: E402
from environment import Environment, Failure, close_all  # noqa: E402

SKIPPED_STATUS = 77


def group_modules():
    """The scenario groups in groups/, by name, in the order of their file names."""
    folder = os.path.join(HERE, "groups")
    names = sorted(name[:-3] for name in os.listdir(folder)
                   if name.endswith(".py") and not name.startswith("_"))
    return {name.replace("_", "-"): importlib.import_module(f"groups.{name}") for name in names}


def group_cases(module, builds):
    """The group's scenarios on the builds given: [(label, function, build)]."""
    cases = []
    for scenario in module.SCENARIOS:
        for letter in scenario.builds:
            if letter in builds:
                label = scenario.name if len(scenario.builds) == 1 else f"{scenario.name}/{letter.upper()}"
                cases.append((label, scenario.function, builds[letter]))
    return cases


def run_group(group, module, cases, inputs, keep, report):
    why_not = getattr(module, "skip_reason", lambda _builds: None)([b for _, _, b in cases])
    if why_not:
        for name, _, build in cases:
            report("SKIP", build, group, name, 0, why_not)
        return
    try:
        with Environment(group, keep=keep) as env:
            env.set_relay(RELAYED)
            for name, function, build in cases:
                started = time.monotonic()
                try:
                    detail = function(env, build, inputs)
                    report("PASS", build, group, name, time.monotonic() - started, detail)
                except Skipped as skipped:
                    report("SKIP", build, group, name, time.monotonic() - started, str(skipped))
                except Failure as failure:
                    report("FAIL", build, group, name, time.monotonic() - started, str(failure))
                except Exception:  # a fault of the harness itself: say where
                    report("FAIL", build, group, name, time.monotonic() - started,
                           traceback.format_exc(limit=3).strip().replace("\n", " | "))
                finally:
                    env.end_programs()
            if keep:
                print(f"kept {group}: {env.root}", flush=True)
    except Failure as failure:
        for name, _, build in cases:
            report("FAIL", build, group, name, 0, f"environment: {failure}")


def input_file(text):
    name, separator, path = text.partition("=")
    if not separator or not name or not path:
        raise argparse.ArgumentTypeError(f"{text!r} is not NAME=FILE")
    return name, path


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("exes", nargs="*", help="haldrun-a.exe, haldrun-b.exe, haldrun-c.exe, haldrun-s.exe")
    parser.add_argument("--group", action="append", help="a scenario group (all by default)")
    parser.add_argument("--input", action="append", type=input_file, default=[], metavar="NAME=FILE",
                        help="a file that scenarios need, by name")
    parser.add_argument("--keep", action="store_true", help="keep each group's directory")
    parser.add_argument("--list", action="store_true", help="list the groups and scenarios")
    parser.add_argument("--groups", action="store_true", help="only print the group names, for CMake")
    options = parser.parse_args(argv)
    modules = group_modules()
    if options.groups:
        print(";".join(modules))
        return 0
    if not options.exes:
        parser.error("no program given")
    builds = {b.letter: b for b in map(Build, options.exes)}
    groups = {group: group_cases(module, builds) for group, module in modules.items()}
    groups = {group: cases for group, cases in groups.items() if cases}
    if options.list:
        for group, cases in groups.items():
            print(group + ": " + ", ".join(label for label, _, _ in cases))
        return 0
    unknown = set(options.group or []) - set(groups)
    if unknown:
        parser.error(f"no such group: {', '.join(sorted(unknown))}; there are {', '.join(groups)}")
    chosen = options.group or list(groups)
    inputs = Inputs(options.input)

    def stop(signum, _frame):
        print(f"e2e: stopped by signal {signum}; ending what the groups started", flush=True)
        close_all()
        os._exit(1)
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    lock, outcomes, started = threading.Lock(), [], time.monotonic()

    def report(outcome, build, group, name, seconds, detail):
        with lock:
            outcomes.append(outcome)
            label = name if name.startswith(group) else f"{group}/{name}"
            print(f"{outcome} {build.abi} {label} ({seconds:.1f} s): {detail}", flush=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=len(chosen)) as pool:
        for done in [pool.submit(run_group, g, modules[g], groups[g], inputs, options.keep, report)
                     for g in chosen]:
            done.result()
    failed, skipped = outcomes.count("FAIL"), outcomes.count("SKIP")
    print(f"e2e: {outcomes.count('PASS')} passed, {failed} failed, {skipped} skipped "
          f"in {time.monotonic() - started:.0f} s", flush=True)
    if failed:
        return 1
    return SKIPPED_STATUS if skipped == len(outcomes) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
