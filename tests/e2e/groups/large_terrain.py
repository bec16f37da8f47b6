"""The largest terrains of the 32-bit build: 128 M heights load, a terrain too large for the
address space ends with the fatal report that memory ran out (in build S, named on the command
line, with a box that says so).

Build C reads every height; build S also works out the colours of its shaded surface. The files hold "0," per height, written into the
scenario's own folder and removed after it. The group needs the 32-bit
build and a machine with the memory and disk space for it; elsewhere it is
skipped.
"""

import os
import shutil

from driving import (PRESS_ENTER, SHOWN_TITLE, TERRAIN_FILE, Scenario, check_no_window,
                     trace_lines)
from environment import check
from traces import relay_calls, split_error_output

FITS = 11316  # 11316 x 11316: 128 M heights, 1 GB of doubles
TOO_LARGE = 23171  # 23171 x 23171: 537 M heights, more doubles than 4 GiB of address space holds
NEEDED_MEMORY_KIB = 4 * 1024 * 1024  # the program holds about 1.1 GiB at its peak
NEEDED_DISK = 2 * 1024 ** 3
OUT_OF_MEMORY = "not enough memory to hold the terrain"


def memory_available_kib():
    with open("/proc/meminfo") as f:
        for line in f:
            if line.startswith("MemAvailable:"):
                return int(line.split()[1])
    return 0


def skip_reason(builds):
    if not any(build.abi == "i686" for build in builds):
        return "only the 32-bit build's address space ends below these terrains"
    available = memory_available_kib()
    if available < NEEDED_MEMORY_KIB:
        return (f"needs {NEEDED_MEMORY_KIB // 1024 ** 2} GiB of memory available, the machine has "
                f"{available / 1024 ** 2:.1f} GiB")
    free = shutil.disk_usage(os.environ.get("TMPDIR", "/tmp")).free
    if free < NEEDED_DISK:
        return f"needs {NEEDED_DISK // 1024 ** 3} GiB of free disk for the files, there are {free / 1024 ** 3:.1f}"
    return None


def write_square_terrain(folder, side):
    """myterrain.txt of side x side heights, all 0, written in large blocks."""
    count = side * side
    block = b"0," * (1 << 20)
    with open(os.path.join(folder, TERRAIN_FILE), "wb") as f:
        f.write(b"{%d, %d, 0, 0, 0, {" % (side, side))
        left = count - 1
        while left > 0:
            n = min(left, 1 << 20)
            f.write(block if n == 1 << 20 else b"0," * n)
            left -= n
        f.write(b"0}}\n")


def in_terrain_folder(env, name, side, run):
    workdir = env.workdir(name)
    try:
        write_square_terrain(workdir, side)
        return run(workdir)
    finally:
        env.end_programs()
        os.remove(os.path.join(workdir, TERRAIN_FILE))


def loads_128_m_heights(env, build, inputs):
    def run(workdir):
        program = env.launch(build.path, workdir)
        env.find_window(SHOWN_TITLE, program, timeout=400)
        # Its first frame of 128 M quadrilaterals would take minutes: the
        # window shown after the checks is the proof; the program is ended.
        return f"{FITS} x {FITS} ({FITS * FITS} heights): read, checked, window shown"
    return in_terrain_folder(env, "fits", FITS, run)


def too_large_ends_with_the_report(env, build, inputs):
    def run(workdir):
        program = env.launch(build.path, workdir, debug="-all,+relay")
        status = program.wait(400, "the program on a terrain too large for it")
        check(status == 1, f"exit status {status}, not 1")
        output = split_error_output(program.stderr_bytes())
        wanted = f"\nFatal run-time error:\n{OUT_OF_MEMORY}\n\n".encode() + PRESS_ENTER
        check(output == wanted, f"error output {output!r}, not {wanted!r}")
        with open(os.path.join(workdir, "ex.err"), "rb") as f:
            report = f.read()
        check(report == f"Fatal run-time error:\n{OUT_OF_MEMORY}\n".encode(), f"ex.err holds {report!r}")
        check_no_window(relay_calls(trace_lines(program), build.image))
        return f"{TOO_LARGE} x {TOO_LARGE}: exit status 1, '{OUT_OF_MEMORY}' on the error output and in ex.err, no window"
    return in_terrain_folder(env, "too-large", TOO_LARGE, run)


def too_large_named_gets_a_box(env, build, inputs):
    """Build S with the file named on its command line, as a dropped raster's is: a box that
    names the file and says why, exit status 1, no window."""
    def run(workdir):
        program = env.launch(build.path, workdir, debug="-all,+relay", args=(TERRAIN_FILE,))
        box = env.find_window("^Error$", program, timeout=400)
        env.dismiss_box(box)
        status = program.wait(20, "the program after its box was dismissed")
        check(status == 1, f"exit status {status} after the box, not 1")
        calls = relay_calls(trace_lines(program), build.image)
        texts = [c.string(1) for c in calls if c.function == "MessageBoxA"]
        wanted = f"The terrain file {TERRAIN_FILE} can't be shown: there is not enough memory to hold it."
        check(texts == [wanted], f"message boxes {texts!r}, not [{wanted!r}]")
        check_no_window(calls)
        return f"{TOO_LARGE} x {TOO_LARGE} named: the box '{wanted}', exit status 1, no window"
    return in_terrain_folder(env, "too-large-named", TOO_LARGE, run)


SCENARIOS = [Scenario("loads-128-m-heights", loads_128_m_heights, builds="cs"),
             Scenario("too-large", too_large_ends_with_the_report, builds="c"),
             Scenario("too-large-named", too_large_named_gets_a_box, builds="s")]
