#!/usr/bin/env python3
"""End-to-end scenarios of Haldrun: the real program under Wine, driven from outside.

    scenarios.py [--group NAME]... [--keep] [--glu32 DLL] [--sample-terrain FILE] EXE...
        runs the scenario groups (all by default) on the given builds
        (haldrun-a.exe, haldrun-b.exe, haldrun-c.exe of one ABI), each group in
        an environment of its own and the groups side by side; prints one line
        per scenario and ends with status 1 if any failed.
    scenarios.py --screenshot PNG [--seconds S] (--terrain FILE | --sample-terrain FILE) EXE
        shows one build on a terrain for S seconds under Xvfb, saves its
        window (or the box it shows instead) as PNG, ends the program with Esc
        (or dismisses the box); prints the PNG's path, ends with the exit status.

Each scenario is a function of an Environment and a Build that raises Failure
with what it saw, or returns a few words on what it checked.
"""

import argparse
import concurrent.futures
import os
import signal
import sys
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from environment import Environment, Failure, check, close_all, wait_for  # noqa: E402
from traces import (between_frames, eye_of, f, frames, gl_calls, pe_image, pe_is_64,  # noqa: E402
                    relay_calls, split_error_output, timeline, window_messages, RelayCall)

GRID_STEPS = {"a": 3, "b": 5, "c": 1}
SHOWN_TITLE = "^ZizodeZezez$"
LIBRARIES = ["user32.dll", "user32.dll", "gdi32.dll", "winmm.dll", "kernel32.dll",
             "comdlg32.dll", "opengl32.dll", "glu32.dll"]
RELAYED = ["user32.MessageBoxA", "user32.SetWindowTextA", "user32.CreateWindowExA",
           "user32.GetMessageA", "user32.DestroyWindow", "user32.ReleaseDC", "gdi32.SwapBuffers",
           "kernel32.LoadLibraryA", "kernel32.FreeLibrary", "opengl32.glViewport"]
PRESS_ENTER = b"\n\nPress Enter...\n"


class Build:
    """One of the three programs of one ABI."""

    def __init__(self, path):
        self.path = os.path.abspath(path)
        self.letter = os.path.basename(path)[len("haldrun-")].lower()
        self.step = GRID_STEPS[self.letter]
        self.image = pe_image(self.path)
        self.abi = "x86_64" if pe_is_64(self.path) else "i686"


# -- the system's rules, as the tests compute them ------------------------------

def quads(step, columns, rows):
    """The corners (column, row) of each terrain quadrilateral, in drawing order."""
    for j in range(1, rows, step):
        for i in range(1, columns, step):
            yield [(i + step, j), (i, j), (i, j + step), (i + step, j + step)]


def position(c, r, rows):
    """The 1-based position in the heights of grid point (c, r): the first row starts one further on."""
    return (1 if r == 1 else (r - 1) * rows) + c


def heights_needed(step, columns, rows):
    return max((position(c, r, rows) for quad in quads(step, columns, rows) for c, r in quad),
               default=0)


CUBE = [
    ((0, 0, 1), [((1, 0), (512, 512, 512)), ((0, 0), (-512, 512, 512)),
                 ((0, 1), (-512, -512, 512)), ((1, 1), (512, -512, 512))]),
    ((0, 0, -1), [((1, 1), (-512, -512, -512)), ((1, 0), (-512, 512, -512)),
                  ((0, 0), (512, 512, -512)), ((0, 1), (512, -512, -512))]),
    ((0, 1, 0), [((1, 1), (512, 512, 512)), ((1, 0), (512, 512, -512)),
                 ((0, 0), (-512, 512, -512)), ((0, 1), (-512, 512, 512))]),
    ((0, -1, 0), [((1, 0), (-512, -512, -512)), ((0, 0), (512, -512, -512)),
                  ((0, 1), (512, -512, 512)), ((1, 1), (-512, -512, 512))]),
    ((1, 0, 0), [((0, 0), (512, 512, 512)), ((0, 1), (512, -512, 512)),
                 ((1, 1), (512, -512, -512)), ((1, 0), (512, 512, -512))]),
    ((-1, 0, 0), [((0, 1), (-512, -512, -512)), ((1, 1), (-512, -512, 512)),
                  ((1, 0), (-512, 512, 512)), ((0, 0), (-512, 512, -512))]),
]


def vertex(x, y, z):
    return ("glVertex3f", (f"x {f(x)}", f"y {f(y)}", f"z {f(z)}"))


def colour(r, g, b):
    return ("glColor3f", (f"red {f(r)}", f"green {f(g)}", f"blue {f(b)}"))


def expected_frame(step, terrain, eye):
    """The GL calls of one frame as Wine traces them, from the drawing rules and the eye point."""
    columns, rows, heights = terrain
    calls = [("glClear", ("mask 16640",)), ("glPushMatrix", ()), ("glLoadIdentity", ()),
             ("glMaterialfv", ("face 1032", "pname 4608", "params ptr")),
             ("glMaterialfv", ("face 1032", "pname 4610", "params ptr")),
             colour(1, 1, 1),
             ("glMultMatrixf", ("m ptr",)),
             ("glTranslated", tuple(f"{k} {-v:f}" for k, v in zip("xyz", eye))),
             ("glPolygonMode", ("face 1028", "mode 6914")), ("glBegin", ("mode 7",))]
    for quad in quads(step, columns, rows):
        calls.append(colour(1, 1, 1))
        calls += [vertex(c - 128, heights[position(c, r, rows) - 1], r - 128) for c, r in quad]
    calls += [("glEnd", ()), ("glBegin", ("mode 1",)), colour(0, 1, 0),
              vertex(-128, 0, 0), vertex(128, 0, 0), vertex(0, -128, 0), vertex(0, 128, 0),
              vertex(0, 0, -128), vertex(0, 0, 128), ("glEnd", ()),
              ("glPolygonMode", ("face 1032", "mode 6913")), ("glBegin", ("mode 7",))]
    for normal, corners in CUBE:
        calls.append(("glNormal3f", tuple(f"{k} {f(v)}" for k, v in zip(("nx", "ny", "nz"), normal))))
        for (s, t), corner in corners:
            calls += [("glTexCoord2f", (f"s {f(s)}", f"t {f(t)}")), vertex(*corner)]
    calls += [("glEnd", ()), ("glPopMatrix", ())]
    return calls


def sweep(x, direction):
    """Eye x and the sweep direction (+1, -1) after one frame without keys."""
    if direction > 0:
        x += 5
        return x, (-1 if x >= 512 else 1)
    x -= 5
    return x, (1 if x <= -512 else -1)


def first_difference(actual, expected):
    for i, (a, e) in enumerate(zip(actual, expected)):
        if a != e:
            return f"call {i + 1}: {a} where the rules give {e}"
    return f"{len(actual)} calls where the rules give {len(expected)}"


# -- terrains -------------------------------------------------------------------

def terrain_text(columns, rows, heights, unused="0, 0, 0"):
    return "{%d, %d, %s, {%s}}\n" % (columns, rows, unused, ", ".join(f"{h:g}" for h in heights))


def fixture(step, columns=7, rows=6, short=0):
    """A small terrain with distinct heights, exactly as many as the build reads (less `short`).

    The column and row counts differ, so the row stride of the lookup shows.
    """
    count = heights_needed(step, columns, rows) - short
    heights = [0.25 * ((k * 37) % 61) - 7.5 for k in range(1, count + 1)]
    return (columns, rows, heights), terrain_text(columns, rows, heights)


INPUTS = {"sample terrain": None, "glu32": None}  # the files given on the command line


def sample_terrain():
    """The text of the sample terrain (256 × 256) that the project's sample-terrain tool wrote."""
    check(INPUTS["sample terrain"] is not None, "no sample terrain given (--sample-terrain FILE)")
    with open(INPUTS["sample terrain"]) as f:
        return f.read()


# -- running the program ----------------------------------------------------------

def trace_lines(program):
    """Every line of the program's error output so far."""
    program.follow()
    return program.lines


def run_until_frames(env, build, terrain, count, debug="-all,trace+opengl", timeout=60):
    """Starts the build on a terrain, waits for its window and `count` whole frames; returns both."""
    workdir = env.workdir(f"{build.letter}", terrain)
    program = env.launch(build.path, workdir, debug=debug)
    window = env.find_window(SHOWN_TITLE, program)
    wait_frames(program, count, timeout)
    return program, window


def frame_count(program):
    return program.tally("trace:opengl:glPopMatrix")


def wait_frames(program, count, timeout=60):
    def enough():
        check(program.running(), f"the program ended with {program.popen.returncode} while drawing")
        return frame_count(program) >= count
    wait_for(enough, timeout, f"{count} frames in the trace", interval=0.1)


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


# -- scenarios --------------------------------------------------------------------

SCENARIOS = []  # (group, name, function, build letters)


def scenario(group, builds="a", name=None):
    def register(function):
        SCENARIOS.append((group, name or function.__name__.replace("_", "-"), function, builds))
        return function
    return register


@scenario("start")
def start(env, build):
    _, text = fixture(build.step)
    workdir = env.workdir("start", text)
    program = env.launch(build.path, workdir, debug="-all,+relay")
    window = env.find_window(SHOWN_TITLE, program)
    name = env.run(["xdotool", "getwindowname", window]).stdout.rstrip("\n")
    check(name == "ZizodeZezez", f"the shown window is named {name!r}")
    end_with_escape(env, program, window)
    calls = relay_calls(trace_lines(program), build.image)
    creates = [c for c in calls if c.function == "CreateWindowExA"]
    check(len(creates) == 1, f"{len(creates)} calls of CreateWindowExA")
    create = creates[0]
    seen = (create.number(0), create.string(1), create.string(2),
            *(create.number(i) for i in range(3, 8)), *(create.number(i, 64) for i in (8, 9, 11)))
    wanted = (0, "OpenGL", "Korvo Engine (Esc to quit)", 0x06CF0000, 20, 20, 500, 500, 0, 0, 0)
    check(seen == wanted, f"CreateWindowExA(ex style, class, caption, style, x, y, width, height, "
          f"parent, menu, parameter) = {seen}, not {wanted}")
    texts = [(c.number(0, 64), c.string(1)) for c in calls if c.function == "SetWindowTextA"]
    check(texts == [(create.result, "ZizodeZezez")],
          f"SetWindowTextA calls {texts}, not one with the new window {create.result:x} and 'ZizodeZezez'")
    return "created hidden as class OpenGL, 'Korvo Engine (Esc to quit)', 06cf0000, 500 x 500 at 20,20; shown as 'ZizodeZezez'"


def picture_stats(pixels):
    """Shares of black and of lit pixels, and the share of lit pixels in the material's colours.

    With lighting on and colour material off, what is drawn takes the colour of
    the lit material: ambient and diffuse grey, specular (0.1, 0.1, 1.0), under
    white lights. So red equals green and blue is at least as high: greys,
    whites and bluish whites. Had glColor3f coloured the scene, the axis cross
    would show green.
    """
    width, height, data = pixels
    black = material = 0
    for r, g, b in zip(data[0::3], data[1::3], data[2::3]):
        if max(r, g, b) < 16:
            black += 1
        elif abs(r - g) <= 2 and b >= r - 2:
            material += 1
    total = width * height
    lit = total - black
    return black / total, lit / total, material / max(lit, 1)


def check_picture(pixels, what):
    black, lit, material = picture_stats(pixels)
    summary = f"{what}: {black:.0%} black, {lit:.0%} lit, {material:.0%} of it in the lit material's colours"
    check(black >= 0.5, summary + ": the black background does not dominate")
    check(lit >= 0.03, summary + ": too little is drawn")
    check(material >= 0.97, summary + ": other colours show (red unlike green, or blue below them)")
    return summary


@scenario("picture", builds="abc")
def picture(env, build):
    workdir = env.workdir(f"picture-{build.letter}", sample_terrain())
    program = env.launch(build.path, workdir)
    window = env.find_window(SHOWN_TITLE, program)
    time.sleep(1.5)
    first = env.screenshot(window, os.path.join(workdir, "first.png"))
    time.sleep(0.4)
    second = env.screenshot(window, os.path.join(workdir, "second.png"))
    end_with_escape(env, program, window)
    summary = check_picture(first, f"{first[0]} x {first[1]}")
    check(first[2] != second[2], "two screenshots 0.4 s apart are the same: the picture does not move")
    return summary + "; moves"


@scenario("frames", builds="abc", name="frames")
def frames_follow_rules(env, build):
    terrain, text = fixture(build.step)
    program, window = run_until_frames(env, build, text, 300)
    end_with_escape(env, program, window)
    drawn = frames(gl_calls(trace_lines(program)))
    check(len(drawn) >= 300, f"only {len(drawn)} whole frames in the trace")
    x, direction = 256, 1
    for number, frame in enumerate(drawn, 1):
        eye = eye_of(frame)
        check(eye == (x, 256, 256), f"frame {number}: eye {eye}, where the sweep gives ({x}, 256, 256)")
        wanted = expected_frame(build.step, terrain, eye)
        check(frame == wanted, f"frame {number}: " + first_difference(frame, wanted))
        x, direction = sweep(x, direction)
    return f"{len(drawn)} frames of {len(drawn[0])} calls equal the rules' frames; eye x 256 up to 516, down to -514, up again"


KEY_PRESSES = [  # key, what it adds to the eye point, what it multiplies onto the model-view matrix
    ("z", (0, 0, 5), None), ("z", (0, 0, 5), None), ("x", (0, 0, -5), None),
    ("Up", (0, 5, 0), None), ("Down", (0, -5, 0), None), ("Down", (0, -5, 0), None),
    ("Left", (-5, 0, 0), None), ("Right", (5, 0, 0), None), ("Right", (5, 0, 0), None),
    ("w", None, (0, 0, 0.1)), ("s", None, (0, 0, -0.1)), ("a", None, (0.1, 0, 0)),
    ("d", None, (-0.1, 0, 0)), ("c", None, None), ("m", None, None), ("z", (0, 0, 5), None),
]


def key_moves(frames_drawn):
    """What moved the eye between consecutive frames beyond the sweep: [(frame number, (dx, dy, dz))]."""
    moves, direction = [], 1
    eyes = [eye_of(frame) for frame in frames_drawn]
    for number in range(1, len(eyes)):
        (x, y, z), seen = eyes[number - 1], eyes[number]
        swept, direction = sweep(x, direction)
        move = (seen[0] - swept, seen[1] - y, seen[2] - z)
        if move != (0, 0, 0):
            moves.append((number + 1, move))
    return moves


@scenario("keys")
def keys(env, build):
    terrain, text = fixture(build.step)
    program, window = run_until_frames(env, build, text, 5)
    for key, _, _ in KEY_PRESSES:
        before = frame_count(program)
        env.key(window, key)
        wait_frames(program, before + 20, 30)
    end_with_escape(env, program, window)
    calls = gl_calls(trace_lines(program))
    drawn = frames(calls)
    for number, frame in enumerate(drawn, 1):
        wanted = expected_frame(build.step, terrain, eye_of(frame))
        check(frame == wanted, f"frame {number}: " + first_difference(frame, wanted))
    moves = [move for _, move in key_moves(drawn)]
    wanted_moves = [move for _, move, _ in KEY_PRESSES if move]
    check(moves == wanted_moves, f"the eye moved by {moves} beyond the sweep, not {wanted_moves}")
    translations = [tuple(float(a.split()[1]) for a in call[1])
                    for _, call in between_frames(calls) if call[0] == "glTranslatef"]
    wanted_translations = [tuple(float(f(v)) for v in t) for _, _, t in KEY_PRESSES if t]
    check(translations == wanted_translations,
          f"glTranslatef between frames {translations}, not {wanted_translations}")
    return f"{len(moves)} moves of 5 by Z X Up Down Left Right; W S A D only translate between frames; C M nothing; {len(drawn)} frames follow the rules"


def check_end(build, program, closing_messages):
    """The closing messages reached the window procedure in order; after the quit message one more
    frame, then the teardown, the window destroyed last; the libraries freed in load order."""
    items = timeline(trace_lines(program), build.image)
    calls = [item for item in items if isinstance(item, RelayCall)]
    check_libraries(calls, LIBRARIES)
    window = next(c.result for c in calls if c.function == "CreateWindowExA")
    quit_at = next((i for i, item in enumerate(items) if isinstance(item, RelayCall)
                    and item.function == "GetMessageA" and item.result == 0), None)
    check(quit_at is not None, "GetMessageA never returned 0 (the quit message)")
    after = items[quit_at + 1:]
    names = [item.function if isinstance(item, RelayCall) else item[0] for item in after]
    check("DestroyWindow" in names, "the window was not destroyed after the loop")
    teardown = names.index("DestroyWindow")
    last = names[:teardown + 1]
    check(last.count("glClear") == 1 and last.count("glPopMatrix") == 1,
          f"{last.count('glClear')} frames between the quit message and DestroyWindow, not 1")
    order = [n for n in last if n in ("glPopMatrix", "SwapBuffers", "wglMakeCurrent", "ReleaseDC",
                                      "wglDeleteContext", "DestroyWindow")]
    check(order == ["glPopMatrix", "SwapBuffers", "wglMakeCurrent", "ReleaseDC", "wglDeleteContext",
                    "DestroyWindow"], f"after the quit message: {order}")
    release = next(item for item in after if not isinstance(item, RelayCall) and item[0] == "wglMakeCurrent")
    check(all(int(arg.split()[1], 16) == 0 for arg in release[1]), f"the teardown called {release}")
    destroyed = after[teardown]
    check(destroyed.number(0, 64) == window, f"DestroyWindow({destroyed.number(0, 64):x}), not the window")
    check("glClear" not in names[teardown:], "a frame was drawn after the window was destroyed")
    messages = [message[1:] for message in window_messages(trace_lines(program)) if message[0] == window]
    pending = list(closing_messages)
    for message in messages:
        if pending and message == pending[0]:
            pending.pop(0)
    check(not pending, f"the window procedure never received {pending[:1]} (name, wParam, lParam)")


@scenario("end", name="end-escape")
def end_escape(env, build):
    _, text = fixture(build.step)
    program, window = run_until_frames(env, build, text, 5, debug="-all,+relay,trace+opengl")
    end_with_escape(env, program, window)
    presses = [m for m in window_messages(trace_lines(program)) if m[1:3] == ("WM_KEYDOWN", 0x1B)]
    check(presses, "no WM_KEYDOWN of Esc reached the window procedure")
    # Esc posts WM_DESTROY with the key message's own wParam and lParam.
    check_end(build, program, [presses[0][1:], ("WM_DESTROY", 0x1B, presses[0][3])])
    return "Esc: exit status 0 after one more frame, then teardown and DestroyWindow; 8 libraries freed in load order"


@scenario("end", name="end-close")
def end_close(env, build):
    _, text = fixture(build.step)
    program, window = run_until_frames(env, build, text, 5, debug="-all,+relay,trace+opengl")
    env.run(["wmctrl", "-i", "-c", window])
    status = program.wait(20, "the program after the window manager's close")
    check(status == 0, f"exit status {status} after a close, not 0")
    check_end(build, program, [("WM_CLOSE", 0, 0)])
    return "window-manager close: exit status 0 after one more frame, then teardown; libraries freed in load order"


def viewports(build, program):
    """The program's glViewport calls so far (x, y, width, height), from the relay."""
    return [tuple(c.number(i) for i in range(4))
            for c in relay_calls(trace_lines(program), build.image) if c.function == "glViewport"]


def wait_viewport(build, program, size, what):
    wanted = (0, 0, *size)
    wait_for(lambda: viewports(build, program)[-1:] == [wanted], 20,
             f"glViewport{wanted} after {what}", 0.1)


def lit_extent(pixels):
    """The share of the width and of the height that the lit pixels span."""
    width, height, data = pixels
    columns, rows = set(), set()
    for i in range(0, width * height):
        if max(data[3 * i:3 * i + 3]) >= 16:
            columns.add(i % width)
            rows.add(i // width)
    if not columns:
        return 0, 0
    return (max(columns) - min(columns) + 1) / width, (max(rows) - min(rows) + 1) / height


@scenario("resize")
def resize_and_minimize(env, build):
    workdir = env.workdir("resize", sample_terrain())
    program = env.launch(build.path, workdir, debug="-all,+relay")
    window = env.find_window(SHOWN_TITLE, program)
    first = env.client_size(window)
    wait_viewport(build, program, first, "showing")
    env.run(["xdotool", "windowsize", window, "440", "160"])
    wide = wait_for(lambda: env.client_size(window) == (440, 160) and (440, 160), 20,
                    "a client of 440 x 160")
    wait_viewport(build, program, wide, "the resize")
    time.sleep(0.5)
    shot = env.screenshot(window, os.path.join(workdir, "wide.png"))
    env.run(["xdotool", "windowminimize", window])
    wait_viewport(build, program, (0, 0), "minimizing")
    env.run(["wmctrl", "-i", "-a", window])
    wait_for(lambda: viewports(build, program)[-1][2:] != (0, 0), 20, "a viewport after restoring", 0.1)
    restored = env.client_size(window)
    wait_viewport(build, program, restored, "restoring")
    end_with_escape(env, program, window)
    summary = check_picture(shot, "440 x 160")
    across, down = lit_extent(shot)
    # A square picture kept square would span 160 of the 440 columns.
    check(across >= 0.8 and down >= 0.8, f"the picture spans {across:.0%} of the width and "
          f"{down:.0%} of the height of the 440 x 160 client: it does not stretch")
    return (f"viewport {first} -> {wide} -> (0, 0) minimized -> {restored} restored; {summary}; "
            f"spans {across:.0%} x {down:.0%}")


@scenario("missing-terrain")
def missing_terrain(env, build):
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


def run_to_box(env, build, workdir, title, dll_overrides=None, exe=None):
    """Runs the build until its message box shows, dismisses it; returns the box's relayed call and all calls."""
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


FILE = "myterrain.txt"
BAD_TERRAINS = [  # name, terrain, text of the box
    ("syntax-error", "{7, 6, 0, 0, 0,\n {1, 2 3}}\n",
     f'The terrain file {FILE} has an error at line 2, column 8: expected "," or "}}".'),
    ("premature-end", "{7, 6, 0, 0, 0, {1, 2,",
     f"The terrain file {FILE} ends at line 1, column 23 before its terrain is complete: expected a value."),
    ("five-elements", "{7, 6, 0, 0, {1, 2}}",
     f"The terrain in {FILE} must be a list of at least six elements (column count, row count, "
     "three unused values, heights), but it is a list of 5 elements."),
    ("a-number", "42",
     f"The terrain in {FILE} must be a list of at least six elements (column count, row count, "
     "three unused values, heights), but it is 42."),
    ("fractional-count", "{7.5, 6, 0, 0, 0, {1, 2}}",
     f"The column count (element 1) of the terrain in {FILE} must be a whole number from 0 to "
     "9007199254740992, but it is 7.5."),
    ("negative-count", "{7, -1, 0, 0, 0, {1, 2}}",
     f"The row count (element 2) of the terrain in {FILE} must be a whole number from 0 to "
     "9007199254740992, but it is -1."),
    ("heights-a-number", "{7, 6, 0, 0, 0, 5}",
     f"The heights (element 6) of the terrain in {FILE} must be a list of numbers, but it is 5."),
    ("heights-of-lists", "{7, 6, 0, 0, 0, {1, {2}}}",
     f"The heights (element 6) of the terrain in {FILE} must be a list of numbers, but it is "
     "a list that holds lists."),
]


def bad_terrain_scenario(name, terrain, text):
    def bad_terrain(env, build):
        workdir = env.workdir(name, terrain)
        box, calls = run_to_box(env, build, workdir, "Error")
        check_box(box, text, "Error", 0x10)
        check_libraries(calls, LIBRARIES)
        return f"box 'Error' 00000010 {text!r}; no window; exit status 1"
    scenario("bad-terrain", name=name)(bad_terrain)


for row in BAD_TERRAINS:
    bad_terrain_scenario(*row)


@scenario("bad-terrain", builds="abc")
def heights_too_short(env, build):
    (columns, rows, heights), text = fixture(build.step, short=1)
    needed = len(heights) + 1
    workdir = env.workdir(f"short-{build.letter}", text)
    box, calls = run_to_box(env, build, workdir, "Error")
    check_box(box, f"The terrain in {FILE} has {columns} columns and {rows} rows, for which the "
              f"viewer needs {needed} heights (element 6), but it has {needed - 1}.", "Error", 0x10)
    return f"{needed - 1} heights refused where grid step {build.step} reads {needed}"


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
    def missing_library(env, build):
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
    scenario("missing-libraries", name=f"without-{library}")(missing_library)


for row in MISSING_LIBRARIES:
    missing_library_scenario(*row)


@scenario("missing-libraries")
def glu32_without_nurbs_surface(env, build):
    check(INPUTS["glu32"] is not None, "no stand-in glu32.dll given (--glu32 DLL)")
    _, terrain = fixture(build.step)
    workdir = env.workdir("glu32-stand-in", terrain, files=[build.path, INPUTS["glu32"]])
    exe = os.path.join(workdir, os.path.basename(build.path))
    box, calls = run_to_box(env, build, workdir, "FAILED!!!", dll_overrides="glu32=n", exe=exe)
    check_box(box, "Couldn't find gluNurbsSurface", "FAILED!!!", 0x2040)
    check_libraries(calls, LIBRARIES)
    return "box 'FAILED!!!' 00002040 'Couldn't find gluNurbsSurface'; exit status 1"


@scenario("soak", builds="b")
def soak(env, build):
    frames_wanted, seconds = 20000, 90
    workdir = env.workdir("soak", sample_terrain())
    program = env.launch(build.path, workdir, debug="-all,trace+wgl")
    window = env.find_window(SHOWN_TITLE, program)
    samples, started = [], time.monotonic()
    while time.monotonic() - started < seconds:
        time.sleep(0.5)
        check(program.running(), f"the program ended with {program.popen.returncode} during the soak")
        samples.append((program.tally("wglSwapBuffers"), program.rss_kib()))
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


# -- running groups ----------------------------------------------------------------

def run_group(group, cases, options, report):
    try:
        with Environment(group, keep=options.keep) as env:
            env.set_relay(RELAYED)
            for name, function, build in cases:
                started = time.monotonic()
                try:
                    detail = function(env, build)
                    report(True, build, group, name, time.monotonic() - started, detail)
                except Failure as failure:
                    report(False, build, group, name, time.monotonic() - started, str(failure))
                except Exception:  # a fault of the harness itself: say where
                    report(False, build, group, name, time.monotonic() - started,
                           traceback.format_exc(limit=3).strip().replace("\n", " | "))
                finally:
                    env.end_programs()
            if options.keep:
                print(f"kept {group}: {env.root}", flush=True)
    except Failure as failure:
        for name, _, build in cases:
            report(False, build, group, name, 0, f"environment: {failure}")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("exes", nargs="*", help="haldrun-a.exe, haldrun-b.exe, haldrun-c.exe")
    parser.add_argument("--group", action="append", help="a scenario group (all by default)")
    parser.add_argument("--glu32", help="the stand-in glu32.dll that lacks gluNurbsSurface")
    parser.add_argument("--sample-terrain", help="the sample terrain, as the sample-terrain tool writes it")
    parser.add_argument("--keep", action="store_true", help="keep each group's directory")
    parser.add_argument("--screenshot", metavar="PNG", help="only save a screenshot of the one build given")
    parser.add_argument("--seconds", type=float, default=3, help="how long to show before the screenshot")
    parser.add_argument("--terrain", help="the terrain of the screenshot (the sample terrain by default)")
    parser.add_argument("--list", action="store_true", help="list the groups and scenarios")
    parser.add_argument("--groups", action="store_true", help="only print the group names, for CMake")
    options = parser.parse_args(argv)
    if options.groups:
        print(";".join(dict.fromkeys(group for group, _, _, _ in SCENARIOS)))
        return 0
    if not options.exes:
        parser.error("no program given")
    INPUTS.update({"sample terrain": options.sample_terrain, "glu32": options.glu32})
    builds = {b.letter: b for b in map(Build, options.exes)}
    if options.screenshot:
        return screenshot(next(iter(builds.values())), options)

    groups = {}
    for group, name, function, letters in SCENARIOS:
        for letter in letters:
            if letter in builds:
                label = name if len(letters) == 1 else f"{name}/{letter.upper()}"
                groups.setdefault(group, []).append((label, function, builds[letter]))
    if options.list:
        for group, cases in groups.items():
            print(group + ": " + ", ".join(label for label, _, _ in cases))
        return 0
    unknown = set(options.group or []) - set(groups)
    if unknown:
        parser.error(f"no such group: {', '.join(sorted(unknown))}; there are {', '.join(groups)}")
    chosen = options.group or list(groups)

    def stop(signum, _frame):
        print(f"e2e: stopped by signal {signum}; ending what the groups started", flush=True)
        close_all()
        os._exit(1)
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    lock, failures, started = threading.Lock(), [], time.monotonic()

    def report(passed, build, group, name, seconds, detail):
        with lock:
            if not passed:
                failures.append(name)
            label = name if name.startswith(group) else f"{group}/{name}"
            print(f"{'PASS' if passed else 'FAIL'} {build.abi} {label} ({seconds:.1f} s): {detail}",
                  flush=True)

    with concurrent.futures.ThreadPoolExecutor(max_workers=len(chosen)) as pool:
        for done in [pool.submit(run_group, g, groups[g], options, report) for g in chosen]:
            done.result()
    total = sum(len(groups[g]) for g in chosen)
    print(f"e2e: {total - len(failures)} passed, {len(failures)} failed in {time.monotonic() - started:.0f} s",
          flush=True)
    return 1 if failures else 0


def screenshot(build, options):
    """Shows the build on a terrain under Xvfb, saves its window (or the box it shows instead), ends it."""
    if options.terrain:
        with open(options.terrain, "rb") as f:
            terrain = f.read()
    else:
        terrain = sample_terrain()
    path = os.path.abspath(options.screenshot)
    with Environment("screenshot") as env:
        workdir = env.workdir("screenshot", terrain)
        program = env.launch(build.path, workdir)
        shown = wait_for(lambda: env.visible_windows("^(ZizodeZezez|Error|FAILED!!!)$")
                         or not program.running(), 30, "a window")
        if not program.running():
            sys.stderr.write(split_error_output(program.stderr_bytes()).decode("latin-1"))
            return program.popen.returncode
        window = shown[-1]
        time.sleep(options.seconds)
        env.screenshot(window, path)
        name = env.run(["xdotool", "getwindowname", window]).stdout.strip()
        if name == "ZizodeZezez":
            env.key(window, "Escape", closing=True)
        else:
            print(f"the program shows a box titled {name!r}", file=sys.stderr)
            env.dismiss_box(window)
        status = program.wait(20, "the program after Esc")
    print(path)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
