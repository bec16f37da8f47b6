"""Readers of what Wine writes to a program's error output.

Wine's debug lines share the error output with the program's own text; they
start with a thread id ("0024:") and, with +timestamp, a time before it. Three
kinds are read here: the GL calls of trace+opengl, the calls and results of
+relay, and the frames that the GL calls make up.
"""

import re
import struct

TRACE_LINE = re.compile(r"^([0-9.]+:)?[0-9a-f]{4}:")
GL_CALL = re.compile(r"^(?:[0-9.]+:)?[0-9a-f]{4}:trace:opengl:(w?gl\w+) ?(.*)$")
RELAY_CALL = re.compile(r"^(?:[0-9.]+:)?([0-9a-f]{4}):Call ([\w]+)\.(\w+)\((.*)\) ret=([0-9a-f]+)$")
RELAY_RET = re.compile(r"^(?:[0-9.]+:)?([0-9a-f]{4}):Ret  ([\w]+)\.(\w+)\(\) retval=([0-9a-f]+) ret=([0-9a-f]+)$")
WINDOW_PROC = re.compile(r"^(?:[0-9.]+:)?[0-9a-f]{4}:Call window proc \w+ \(hwnd=(\w+),msg=(\w+),wp=(\w+),lp=(\w+)\)$")


def split_error_output(data):
    """The program's own error output (bytes) with Wine's trace lines taken out."""
    kept = [line for line in data.splitlines(keepends=True)
            if not TRACE_LINE.match(line.decode("latin-1"))]
    return b"".join(kept)


# -- GL calls -----------------------------------------------------------------

def gl_call(line):
    """The GL or WGL call of one trace+opengl line as (name, arguments as Wine wrote them), or None.

    The pointers of glMaterialfv and glMultMatrixf become "ptr": only their presence can be compared.
    """
    m = GL_CALL.match(line)
    if not m:
        return None
    args = m.group(2).strip()
    parts = tuple(re.sub(r" (0x)?[0-9A-Fa-f]{8,16}$", " ptr", part) if part.split(" ")[0]
                  in ("params", "m") else part for part in args.split(", ")) if args else ()
    return m.group(1), parts


def gl_calls(text_lines):
    """The GL and WGL calls of a trace+opengl log, in order."""
    return [call for call in map(gl_call, text_lines) if call]


def frames(calls):
    """The whole frames in a list of GL calls: each from a glClear to the glPopMatrix that ends it."""
    result, current = [], None
    for call in calls:
        if call[0] == "glClear":
            current = [call]
        elif current is not None:
            current.append(call)
            if call[0] == "glPopMatrix":
                result.append(current)
                current = None
    return result


def f(value):
    """A number as Wine's trace shows a float argument: rounded to single precision, printed with %f."""
    return "%f" % struct.unpack("f", struct.pack("f", value))[0]


def eye_of(frame):
    """The eye point of a frame, read from the glTranslated that Wine's gluLookAt ends with."""
    for name, args in frame:
        if name == "glTranslated":
            values = dict(arg.split(" ") for arg in args)
            return tuple(-float(values[k]) for k in ("x", "y", "z"))
    return None


def between_frames(calls):
    """The GL calls outside whole frames, each with the number of frames drawn before it."""
    result, count, inside = [], 0, False
    for call in calls:
        if call[0] == "glClear":
            inside = True
        elif inside and call[0] == "glPopMatrix":
            inside = False
            count += 1
        elif not inside:
            result.append((count, call))
    return result


# -- relay --------------------------------------------------------------------

def relay_args(text):
    """Relay arguments: a list of (number, string or None); strings are unescaped as Wine wrote them."""
    args, i = [], 0
    while i < len(text):
        m = re.match(r"([0-9a-f]+)", text[i:])
        number = int(m.group(1), 16) if m else None
        i += m.end() if m else 0
        string = None
        if text[i:i + 2] in (' "', ' L'):
            i += 2 if text[i + 1] == '"' else 3
            chars = []
            while i < len(text) and text[i] != '"':
                if text[i] == "\\":
                    escape = text[i + 1]
                    if escape == "x":
                        chars.append(chr(int(text[i + 2:i + 4], 16)))
                        i += 4
                        continue
                    chars.append({"n": "\n", "r": "\r", "t": "\t"}.get(escape, escape))
                    i += 2
                    continue
                chars.append(text[i])
                i += 1
            string = "".join(chars)
            i += 1
        args.append((number, string))
        if text[i:i + 1] == ",":
            i += 1
    return args


class RelayCall:
    """One relayed call of the program: module, function, arguments, result (None until seen)."""

    def __init__(self, module, function, args, caller):
        self.module = module.lower()
        self.function = function
        self.args = args
        self.caller = caller
        self.result = None

    def __repr__(self):
        return f"{self.module}.{self.function}({self.args}) = {self.result}"

    def number(self, i, bits=32):
        """Argument i as an unsigned number of the given width (a 64-bit relay shows whole registers)."""
        return self.args[i][0] & ((1 << bits) - 1)

    def string(self, i):
        return self.args[i][1]


class RelayReader:
    """Reads a +relay log line by line into the program's own relayed calls.

    With image, a (start, end) address range, it keeps only the calls made from
    that module's code on the thread that made the first of them: the program's
    own calls, not those Wine makes inside them or other processes' calls that
    share the log.
    """

    def __init__(self, image=None):
        self.image = image
        self.thread = None
        self.open_calls = {}

    def feed(self, line):
        """The program's call that the line starts, or None; a result line completes its call."""
        m = RELAY_CALL.match(line)
        if m:
            thread, module, function, args, caller = m.groups()
            call = RelayCall(module, function, relay_args(args), int(caller, 16))
            self.open_calls.setdefault((thread, module.lower(), function, caller), []).append(call)
            if self.image is None:
                return call
            if self.thread is None and self.image[0] <= call.caller < self.image[1]:
                self.thread = thread
            if thread == self.thread and self.image[0] <= call.caller < self.image[1]:
                return call
            return None
        m = RELAY_RET.match(line)
        if m:
            thread, module, function, result, caller = m.groups()
            pending = self.open_calls.get((thread, module.lower(), function, caller))
            if pending:
                pending.pop().result = int(result, 16)
        return None


def relay_calls(text_lines, image=None):
    """The relayed calls of a +relay log (the program's own, given its image), with their results."""
    reader = RelayReader(image)
    return [call for call in map(reader.feed, text_lines) if call]


def timeline(text_lines, image):
    """GL calls (tuples) and the program's relayed calls (RelayCall) of one log, in the order logged."""
    items, reader = [], RelayReader(image)
    for line in text_lines:
        item = gl_call(line) or reader.feed(line)
        if item:
            items.append(item)
    return items


def window_messages(text_lines):
    """The messages that +relay shows arriving at window procedures: (hwnd, name, wParam, lParam)."""
    return [(int(m.group(1), 16), m.group(2), int(m.group(3), 16), int(m.group(4), 16))
            for m in map(WINDOW_PROC.match, text_lines) if m]


def _pe_optional_header(path):
    """The bytes of a PE file's header and the offset of its optional header."""
    with open(path, "rb") as f:
        data = f.read(4096)
    return data, struct.unpack_from("<I", data, 0x3C)[0] + 24


def pe_is_64(path):
    """Whether a PE executable is 64-bit (PE32+)."""
    data, optional = _pe_optional_header(path)
    return struct.unpack_from("<H", data, optional)[0] == 0x20B


def pe_image(path):
    """The preferred address range (start, end) of a PE executable, from its headers.

    Wine loads the program at its preferred base (nothing else is there yet);
    relayed calls whose return address lies in this range are the program's own.
    """
    data, optional = _pe_optional_header(path)
    base = (struct.unpack_from("<Q", data, optional + 24)[0] if pe_is_64(path)
            else struct.unpack_from("<I", data, optional + 28)[0])
    size = struct.unpack_from("<I", data, optional + 56)[0]
    return base, base + size
