"""Running the builds under Wine and reading what they did: the steps the scenarios share.

A scenario is a function of an Environment, a Build and the Inputs given on the
command line; it raises Failure with what it saw, Skipped when the machine
cannot run it, or returns a few words on what it checked.
"""

import os
from collections import namedtuple

from builds import GRID_STEPS, SHADED
from environment import check, wait_for
from traces import RelayReader, pe_image, pe_is_64, relay_calls, split_error_output

# The shown window's title; build S adds the name of the file it shows.
SHOWN_TITLE = "^ZizodeZezez( - .+)?$"
TERRAIN_FILE = "myterrain.txt"
LIBRARIES = ["user32.dll", "user32.dll", "gdi32.dll", "winmm.dll", "kernel32.dll",
             "comdlg32.dll", "opengl32.dll", "glu32.dll"]
RELAYED = ["user32.MessageBoxA", "user32.SetWindowTextA", "user32.CreateWindowExA",
           "user32.GetMessageA", "user32.DestroyWindow", "user32.ReleaseDC", "gdi32.SwapBuffers",
           "kernel32.LoadLibraryA", "kernel32.FreeLibrary", "opengl32.glViewport"]
PRESS_ENTER = b"\n\nPress Enter...\n"

# One scenario of a group: its name, its function and the builds (letters) it runs on.
Scenario = namedtuple("Scenario", "name function builds", defaults=("a",))


class Skipped(Exception):
    """The scenario cannot run on this machine; the message says why."""


class Build:
    """One of the programs of one ABI."""

    def __init__(self, path):
        self.path = os.path.abspath(path)
        self.letter = os.path.basename(path)[len("haldrun-")].lower()
        self.step = GRID_STEPS[self.letter]
        self.shaded = self.letter in SHADED
        self.image = pe_image(self.path)
        self.abi = "x86_64" if pe_is_64(self.path) else "i686"


class Inputs:
    """The files given on the command line, by name (e.g. "sample-terrain", "glu32")."""

    def __init__(self, files):
        self.files = dict(files)

    def path(self, name):
        check(name in self.files, f"no {name} given (--input {name}=FILE)")
        return self.files[name]


# -- traces of a running program ---------------------------------------------------

def trace_lines(program):
    """Every line of the program's error output so far."""
    program.follow()
    return program.lines


class RelayLog:
    """The program's own relayed calls so far, read on from where the last look stopped."""

    def __init__(self, build, program):
        self.program = program
        self.reader = RelayReader(build.image)
        self.upto = 0
        self.calls = []

    def update(self):
        lines = trace_lines(self.program)
        self.calls += [call for call in map(self.reader.feed, lines[self.upto:]) if call]
        self.upto = len(lines)
        return self.calls


def frame_count(program):
    return program.tally("trace:opengl:glPopMatrix")


def wait_frames(program, count, timeout=60, counter=frame_count):
    """Waits until the program has drawn `count` frames, as counter counts them."""
    def enough():
        check(program.running(), f"the program ended with {program.popen.returncode} while drawing")
        return counter(program) >= count
    wait_for(enough, timeout, f"{count} frames in the trace", interval=0.1)


def swap_count(program):
    """Frames shown so far, from trace+wgl's one line per wglSwapBuffers."""
    return program.tally("wglSwapBuffers")


# -- running the program ----------------------------------------------------------

def run_until_frames(env, build, terrain, count, debug="-all,trace+opengl", timeout=60):
    """Starts the build on a terrain, waits for its window and `count` whole frames; returns both."""
    workdir = env.workdir(f"{build.letter}", terrain)
    program = env.launch(build.path, workdir, debug=debug)
    window = env.find_window(SHOWN_TITLE, program)
    wait_frames(program, count, timeout)
    return program, window


def end_with_escape(env, program, window):
    env.key(window, "Escape", closing=True)
    status = program.wait(20, "the program after Esc")
    check(status == 0, f"exit status {status} after Esc, not 0")


def check_libraries(calls, expected_loads):
    """The program loaded the libraries named, in order, and freed every one that loaded, in load order."""
    loads = [c for c in calls if c.function == "LoadLibraryA"]
    names = [c.string(0) for c in loads]
    check(names == expected_loads, f"LoadLibraryA of {names}, not {expected_loads}")
    handles = [c.result for c in loads if c.result]
    frees = [c.number(0, 64) for c in calls if c.function == "FreeLibrary"]
    check(frees == handles, "FreeLibrary of " + " ".join(f"{h:x}" for h in frees) +
          " where the loads returned " + " ".join(f"{h:x}" for h in handles))


def check_no_window(calls):
    created = [c for c in calls if c.function == "CreateWindowExA"]
    check(not created, f"a window was created: {created}")


def run_to_box(env, build, workdir, title, dll_overrides=None, exe=None):
    """Runs the build until its message box shows, dismisses it; returns the box's relayed call and all calls.

    Checks on the way that the program ends with status 1, writes only the
    request to press Enter, and never creates its window.
    """
    program = env.launch(exe or build.path, workdir, debug="-all,+relay", dll_overrides=dll_overrides)
    box = env.find_window(f"^{title}$", program)
    env.dismiss_box(box)
    status = program.wait(20, "the program after its box was dismissed")
    check(status == 1, f"exit status {status} after the box, not 1")
    calls = relay_calls(trace_lines(program), build.image)
    boxes = [c for c in calls if c.function == "MessageBoxA"]
    check(len(boxes) == 1, f"{len(boxes)} calls of MessageBoxA")
    output = split_error_output(program.stderr_bytes())
    check(output == PRESS_ENTER, f"error output {output!r}, not {PRESS_ENTER!r}")
    check_no_window(calls)
    return boxes[0], calls


def check_box(box, text, title, style):
    seen = (box.string(1), box.string(2), box.number(3))
    check(seen == (text, title, style), f"box {seen}, not {(text, title, style)}")
