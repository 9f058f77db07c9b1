#!/bin/bash
# Started with "n", the title screen sounds its success chime but no tune. The speaker is
# recorded with SDL's disk audio driver; once the chime is heard the test listens on for six
# seconds, past the moment the tune would start (3.1 s after the chime), then presses Esc.
source "$(dirname "$0")/support/xvfb.bash"
source "$(dirname "$0")/title_support.bash"
program=$(realpath "$1") data=$(realpath "$2")
here=$(dirname "$0")

make_scratch
start_display
export SDL_DISKAUDIOFILE=$WT_SCRATCH/speaker.raw
run_program "$data" "$program" n
window=$(find_window 640 480 20)
[ -n "$window" ] || fail "no window (stderr: $(cat "$WT_SCRATCH/stderr"))"

heard=""
for i in $(seq 1 45); do
    sleep 1
    if python3 "$here/title_sound.py" "$SDL_DISKAUDIOFILE" | grep -q '^chimes [1-9]'; then
        heard=yes
        break
    fi
done
[ -n "$heard" ] || fail "no success chime within 45 s"
sleep 6
press "$window" Escape
rc=$(wait_exit 15)
[ "$rc" = 0 ] || fail "exit code $rc after Esc, expected 0"

python3 "$here/title_sound.py" "$SDL_DISKAUDIOFILE" >"$WT_SCRATCH/sound.txt"
grep -q '^chimes 1$' "$WT_SCRATCH/sound.txt" || fail "expected one chime: $(cat "$WT_SCRATCH/sound.txt")"
grep -q '^other 0$' "$WT_SCRATCH/sound.txt" || fail "tones besides the chime: $(cat "$WT_SCRATCH/sound.txt")"
echo "ok"
