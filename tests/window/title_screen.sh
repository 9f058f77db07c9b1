#!/bin/bash
# The real program opens on its title screen: white page in a light-red frame, the title and the
# menu texts, the three canvases while 中 is being written. Esc there ends the program with exit
# code 0 and nothing written to standard output. The screenshot is kept as
# <build>/window-shots/title_screen.png.
source "$(dirname "$0")/support/xvfb.bash"
source "$(dirname "$0")/title_support.bash"
program=$(realpath "$1") data=$(realpath "$2") build=$3

make_scratch
start_display
run_program "$data" "$program"
window=$(find_window 640 480 20)
[ -n "$window" ] || fail "no window (stderr: $(cat "$WT_SCRATCH/stderr"))"

sleep 2  # the page is drawn, the first strokes of 中 are under way
screenshot "$WT_SCRATCH/title.png"
mkdir -p "$build/window-shots" && cp "$WT_SCRATCH/title.png" "$build/window-shots/title_screen.png"
window_origin "$window"

expect_colour "$WT_SCRATCH/title.png" 2 2 "#FF5555" "frame, top left"
expect_colour "$WT_SCRATCH/title.png" 637 477 "#FF5555" "frame, bottom right"
expect_colour "$WT_SCRATCH/title.png" 20 250 "#FFFFFF" "page"
expect_colour "$WT_SCRATCH/title.png" 400 60 "#000000" "frame of the third canvas"
expect_colour "$WT_SCRATCH/title.png" 449 60 "#AAAAAA" "guide line of the third canvas"
ink=$(black_pixels "$WT_SCRATCH/title.png" 200 174 240 32)
[ "$ink" -gt 200 ] || fail "no title at y 174 ($ink black pixels)"
ink=$(black_pixels "$WT_SCRATCH/title.png" 40 285 400 12)
[ "$ink" -gt 200 ] || fail "no menu line at y 285 ($ink black pixels)"
ink=$(black_pixels "$WT_SCRATCH/title.png" 89 18 149 149)
[ "$ink" -gt 0 ] || fail "nothing written on the first canvas after 2 s"

press "$window" Escape
rc=$(wait_exit 15)
[ "$rc" = 0 ] || fail "exit code $rc after Esc, expected 0 (stderr: $(cat "$WT_SCRATCH/stderr"))"
[ -z "$(cat "$WT_SCRATCH/stdout")" ] || fail "unexpected output: $(cat "$WT_SCRATCH/stdout")"
echo "ok"
