#!/bin/bash
# Alt+Enter (the full-screen switch, which needs a window manager to show on the display)
# never reaches the program: Enter would open the lesson prompt. Ending the program from outside while a screen runs (SIGTERM arrives as the
# window's close request) shuts it down cleanly with exit code 0.
source "$(dirname "$0")/support/xvfb.bash"

make_scratch
start_display
run_program "$data" "$program" N
program_window
sleep 1

press "$win" alt+Return
sleep 0.5
xdotool key alt+Return
sleep 0.5
# Still on the title screen: Esc there ends the program.
xdotool key Escape
rc=$(wait_exit 10)
[ "$rc" = 0 ] || fail "exit code $rc after Esc on the title screen, expected 0"

# Again, into lesson 1's menu, then the close request.
run_program "$data" "$program" N
program_window
open_lesson_menu 1
pid=$(pgrep -P "$(pgrep -P "$WT_PROGRAM_PID")")
[ -n "$pid" ] || fail "no program process"
kill -TERM "$pid"
rc=$(wait_exit 10)
[ "$rc" = 0 ] || fail "exit code $rc after the close request, expected 0"
[ -z "$(find_window any any 1)" ] || fail "the window is still there"
[ ! -s "$WT_SCRATCH/stdout" ] || fail "unexpected output: $(cat "$WT_SCRATCH/stdout")"
echo "ok"
