"""The world one end-to-end run of Haldrun lives in.

An Environment owns an X display of its own (Xvfb without key autorepeat), an
openbox window manager on it and a Wine prefix of its own, all under one
temporary directory. It launches the program in a fresh working directory,
drives and photographs its windows with xdotool, wmctrl, xwininfo and
ImageMagick, and on leaving ends everything it started, by process id, then
`wineserver -k` on its own prefix, and removes the directory.
"""

import os
import random
import shutil
import signal
import subprocess
import tempfile
import threading
import time

from traces import pe_is_64
from wine_prefix import make_prefix


class Failure(Exception):
    """A check of a scenario failed; the message says what was seen."""


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_for(probe, timeout, what, interval=0.05):
    """Calls probe until it returns something true and returns that; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"no {what} within {timeout:g} s")
        time.sleep(interval)


class Program:
    """One run of a Windows program under Wine, with its error output in a file."""

    def __init__(self, popen, exe, workdir, stderr_path):
        self.popen = popen
        self.exe = exe
        self.workdir = workdir
        self.stderr_path = stderr_path
        self.offset = 0
        self.lines = []  # the error output read so far by follow()
        self.tallies = {}

    @property
    def pid(self):
        return self.popen.pid

    def running(self):
        return self.popen.poll() is None

    def wait(self, timeout, what="the program to end"):
        """The exit status; fails if the program is still running after timeout seconds."""
        try:
            return self.popen.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"no end of {what} within {timeout:g} s") from None

    def stderr_bytes(self):
        with open(self.stderr_path, "rb") as f:
            return f.read()

    def stderr_text(self):
        return self.stderr_bytes().decode("latin-1")

    def follow(self):
        """Reads the whole lines that the error output gained since the last call into `lines`."""
        with open(self.stderr_path, "rb") as f:
            f.seek(self.offset)
            data = f.read()
        end = data.rfind(b"\n") + 1
        self.offset += end
        new = data[:end].decode("latin-1").splitlines()
        self.lines += new
        return new

    def tally(self, marker):
        """How many lines of the error output so far hold marker."""
        self.follow()
        count, upto = self.tallies.get(marker, (0, 0))
        count += sum(1 for line in self.lines[upto:] if marker in line)
        self.tallies[marker] = (count, len(self.lines))
        return count

    def rss_kib(self):
        """The resident set of the program's process, from /proc (0 once it has gone)."""
        try:
            with open(f"/proc/{self.pid}/status") as f:
                for line in f:
                    if line.startswith("VmRSS:"):
                        return int(line.split()[1])
        except OSError:
            pass
        return 0

    def kill(self):
        if self.running():
            self.popen.send_signal(signal.SIGKILL)
            self.popen.wait(timeout=10)


_open_environments = set()
_open_lock = threading.Lock()


def close_all():
    """Ends every environment still open: for a harness that is told to stop."""
    with _open_lock:
        environments = list(_open_environments)
    for environment in environments:
        environment.close()


class Environment:
    """Display, window manager and Wine prefix of one harness run; use it in a with block."""

    def __init__(self, name, keep=False):
        self.name = name
        self.keep = keep
        self.root = tempfile.mkdtemp(prefix=f"haldrun-e2e-{name}-")
        self.prefix = os.path.join(self.root, "prefix")
        self.display = None
        self.processes = []  # everything started here, ended by pid on leaving
        self.programs = []
        self.counter = 0

    # -- starting and ending -------------------------------------------------

    def __enter__(self):
        with _open_lock:
            _open_environments.add(self)
        try:
            self._start_display()
            self._start_window_manager()
            self._make_prefix()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def end_programs(self):
        """Ends every program started here that still runs (a scenario that failed midway)."""
        for program in self.programs:
            try:
                program.kill()
            except (OSError, subprocess.TimeoutExpired):
                pass
        self.programs.clear()

    def close(self):
        with _open_lock:
            if self not in _open_environments:
                return
            _open_environments.discard(self)
        self.end_programs()
        if os.path.isdir(self.prefix):
            subprocess.run(["timeout", "10", "wineserver", "-k"], env=self.env(),
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for popen in reversed(self.processes):
            if popen.poll() is None:
                popen.terminate()
                try:
                    popen.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    popen.kill()
                    popen.wait(timeout=5)
        self.processes.clear()
        if not self.keep:
            shutil.rmtree(self.root, ignore_errors=True)

    def _spawn(self, args, log, **kwargs):
        out = open(os.path.join(self.root, log), "wb")
        popen = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=out,
                                 stderr=subprocess.STDOUT, **kwargs)
        out.close()
        self.processes.append(popen)
        return popen

    def _start_display(self):
        # A display number that no socket or lock file claims; Xvfb's own lock
        # settles a race with another run, and then the next number is tried.
        candidates = random.sample(range(100, 1000), 40)
        for number in candidates:
            socket = f"/tmp/.X11-unix/X{number}"
            if os.path.exists(socket) or os.path.exists(f"/tmp/.X{number}-lock"):
                continue
            xvfb = self._spawn(["Xvfb", f":{number}", "-screen", "0", "1024x768x24", "-r",
                                "-nolisten", "tcp"], f"xvfb-{number}.log")
            deadline = time.monotonic() + 30
            while xvfb.poll() is None and time.monotonic() < deadline:
                if os.path.exists(socket) and subprocess.run(
                        ["xdpyinfo"], env=dict(os.environ, DISPLAY=f":{number}"),
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
                    self.display = f":{number}"
                    return
                time.sleep(0.05)
            if xvfb.poll() is None:
                xvfb.kill()
            xvfb.wait()
            self.processes.remove(xvfb)
        raise Failure("no free X display for Xvfb")

    def _start_window_manager(self):
        # Under load openbox can take its time, or give up on the display: then
        # it is started again.
        for attempt in range(3):
            openbox = self._spawn(["openbox", "--sm-disable"], f"openbox-{attempt}.log", env=self.env())
            deadline = time.monotonic() + 30
            while openbox.poll() is None and time.monotonic() < deadline:
                if self.run(["wmctrl", "-m"], check_status=False).returncode == 0:
                    return
                time.sleep(0.1)
            if openbox.poll() is None:
                openbox.kill()
            openbox.wait()
            self.processes.remove(openbox)
        with open(os.path.join(self.root, "openbox-2.log"), errors="replace") as f:
            raise Failure(f"openbox did not manage {self.display}: {f.read()[-300:]!r}")

    def _make_prefix(self):
        problem = make_prefix(self.env())
        check(problem is None, f"prefix {self.prefix}: {problem}")

    # -- helpers --------------------------------------------------------------

    def env(self, **extra):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith("WINE") and k not in ("DISPLAY", "XAUTHORITY")}
        env.update(WINEPREFIX=self.prefix, WINEARCH="win64", WINEDEBUG="-all")
        if self.display:
            env["DISPLAY"] = self.display
        env.update(extra)
        return env

    def run(self, args, timeout=20, check_status=True, **extra_env):
        """Runs a short command on this display and prefix and returns its CompletedProcess."""
        try:
            result = subprocess.run(args, env=self.env(**extra_env), stdin=subprocess.DEVNULL,
                                    capture_output=True, text=True, timeout=timeout)
        except subprocess.TimeoutExpired:
            raise Failure(f"{' '.join(args)} did not end within {timeout} s") from None
        if check_status and result.returncode != 0:
            raise Failure(f"{' '.join(args)} ended with {result.returncode}: {result.stderr.strip()}")
        return result

    def workdir(self, name, terrain=None, files=()):
        """A fresh working directory, with myterrain.txt holding terrain (text or bytes) if given."""
        self.counter += 1
        path = os.path.join(self.root, f"{self.counter:02d}-{name}")
        os.makedirs(path)
        if terrain is not None:
            data = terrain.encode() if isinstance(terrain, str) else terrain
            with open(os.path.join(path, "myterrain.txt"), "wb") as f:
                f.write(data)
        for source in files:
            shutil.copy(source, path)
        return path

    def set_relay(self, functions):
        """Which functions +relay logs, for the programs started from now on."""
        self.run(["wine", "reg", "add", r"HKCU\Software\Wine\Debug", "/v", "RelayInclude",
                  "/t", "REG_SZ", "/d", ";".join(functions), "/f"], timeout=60)

    def launch(self, exe, workdir, debug="-all", dll_overrides=None, args=()):
        """Starts exe (with args) under Wine in workdir, standard input /dev/null, error output to a file."""
        self.counter += 1
        stderr_path = os.path.join(workdir, f"stderr-{self.counter:02d}.txt")
        extra = {"WINEDEBUG": debug}
        if dll_overrides:
            extra["WINEDLLOVERRIDES"] = dll_overrides
        with open(stderr_path, "wb") as err:
            popen = subprocess.Popen([wine_loader(exe), exe, *args], cwd=workdir, env=self.env(**extra),
                                     stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                     stderr=err)
        program = Program(popen, exe, workdir, stderr_path)
        self.programs.append(program)
        return program

    # -- windows --------------------------------------------------------------

    def visible_windows(self, name_pattern):
        result = self.run(["xdotool", "search", "--onlyvisible", "--name", name_pattern],
                          check_status=False)
        return result.stdout.split()

    def find_window(self, name_pattern, program, timeout=30):
        """The one shown window whose name matches, while the program runs."""
        def probe():
            ids = self.visible_windows(name_pattern)
            if ids:
                return ids[-1]
            if not program.running():
                raise Failure(f"the program ended with {program.popen.returncode} before a window "
                              f"matching {name_pattern!r} showed; error output: "
                              f"{program.stderr_text()[-400:]!r}")
            return None
        return wait_for(probe, timeout, f"window matching {name_pattern!r}", interval=0.1)

    def key(self, window, *keys, closing=False):
        """Presses and releases keys in the window; a key that closes it may find it gone on release."""
        for key in keys:
            if closing:
                # The release of the last program's closing key found no window, so
                # Wine may still hold that key down for the desktop, and then a
                # press of it is lost: release it first.
                self.run(["xdotool", "keyup", "--window", window, key])
            self.run(["xdotool", "key", "--window", window, key], check_status=not closing)

    def dismiss_box(self, box):
        self.key(box, "Return", closing=True)
        # With a window manager the release can be lost, and Return stays down.
        self.run(["xdotool", "keyup", "Return"])

    def client_size(self, window):
        """Width and height of the window's client area, from xwininfo."""
        info = self.run(["xwininfo", "-id", window]).stdout
        fields = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
        return int(fields["Width"]), int(fields["Height"])

    def screenshot(self, window, path):
        """Saves the window's client area as PNG and returns its pixels (width, height, RGB bytes)."""
        self.run(["import", "-window", window, path], timeout=30)
        return read_pixels(path)


def wine_loader(exe):
    """Wine's loader for the program's bitness, which runs it in the process it starts.

    (The C++ side's is wine_loader.h beside this file.)

    (`wine` hands a 64-bit program to start.exe, which needs more of Wine's
    libraries than the program itself, and runs it in a child process.)
    """
    if not pe_is_64(exe):
        return "wine"
    return shutil.which("wine64") or "/usr/lib/wine/wine64"


def read_pixels(path):
    """Width, height and the packed RGB bytes of an image file, through ImageMagick."""
    result = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True,
                            timeout=30, check=True)
    data = result.stdout
    # Binary PPM: "P6", width, height, maximum, each separated by one blank.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    check(fields[0] == b"P6" and fields[3] == b"255", f"{path}: not an 8-bit RGB image")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:pos + 1 + 3 * width * height]
