"""The end: Esc or the window manager's close ends the loop after one more frame, then tears down in order."""

from driving import (LIBRARIES, Scenario, check_libraries, end_with_escape, run_until_frames,
                     trace_lines)
from environment import check
from terrains import fixture
from traces import RelayCall, timeline, window_messages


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


def end_escape(env, build, inputs):
    _, text = fixture(build.step)
    program, window = run_until_frames(env, build, text, 5, debug="-all,+relay,trace+opengl")
    end_with_escape(env, program, window)
    presses = [m for m in window_messages(trace_lines(program)) if m[1:3] == ("WM_KEYDOWN", 0x1B)]
    check(presses, "no WM_KEYDOWN of Esc reached the window procedure")
    # Esc posts WM_DESTROY with the key message's own wParam and lParam.
    check_end(build, program, [presses[0][1:], ("WM_DESTROY", 0x1B, presses[0][3])])
    return "Esc: exit status 0 after one more frame, then teardown and DestroyWindow; 8 libraries freed in load order"


def end_close(env, build, inputs):
    _, text = fixture(build.step)
    program, window = run_until_frames(env, build, text, 5, debug="-all,+relay,trace+opengl")
    env.run(["wmctrl", "-i", "-c", window])
    status = program.wait(20, "the program after the window manager's close")
    check(status == 0, f"exit status {status} after a close, not 0")
    check_end(build, program, [("WM_CLOSE", 0, 0)])
    return "window-manager close: exit status 0 after one more frame, then teardown; libraries freed in load order"


SCENARIOS = [Scenario("end-escape", end_escape), Scenario("end-close", end_close)]
