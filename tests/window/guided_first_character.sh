#!/bin/bash
# A learner on the real program: Enter on the title screen, lesson 1, the first menu button,
# then every stroke of the first character traced along its model path with the mouse. The
# first accepted stroke is painted as the model stroke on the canvas; when the character is
# complete the guide lines are gone and the recorded sound holds the chime: 523, 880 and
# 1024 Hz one after the other.
source "$(dirname "$0")/support/xvfb.bash"
program=$(realpath "$1")
data=$2

need od
need convert

make_scratch
[ -s "$data/TESSAVIR.DAT" ] || fail "no data set in $data"
export SDL_DISKAUDIOFILE="$WT_SCRATCH/sound.raw"  # signed 16-bit mono, 48 000 a second
start_display
run_program "$data" "$program" N

win=$(find_window 640 480 20)
[ -n "$win" ] || fail "no 640 x 480 window (stdout: $(cat "$WT_SCRATCH/stdout"))"
position=$(xdotool getwindowgeometry "$win" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')
read -r wx wy <<<"$position"

# The colour of window pixel (x, y) of a screenshot, as "r,g,b".
pixel() {
    convert "$1" -crop "1x1+$((wx + $2))+$((wy + $3))" -depth 8 -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}
# The number of pixels of colour "r,g,b" in the window rectangle x1 y1 x2 y2 of a screenshot.
count_colour() {
    convert "$1" -crop "$(($4 - $2 + 1))x$(($5 - $3 + 1))+$((wx + $2))+$((wy + $3))" -depth 8 txt:- |
        grep -cF ": ($6)"
}
black="0,0,0"
grey="170,170,170"

# Little-endian integers of the data files: bytes COUNT at OFFSET of FILE, unsigned.
bytes() { od -An -v -t u1 -j "$2" -N "$3" "$1" | tr -s ' \n' '  '; }
le32() {
    read -r b0 b1 b2 b3 <<<"$(bytes "$1" "$2" 4)"
    echo $((b0 | b1 << 8 | b2 << 16 | b3 << 24))
}

# Record 0, the first character of lesson 1: its traditional strokes.
offset=$(le32 "$data/TESSAVIR.DAT" 131)
count=$(bytes "$data/TESSAVIR.DAT" 139 1 | tr -d ' ')
[ "$count" -ge 1 ] && [ "$count" -le 28 ] || fail "record 0 has $count strokes"

# The pointer positions along the path of stroke k: cells + margin 6, two pixels a cell, from
# the canvas corner (205, 70), a sample every 2 pixels.
stroke_points() {
    local base=$((offset + 592 * $1))
    local xs ys
    xs=$(bytes "$data/TESSAVIR.CHR" $((base + 512)) 40)
    ys=$(bytes "$data/TESSAVIR.CHR" $((base + 552)) 40)
    awk -v xs="$xs" -v ys="$ys" 'BEGIN {
        n = split(xs, x, " "); split(ys, y, " ")
        for (k = 1; k <= n && x[k] < 128; k++) {
            sx = 205 + 2 * (x[k] + 6); sy = 70 + 2 * (y[k] + 6)
            if (k > 1) {
                dx = sx - px; dy = sy - py
                steps = int((dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy) ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy)) / 2
                for (i = 1; i < steps; i++) printf "%d %d\n", px + int(dx * i / steps), py + int(dy * i / steps)
            }
            printf "%d %d\n", sx, sy
            px = sx; py = sy
        }
    }'
}
# The number of set cells of stroke k's bitmap.
stroke_cells() {
    bytes "$data/TESSAVIR.CHR" $((offset + 592 * $1)) 512 |
        awk '{ for (i = 1; i <= NF; i++) for (v = $i; v > 0; v = int(v / 2)) n += v % 2 } END { print n + 0 }'
}

drag_stroke() {
    local first=1 x y
    while read -r x y; do
        xdotool mousemove --window "$win" "$x" "$y"
        if [ $first = 1 ]; then
            sleep 0.1
            xdotool mousedown 1
            first=0
        fi
        sleep 0.01
    done < <(stroke_points "$1")
    sleep 0.1
    xdotool mouseup 1
}

# Title screen, Enter; lesson 1, Enter; the first menu button, the first box below "Ende".
open_lesson_menu 1
click_menu_button 40 200

screenshot "$WT_SCRATCH/exercise.png"
[ "$(count_colour "$WT_SCRATCH/exercise.png" 206 71 354 219 "$black")" = 0 ] ||
    fail "the canvas is not empty when the exercise starts"
[ "$(pixel "$WT_SCRATCH/exercise.png" 205 70)" = "$black" ] || fail "no canvas frame at (205, 70)"

# The first stroke: accepted and painted as the model stroke.
drag_stroke 0
sleep 1.5
screenshot "$WT_SCRATCH/first.png"
painted=$(count_colour "$WT_SCRATCH/first.png" 206 71 354 219 "$black")
cells=$(stroke_cells 0)
[ "$painted" -ge $((4 * cells)) ] ||
    fail "the first stroke was not painted: $painted black pixels on the canvas for $cells cells"

for ((k = 1; k < count; k++)); do
    drag_stroke "$k"
    sleep 1.5
done
screenshot "$WT_SCRATCH/complete.png"
[ "$(count_colour "$WT_SCRATCH/complete.png" 206 71 354 219 "$grey")" = 0 ] ||
    fail "the guide lines are still on the canvas after the last stroke"

# Back out: exercise, menu, prompt, title screen.
for key in Escape Escape Escape Escape; do
    xdotool key $key
    sleep 0.5
done
rc=$(wait_exit 15)
[ "$rc" = 0 ] || fail "exit code $rc, expected 0"

# The tones of the recording: runs of equal half-periods of the square wave, as Hz and ms.
notes=$(od -An -v -t d2 "$SDL_DISKAUDIOFILE" | awk '
    function close_note() { if (n > 0 && len > 960) printf "%d %d\n", 48000 / (2 * len / n) + 0.5, len / 48 + 0.5; n = 0; len = 0 }
    { for (i = 1; i <= NF; i++) {
        s = $i; t++
        if (s == 0) { if (++quiet > 48) { close_note(); last = 0 } ; continue }
        quiet = 0; sign = s > 0 ? 1 : -1
        if (last != 0 && sign != last) {
            h = t - change; change = t
            if (n > 0 && (h * n > 1.08 * len || h * n < 0.92 * len)) close_note()
            n++; len += h
        } else if (last == 0) change = t
        last = sign
    } }
    END { close_note() }')
echo "$notes" | awk '
    { hz[NR] = $1; ms[NR] = $2 }
    function near(a, b) { return a > 0.97 * b && a < 1.03 * b }
    END { for (i = 1; i + 2 <= NR; i++)
            if (near(hz[i], 523) && near(hz[i + 1], 880) && near(hz[i + 2], 1024)) exit 0
          exit 1 }' || fail "no chime 523/880/1024 Hz in the recorded sound; tones heard: $(echo $notes)"
echo "ok"
