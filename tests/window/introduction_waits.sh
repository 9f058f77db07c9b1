#!/bin/bash
# The introduction in the real window, which sleeps while a page waits for the learner: page 3's
# warning is red for its first second, then gone for 12 clock ticks (0.66 s) and red again; a
# click ends page 3's wait at once (page 4 follows); SIGHUP while page 4 waits for input ends
# the program within a moment with exit code 0, as closing the window does.
source "$(dirname "$0")/support/xvfb.bash"
need convert

make_scratch
start_display
run_program "$data" "$program" N
program_window

wait_colour 2 2 FF5555 20 || fail "no title screen (its frame)"
press "$win" 1
sleep 1
press "$win" Return
sleep 1
xdotool mousemove 1000 700  # the pointer away from the warning
press "$win" Return
# The warning's first light-red pixel (its text from y 432 on), once it shows.
wait_colour_somewhere() {
    local until=$(($(date +%s%N) + 5000000000)) pos
    while [ "$(date +%s%N)" -lt $until ]; do
        window_shot "$WT_SCRATCH/page3.png"
        pos=$(convert "$WT_SCRATCH/page3.png" -crop 600x30+10+432 +repage txt:- |
            grep -i -m1 "#FF5555" | cut -d: -f1)
        [ -n "$pos" ] && { echo "$((10 + ${pos%,*})) $((432 + ${pos#*,}))"; return 0; }
        sleep 0.05
    done
    return 1
}
read -r x y <<<"$(wait_colour_somewhere)"
[ -n "${y:-}" ] || fail "no red warning on page 3"
shown=$(date +%s%N)
wait_colour "$x" "$y" FFFFFF 6 || fail "the warning at ($x, $y) never went"
gone=$(date +%s%N)
wait_colour "$x" "$y" FF5555 3 || fail "the warning at ($x, $y) did not come back"
back=$(date +%s%N)
red_ms=$(((gone - shown) / 1000000)) gone_ms=$(((back - gone) / 1000000))
[ "$red_ms" -ge 850 ] || fail "the warning was red for $red_ms ms only at first"
[ "$gone_ms" -ge 450 ] && [ "$gone_ms" -le 1000 ] || fail "the warning was gone for $gone_ms ms"

# A click: page 4, whose first panel's top edge runs along y 105 (page 3 has none there).
sleep 0.3
xdotool mousemove --window "$win" 300 300 click 1
wait_colour 50 105 000000 1 || fail "no page 4 within a second of the click"

# SIGHUP while page 4 waits.
sleep 0.5
pid=$(xdotool getwindowpid "$win")
[ -n "$pid" ] || fail "no process id for the window"
kill -HUP "$pid"
rc=$(wait_exit 2)
[ "$rc" = 0 ] || fail "exit code $rc after SIGHUP, expected 0"
echo "ok"
