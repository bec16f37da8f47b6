"""Start-up: the window is created hidden with the engine's caption, then shown with the viewer's."""

from driving import SHOWN_TITLE, Scenario, end_with_escape, trace_lines
from environment import check
from terrains import fixture
from traces import relay_calls


def start(env, build, inputs):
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


SCENARIOS = [Scenario("start", start)]
