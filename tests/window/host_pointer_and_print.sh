#!/bin/bash
# The window shows the frame buffer with the arrow pointer drawn over it only while the
# program shows the pointer; the screen print (PrintScreen, Ctrl+P) writes the frame buffer
# itself -- without the pointer -- at 4x as a new numbered PNG, never over an existing file;
# the window's title says for three seconds where the print went, or why it failed.
source "$(dirname "$0")/support/xvfb.bash"
need convert
need compare

make_scratch
prints="$WT_SCRATCH/prints"
mkdir "$prints"
echo keep >"$prints/hanvelo-0001.png"
export HANVELO_PRINT_DIR="$prints"
export SDL_DISKAUDIOFILE="$WT_SCRATCH/sound.raw"  # signed 16-bit mono, 48 000 a second
start_display
run_program "$data" "$program" N

program_window

# pixels_apart SHOT PRINT: the number of pixels in which SHOT and the 4x PRINT scaled back
# differ.
pixels_apart() {
    convert "$2" -sample 25% "$WT_SCRATCH/print_small.png"
    compare -metric AE "$1" "$WT_SCRATCH/print_small.png" null: 2>&1 | cut -d' ' -f1
}

# Title screen, pointer hidden: the window shows the frame buffer and nothing else. The title
# animates, so take the print between two screenshots that agree.
xdotool mousemove --window "$win" 320 300
number=2
for attempt in $(seq 1 20); do
    sleep 1
    window_shot "$WT_SCRATCH/before.png"
    xdotool key Print
    print=$(wait_print "$prints" $number)
    number=$((number + 1))
    window_shot "$WT_SCRATCH/after.png"
    if compare -metric AE "$WT_SCRATCH/before.png" "$WT_SCRATCH/after.png" null: 2>/dev/null; then
        [ "$(identify -format '%wx%h' "$print")" = 2560x1920 ] || fail "the print is not 2560 x 1920"
        apart=$(pixels_apart "$WT_SCRATCH/after.png" "$print")
        [ "$apart" = 0 ] || fail "the title screen differs from its print in $apart pixels"
        break
    fi
    [ "$attempt" -lt 20 ] || fail "the title screen never stood still"
done
[ "$(cat "$prints/hanvelo-0001.png")" = keep ] || fail "an existing print file was overwritten"
title=$(xdotool getwindowname "$win")
[ "$title" = "HANVELO – gespeichert: $print" ] || fail "after the print the title reads '$title'"
sleep 3.5
title=$(xdotool getwindowname "$win")
[ "$title" = HANVELO ] || fail "three seconds after the print the title still reads '$title'"

# Lesson 1's menu shows the pointer: the window differs from the frame buffer exactly where
# the arrow is drawn, at the pointer position.
open_lesson_menu 1
xdotool mousemove --window "$win" 400 300
sleep 0.5
window_shot "$WT_SCRATCH/menu.png"
xdotool key ctrl+p
print=$(wait_print "$prints" $number)
convert "$print" -sample 25% "$WT_SCRATCH/print_small.png"
box=$(differing "$WT_SCRATCH/menu.png" "$WT_SCRATCH/print_small.png")
read -r bw bh bx by <<<"$(echo "$box" | tr 'x+' '  ')"
[ "$bx" = 400 ] && [ "$by" = 300 ] && [ "$bw" -ge 8 ] && [ "$bw" -le 16 ] && [ "$bh" -ge 12 ] && [ "$bh" -le 20 ] ||
    fail "the window and the frame buffer differ at $box, not just by an arrow at (400, 300)"
[ "$(convert "$WT_SCRATCH/menu.png" -crop 1x1+400+300 -depth 8 -format '%[fx:int(255*r)]' info:)" = 0 ] ||
    fail "no arrow tip at the pointer position"

# A print that cannot be written sounds the warning tone (512 Hz, 250 ms) and leaves no file.
rm -rf "$prints"
xdotool key Print
sleep 1
cp "$WT_SCRATCH/sound.raw" "$WT_SCRATCH/warning.raw"
[ ! -e "$prints" ] || fail "a failed print created $prints"
title=$(xdotool getwindowname "$win")
[ "$title" = "HANVELO – nicht gespeichert: Ordner gibt es nicht ($prints)" ] ||
    fail "after the failed print the title reads '$title'"
# The last stretch of sound in the recording: its length in ms and its frequency.
read -r ms hz <<<"$(od -An -v -t d2 -w2 "$WT_SCRATCH/warning.raw" | awk '
    { s = $1 + 0
      if (s != 0) { if (!on) { start = NR; changes = 0 } else if ((s > 0) != (last > 0)) changes++
                    on = 1; end = NR; last = s }
      else on = 0 }
    END { n = end - start + 1; printf "%.2f %.1f\n", n / 48, changes / 2 / (n / 48000) }')"
awk -v ms="$ms" -v hz="$hz" 'BEGIN { exit !(ms > 249 && ms < 251 && hz > 505 && hz < 519) }' ||
    fail "the failed print sounded $ms ms at $hz Hz, not the warning tone"

# Back out: menu, prompt, title screen.
leave_program
