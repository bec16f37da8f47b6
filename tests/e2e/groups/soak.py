"""A short soak: build B draws the sample terrain for thousands of frames; resident memory stays flat."""

import time

from driving import SHOWN_TITLE, Scenario, end_with_escape, swap_count
from environment import check
from terrains import sample_terrain


def soak(env, build, inputs):
    frames_wanted, seconds = 20000, 90
    workdir = env.workdir("soak", sample_terrain(inputs))
    program = env.launch(build.path, workdir, debug="-all,trace+wgl")
    window = env.find_window(SHOWN_TITLE, program)
    samples, started = [], time.monotonic()
    while time.monotonic() - started < seconds:
        time.sleep(0.5)  # the sampling period
        check(program.running(), f"the program ended with {program.popen.returncode} during the soak")
        samples.append((swap_count(program), program.rss_kib()))
        if samples[-1][0] >= frames_wanted:
            break
    end_with_escape(env, program, window)
    count = samples[-1][0]
    settled = [rss for frames_so_far, rss in samples if frames_so_far >= 1000]
    check(len(settled) >= 10, f"only {count} frames in {seconds} s")
    growth = max(settled) - settled[0]
    check(growth <= 2048, f"resident memory grew by {growth} KiB after the first 1000 frames "
          f"(from {settled[0]} to {max(settled)} KiB over {count} frames)")
    return (f"{count} frames in {time.monotonic() - started:.0f} s; resident {settled[0]} KiB "
            f"after 1000 frames, at most {growth:+d} KiB later")


SCENARIOS = [Scenario("soak", soak, builds="b")]
