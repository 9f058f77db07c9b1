#!/bin/bash
# Records the real program's speaker on the title screen and measures the start-up tunes in the
# recording against their notation (bench_title_tune_sound).
#
#   bench/title_tune_sound.sh <hanvelo> <data folder> <bench_title_tune_sound> [seconds]
#
# The program runs under Xvfb with SDL's disk audio driver, which writes the samples in the
# format the program asks for (signed 16-bit, mono, 48 000 a second). The title screen starts a
# random one of the three tunes and the next one on every pass; the default 140 s record three
# passes, so every tune, tune 0 included, is heard once.
#
# The disk driver paces itself by sleeping SDL_DISKAUDIODELAY ms a buffer (by default the
# buffer's length in whole ms: 10 for 512 samples). It is not a clock: when it falls behind or
# runs ahead by more than the speaker's margin, the speaker starts a new time line, which shows
# here as one note cut short or stretched and a jump in the onsets; lengths and gaps elsewhere
# are unaffected. The speaker also starts a new time line after every second of silence, so the
# pause between the chime and the tune is not measured to the millisecond.
source "$(dirname "$0")/../tests/window/support/xvfb.bash"
program=$(realpath "$1")
data=$(realpath "$2")
measure=$(realpath "$3")
seconds=${4:-140}

make_scratch
start_display
export SDL_DISKAUDIOFILE=$WT_SCRATCH/speaker.raw
rm -f "$WT_SCRATCH/rc"
(
    cd "$data" || exit 99
    timeout $((seconds + 30)) "$program" </dev/null >"$WT_SCRATCH/stdout" 2>"$WT_SCRATCH/stderr"
    echo $? >"$WT_SCRATCH/rc"
) &
WT_PROGRAM_PID=$!

window=$(find_window 640 480 20)
[ -n "$window" ] || fail "no window (stderr: $(cat "$WT_SCRATCH/stderr"))"
echo "recording $seconds s of the title screen"
sleep "$seconds"
press "$window" Escape
rc=$(wait_exit 15)
[ "$rc" = 0 ] || fail "exit code $rc"
"$measure" "$SDL_DISKAUDIOFILE"
