"""Build S: its surface compiled once into a list that each frame calls once, while the turntable
turns the eye about the landscape's middle at one height and one distance."""

import math

from builds import SHADED
from driving import SHOWN_TITLE, Scenario, end_with_escape, trace_lines, wait_frames
from environment import check
from terrains import fixture
from traces import eye_of, gl_calls


def shaded_frames(calls):
    """Build S's whole frames: each from a glClear to the call before the next glClear."""
    starts = [n for n, (name, _) in enumerate(calls) if name == "glClear"]
    return [calls[a:b] for a, b in zip(starts, starts[1:])]


def frame_count(program):
    return program.tally("trace:opengl:glClear")


def one_list_per_frame(env, build, inputs):
    (columns, rows, _), text = fixture(build.step, shaded=True)
    program = env.launch(build.path, env.workdir("shaded", text), debug="-all,trace+opengl")
    window = env.find_window(SHOWN_TITLE, program)
    wait_frames(program, 60, counter=frame_count)
    end_with_escape(env, program, window)
    calls = gl_calls(trace_lines(program))
    names = [name for name, _ in calls]
    # The first list made is the surface's (the overlay's font lists follow it).
    check("glNewList" in names, "no list made")
    made = calls[names.index("glNewList")]
    again = [args for name, args in calls if name == "glNewList" and args[0] == made[1][0]]
    check(len(again) == 1, f"the surface's {made[1][0]} made {len(again)} times")
    compiled = names[names.index("glNewList"):names.index("glEndList")]
    check(compiled.count("glBegin") == rows - 1 and compiled.count("glVertex3f") == 2 * columns * (rows - 1),
          f"the list holds {compiled.count('glBegin')} strips and {compiled.count('glVertex3f')} vertices")
    drawn = shaded_frames(calls[names.index("glEndList"):])
    check(len(drawn) >= 50, f"only {len(drawn)} whole frames in the trace")
    eyes = []
    for number, frame in enumerate(drawn, 1):
        lists = [args for name, args in frame if name == "glCallList"]
        check(lists == [(made[1][0],)], f"frame {number} calls the lists {lists}, not {made[1][0]} once")
        eyes.append(eye_of(frame))
    # The turntable: one height, one distance from the vertical through the middle, turning.
    heights = {round(eye[1], 3) for eye in eyes}
    reaches = {round(math.hypot(eye[0], eye[2]), 2) for eye in eyes}
    check(len(heights) == 1 and len(reaches) == 1, f"the eye's heights {sorted(heights)[:5]}, reaches {sorted(reaches)[:5]}")
    turned = math.degrees(math.atan2(eyes[-1][0], eyes[-1][2]) - math.atan2(eyes[0][0], eyes[0][2]))
    check(abs(turned) > 0.01, "the eye does not turn")
    return f"one list of {compiled.count('glBegin')} strips; {len(drawn)} frames each call it once; the eye turned {turned:.2f} degrees about the middle"


SCENARIOS = [Scenario("one-list-per-frame", one_list_per_frame, builds=SHADED)]
