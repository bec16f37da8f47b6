"""Keys: Z X and the arrows move the eye by 5, W S A D only translate between frames, C and M do nothing."""

from driving import Scenario, end_with_escape, frame_count, run_until_frames, trace_lines, wait_frames
from environment import check
from rules import expected_frame, first_difference, key_moves
from terrains import fixture
from traces import between_frames, eye_of, f, frames, gl_calls

KEY_PRESSES = [  # key, what it adds to the eye point, what it multiplies onto the model-view matrix
    ("z", (0, 0, 5), None), ("z", (0, 0, 5), None), ("x", (0, 0, -5), None),
    ("Up", (0, 5, 0), None), ("Down", (0, -5, 0), None), ("Down", (0, -5, 0), None),
    ("Left", (-5, 0, 0), None), ("Right", (5, 0, 0), None), ("Right", (5, 0, 0), None),
    ("w", None, (0, 0, 0.1)), ("s", None, (0, 0, -0.1)), ("a", None, (0.1, 0, 0)),
    ("d", None, (-0.1, 0, 0)), ("c", None, None), ("m", None, None), ("z", (0, 0, 5), None),
]


def keys(env, build, inputs):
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


SCENARIOS = [Scenario("keys", keys)]
