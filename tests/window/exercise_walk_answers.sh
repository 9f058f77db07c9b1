#!/bin/bash
# A walk through the answer exercises and the practice sheets of lesson 1 in the real program,
# as a hurried learner takes it: Mandarin (a wrong answer, then "Ende"), Cantonese (an answer
# begun, then Esc), the meanings (two boxes clicked, the next character, "Ende") and the practice
# sheets (a key at each of the six stages); the menu stands as before every time and Esc from
# it ends the program with exit code 0.
source "$(dirname "$0")/support/xvfb.bash"
source "$(dirname "$0")/walk_support.bash"

make_scratch
start_walk

exercise 3
xdotool type --delay 60 "xyz"
xdotool key Return
sleep 1.8
end_button
menu_stands "the Mandarin exercise"

exercise 4
xdotool type --delay 60 "ab"
xdotool key Escape
sleep 0.8
menu_stands "the Cantonese exercise"

exercise 5
click 160 100  # the first of the six boxes, then the fifth
sleep 1.5
click 405 220
sleep 1.5
next_button
end_button
menu_stands "the meaning exercise"

exercise 8
for stage in 1 2 3 4 5 6; do
    xdotool key space
    sleep 0.5
done
menu_stands "the practice sheets"
end_walk
