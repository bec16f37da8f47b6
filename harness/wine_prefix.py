#!/usr/bin/env python3
"""Making a Wine prefix ready for tests: created without dialogs and warmed up.

    wine_prefix.py make       makes the prefix that WINEPREFIX names; status 1 if it fails
    wine_prefix.py make --stay  the same, its server staying until `wineserver -k`
    wine_prefix.py overrides  prints the DLL overrides that a new prefix is made with

Warm-up: a server that stays a minute after its last program, and the
background processes of the prefix started now, so that they inherit no
standard handles of a test's program (they would keep them open, and spoil
that program's captured error output).
"""

import os
import shutil
import subprocess
import sys

# No Mono or Gecko: their installers would open dialogs on a new prefix.
DLL_OVERRIDES = "mscoree,mshtml="


def make_prefix(env, stay=False):
    """Creates and warms up the prefix of env (WINEPREFIX and the rest); None, or what failed."""
    env = dict(env, WINEDLLOVERRIDES=DLL_OVERRIDES)
    quiet = dict(env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                 stderr=subprocess.DEVNULL)
    # On a loaded machine wineboot now and then ends early, leaving half a
    # prefix: that prefix, which is this run's own, is made once more afresh.
    for attempt in range(2):
        result = subprocess.run(["timeout", "240", "wineboot", "-i"], **quiet)
        if result.returncode == 0:
            break
        subprocess.run(["timeout", "10", "wineserver", "-k"], **quiet)
        if attempt == 0:
            shutil.rmtree(env["WINEPREFIX"], ignore_errors=True)
    else:
        return f"wineboot -i ended with {result.returncode}"
    # wineboot's own server leaves at once, so it is waited for first.
    subprocess.run(["timeout", "30", "wineserver", "-w"], **quiet)
    # A server that stays a minute, or for good: one that leaves while a
    # program starts makes that program fail.
    subprocess.run(["timeout", "10", "wineserver", "-p" if stay else "-p60"], **quiet)
    result = subprocess.run(["timeout", "60", "wine", "cmd", "/c", "exit", "0"], **quiet)
    if result.returncode != 0:
        return f"the first program in the prefix ended with {result.returncode}"
    return None


def main(argv):
    if argv == ["overrides"]:
        print(DLL_OVERRIDES)
        return 0
    if argv in (["make"], ["make", "--stay"]) and os.environ.get("WINEPREFIX"):
        problem = make_prefix(os.environ, stay=argv[1:] == ["--stay"])
        if problem:
            print(f"wine prefix {os.environ['WINEPREFIX']}: {problem}", file=sys.stderr)
            return 1
        return 0
    print(__doc__.split("\n\n")[1], file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
