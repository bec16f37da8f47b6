"""Frames: every traced frame equals the one the drawing rules give for its eye point, as the eye sweeps."""

from driving import Scenario, end_with_escape, run_until_frames, trace_lines
from environment import check
from rules import check_sweeping_frames, expected_frame
from terrains import fixture
from traces import frames, gl_calls


def frames_follow_rules(env, build, inputs):
    terrain, text = fixture(build.step)
    program, window = run_until_frames(env, build, text, 300)
    end_with_escape(env, program, window)
    drawn = frames(gl_calls(trace_lines(program)))
    check(len(drawn) >= 300, f"only {len(drawn)} whole frames in the trace")
    check_sweeping_frames(drawn, lambda eye: expected_frame(build.step, terrain, eye))
    return f"{len(drawn)} frames of {len(drawn[0])} calls equal the rules' frames; eye x 256 up to 516, down to -514, up again"


SCENARIOS = [Scenario("frames", frames_follow_rules, builds="abc")]
