#!/usr/bin/env python3
"""Reads a speaker recording of the program (SDL disk audio: signed 16-bit little-endian mono,
48 000 samples a second) and sorts what sounds into success chimes (523, 880 and 1024 Hz for
40 ms each, without gaps) and other tones.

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


def is_chime(samples, begin, end):
    step = 40 * RATE // 1000
    if abs((end - begin) - 3 * step) > 2 * RATE // 1000:
        return False
    edges = [begin] + rising_edges(samples, begin, end)
    for third, want in enumerate((523, 880, 1024)):
        # Leave the first and last 5 ms of each step out: the pitch changes there.
        lo = begin + third * step + RATE // 200
        hi = begin + (third + 1) * step - RATE // 200
        if abs(pitch(edges, lo, hi) - want) > 0.02 * want:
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
