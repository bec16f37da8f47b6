"""No terrain file: the run-time's fatal error on the error output and in ex.err, no window, no wait."""

import os

from driving import (LIBRARIES, PRESS_ENTER, Scenario, check_libraries, check_no_window,
                     trace_lines)
from environment import check
from traces import relay_calls, split_error_output


def missing_terrain(env, build, inputs):
    workdir = env.workdir("no-terrain")
    program = env.launch(build.path, workdir, debug="-all,+relay")
    status = program.wait(30, "the program without myterrain.txt (waiting for input?)")
    check(status == 1, f"exit status {status}, not 1")
    output = split_error_output(program.stderr_bytes())
    wanted = b"\nFatal run-time error:\nbad file number (-1)\n\n" + PRESS_ENTER
    check(output == wanted, f"error output {output!r}, not {wanted!r}")
    with open(os.path.join(workdir, "ex.err"), "rb") as f:
        report = f.read()
    check(report == b"Fatal run-time error:\nbad file number (-1)\n", f"ex.err holds {report!r}")
    calls = relay_calls(trace_lines(program), build.image)
    check_no_window(calls)
    check_libraries(calls, LIBRARIES)
    return "exit status 1, no window, error output and ex.err exact, no wait on /dev/null, libraries freed"


SCENARIOS = [Scenario("missing-terrain", missing_terrain)]
