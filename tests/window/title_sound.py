#!/usr/bin/env python3
"""Reads a speaker recording of the program (SDL disk audio: signed 16-bit little-endian mono,
48 000 samples a second) and sorts what sounds into success chimes (523, 880 and 1024 Hz, 40 ms
each, without gaps) and other tones.

A machine under load may hold the program back while the sound device plays on; the host then
starts the next tone a little later, which lengthens a step of the chime but never shortens it or
changes its pitches. So a chime is the three pitches in that order, each sounding at least 35 ms
(the whole at least 114 ms and at most half a second): a tune is never taken for one, a late chime still is.

    title_sound.py RECORDING          prints "chimes N" and "other N", then one line per other tone
"""
import array
import sys

RATE = 48000


def segments(samples):
    """(first, end) sample index of every stretch without a silent sample."""
    out = []
    i, n = 0, len(samples)
    while i < n:
        while i < n and samples[i] == 0:
            i += 1
        begin = i
        while i < n and samples[i] != 0:
            i += 1
        if i > begin:
            out.append((begin, i))
    return out


def rising_edges(samples, begin, end):
    return [k for k in range(begin + 1, end) if samples[k - 1] < 0 < samples[k]]


def pitch(edges, lo, hi):
    """Average pitch from the rising edges inside [lo, hi)."""
    inside = [e for e in edges if lo <= e < hi]
    if len(inside) < 2:
        return 0.0
    return (len(inside) - 1) * RATE / (inside[-1] - inside[0])


def pitch_runs(samples, begin, end):
    """(first, end) of the runs of one pitch inside a stretch of sound: between two rising edges
    the period stays within 3 % of the run's first period."""
    edges = [begin] + rising_edges(samples, begin, end) + [end]
    runs, first = [], 0
    for k in range(2, len(edges)):
        period = edges[first + 1] - edges[first]
        if abs((edges[k] - edges[k - 1]) - period) > 0.03 * period + 1:
            runs.append((edges[first], edges[k - 1]))
            first = k - 1
    runs.append((edges[first], end))
    return runs


def is_chime(samples, begin, end):
    if end - begin < 3 * 38 * RATE // 1000 or end - begin > RATE // 2:
        return False
    # A part of a period where one pitch meets the next is no run of its own.
    runs = [r for r in pitch_runs(samples, begin, end) if r[1] - r[0] >= 5 * RATE // 1000]
    if len(runs) != 3:
        return False
    edges = rising_edges(samples, begin, end)
    for (lo, hi), want in zip(runs, (523, 880, 1024)):
        if hi - lo < 35 * RATE // 1000 or abs(pitch(edges, lo, hi) - want) > 0.02 * want:
            return False
    return True


def main():
    data = array.array("h")
    with open(sys.argv[1], "rb") as f:
        data.frombytes(f.read())
    if sys.byteorder != "little":
        data.byteswap()
    chimes, others = 0, []
    for begin, end in segments(data):
        if is_chime(data, begin, end):
            chimes += 1
        else:
            edges = [begin] + rising_edges(data, begin, end)
            others.append((begin * 1000 / RATE, (end - begin) * 1000 / RATE, pitch(edges, begin, end)))
    print("chimes", chimes)
    print("other", len(others))
    for start, length, hz in others:
        print("  tone at %.1f ms for %.1f ms, %.0f Hz" % (start, length, hz))


if __name__ == "__main__":
    main()
