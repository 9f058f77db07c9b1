# Helpers of the walks through the exercises (source after support/xvfb.bash): the program on
# the built data set at lesson 1's menu, the menu's buttons, clicks, traces and the check that
# the menu stands as before. Run in the sanitizer build as well, where any memory error,
# undefined behaviour or leak would end the program otherwise.
need convert
need compare

# start_walk: the program on its display at lesson 1's menu; the menu as it stands in
# $WT_SCRATCH/menu.png; top[0 ... 8] the top rows of the nine buttons of the menu's left column
# (the light grey boxes at x = 30 below the heading): the six exercises, the script switch, the
# slider's left button and the practice sheets.
start_walk() {
    [ -s "$data/TESSAVIR.DAT" ] || fail "no data set in $data"
    start_display
    run_program "$data" "$program" N
    program_window
    open_lesson_menu 1
    shot_with_pointer_aside "$WT_SCRATCH/menu.png"
    local tops
    tops=$(convert "$WT_SCRATCH/menu.png" -crop 1x300+30+80 +repage -depth 8 txt:- |
        awk -F'[,: ]+' '{ grey = index($0, "(170,170,170)") > 0; if (grey && !before) print $2 + 80; before = grey }')
    read -r -a top <<<"$(echo $tops)"
    [ ${#top[@]} = 9 ] || fail "expected nine buttons in the menu's column, found rows: ${top[*]}"
}

# shot_with_pointer_aside FILE: the window's picture with the pointer, which the window draws
# over it, in a corner where nothing is drawn.
shot_with_pointer_aside() {
    xdotool mousemove --window "$win" 620 470
    sleep 0.4
    window_shot "$1"
}

click() {  # click X Y: a press and release at window pixel X, Y
    xdotool mousemove --window "$win" "$1" "$2"
    sleep 0.15
    xdotool mousedown 1
    sleep 0.1
    xdotool mouseup 1
    sleep 0.3
}
drag() {  # drag X1 Y1 X2 Y2: a straight trace in 20 steps
    local i
    xdotool mousemove --window "$win" "$1" "$2"
    sleep 0.1
    xdotool mousedown 1
    for i in $(seq 1 20); do
        xdotool mousemove --window "$win" $(($1 + ($3 - $1) * i / 20)) $(($2 + ($4 - $2) * i / 20))
        sleep 0.02
    done
    sleep 0.1
    xdotool mouseup 1
    sleep 1
}
# The exercise buttons ENDE, NÄCHSTES and HILFE (HILFE waits $1 seconds for the animation).
end_button() { click 20 12; sleep 0.8; }
next_button() { click 360 12; sleep 1; }
help_button() { click 580 12; sleep "$1"; }

# exercise N: clicks menu button N (0 = the first, 8 = the practice sheets) and waits for the exercise to stand.
exercise() {
    click 30 $((top[$1] + 7))
    sleep 1
}

# menu_stands WHAT: after WHAT, the menu is back exactly as it stood.
menu_stands() {
    local changed
    shot_with_pointer_aside "$WT_SCRATCH/back.png"
    changed=$(compare -metric AE "$WT_SCRATCH/menu.png" "$WT_SCRATCH/back.png" null: 2>&1)
    [ "$changed" = 0 ] || fail "after $1 the menu differs from before in $changed pixels"
}

# end_walk: Esc from the menu ends the program with exit code 0, without a sanitizer's report.
end_walk() {
    leave_program >/dev/null
    ! grep -E 'AddressSanitizer|LeakSanitizer|runtime error' "$WT_SCRATCH/stderr" ||
        fail "sanitizer report: $(cat "$WT_SCRATCH/stderr")"
    echo "ok"
}
