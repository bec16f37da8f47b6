#!/usr/bin/env python3
"""Shows one Haldrun build on a terrain under Xvfb and saves its window as a PNG.

    screenshot.py PNG EXE --terrain FILE [--seconds S]

shows the build on the terrain for S seconds (3 by default) on a display of
its own, saves its window (or the box it shows instead) as PNG, ends the
program with Esc (or dismisses the box); prints the PNG's path and ends with
the program's exit status.
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
# The e2e modules, then what the tests share with the benchmarks.
sys.path[:0] = [HERE, os.path.join(HERE, "..", "..", "harness")]

from environment import Environment, wait_for  # noqa: E402
from traces import split_error_output  # noqa: E402


def screenshot(exe, terrain, seconds, path):
    with Environment("screenshot") as env:
        workdir = env.workdir("screenshot", terrain)
        program = env.launch(exe, workdir)
        shown = wait_for(lambda: env.visible_windows("^(ZizodeZezez( - .+)?|Error|FAILED!!!)$")
                         or not program.running(), 30, "a window")
        if not program.running():
            sys.stderr.write(split_error_output(program.stderr_bytes()).decode("latin-1"))
            return program.popen.returncode
        window = shown[-1]
        time.sleep(seconds)  # as long as asked to show it
        env.screenshot(window, path)
        name = env.run(["xdotool", "getwindowname", window]).stdout.strip()
        if name.startswith("ZizodeZezez"):
            env.key(window, "Escape", closing=True)
        else:
            print(f"the program shows a box titled {name!r}", file=sys.stderr)
            env.dismiss_box(window)
        status = program.wait(20, "the program after Esc")
    print(path)
    return status


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("png", help="where to save the picture")
    parser.add_argument("exe", help="the build to show, e.g. haldrun-a.exe")
    parser.add_argument("--terrain", required=True, help="the terrain to show it on")
    parser.add_argument("--seconds", type=float, default=3, help="how long to show before the picture")
    options = parser.parse_args(argv)
    with open(options.terrain, "rb") as f:
        terrain = f.read()
    return screenshot(os.path.abspath(options.exe), terrain, options.seconds,
                      os.path.abspath(options.png))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
