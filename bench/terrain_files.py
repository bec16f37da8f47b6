"""Terrain files of any size for the load benchmark, written fast with numpy.

The heights look like the sample terrain's: rolling hills and finer noise
from 0 to 60, at most two decimals, trailing zeros dropped, one row to a
line, so a file holds about 6.6 bytes per height. A 18500 x 18500 terrain
(over 2 GiB) takes some 15 s on four processes.
"""

import itertools
import multiprocessing

import numpy as np

MAX_CENTI = 6000  # heights in hundredths, 0 to 60
ROWS_PER_CHUNK = 64


def _token_table(max_centi=MAX_CENTI):
    """Each height in hundredths as its text followed by ", ", padded; and the lengths."""
    texts = []
    for centi in range(max_centi + 1):
        text = f"{centi / 100:.2f}".rstrip("0").rstrip(".")
        texts.append(text.encode() + b", ")
    width = max(len(t) for t in texts)
    table = np.zeros((len(texts), width), dtype=np.uint8)
    for n, text in enumerate(texts):
        table[n, :len(text)] = np.frombuffer(text, dtype=np.uint8)
    return table, np.array([len(t) for t in texts], dtype=np.int64)


def _heights(rows, size, rng):
    """Heights in hundredths for the given row numbers of a size x size grid."""
    # Sums of products of a row term and a column term, so that only vectors
    # go through the sines.
    u = 2 * np.pi * np.linspace(0.0, 1.0, size)
    v = 2 * np.pi * rows / max(size - 1, 1)
    ridge = np.outer(np.sin(0.9 * v + 0.2 * np.pi), np.sin(1.2 * u + 0.6 * np.pi))
    # sin(2.1 u - 1.6 v), expanded
    waves = (np.outer(np.cos(1.6 * v), np.sin(2.1 * u)) - np.outer(np.sin(1.6 * v), np.cos(2.1 * u)))
    noise = rng.random((len(rows), size), dtype=np.float32)
    heights = 28.8 + 17.28 * ridge + 8.64 * waves + 18 * noise - 7.2
    return np.clip(np.rint(heights * 100), 0, MAX_CENTI).astype(np.int64)


def _landscape(rows, size):
    """Heights in hundredths of the same smooth landscape at every size: hills, ridges and
    finer folds down to some 1/60 of the width, in grid units, so the relief grows with the
    size as a real elevation model's does when its heights are given in cells."""
    u = 2 * np.pi * np.linspace(0.0, 1.0, size)
    v = 2 * np.pi * rows / max(size - 1, 1)
    heights = np.full((len(rows), size), 30.0)
    for k, (fu, fv, phase, amplitude) in enumerate(LANDSCAPE_WAVES):
        # sin(fu u + fv v + phase), expanded into outer products of vectors
        heights += amplitude * (np.outer(np.cos(fv * v), np.sin(fu * u + phase))
                                + np.outer(np.sin(fv * v), np.cos(fu * u + phase)))
    relief = (size - 1) / 255
    return np.clip(np.rint(heights * relief * 100), 0, None).astype(np.int64)


# (cycles across in u, in v, phase, amplitude at the sample's size)
LANDSCAPE_WAVES = ((1.2, 0.9, 0.6, 14), (2.1, -1.6, 0.0, 8), (4.3, 3.1, 1.0, 4), (7.7, -6.2, 2.0, 2.5),
                   (13.0, 11.0, 0.3, 1.6), (23.0, -19.0, 1.7, 1.0), (37.0, 31.0, 2.9, 0.6),
                   (59.0, -53.0, 0.4, 0.35))
LANDSCAPE_MAX = 30 + sum(w[3] for w in LANDSCAPE_WAVES)


def _rows_text(job):
    """The text of rows first to last - 1 of a size x size terrain, as bytes."""
    size, first, last, seed = job
    rows = np.arange(first, last)
    if seed is None:
        table, lengths = _landscape_table(size)
        centi = _landscape(rows, size).ravel()
    else:
        table, lengths = _TABLE
        centi = _heights(rows, size, np.random.default_rng((seed, first))).ravel()
    return _text_of(centi, size, table, lengths, last == size)


def _text_of(centi, size, table, lengths, ends):
    """The text of whole rows of heights in hundredths (flat), as bytes; with ends, the
    record's last rows."""
    token_lengths = lengths[centi]
    text = table[centi][np.arange(table.shape[1])[None, :] < token_lengths[:, None]]
    # Each row's last ", " becomes ",\n".
    row_ends = np.cumsum(token_lengths)[size - 1::size] - 1
    text[row_ends] = ord("\n")
    if ends:
        text = text[:-2]  # the last height: no comma
    return text.tobytes()


def _write_record(path, size, pieces):
    """Writes a size x size terrain record of the rows' texts that pieces yields; returns its
    size in bytes."""
    written = 0
    with open(path, "wb") as out:
        header = f"{{{size}, {size}, 0, 0, 0, {{\n".encode()
        for data in itertools.chain([header], pieces, [b"\n}}\n"]):
            out.write(data)
            written += len(data)
    return written


_TABLE = _token_table()
_LANDSCAPE_TABLES = {}


def _landscape_table(size):
    if size not in _LANDSCAPE_TABLES:
        _LANDSCAPE_TABLES[size] = _token_table(int(np.ceil(LANDSCAPE_MAX * (size - 1) / 255 * 100)) + 1)
    return _LANDSCAPE_TABLES[size]


def write_terrain(path, size, seed=1, workers=4):
    """Writes a size x size terrain record to path and returns its size in bytes; with seed None,
    the smooth landscape whose relief grows with the size (_landscape)."""
    jobs = [(size, first, min(first + ROWS_PER_CHUNK, size), seed)
            for first in range(0, size, ROWS_PER_CHUNK)]
    if len(jobs) < 8:
        return _write_record(path, size, map(_rows_text, jobs))
    with multiprocessing.get_context("fork").Pool(workers) as pool:
        return _write_record(path, size, pool.imap(_rows_text, jobs))


# A rough terrain: fractal relief with the spectrum of a real elevation model's (power falling
# as the frequency to the -3.4, a Hurst exponent of 0.7) and slopes of 0.3 a cell (root mean
# square) in grid units, about 17 degrees: mountains as a DEM of 30-metre cells shows them, with
# detail at every scale, where the smooth landscape has none below some 60 cells.
ROUGH_SPECTRUM = 3.4
ROUGH_SLOPE = 0.3


def rough_heights(size, seed=7):
    """A size x size grid of the rough terrain's heights, from 0 up."""
    rng = np.random.default_rng(seed)
    fx = np.fft.fftfreq(size)
    fy = np.fft.rfftfreq(size)
    frequency = np.hypot(fx[:, None], fy[None, :])
    frequency[0, 0] = 1
    spectrum = (rng.normal(size=frequency.shape) + 1j * rng.normal(size=frequency.shape)) \
        * frequency ** (-ROUGH_SPECTRUM / 2)
    spectrum[0, 0] = 0
    heights = np.fft.irfft2(spectrum, s=(size, size))
    heights *= ROUGH_SLOPE / np.sqrt(np.mean(np.diff(heights, axis=1) ** 2))
    return heights - heights.min()


def write_rough_terrain(path, size, seed=7):
    """Writes the rough terrain of size x size heights to path, two decimals, one row to a
    line; returns its size in bytes."""
    centi = np.rint(rough_heights(size, seed) * 100).astype(np.int64)
    table, lengths = _token_table(int(centi.max()))
    return _write_record(path, size, (
        _text_of(centi[first:first + ROWS_PER_CHUNK].ravel(), size, table, lengths,
                 first + ROWS_PER_CHUNK >= size)
        for first in range(0, size, ROWS_PER_CHUNK)))
