#!/bin/bash
# In relative mode hand motion moves the pointer by motion x 8 / ratio pixels: at the start
# speed (5, ratio 8) one for one, at the slowest (1, ratio 16) half as far. Ctrl+F10 lets the
# desktop pointer go (motion no longer moves the program's pointer); a click into the window
# takes it back, and that click is not passed on.
source "$(dirname "$0")/support/xvfb.bash"
need convert
unset HANVELO_MOUSE

make_scratch
use_print_folder
start_display
xdotool mousemove 500 400  # over the window-to-be, which grabs the pointer when it opens
run_program "$data" "$program" N
program_window

click() {
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.3
}

# Lesson 1's menu puts the pointer at (30, 50).
open_lesson_menu 1
at=$(pointer_at)
[ "$at" = "30 50" ] || fail "pointer at $at, expected 30 50 on the menu"
move_by 40 20
at=$(pointer_at)
[ "$at" = "70 70" ] || fail "speed 5: 40, 20 moved the pointer to $at, expected 70 70"

# The box that lowers the speed, four times: speed 1.
[ "$(convert "$WT_SCRATCH/frame.png" -crop 1x1+31+286 -depth 8 -format '%[fx:int(255*r)]' info:)" = 170 ] ||
    fail "no speed box at (31, 286)"
move_by -39 216
for i in 1 2 3 4; do click; done
at=$(pointer_at)
[ "$at" = "31 286" ] || fail "pointer at $at after the clicks"
move_by 80 -40
at=$(pointer_at)
[ "$at" = "71 266" ] || fail "speed 1: 80, -40 moved the pointer to $at, expected 71 266"
move_by 3 3  # fractions carry over: 1.5 px each way now, 3 px after the next move
move_by 3 3
at=$(pointer_at)
[ "$at" = "74 269" ] || fail "speed 1: two moves of 3, 3 gave $at, expected 74 269"

# Onto the box that raises the speed, then Ctrl+F10: the desktop pointer is free; motion
# leaves the program's pointer where it is.
move_by 0 34
at=$(pointer_at)
[ "$at" = "74 286" ] || fail "pointer at $at, expected 74 286 on the raising box"
xdotool key ctrl+F10
sleep 0.3
move_by 60 60
at=$(pointer_at)
[ "$at" = "74 286" ] || fail "the pointer moved to $at after Ctrl+F10"
# A click into the window captures again. The click itself does not reach the program: the
# box under the pointer would have raised the speed to 2 (ratio 14: 40 -> 22 pixels). (The
# pointer is found by where it covers the picture: its tip goes onto white.)
xdotool mousemove --window "$win" 300 400
sleep 0.2
click
move_by 40 40
at=$(pointer_at)
[ "$at" = "94 306" ] || fail "after the capturing click, 40, 40 moved the pointer to $at, expected 94 306"

leave_program
