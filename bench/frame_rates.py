"""Frame rates and time to the first frame of the viewer under Wine, against the reference.

The figures are measured side by side: for each ABI and build, the viewer and
the reference program that draws the same scene with the GL libraries linked
directly run at the same time for the same number of seconds, each in an
Environment (display, window manager, Wine prefix) of its own, so that a
change in the load of a shared machine falls on both. Wine's +fps channel
reports the frame rate about every 1.5 s; its first line comes with the first
wglSwapBuffers, which also marks the first frame.
"""

import os
import re
import statistics
import time

from builds import PLAIN
from environment import Failure, wait_for
from traces import gl_call

FPS_LINE = re.compile(r"trace:fps:wglSwapBuffers @ approx ([0-9.]+)fps, total ([0-9.]+)fps")
TITLES = {"viewer": "^ZizodeZezez( - .+)?$", "reference": "^Reference frame$"}
BUILDS = tuple(PLAIN)
# A terrain small enough to trace every GL call of several frames; 16 x 16,
# because every build's steps (3, 5, 1) end on its last row and column.
TRACE_TERRAIN = "{16, 16, 0, 0, 0, {" + ", ".join(str(k * 37 % 11) for k in range(256)) + "}}\n"


def programs(build_dir, build):
    """The viewer's build and its reference program in one cross build folder."""
    return {"viewer": os.path.join(build_dir, f"haldrun-{build}.exe"),
            "reference": os.path.join(build_dir, "bench", f"frame-reference-{build}.exe")}


def _end(env, program, kind):
    """Ends a program with Esc, as a user would; kills it if that does not end it."""
    ids = env.visible_windows(TITLES[kind])
    if ids and program.running():
        env.key(ids[-1], "Escape", closing=True)
        try:
            program.wait(10)
        except Failure:
            pass
    program.kill()


def _run_together(runs, seconds, inspect=None, first_frame_timeout=60):
    """Starts the programs of runs ((env, exe, kind, workdir) each, or with a fifth item, the
    program's arguments) at once and lets them run for `seconds` after the last one's first
    frame. For each: the rates of its +fps lines, its rate over the whole run (the last
    line's total, since the first frame) and the time from its start to its first frame.
    inspect(n, program), if given, is called for each program at the end of the run, before
    it is ended."""
    programs_started = []
    try:
        for env, exe, _, workdir, *args in runs:
            program = env.launch(exe, workdir, debug="-all,+fps", args=args[0] if args else ())
            programs_started.append((program, time.monotonic()))
        firsts = []
        for (program, started), (_, exe, *_) in zip(programs_started, runs):
            def first_frame():
                if not program.running():
                    raise Failure(f"{exe} ended with {program.popen.returncode} before its first "
                                  f"frame: {program.stderr_text()[-300:]!r}")
                return program.tally("trace:fps:") > 0
            wait_for(first_frame, first_frame_timeout, f"first frame of {exe}", interval=0.005)
            firsts.append(time.monotonic() - started)
        time.sleep(seconds)
        lines = [[m for m in map(FPS_LINE.search, program.stderr_text().splitlines()) if m]
                 for program, _ in programs_started]
        for n, (program, _) in enumerate(programs_started):
            if inspect:
                inspect(n, program)
    finally:
        for (program, _), (env, _, kind, *_) in zip(programs_started, runs):
            _end(env, program, kind)
    # The first line is printed at the first frame, with no rate yet.
    return [([float(m.group(1)) for m in found[1:]], float(found[-1].group(2)), first)
            for found, first in zip(lines, firsts)]


def _run(env, exe, kind, workdir, seconds):
    """Runs one program for `seconds` after its first frame (see _run_together)."""
    return _run_together([(env, exe, kind, workdir)], seconds)[0]


def gl_renderer(env, exe, terrain):
    """Wine's report of the GL version and renderer, from a short run of exe."""
    program = env.launch(exe, env.workdir("renderer", terrain=terrain), debug="-all,+wgl")
    try:
        wait_for(lambda: program.tally("GL renderer") or not program.running(), 60,
                 f"GL renderer of {exe}")
    finally:
        program.kill()
    found = {}
    for line in program.stderr_text().splitlines():
        for key in ("GL version", "GL renderer"):
            if f"{key} " in line and ":" in line.split(key, 1)[1]:
                found[key] = line.split(key, 1)[1].split(":", 1)[1].strip().rstrip(".")
    return found.get("GL version", "unknown"), found.get("GL renderer", "unknown")


def frame_rates(envs, abis, terrain, seconds, log):
    """{abi: {build: {"viewer": fps, "reference": fps, "ratio": ..., "samples": ...}}}.

    The viewer and the reference run at the same time, each on a display and prefix of its own
    (envs, two of them), so that both see the same load from the rest of the machine; twice,
    with the environments swapped.
    """
    workdirs = [env.workdir("frames", terrain=terrain) for env in envs]
    results = {}
    for abi, build_dir in abis.items():
        # The first 32-bit program of a prefix waits for Wine to set up its
        # 32-bit half: that start is not one to measure.
        warm_up = programs(build_dir, "a")["reference"]
        _run_together([(env, warm_up, "reference", w) for env, w in zip(envs, workdirs)], 0)
        results[abi] = {}
        for build in BUILDS:
            exes = programs(build_dir, build)
            samples = {"viewer": [], "reference": []}
            totals = {"viewer": [], "reference": []}
            for kinds in (("viewer", "reference"), ("reference", "viewer")):
                runs = [(env, exes[kind], kind, w) for env, kind, w in zip(envs, kinds, workdirs)]
                for kind, (rates, total, _) in zip(kinds, _run_together(runs, seconds)):
                    samples[kind] += rates
                    totals[kind].append(total)
            viewer = statistics.mean(totals["viewer"])
            reference = statistics.mean(totals["reference"])
            results[abi][build] = {"viewer": viewer, "reference": reference,
                                   "ratio": viewer / reference, "samples": samples}
            log(f"fps {abi} build {build}: viewer {viewer:.1f}, reference {reference:.1f}, "
                f"ratio {viewer / reference:.3f}")
    return results


def first_frames(env, abis, terrain, repeats, log):
    """Seconds from the start of the process to its first frame, build A and its reference:
    {abi: {"viewer": median, "reference": median, "samples": ...}}."""
    workdir = env.workdir("first-frame", terrain=terrain)
    results = {}
    for abi, build_dir in abis.items():
        exes = programs(build_dir, "a")
        samples = {"viewer": [], "reference": []}
        for _ in range(repeats):
            for kind in ("viewer", "reference"):
                samples[kind].append(_run(env, exes[kind], kind, workdir, 0)[2])
        results[abi] = {kind: statistics.median(times) for kind, times in samples.items()}
        results[abi]["samples"] = samples
        log(f"first frame {abi}: viewer {results[abi]['viewer']:.3f} s, "
            f"reference {results[abi]['reference']:.3f} s")
    return results


def _gl_calls(env, exe, workdir, seconds):
    """The GL calls (names and arguments, pointers masked) that exe made in its first seconds."""
    program = env.launch(exe, workdir, debug="-all,trace+opengl")
    try:
        wait_for(lambda: program.tally("trace:opengl:glEnd") >= 15 or not program.running(),
                 seconds, f"GL calls of {exe}")
    finally:
        program.kill()
    calls = [gl_call(line) for line in program.stderr_text().splitlines()]
    return [call for call in calls if call and call[0].startswith("gl")]


def same_calls(env, abis, log):
    """Whether each reference makes the viewer's GL calls with the viewer's arguments, compared
    over their common first frames on a small terrain: {abi: {build: calls compared}}."""
    workdir = env.workdir("same-calls", terrain=TRACE_TERRAIN)
    results = {}
    for abi, build_dir in abis.items():
        results[abi] = {}
        for build in BUILDS:
            exes = programs(build_dir, build)
            viewer = _gl_calls(env, exes["viewer"], workdir, 60)
            reference = _gl_calls(env, exes["reference"], workdir, 60)
            # Frames end with glPopMatrix; compare whole frames only.
            ends = [n for n, call in enumerate(viewer) if call[0] == "glPopMatrix"]
            common = min(len(viewer), len(reference))
            compared = max([n + 1 for n in ends if n < common] or [0])
            for n in range(compared):
                if viewer[n] != reference[n]:
                    raise Failure(f"build {build} ({abi}): call {n + 1} differs: viewer "
                                  f"{viewer[n]}, reference {reference[n]}")
            if compared == 0:
                raise Failure(f"build {build} ({abi}): no whole frame to compare")
            results[abi][build] = compared
            log(f"same calls {abi} build {build}: {compared} GL calls identical")
    return results
