#!/bin/bash
# Closing the window while the title screen writes its characters ends the program with exit
# code 0, as Esc does.
#
# Without a window manager the close request has to be sent the way a window manager sends it:
# a WM_DELETE_WINDOW client message (close_window in title_support.bash). `xdotool windowclose`
# destroys the window instead, and the program then dies of an X error (exit code 1);
# `xdotool windowkill` cuts its connection to the display.
source "$(dirname "$0")/support/xvfb.bash"
source "$(dirname "$0")/title_support.bash"
program=$(realpath "$1") data=$(realpath "$2")

make_scratch
start_display
run_program "$data" "$program"
window=$(find_window 640 480 20)
[ -n "$window" ] || fail "no window (stderr: $(cat "$WT_SCRATCH/stderr"))"

sleep 1.5  # 中 is being written
screenshot "$WT_SCRATCH/before.png"
window_origin "$window"
expect_colour "$WT_SCRATCH/before.png" 449 60 "#AAAAAA" "the third canvas still empty (animation under way)"

close_window "$window"
rc=$(wait_exit 10)
[ "$rc" = 0 ] || fail "exit code $rc after closing the window, expected 0 (stderr: $(cat "$WT_SCRATCH/stderr"))"
[ -z "$(cat "$WT_SCRATCH/stdout")" ] || fail "unexpected output: $(cat "$WT_SCRATCH/stdout")"
echo "ok"
