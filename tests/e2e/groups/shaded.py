"""Build S: its surface compiled once into a list that each frame calls once between build C's calls."""

from builds import SHADED
from driving import Scenario, end_with_escape, run_until_frames, trace_lines
from environment import check
from rules import check_sweeping_frames, expected_frame
from terrains import fixture
from traces import frames, gl_calls


def one_list_per_frame(env, build, inputs):
    (columns, rows, _), text = fixture(build.step, shaded=True)
    program, window = run_until_frames(env, build, text, 60)
    end_with_escape(env, program, window)
    calls = gl_calls(trace_lines(program))
    names = [name for name, _ in calls]
    check(names.count("glNewList") == 1 and names.count("glEndList") == 1,
          f"{names.count('glNewList')} lists made, not 1")
    compiled = names[names.index("glNewList"):names.index("glEndList")]
    check(compiled.count("glBegin") == rows - 1 and compiled.count("glVertex3f") == 2 * columns * (rows - 1),
          f"the list holds {compiled.count('glBegin')} strips and {compiled.count('glVertex3f')} vertices")
    drawn = frames(calls[names.index("glEndList"):])
    check(len(drawn) >= 60, f"only {len(drawn)} whole frames in the trace")
    # C's frame without a terrain, its empty glBegin and glEnd replaced by the list's call,
    # the same call in every frame.
    start = expected_frame(build.step, (0, 0, []), (256, 256, 256)).index(("glBegin", ("mode 7",)))
    list_call = drawn[0][start]
    check(list_call[0] == "glCallList", f"the first frame's terrain is {list_call}, not a glCallList")

    def wanted_at(eye):
        wanted = expected_frame(build.step, (0, 0, []), eye)
        return wanted[:start] + [list_call] + wanted[start + 2:]
    check_sweeping_frames(drawn, wanted_at)
    return f"one list of {compiled.count('glBegin')} strips; {len(drawn)} frames each call it once between C's calls"


SCENARIOS = [Scenario("one-list-per-frame", one_list_per_frame, builds=SHADED)]
