#!/bin/bash
# A screen print is whole or absent, whatever ends the program while it is written: SIGHUP (the
# terminal closed), SIGQUIT, SIGTERM and SIGINT sent a moment after PrintScreen each end the
# program with exit code 0 as closing its window does, the print finished first; the print
# folder then holds only whole PNGs under numbered names (a PNG ends with its IEND chunk) and
# nothing else. Even SIGKILL, which no program can handle, leaves no broken print under a
# numbered name: a print takes its name only when it is complete.
source "$(dirname "$0")/support/xvfb.bash"
need identify

make_scratch
use_print_folder
start_display

# whole_prints WHAT [KILLED]: every file of the print folder is a numbered, whole PNG; after
# SIGKILL (KILLED set) an unfinished print may stay behind under its hidden temporary name.
whole_prints() {
    local f name
    for f in "$prints"/* "$prints"/.[!.]*; do
        [ -e "$f" ] || continue
        name=$(basename "$f")
        if [[ "$name" =~ ^hanvelo-[0-9]{4}\.png$ ]]; then
            [ "$(tail -c 12 "$f" | od -An -tx1 | tr -d ' \n')" = 0000000049454e44ae426082 ] ||
                fail "$1: $name is not a whole PNG ($(stat -c %s "$f") bytes)"
            identify "$f" >/dev/null 2>&1 || fail "$1: $name does not open as a picture"
        elif [ -n "${2:-}" ] && [[ "$name" =~ ^\.hanvelo-print- ]]; then
            rm -f "$f"
        else
            fail "$1: the print folder holds $name"
        fi
    done
}

for signal in HUP QUIT TERM INT KILL; do
    for delay in 0.01 0.05; do
        what="SIG$signal $delay s after PrintScreen"
        run_program "$data" "$program" N
        program_window
        pid=$(xdotool getwindowpid "$win")
        [ -n "$pid" ] || fail "no process id for the window"
        press "$win" Print
        sleep "$delay"
        kill -s "$signal" "$pid"
        rc=$(wait_exit 15)
        if [ "$signal" = KILL ]; then
            whole_prints "$what" killed
        else
            [ "$rc" = 0 ] || fail "$what: exit code $rc, expected 0 (stderr: $(cat "$WT_SCRATCH/stderr"))"
            whole_prints "$what"
        fi
        echo "$what: exit code $rc, prints: $(ls "$prints" | tr '\n' ' ')"
    done
done
# How many of the runs printed (a signal that comes before the key is handled ends the program
# before the print begins).
count=$(find "$prints" -name 'hanvelo-*.png' | wc -l)
echo "$count prints from the 10 runs"
echo "ok"
