"""Missing libraries and a missing entry point: the binding's box, exit status 1, earlier loads freed."""

import os

from driving import (LIBRARIES, PRESS_ENTER, Scenario, check_box, check_libraries, run_to_box,
                     trace_lines)
from environment import check
from terrains import fixture
from traces import relay_calls, split_error_output

MISSING_LIBRARIES = [  # library withheld, its box (text, title, style), how many loads are tried
    # user32.dll needs gdi32.dll: without either the first load of user32.dll
    # fails, so MessageBoxA is not found and no box can be shown. Wine cannot
    # withhold kernel32.dll: without it no program starts at all.
    ("user32", None, 1),
    ("gdi32", None, 1),
    ("winmm", ("Couldn't find winmm.dll", "FAILED!!!", 0x2040), 4),
    ("comdlg32", ("Couldn't find comdlg32.dll", "FAILED!!!", 0x2040), 6),
    ("opengl32", ("Missing a required dll file: opengl32.dll", "Error", 0x10), 7),
    ("glu32", ("Can't load glu32.dll.", "Error", 0x10), 8),
]
NO_MESSAGE_BOX = b"couldn't find MessageBoxA\n" + PRESS_ENTER


def missing_library_scenario(library, box, loads):
    def missing_library(env, build, inputs):
        _, terrain = fixture(build.step)
        workdir = env.workdir(f"no-{library}", terrain)
        if box:
            seen, calls = run_to_box(env, build, workdir, box[1], dll_overrides=f"{library}=d")
            check_box(seen, *box)
            shown = f"box {box[1]!r} {box[2]:08x} {box[0]!r}"
        else:
            program = env.launch(build.path, workdir, debug="-all,+relay",
                                 dll_overrides=f"{library}=d")
            status = program.wait(30, f"the program without {library}.dll")
            check(status == 1, f"exit status {status}, not 1")
            output = split_error_output(program.stderr_bytes())
            check(output == NO_MESSAGE_BOX, f"error output {output!r}, not {NO_MESSAGE_BOX!r}")
            calls = relay_calls(trace_lines(program), build.image)
            shown = f"error output {NO_MESSAGE_BOX!r}"
        check_libraries(calls, LIBRARIES[:loads])
        return f"{shown}; exit status 1; the {loads - 1} libraries loaded before are freed"
    return Scenario(f"without-{library}", missing_library)


def glu32_without_nurbs_surface(env, build, inputs):
    _, terrain = fixture(build.step)
    workdir = env.workdir("glu32-stand-in", terrain, files=[build.path, inputs.path("glu32")])
    exe = os.path.join(workdir, os.path.basename(build.path))
    box, calls = run_to_box(env, build, workdir, "FAILED!!!", dll_overrides="glu32=n", exe=exe)
    check_box(box, "Couldn't find gluNurbsSurface", "FAILED!!!", 0x2040)
    check_libraries(calls, LIBRARIES)
    return "box 'FAILED!!!' 00002040 'Couldn't find gluNurbsSurface'; exit status 1"


SCENARIOS = [missing_library_scenario(*row) for row in MISSING_LIBRARIES] + [
    Scenario("glu32-without-nurbs-surface", glu32_without_nurbs_surface)]
