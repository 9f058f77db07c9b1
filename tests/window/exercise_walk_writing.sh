#!/bin/bash
# A walk through the writing exercises of lesson 1 in the real program, as a hurried learner
# takes it: guided tracing (a wrong trace, the next character, the help), tracing without the
# strip and writing from memory (a trace each), each left with "Ende"; the menu stands as before
# every time and Esc from it ends the program with exit code 0.
source "$(dirname "$0")/support/xvfb.bash"
source "$(dirname "$0")/walk_support.bash"

make_scratch
start_walk

exercise 0
drag 230 100 330 190
sleep 1  # the notice that names why the trace was wrong stands until 1.75 s after the release
next_button
help_button 2.5
end_button
menu_stands "guided tracing"

for n in 1 2; do
    exercise $n
    drag 280 120 360 200
    sleep 1
    end_button
    menu_stands "drawing exercise $n"
done
end_walk
