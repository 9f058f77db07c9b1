#!/bin/bash
# Started in a folder without data files, the program closes its window, says which file is
# missing and ends with exit code 1. Not started from a terminal, it shows the message in a
# box as well, after its window is gone.
source "$(dirname "$0")/support/xvfb.bash"

make_scratch
start_display
mkdir "$WT_SCRATCH/empty"
run_program "$WT_SCRATCH/empty" "$program"

box=$(find_message_box 20)
[ -n "$box" ] || fail "no message box (stdout: $(cat "$WT_SCRATCH/stdout"), stderr: $(cat "$WT_SCRATCH/stderr"))"
[ -z "$(find_window 640 480 1)" ] || fail "the program window is still open while the message shows"
expect_text "$WT_SCRATCH/stdout" "Error: Missing file TESSAVIR.DAT"

press "$box" Return
rc=$(wait_exit 10)
[ "$rc" = 1 ] || fail "exit code $rc, expected 1"
[ "$(cat "$WT_SCRATCH/stdout")" = "Error: Missing file TESSAVIR.DAT" ] ||
    fail "unexpected output: $(cat "$WT_SCRATCH/stdout")"
echo "ok"
