#!/bin/bash
# A learner prints the practice sheets of lesson 1 from the real program: Enter on the title
# screen, lesson 1, the button "Wiedergabe der Übungen zum Bildabdruck", then Ctrl+P at each of
# the six stages (characters, frames, guide lines on both pages) and a key to go on. Each stage
# is printed as a new 2560 x 1920 PNG that holds that stage and nothing of the next.
source "$(dirname "$0")/support/xvfb.bash"
program=$(readlink -f "$1")
data=$(readlink -f "$2")
need convert
need identify

make_scratch
[ -s "$data/TESSAVIR.DAT" ] || fail "no data set in $data"
prints="$WT_SCRATCH/prints"
mkdir "$prints"
export HANVELO_PRINT_DIR="$prints"
start_display
run_program "$data" "$program" N

program_window
grey="170,170,170"

# colour PRINT X Y: the colour of screen pixel (X, Y) in a 4x print, as "r,g,b".
colour() {
    convert "$1" -crop "1x1+$((4 * $2 + 1))+$((4 * $3 + 1))" -depth 8 \
        -format '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]' info:
}
expect_colour() {
    local got
    got=$(colour "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "$(basename "$1"), stage $5: pixel ($2, $3) is $got, expected $4"
}

# Title screen, Enter; lesson 1, Enter; the replay button, the first box below y = 300.
open_lesson_menu 1
click_menu_button 300 170

# The six stages: print, then a key for the next.
white="255,255,255"
black="0,0,0"
for stage in 1 2 3 4 5 6; do
    xdotool key ctrl+p
    print=$(wait_print "$prints" $stage)
    [ "$(identify -format '%wx%h' "$print")" = 2560x1920 ] || fail "print $stage is not 2560 x 1920"
    cp "$print" "$WT_SCRATCH/stage-$stage.png"
    xdotool key space
    sleep 0.7
done
[ -e "$prints/hanvelo-0007.png" ] && fail "more prints than stages"

# Stage by stage: the first column's top-left corner (20, 25) on page 1 and (57, 25) on
# page 2, a guide pixel of its first practice cell, and the header on white paper.
for stage in 1 2 3 4 5 6; do
    shot="$WT_SCRATCH/stage-$stage.png"
    if [ $stage -le 3 ]; then x=20; else x=57; fi
    case $stage in
        1 | 4) frame=$white guide=$white ;;
        2 | 5) frame=$black guide=$white ;;
        3 | 6) frame=$black guide=$grey ;;
    esac
    expect_colour "$shot" $x 25 "$frame" $stage
    expect_colour "$shot" $((x + 26)) 110 "$guide" $stage
    expect_colour "$shot" 0 0 "$white" $stage
    [ $stage -le 3 ] || expect_colour "$shot" 20 25 "$white" $stage
    ink=$(convert "$shot" -crop "1600x40+900+30" -threshold 50% -format '%[fx:int(w*h*(1-mean))]' info:)
    [ "$ink" -gt 0 ] || fail "stage $stage: no header"
done

# Back in the menu after the sixth key; out through the prompt and the title screen.
leave_program
