#!/bin/bash
# Clicks without any hold in the real window: a press and its release sent back to back (a
# tap of a finger or a pen), once at a time and twice in a row, each lower the speed on lesson
# 1's menu by one. Four of them take the speed from 5 to 1, which halves the pointer's way.
source "$(dirname "$0")/support/xvfb.bash"
need convert
unset HANVELO_MOUSE

make_scratch
use_print_folder
start_display
xdotool mousemove 500 400  # over the window-to-be, which grabs the pointer when it opens
run_program "$data" "$program" N
program_window


# Lesson 1's menu puts the pointer at (30, 50); the box that lowers the speed is at (31, 286).
open_lesson_menu 1
at=$(pointer_at)
[ "$at" = "30 50" ] || fail "pointer at $at, expected 30 50 on the menu"
move_by 1 236
xdotool click 1
sleep 0.3
xdotool click 1
sleep 0.3
xdotool click --repeat 2 --delay 0 1
sleep 0.5
at=$(pointer_at)
[ "$at" = "31 286" ] || fail "pointer at $at after the taps"
move_by 80 -40
at=$(pointer_at)
[ "$at" = "71 266" ] || fail "after four taps 80, -40 moved the pointer to $at, expected 71 266 (speed 1)"
