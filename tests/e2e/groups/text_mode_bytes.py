"""Bytes of a Windows text file in myterrain.txt, read by the rules of the C runtime's text mode.

A Ctrl-Z ends the file, a CR LF is one line end and a lone CR a blank; a byte
that the user cannot see (a control byte, a byte from 0x80 up, a UTF-8
byte-order mark) is named in the box, which keeps its line and column.
"""

from driving import (SHOWN_TITLE, TERRAIN_FILE as FILE, Scenario, check_box, end_with_escape,
                     run_to_box, trace_lines, wait_frames)
from environment import check
from rules import expected_frame, first_difference
from terrains import fixture
from traces import eye_of, frames, gl_calls

HEAD = "{7, 6, 0, 0, 0, {1, "


def error_at(line, column, expected, found=""):
    return (f"The terrain file {FILE} has an error at line {line}, column {column}: "
            f"expected {expected}{found}.")


def ends_at(line, column, expected):
    return (f"The terrain file {FILE} ends at line {line}, column {column} before its terrain "
            f"is complete: expected {expected}.")


BYTE_CASES = [  # name, the file's bytes, text of the box
    ("ctrl-z-before-a-value", HEAD.encode() + b"\x1a2}}\n",
     ends_at(1, len(HEAD) + 1, "a value")),
    # The end of the file where a list goes on is an error there, as in a file cut short.
    ("ctrl-z-after-a-number", HEAD.encode() + b"2\x1a, 3}}\n",
     error_at(1, len(HEAD) + 2, '"," or "}"')),
    ("nul-byte", HEAD.encode() + b"\x002}}\n",
     error_at(1, len(HEAD) + 1, "a value", ", found byte 0x00")),
    ("byte-order-mark", b"\xef\xbb\xbf" + HEAD.encode() + b"2}}\n",
     error_at(1, 1, "a value", ", found a UTF-8 byte-order mark")),
    ("non-ascii-value", b"{7, 6, 0, 0, 0,\r\n {1, \xc3\xa9}}\r\n",
     error_at(2, 6, "a value", ", found byte 0xC3")),
]


def byte_case(name, data, text):
    def refused(env, build, inputs):
        workdir = env.workdir(name, data)
        box, _ = run_to_box(env, build, workdir, "Error")
        check_box(box, text, "Error", 0x10)
        return f"box 'Error' 00000010 {text!r}; no window; exit status 1"
    return Scenario(name, refused)


def lone_carriage_returns(env, build, inputs):
    terrain, text = fixture(build.step)
    workdir = env.workdir("lone-cr", text.replace(", ", ",\r").encode())
    program = env.launch(build.path, workdir, debug="-all,trace+opengl")
    window = env.find_window(SHOWN_TITLE, program)
    wait_frames(program, 3)
    end_with_escape(env, program, window)
    drawn = frames(gl_calls(trace_lines(program)))
    for number, frame in enumerate(drawn, 1):
        wanted = expected_frame(build.step, terrain, eye_of(frame))
        check(frame == wanted, f"frame {number}: " + first_difference(frame, wanted))
    return f"every blank a lone CR: drawn, {len(drawn)} frames of the terrain's heights"


SCENARIOS = [byte_case(*row) for row in BYTE_CASES] + [
    Scenario("lone-carriage-returns", lone_carriage_returns)]
