#!/bin/bash
# Started in a folder without data files, the program closes its window, says on standard error
# which file is missing and ends with exit code 1. Not started from a terminal, it shows the
# message in a box as well, after its window is gone. On a display without the X server's core
# fonts, where the desktop's message box cannot open, the message shows in a plain window of
# the program's own instead.
source "$(dirname "$0")/support/xvfb.bash"

make_scratch
mkdir "$WT_SCRATCH/empty"

# fonts: the message box, then its plain fallback window on a display without core fonts.
for fonts in core none; do
    if [ $fonts = none ]; then start_display -fp built-ins; else start_display; fi
    run_program "$WT_SCRATCH/empty" "$program"
    box=$(find_message_box 20)
    [ -n "$box" ] || fail "no message box with fonts $fonts (stderr: $(cat "$WT_SCRATCH/stderr"))"
    [ -z "$(find_window 640 480 1)" ] || fail "the program window is still open while the message shows"
    if [ $fonts = none ]; then
        # The fallback shows the text itself: black letters on white, in one line of 8 x 8
        # cells at twice their size, and the box is as wide as the text and its margins.
        read -r bw bh <<<"$(xdotool getwindowgeometry "$box" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')"
        [ "$bw $bh" = "576 80" ] || fail "the plain message window is ${bw}x${bh}, expected 576x80"
        xdotool windowmove --sync "$box" 0 0 >/dev/null 2>&1
        sleep 0.3
        screenshot "$WT_SCRATCH/box.png"
        ink=$(convert "$WT_SCRATCH/box.png" -crop 576x16+0+32 +repage -fill white +opaque black \
            -format '%[fx:round(w*h*(1-mean))]' info:)
        [ "$ink" -gt 300 ] || fail "no text in the plain message window ($ink black pixels)"
        paper=$(convert "$WT_SCRATCH/box.png" -crop 576x80+0+0 +repage -fill black +opaque white \
            -format '%[fx:round(w*h*mean)]' info:)
        [ "$paper" -gt 30000 ] || fail "the plain message window is not white ($paper white pixels)"
    fi
    expect_text "$WT_SCRATCH/stderr" "Error: Missing file TESSAVIR.DAT"
    press "$box" Return
    rc=$(wait_exit 10)
    [ "$rc" = 1 ] || fail "exit code $rc with fonts $fonts, expected 1"
    # (Lines of SDL's disk audio driver, which the tests record sound with, aside.)
    [ "$(grep -v '^CRITICAL: ' "$WT_SCRATCH/stderr")" = "Error: Missing file TESSAVIR.DAT" ] ||
        fail "unexpected messages with fonts $fonts: $(cat "$WT_SCRATCH/stderr")"
    [ "$(tail -c 1 "$WT_SCRATCH/stderr" | od -An -c | tr -d ' ')" = '\n' ] ||
        fail "no line end after the message with fonts $fonts"
    [ ! -s "$WT_SCRATCH/stdout" ] || fail "output on standard output: $(cat "$WT_SCRATCH/stdout")"
    stop_display
done
echo "ok"
